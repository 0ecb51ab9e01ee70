// CVistral2DCtrl: the drawing methods, lines, polygons, rectangles, arcs, points, bitmaps, texts
// and annotations. Each takes user coordinates, stores world coordinates, grows the data box and
// stamps the current UID; none repaints.
#include <cmath>
#include <cstring>
#include <memory>

#include "graph2d/Drawable.h"
#include "platform/ole/safearray.h"
#include "platform/shell/error_messages.h"
#include "platform/ui/app.h"

namespace {

const double kPi = 3.14159265358979323846;

// Texts from a container may be NULL; they mean "".
LPCTSTR Text(LPCTSTR str) {
  return str != nullptr ? str : "";
}

}  // namespace

// Record receives the user coordinates as passed, before UserToWorld overwrites x1 to y2 in place;
// the box and the line entry both use the world values.
void CVistral2DCtrl::DrawLine(double x1, double y1, double x2, double y2) {
  Record("DrawLine\n\tx1=%lf\n\ty1=%lf\n\tx2=%lf\n\ty2=%lf\n\n", x1, y1, x2, y2);
  UserToWorld(x1, y1);
  UserToWorld(x2, y2);
  auto* line = new CDLine(x1, y1, x2, y2);
  GrowDataBox(x1, y1);
  GrowDataBox(x2, y2);
  AddDrawable(line);
}

// Values are appended to whatever a already holds. A wrong type or a failed bound query shows a
// message and adds nothing. A failed element shows a message and is added as 0, so lower 0 and
// upper 2 always give three entries. An empty array (upper below lower) adds none.
void CVistral2DCtrl::VariantToArray(const VARIANT& v, CArray<double, double>& a) {
  if (v.vt != (VT_ARRAY | VT_R8)) {
    AfxMessageBox("'VT_ARRAY|VT_R8' erwartet", MB_OK);
    return;
  }
  LONG lower = 0;
  LONG upper = -1;
  if (FAILED(SafeArrayGetLBound(v.parray, 1, &lower))) {
    AfxMessageBox("'SafeArrayGetLBound' fehlgeschlagen", MB_OK);
    return;
  }
  if (FAILED(SafeArrayGetUBound(v.parray, 1, &upper))) {
    AfxMessageBox("'SafeArrayGetUBound' fehlgeschlagen", MB_OK);
    return;
  }
  for (LONG i = lower; i <= upper; ++i) {
    double value = 0;
    // SafeArrayGetElement takes a pointer to the index, so the loop counter is copied rather than
    // handed over.
    LONG index = i;
    if (FAILED(SafeArrayGetElement(v.parray, &index, &value))) {
      AfxMessageBox("'SafeArrayGetElement' fehlgeschlagen", MB_OK);
      value = 0;
    }
    a.Add(value);
  }
}

// The point count follows x. If y has fewer values, an exception is thrown before any entry
// exists. Extra y values are ignored: three x and four y give a triangle.
void CVistral2DCtrl::DrawPolygon(const VARIANT& x, const VARIANT& y) {
  CArray<double, double> ax;
  CArray<double, double> ay;
  VariantToArray(x, ax);
  VariantToArray(y, ay);
  if (ay.GetSize() < ax.GetSize()) AfxThrowInvalidArgException();
  auto polygon = std::make_unique<CDFilledPoly>();
  for (int i = 0; i < ax.GetSize(); ++i) {
    double px = ax[i], py = ay[i];
    UserToWorld(px, py);
    polygon->m_x.Add(px);
    polygon->m_y.Add(py);
  }
  for (int i = 0; i < polygon->m_x.GetSize(); ++i) GrowDataBox(polygon->m_x[i], polygon->m_y[i]);
  // AddDrawable takes over the polygon, so the unique_ptr lets go of it only at that point.
  AddDrawable(polygon.release());
}

