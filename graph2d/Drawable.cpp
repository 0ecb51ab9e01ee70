#include "graph2d/Drawable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "graph2d/Orientation.h"

namespace {

const double kPi = 3.14159265358979323846;

// The tolerance lines and arcs are picked with: a hundredth of the shown width.
double PickTolerance(const CVistral2DCtrl* ctrl) { return std::fabs(ctrl->m_Zoom.maxX - ctrl->m_Zoom.minX) / 100.0; }

// A pixel count held to the int range.
int Saturated(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

// ---- Line --------------------------------------------------------------------------------

void CVistral2DCtrl::CDLine::Draw(CVistral2DCtrl* ctrl) {
  ctrl->DrawWorldLine(m_x1, m_y1, m_x2, m_y2);
  m_PickTolerance = PickTolerance(ctrl);
}

BOOL CVistral2DCtrl::CDLine::HitTest(double x, double y) {
  // A band of the tolerance on either side of the segment; the ends get none.
  const double t = m_PickTolerance;
  const double a = std::atan2(m_y2 - m_y1, m_x2 - m_x1);
  const double length = std::hypot(m_x2 - m_x1, m_y2 - m_y1);
  const double dx = std::cos(a - kPi / 2);
  const double dy = std::sin(a - kPi / 2);
  double px[4], py[4];
  px[0] = m_x1 + t * dx;
  py[0] = m_y1 + t * dy;
  px[1] = px[0] + length * std::cos(a);
  py[1] = py[0] + length * std::sin(a);
  px[2] = px[1] - 2 * t * dx;
  py[2] = py[1] - 2 * t * dy;
  px[3] = px[2] - length * std::cos(a);
  py[3] = py[2] - length * std::sin(a);
  CDFilledPoly band(px, py, 4);
  return band.HitTest(x, y);
}

void CVistral2DCtrl::CDLine::Move(double dx, double dy) {
  m_x1 += dx;
  m_y1 += dy;
  m_x2 += dx;
  m_y2 += dy;
}

// ---- Filled polygon ----------------------------------------------------------------------

CVistral2DCtrl::CDFilledPoly::CDFilledPoly(const double* x, const double* y, int count) {
  m_Kind = FilledPoly;
  for (int i = 0; i < count; ++i) {
    m_x.Add(x[i]);
    m_y.Add(y[i]);
  }
}

void CVistral2DCtrl::CDFilledPoly::Draw(CVistral2DCtrl* ctrl) {
  ctrl->DrawWorldPolygon(m_x.GetData(), m_y.GetData(), static_cast<int>(m_x.GetSize()));
}

BOOL CVistral2DCtrl::CDFilledPoly::HitTest(double X, double Y) {
  int count = static_cast<int>(m_x.GetSize());
  if (count == 0) return FALSE;
  if (std::fabs(m_x[0] - m_x[count - 1]) > 0.0001 || std::fabs(m_y[0] - m_y[count - 1]) > 0.0001) {
    m_x.Add(m_x[0]);
    m_y.Add(m_y[0]);
    ++count;
  }
  // Twice the signed area of the closed ring, about its first point: a small outline far from
  // the origin would lose its area to cancellation otherwise. A closing copy of the first point
  // adds nothing.
  double area = 0;
  for (int i = 1; i + 1 < count; ++i) {
    area += (m_x[i] - m_x[0]) * (m_y[i + 1] - m_y[0]) - (m_x[i + 1] - m_x[0]) * (m_y[i] - m_y[0]);
  }
  if (area < 0) {
    for (int i = 0, j = count - 1; i < j; ++i, --j) {
      std::swap(m_x[i], m_x[j]);
      std::swap(m_y[i], m_y[j]);
    }
  }
  // Winding by the edges below the point. An edge spans x from its left end up to, not
  // including, its right end, so a vertex straight below the point counts once, not once for
  // each of its edges. The edge back to the first point always counts: a last point within the
  // closing tolerance of the first still leaves a gap to close.
  int winding = 0;
  for (int i = 0; i < count; ++i) {
    const int j = i + 1 == count ? 0 : i + 1;
    const double x0 = m_x[i], y0 = m_y[i], x1 = m_x[j], y1 = m_y[j];
    const int side = OrientationSign(x0, y0, x1, y1, X, Y);
    if (side == 0 && X >= std::fmin(x0, x1) && X <= std::fmax(x0, x1) && Y >= std::fmin(y0, y1) &&
        Y <= std::fmax(y0, y1))
      return TRUE;
    if ((x0 <= X) != (x1 <= X)) {
      const int s = x1 > x0 ? 1 : -1;
      if (side * s > 0) winding += 2 * s;
    }
  }
  return winding > 0;
}

void CVistral2DCtrl::CDFilledPoly::Move(double dx, double dy) {
  for (int i = 0; i < m_x.GetSize(); ++i) {
    m_x[i] += dx;
    m_y[i] += dy;
  }
}

// ---- Arc ---------------------------------------------------------------------------------

void CVistral2DCtrl::CDArc::Draw(CVistral2DCtrl* ctrl) {
  const double r = std::hypot(m_StartX - m_CenterX, m_StartY - m_CenterY);
  const int cx = ctrl->ScreenX(m_CenterX);
  const int cy = ctrl->ScreenY(m_CenterY);
  // Far outside the window GDI's arc arithmetic overflows; such arcs are not drawn.
  if (std::abs(static_cast<long long>(cx)) < 5000 && std::abs(static_cast<long long>(cy)) < 5000) {
    CDC* dc = ctrl->m_pDC;
    dc->SetArcDirection(AD_COUNTERCLOCKWISE);
    const int left = ctrl->ScreenX(m_CenterX - r);
    const int right = ctrl->ScreenX(m_CenterX + r);
    const int top = ctrl->ScreenY(m_CenterY + r);
    const int bottom = ctrl->ScreenY(m_CenterY - r);
    const int sx = ctrl->ScreenX(m_StartX);
    const int sy = ctrl->ScreenY(m_StartY);
    const int ex = ctrl->ScreenX(m_EndX);
    const int ey = ctrl->ScreenY(m_EndY);
    if (sx == ex && sy == ey)
      dc->Ellipse(left, top, right, bottom);
    else if (ctrl->m_pCurrentBrush != nullptr)
      dc->Pie(left, top, right, bottom, sx, sy, ex, ey);
    else
      dc->Arc(left, top, right, bottom, sx, sy, ex, ey);
  }
  m_PickTolerance = PickTolerance(ctrl);
}

BOOL CVistral2DCtrl::CDArc::HitTest(double x, double y) {
  const double d = std::hypot(x - m_CenterX, y - m_CenterY);
  const double r = std::hypot(m_StartX - m_CenterX, m_StartY - m_CenterY);
  if (m_StartX == m_EndX && m_StartY == m_EndY) return r > d;
  if (!(r - m_PickTolerance < d && d < r + m_PickTolerance)) return FALSE;
  // Counterclockwise from the start, so a range across the negative x axis works too.
  const double a = std::atan2(y - m_CenterY, x - m_CenterX);
  const double a1 = std::atan2(m_StartY - m_CenterY, m_StartX - m_CenterX);
  const double a2 = std::atan2(m_EndY - m_CenterY, m_EndX - m_CenterX);
  auto sweep = [](double angle) {
    const double s = std::fmod(angle, 2 * kPi);
    return s < 0 ? s + 2 * kPi : s;
  };
  const double along = sweep(a - a1);
  return along > 0 && along < sweep(a2 - a1);
}

void CVistral2DCtrl::CDArc::Move(double dx, double dy) {
  m_StartX += dx;
  m_StartY += dy;
  m_EndX += dx;
  m_EndY += dy;
  m_CenterX += dx;
  m_CenterY += dy;
}

// ---- Text --------------------------------------------------------------------------------

void CVistral2DCtrl::CDText::Draw(CVistral2DCtrl* ctrl) {
  const int escapement = static_cast<int>(std::trunc(m_Angle * 1800 / kPi));
  // Negative for a y-up view, which the font takes as a character height.
  const int height = m_bAbsolute ? m_PixelHeight : ctrl->ScreenY(m_WorldHeight) - ctrl->ScreenY(0);
  ctrl->OutputText(ctrl->m_pDC, ctrl->ScreenX(m_x), ctrl->ScreenY(m_y), escapement, height, 0, m_Text, TRUE);
}

void CVistral2DCtrl::CDText::Move(double dx, double dy) {
  m_x += dx;
  m_y += dy;
}

// ---- Attributes --------------------------------------------------------------------------

void CVistral2DCtrl::CDAttributes::Draw(CVistral2DCtrl* ctrl) {
  CDC* dc = ctrl->m_pDC;
  if (m_PenType == 4) {
    dc->SelectStockObject(NULL_PEN);
    ctrl->m_pCurrentPen = nullptr;
  } else {
    CPen* pen = ctrl->m_PenMap.GetPen(m_PenType, m_Color);
    dc->SelectObject(pen);
    dc->SetTextColor(m_Color);
    ctrl->m_pCurrentPen = pen;
  }
  if (m_BrushType == 3) {
    dc->SelectStockObject(NULL_BRUSH);
    ctrl->m_pCurrentBrush = nullptr;
  } else {
    // A type without a brush selects nothing, as selecting a NULL brush fails, and the
    // previous brush stays in the device.
    CBrush* brush = ctrl->m_PenMap.GetBrush(m_BrushType, m_Color);
    if (brush != nullptr) dc->SelectObject(brush);
    ctrl->m_pCurrentBrush = brush;
  }
}

// ---- Image -------------------------------------------------------------------------------

CVistral2DCtrl::CDImage::~CDImage() {
  if (m_hBitmap != nullptr) ::DeleteObject(m_hBitmap);
}

void CVistral2DCtrl::CDImage::Draw(CVistral2DCtrl* ctrl) {
  BITMAP info{};
  if (m_hBitmap == nullptr || ::GetObject(m_hBitmap, sizeof info, &info) == 0) return;
  // Whole pixels as ScreenX and ScreenY round them, but not held to the int range: zoomed deep
  // into the image, its corners lie far beyond it.
  auto pixelX = [&](double x) { return std::trunc(ctrl->DeviceX(x) + 0.5) + ctrl->m_OffsetX; };
  auto pixelY = [&](double y) { return std::trunc(ctrl->DeviceY(y) + 0.5) + ctrl->m_OffsetY; };
  const double left = pixelX(m_x), bottom = pixelY(m_y);
  double right = 0, top = 0;
  if (m_bPixelSize) {
    if (m_PixelWidth == -1) m_PixelWidth = info.bmWidth;
    if (m_PixelHeight == -1) m_PixelHeight = info.bmHeight;
    right = left + m_PixelWidth;
    top = bottom - m_PixelHeight;
    // What ScreenToWorldX and ScreenToWorldY give for the far corner, in double.
    m_WorldWidth = ctrl->m_OriginX + (right - ctrl->m_OffsetX) / ctrl->m_ScaleX - m_x;
    m_WorldHeight = m_y - (ctrl->m_OriginY + (bottom + m_PixelHeight - ctrl->m_OffsetY) / ctrl->m_ScaleY);
  } else {
    right = pixelX(m_x + m_WorldWidth);
    top = pixelY(m_y + m_WorldHeight);
    m_PixelWidth = Saturated(right - left);
    m_PixelHeight = Saturated(bottom - top);
  }
  CDC source;
  source.CreateCompatibleDC(ctrl->m_pDC);
  HGDIOBJ old = source.SelectObject(static_cast<HGDIOBJ>(m_hBitmap));
  ctrl->DrawWorldImage(&source, info.bmWidth, info.bmHeight, left, top, right, bottom);
  source.SelectObject(old);
}

BOOL CVistral2DCtrl::CDImage::HitTest(double x, double y) {
  return m_x <= x && x <= m_x + m_WorldWidth && m_y <= y && y <= m_y + m_WorldHeight;
}

void CVistral2DCtrl::CDImage::Move(double dx, double dy) {
  m_x += dx;
  m_y += dy;
}