void CVistral2DCtrl::DrawPolygonPtr(LONG nSize, double* x, double* y) {
  // Arrays a container does not hand over count as no points.
  const LONG count = x != nullptr && y != nullptr ? nSize : 0;
  // The point list is formatted only while scripting is on. nSize is recorded as given even when a
  // missing array makes count 0.
  if (m_bScripting) {
    CString points;
    for (LONG i = 0; i < count; ++i)
      points.AppendFormat("\tx%d=%lf\n\ty%d=%lf\n", i, x[i], i, y[i]);
    Record("DrawPolygonPtr\n\tnSize=%d\n%s\n", nSize, points.GetString());
  }
  auto* polygon = new CDFilledPoly;
  for (LONG i = 0; i < count; ++i) {
    double px = x[i], py = y[i];
    UserToWorld(px, py);
    polygon->m_x.Add(px);
    polygon->m_y.Add(py);
    GrowDataBox(px, py);
  }
  AddDrawable(polygon);
}

// The five corners return to the first, so the outline closes. The rectangle is axis-aligned in
// world coordinates, so its two diagonal corners are enough to grow the box.
void CVistral2DCtrl::DrawRectangle(double x1, double y1, double x2, double y2) {
  Record("DrawRectangle\n\tx1=%lf\n\ty1=%lf\n\tx2=%lf\n\ty2=%lf\n\n", x1, y1, x2, y2);
  UserToWorld(x1, y1);
  UserToWorld(x2, y2);
  const double px[] = {x1, x2, x2, x1, x1};
  const double py[] = {y1, y1, y2, y2, y1};
  auto* polygon = new CDFilledPoly(px, py, 5);
  GrowDataBox(x1, y1);
  GrowDataBox(x2, y2);
  AddDrawable(polygon);
}

void CVistral2DCtrl::DrawArc(double mx, double my, double x1, double y1, double x2, double y2) {
  Record("DrawArc\n\tmx=%lf\n\tmy=%lf\n\tx1=%lf\n\ty1=%lf\n\tx2=%lf\n\ty2=%lf\n\n", mx, my, x1, y1,
         x2, y2);
  // A mirrored system turns the sense of the arc; exchanging its ends keeps it on screen.
  if (m_bMirrored) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  UserToWorld(mx, my);
  UserToWorld(x1, y1);
  UserToWorld(x2, y2);
  auto* arc = new CDArc(mx, my, x1, y1, x2, y2);
  GrowDataBox(x1, y1);
  GrowDataBox(x2, y2);
  // Ends closer than 0.0001 make a full circle. The box then grows by the four points a quarter
  // turn apart around the centre: centre (0,0) and end (2,0) add (2,0), (0,2), (-2,0) and (0,-2).
  // Otherwise only the two ends grow the box.
  if (std::hypot(x2 - x1, y2 - y1) < 0.0001) {
    const double dx = x1 - mx, dy = y1 - my;
    GrowDataBox(mx + dx, my + dy);
    GrowDataBox(mx - dy, my + dx);
    GrowDataBox(mx - dx, my - dy);
    GrowDataBox(mx + dy, my - dx);
  }
  AddDrawable(arc);
}

HBITMAP CVistral2DCtrl::LoadBitmapResource(LONG hInstance, LONG nID) {
  HINSTANCE module = AfxModuleFromLong(hInstance);
  HBITMAP bitmap = nullptr;
  // A null module sets ERROR_INVALID_HANDLE, so the message below reports that code instead of an
  // older error.
  if (module != nullptr)
    bitmap = static_cast<HBITMAP>(
        LoadImage(module, MAKEINTRESOURCE(nID), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  else
    SetLastError(ERROR_INVALID_HANDLE);
  if (bitmap == nullptr) {
    LPTSTR reason = nullptr;
    // FormatMessage allocates reason itself; LocalFree releases it after the text is copied into
    // message. On failure the null bitmap is still returned to the caller.
    FormatMessage(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<LPTSTR>(&reason), 0, nullptr);
    CString message;
    message.Format("Vistral2D: Fehler bei 'LoadImage': '%s'", reason != nullptr ? reason : "");
    LocalFree(reason);
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
  }
  return bitmap;
}

namespace {

// An image entry at the lower-left corner (px, py), in world coordinates already.
std::unique_ptr<CVistral2DCtrl::CDImage> NewImage(double px, double py, BOOL pixelSize,
                                                  HBITMAP bitmap) {
  auto image = std::make_unique<CVistral2DCtrl::CDImage>();
  image->m_x = px;
  image->m_y = py;
  image->m_bPixelSize = pixelSize;
  image->m_hBitmap = bitmap;
  return image;
}

}  // namespace

void CVistral2DCtrl::DrawBitmapWH(LONG hInstance, LONG nID, double px, double py, double dx,
                                  double dy) {
  // Only the corner goes through UserToWorld; dx and dy are stored as world sizes unchanged.
  // Neither the box nor the script is touched.
  UserToWorld(px, py);
  auto image = NewImage(px, py, FALSE, LoadBitmapResource(hInstance, nID));
  image->m_WorldWidth = dx;
  image->m_WorldHeight = dy;
  AddDrawable(image.release());
}

void CVistral2DCtrl::DrawBitmapSH(LONG hInstance, LONG nID, double px, double py, short csx,
                                  short csy) {
  UserToWorld(px, py);
  auto image = NewImage(px, py, TRUE, LoadBitmapResource(hInstance, nID));
  image->m_PixelWidth = csx;
  image->m_PixelHeight = csy;
  AddDrawable(image.release());
}

void CVistral2DCtrl::DrawPoint(double x, double y, double d) {
  Record("DrawPoint\n\tx=%lf\n\ty=%lf\n\td=%lf\n\n", x, y, d);
  // Only the point's own Record call runs while scripting is on; the circle and cross are drawn
  // with m_bScripting cleared, and the old value is restored afterwards. Both ends at (x+r, y)
  // make DrawArc draw a full circle. With d=2 at (0,0), the crosses run from (-1,-1) to (1,1) and
  // from (-1,1) to (1,-1).
  const BOOL scripting = m_bScripting;
  m_bScripting = FALSE;
  const double r = d / 2;
  DrawArc(x, y, x + r, y, x + r, y);
  DrawLine(x - r, y - r, x + r, y + r);
  DrawLine(x - r, y + r, x + r, y - r);
  m_bScripting = scripting;
}

// ---- Texts -------------------------------------------------------------------------------

void CVistral2DCtrl::AddText(double x, double y, double w, BOOL absolute, double h, LPCTSTR str) {
  // A pending fit is done and recorded as a Redraw before the text is placed, so GetTextBox below
  // measures against the fitted view.
  if (m_bFitRequest) {
    Record("Redraw\n\n");
    FitView();
    m_bFitRequest = FALSE;
  }
  auto text = std::make_unique<CDText>();
  UserToWorld(x, y);
  // The angle w in degrees becomes a unit direction that UserToWorldDirection maps. The stored
  // angle is its negated world angle, which turns clockwise. With w=90 and an unchanged direction,
  // atan2 gives pi/2 and m_Angle is -pi/2.
  double dx = std::cos(w * kPi / 180), dy = std::sin(w * kPi / 180);
  UserToWorldDirection(dx, dy);
  text->m_x = x;
  text->m_y = y;
  text->m_Angle = -std::atan2(dy, dx);
  text->m_bAbsolute = absolute;
  if (absolute)
    text->m_PixelHeight = static_cast<int>(h);
  else
    text->m_WorldHeight = h;
  text->m_Text = str;

  // The emptiness is read before any growth and decides three cases. A world-high text on an empty
  // box gets an estimate. A non-empty box takes the measured corners. A pixel-high text on an
  // empty box grows nothing.
  const BOOL wasEmpty = IsDataBoxEmpty();
  std::unique_ptr<CDFilledPoly> pick;
  if (!absolute && wasEmpty) {
    // No mapping to measure with yet: one height per character.
    const double a = text->m_Angle;
    const double n = static_cast<double>(std::strlen(str));
    GrowDataBox(x, y);
    // With four characters, h=2 and angle 0, the box spans from (x, y) to (x+8, y+2).
    GrowDataBox(x + std::cos(a) * n * h + std::sin(a) * h,
                y + std::sin(a) * n * h + std::cos(a) * h);
  } else if (!wasEmpty) {
    double cx[4], cy[4];
    GetTextBox(text.get(), cx, cy);
    for (int i = 0; i < 4; ++i) GrowDataBox(cx[i], cy[i]);
    // The invisible polygon over the text's corners is added to the list before the text itself,
    // and only when a UID is current.
    if (m_CurrentUID != 0) pick = std::make_unique<CDFilledPoly>(cx, cy, 4);
  }
  // A pixel-high text on an empty drawing still gets its UID's polygon, without points.
  if (absolute && wasEmpty && m_CurrentUID != 0) pick = std::make_unique<CDFilledPoly>();
  if (pick != nullptr) {
    pick->m_bVisible = FALSE;
    AddDrawable(pick.release());
  }
  AddDrawable(text.release());
}

void CVistral2DCtrl::DrawTextWH(double x, double y, double w, double h, LPCTSTR str) {
  // The NULL text is replaced first, so the record and the entry both hold "".
  str = Text(str);
  Record("DrawTextWH\n\tx=%lf\n\ty=%lf\n\tw=%lf\n\th=%lf\n\tstr=%s\n\n", x, y, w, h, str);
  AddText(x, y, w, FALSE, h, str);
}

void CVistral2DCtrl::DrawTextSH(double x, double y, double w, short h, LPCTSTR str) {
  str = Text(str);
  Record("DrawTextSH\n\tx=%lf\n\ty=%lf\n\tw=%lf\n\th=%d\n\tstr=%s\n\n", x, y, w, h, str);
  // The short height becomes a double for AddText, which stores it back as an int pixel height.
  AddText(x, y, w, TRUE, h, str);
}

namespace {

// The underline from t along the text and the leader from p to the nearer of its ends.
void DrawUnderlineAndLeader(CVistral2DCtrl& ctrl, double px, double py, double tx, double ty,
                            double w, double L) {
  // The underline runs L along w degrees from t. The leader joins p to whichever underline end is
  // nearer by squared distance, and a tie picks the far end. With t=(0,0), L=10, w=0 and p=(12,3),
  // toEnd is 13 and toStart is 153, so the leader goes to (10,0).
  const double ex = tx + L * std::cos(w * kPi / 180);
  const double ey = ty + L * std::sin(w * kPi / 180);
  ctrl.DrawLine(tx, ty, ex, ey);
  const double toEnd = (ex - px) * (ex - px) + (ey - py) * (ey - py);
  const double toStart = (tx - px) * (tx - px) + (ty - py) * (ty - py);
  if (toEnd > toStart)
    ctrl.DrawLine(px, py, tx, ty);
  else
    ctrl.DrawLine(px, py, ex, ey);
}

}  // namespace

void CVistral2DCtrl::DrawAnnotationWH(double px, double py, double tx, double ty, double w,
                                      double h, LPCTSTR str) {
  str = Text(str);
  Record("DrawAnnotationWH\n\tpx=%lf\n\tpy=%lf\n\ttx=%lf\n\tty=%lf\n\tw=%lf\n\th=%lf\n\tstr=%s\n\n",
         px, py, tx, ty, w, h, str);
  // The annotation is recorded, and the DrawTextWH and DrawLine calls it makes call Record too.
  DrawTextWH(tx, ty, w, h, str);
  DrawUnderlineAndLeader(*this, px, py, tx, ty, w, GetTextLengthWorld(tx, ty, 0, h, str));
}

void CVistral2DCtrl::DrawAnnotationSH(double px, double py, double tx, double ty, double w, short h,
                                      LPCTSTR str) {
  str = Text(str);
  Record("DrawAnnotationSH\n\tpx=%lf\n\tpy=%lf\n\ttx=%lf\n\tty=%lf\n\tw=%lf\n\th=%d\n\tstr=%s\n\n",
         px, py, tx, ty, w, h, str);
  DrawTextSH(tx, ty, w, h, str);
  DrawUnderlineAndLeader(*this, px, py, tx, ty, w, GetTextLengthPixel(tx, ty, 0, h, str, nullptr));
}
