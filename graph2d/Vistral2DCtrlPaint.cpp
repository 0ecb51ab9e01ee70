// CVistral2DCtrl: the paint pass and the control's own overlays (coordinate axes, title, drag
// line, point marker).
#include <algorithm>
#include <cmath>
#include <vector>

#include "graph2d/Drawable.h"
#include "graph2d/MemDC.h"
#include "platform/gdi/figure_clip.h"

namespace {

using gdi::Box;
using gdi::Vertex;

const double kPi = 3.14159265358979323846;

// Lines and polygons whose points lie no further than this beyond the viewport reach the device
// as they are; this is far beyond any ordinary zoom and well inside the range where the device
// draws wide pens and fills exactly.
const double kDeviceReach = 4194304;
// Those that reach further are cut this far beyond the viewport: wider than any pen, so the cut
// is never seen, and near enough that a line's pixels are stepped through quickly.
const double kCutBand = 4096;

// Every cosmetic pen's dash pattern repeats after this many pixels (18 + 6, 3 + 3, 9 + 6 + 3 + 6,
// 9 + 3 + 3 + 3 + 3 + 3).
const double kPatternPixels = 24;

bool Finite(const Vertex& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// A dashed line's pattern runs from its first pixel along the longer axis. A start cut nearer is
// moved on along the line, still far outside the view, to a pixel where the pattern stands as it
// would have there, so the dashes stay on the drawing as the view pans instead of on the cut.
// Rounded as PixelX rounds.
void AlignCutStart(Vertex& cut, const Vertex& start, const Vertex& end) {
  const bool xMajor = std::fabs(end.x - start.x) >= std::fabs(end.y - start.y);
  const double from = xMajor ? start.x : start.y, at = xMajor ? cut.x : cut.y;
  const double to = xMajor ? end.x : end.y;
  const double skipped = std::fabs(std::trunc(at + 0.5) - std::trunc(from + 0.5));
  // Past 2^52 pixels the start has no whole pixel to count from.
  if (!(skipped < 4503599627370496.0)) return;
  const double on = std::fmod(kPatternPixels - std::fmod(skipped, kPatternPixels), kPatternPixels);
  if (!(on < std::fabs(to - at))) return;
  const double t = on / std::fabs(to - from);
  cut.x += (end.x - start.x) * t;
  cut.y += (end.y - start.y) * t;
}

// The viewport widened by band on every side, in device coordinates before rounding.
Box AroundViewport(const CVistral2DCtrl& ctrl, double band) {
  const CRect& v = ctrl.m_Viewport;
  return Box{v.left - ctrl.m_OffsetX - band, v.top - ctrl.m_OffsetY - band,
                  v.right - ctrl.m_OffsetX + band, v.bottom - ctrl.m_OffsetY + band};
}

}  // namespace

void CVistral2DCtrl::OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) {
  (void)rcInvalid;
  FitView();
  CMemDC dc(pdc, rcBounds);
  dc.FillRect(rcBounds, m_PenMap.GetBrush(0, 0xFFFFFF));
  dc.SelectObject(m_PenMap.GetPen(0, 0xC0C0C0));
  dc.MoveTo(0, 0);
  dc.LineTo(rcBounds.Width() - 1, 0);
  dc.MoveTo(0, 0);
  dc.LineTo(0, rcBounds.Height() - 1);
  m_Viewport = rcBounds;
  m_Viewport.DeflateRect(1, 1);

  if (!m_DisplayList.IsEmpty()) {
    dc.SelectObject(m_PenMap.GetPen(0, 0));
    dc.SelectStockObject(NULL_BRUSH);
    dc.SetTextColor(0);
    // Each paint starts with the black pen and no brush, whatever the last one left.
    m_pCurrentPen = m_PenMap.GetPen(0, 0);
    m_pCurrentBrush = nullptr;
    m_pDC = &dc;
    const int oldRop = dc.SetROP2(R2_COPYPEN);
    if (m_bCoordAxis) DrawCoordAxis();
    for (int i = 0; i < m_DisplayList.GetSize(); ++i) {
      CDrawable* entry = m_DisplayList[i];
      if (entry->m_bVisible && !entry->m_bDeleted) entry->Draw(this);
    }
    if (m_TitlePos != 0) DrawTitleOverlay();
    if (m_bDragLine) DrawDragLineOverlay();
    if (m_PMMarkerType >= 1 && m_PMMarkerType <= 3) DrawPMMarker();
    dc.SetROP2(oldRop);
    m_pDC = nullptr;
  }
  // Leaving, the memory device lets go of the cached pens and brushes.
}

// ---- Lines and polygons ------------------------------------------------------------------

void CVistral2DCtrl::DrawWorldLine(double x1, double y1, double x2, double y2) {
  Vertex a{DeviceX(x1), DeviceY(y1)}, b{DeviceX(x2), DeviceY(y2)};
  if (!Finite(a) || !Finite(b)) return;
  const Box reach = AroundViewport(*this, kDeviceReach);
  if (!(reach.Holds(a) && reach.Holds(b))) {
    const Vertex start = a, end = b;
    if (!gdi::ClipSegment(a, b, AroundViewport(*this, kCutBand))) return;
    if (a.x != start.x || a.y != start.y) AlignCutStart(a, start, end);
  }
  m_pDC->MoveTo(PixelX(a.x), PixelY(a.y));
  m_pDC->LineTo(PixelX(b.x), PixelY(b.y));
}

void CVistral2DCtrl::DrawWorldPolygon(const double* x, const double* y, int count) {
  const Box reach = AroundViewport(*this, kDeviceReach);
  std::vector<Vertex> device(static_cast<size_t>(std::max(count, 0)));
  bool inside = true;
  for (size_t i = 0; i < device.size(); ++i) {
    device[i] = {DeviceX(x[i]), DeviceY(y[i])};
    if (!Finite(device[i])) return;
    inside = inside && reach.Holds(device[i]);
  }
  if (!inside) device = gdi::ClipRing(device, AroundViewport(*this, kCutBand));
  if (device.empty() && count > 0) return;
  std::vector<POINT> pixels(device.size());
  for (size_t i = 0; i < device.size(); ++i) pixels[i] = {PixelX(device[i].x), PixelY(device[i].y)};
  m_pDC->Polygon(pixels.data(), static_cast<int>(pixels.size()));
}

void CVistral2DCtrl::DrawWorldGradient(const double* x, const double* y, const TRIVERTEX* corners) {
  const Box reach = AroundViewport(*this, kDeviceReach);
  std::vector<Vertex> device(3);
  bool inside = true;
  for (size_t i = 0; i < 3; ++i) {
    device[i] = {DeviceX(x[i]), DeviceY(y[i])};
    if (!Finite(device[i])) return;
    inside = inside && reach.Holds(device[i]);
  }
  std::vector<TRIVERTEX> vertices;
  if (inside) {
    for (size_t i = 0; i < 3; ++i) {
      vertices.push_back(corners[i]);
      vertices.back().x = PixelX(device[i].x);
      vertices.back().y = PixelY(device[i].y);
    }
  } else {
    gdi::ShadedVertex shaded[3];
    for (size_t i = 0; i < 3; ++i)
      shaded[i] = {device[i], corners[i].Red, corners[i].Green, corners[i].Blue, corners[i].Alpha};
    for (const gdi::ShadedVertex& p : gdi::ClipShadedTriangle(shaded, AroundViewport(*this, kCutBand)))
      vertices.push_back(TRIVERTEX{PixelX(p.at.x), PixelY(p.at.y), p.red, p.green, p.blue, 0});
    if (vertices.empty()) return;
  }
  std::vector<GRADIENT_TRIANGLE> fan;
  for (ULONG k = 1; k + 1 < vertices.size(); ++k) fan.push_back(GRADIENT_TRIANGLE{0, k, k + 1});
  m_pDC->GradientFill(vertices.data(), static_cast<ULONG>(vertices.size()), fan.data(),
                      static_cast<ULONG>(fan.size()), GRADIENT_FILL_TRIANGLE);
}

namespace {

// One axis of an image stretched from box pixel from to box pixel to, its count source pixels
// cut to the pixels lo to hi: the source pixels first to last - 1 show, each from Edge(k) to
// Edge(k + 1).
struct ImageAxis {
  ImageAxis(int count, double from, double to, double lo, double hi)
      : from(from), scale((to - from) / count), lo(lo), hi(hi) {
    if (count <= 0 || scale == 0 || !std::isfinite(scale)) return;
    const double a = (lo - from) / scale, b = (hi - from) / scale;
    first = static_cast<int>(std::clamp(std::floor(std::min(a, b)), 0.0, static_cast<double>(count)));
    last = static_cast<int>(std::clamp(std::ceil(std::max(a, b)), 0.0, static_cast<double>(count)));
  }
  int Edge(int k) const { return static_cast<int>(std::round(std::clamp(from + k * scale, lo, hi))); }

  double from, scale, lo, hi;
  int first = 0, last = 0;
};

}  // namespace

// Cut, each source pixel that shows is filled with its colour over its part of the view: the
// box's corners lie beyond what a device or a metafile record holds, and so may the edges of a
// single source pixel.
void CVistral2DCtrl::DrawWorldImage(CDC* source, int width, int height, double left, double top,
                                    double right, double bottom) {
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) ||
      !std::isfinite(bottom))
    return;
  const CRect& v = m_Viewport;
  auto within = [&](double value, double low, double high) {
    return value >= low - kDeviceReach && value <= high + kDeviceReach;
  };
  if (within(left, v.left, v.right) && within(right, v.left, v.right) &&
      within(top, v.top, v.bottom) && within(bottom, v.top, v.bottom)) {
    m_pDC->StretchBlt(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                      static_cast<int>(bottom - top), source, 0, 0, width, height, SRCCOPY);
    return;
  }
  const ImageAxis columns(width, left, right, v.left - 1, v.right + 1);
  const ImageAxis rows(height, top, bottom, v.top - 1, v.bottom + 1);
  // FillSolidRect leaves its colour as the background colour, which texts after the image use.
  const COLORREF background = m_pDC->GetBkColor();
  for (int row = rows.first; row < rows.last; ++row) {
    const int y0 = rows.Edge(row), y1 = rows.Edge(row + 1);
    for (int column = columns.first; column < columns.last; ++column) {
      const int x0 = columns.Edge(column), x1 = columns.Edge(column + 1);
      m_pDC->FillSolidRect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0),
                           source->GetPixel(column, row));
    }
  }
  m_pDC->SetBkColor(background);
}

// ---- Title -------------------------------------------------------------------------------

void CVistral2DCtrl::DrawTitel(LPCTSTR str, short iPos, short h) {
  if (str == nullptr) str = "";
  Record("DrawTitel\n\tstr=%s\n\tiPos=%d\n\th=%d\n\n", str, iPos, h);
  m_TitlePos = iPos;
  if (iPos != 0) {
    m_pTitle->m_Text = str;
    m_pTitle->m_PixelHeight = h;
    m_pTitle->m_bAbsolute = TRUE;
    m_pTitle->m_Angle = 0;
  }
}

void CVistral2DCtrl::DrawTitleOverlay() {
  const int h = m_pTitle->m_PixelHeight;
  const double length =
      GetTextLengthPixel(m_pTitle->m_x, m_pTitle->m_y, 0, h, m_pTitle->m_Text, nullptr);
  int x = h;
  if (m_TitlePos & 0x02)
    x = m_Viewport.right - h;
  else if (m_TitlePos & 0x20)
    x = m_Viewport.right / 2;
  int y = m_Viewport.bottom;
  if (m_TitlePos & 0x04)
    y = h;
  else if (m_TitlePos & 0x10)
    y = m_Viewport.bottom / 2 + h / 2;
  double wx = ScreenToWorldX(x);
  if (m_TitlePos & 0x02)
    wx -= length;
  else if (m_TitlePos & 0x20)
    wx -= length / 2;
  m_pTitle->m_x = wx;
  m_pTitle->m_y = ScreenToWorldY(y);
  m_pTitle->Draw(this);
}

// ---- Drag line ---------------------------------------------------------------------------

void CVistral2DCtrl::SetDragLine(double x1, double y1, double x2, double y2, LONG rgbColor, LONG type) {
  if (x1 == x2 && y1 == y2) {
    m_bDragLine = FALSE;
    return;
  }
  m_DragX1 = x1;
  m_DragY1 = y1;
  m_DragX2 = x2;
  m_DragY2 = y2;
  m_pDragAttributes->m_Color = static_cast<COLORREF>(rgbColor);
  m_pDragAttributes->m_PenType = type;
  m_pDragAttributes->m_BrushType = 3;
  m_bDragLine = TRUE;
}

void CVistral2DCtrl::DrawDragLineOverlay() {
  m_pDragAttributes->Draw(this);
  double x1 = m_DragX1, y1 = m_DragY1, x2 = m_DragX2, y2 = m_DragY2;
  UserToWorld(x1, y1);
  UserToWorld(x2, y2);
  CDLine(x1, y1, x2, y2).Draw(this);
  const double dx = m_DragX2 - m_DragX1;
  const double dy = m_DragY2 - m_DragY1;
  CDText label;
  label.m_PixelHeight = 15;
  label.m_x = x1;
  label.m_y = y1;
  label.m_Text.Format("L=%.2f", std::hypot(dx, dy));
  label.Draw(this);
  label.m_x = x2;
  label.m_y = y2;
  label.m_Text.Format("dx=%.2f/dy=%.2f", dx, dy);
  label.Draw(this);
}

// ---- Point marker ------------------------------------------------------------------------

void CVistral2DCtrl::SetPMMarker(double x, double y, short type) {
  m_PMMarkerType = type;
  UserToWorld(x, y);
  m_PMMarkerX = x;
  m_PMMarkerY = y;
  RepaintNow();
}

void CVistral2DCtrl::DrawPMMarker() {
  CDAttributes(0x4040C0, 0, 3, FALSE).Draw(this);
  // About twelve pixels whatever the zoom.
  const double s = std::max(m_Zoom.Width(), m_Zoom.Height()) * 12 / std::max(m_FitWidth, m_FitHeight);
  const double r = s / 2;
  const double px = m_PMMarkerX;
  const double py = m_PMMarkerY;
  switch (m_PMMarkerType) {
    case 1:
      CDLine(px - r, py, px + r, py).Draw(this);
      CDLine(px, py - r, px, py + r).Draw(this);
      break;
    case 2: CDArc(px, py, px + r, py, px + r, py).Draw(this); break;
    case 3: {
      const double angles[] = {-30, 90, 210};
      for (int i = 0; i < 3; ++i) {
        const double a = angles[i] * kPi / 180;
        const double b = angles[(i + 1) % 3] * kPi / 180;
        CDLine(px + r * std::cos(a), py + r * std::sin(a), px + r * std::cos(b), py + r * std::sin(b)).Draw(this);
      }
      break;
    }
    default: break;
  }
}

// ---- Coordinate axes ---------------------------------------------------------------------

void CVistral2DCtrl::EnableCoordAxis(BOOL bEnabled, BOOL bXAxisLeft, LPCTSTR strXAxis, BOOL bYAxisTop,
                                     LPCTSTR strYAxis) {
  m_bCoordAxis = bEnabled;
  m_bXAxisLeft = bXAxisLeft;
  m_strXAxis = strXAxis != nullptr ? strXAxis : "";
  m_bYAxisTop = bYAxisTop;
  m_strYAxis = strYAxis != nullptr ? strYAxis : "";
  InvalidateControl(nullptr, TRUE);
}

void CVistral2DCtrl::DrawCoordAxis() {
  CDAttributes(0x808080, 1, 3, FALSE).Draw(this);
  const double u = (m_Zoom.Width() + m_Zoom.Height()) * 0.5 / 15;
  // Without a window the last paint's bounds stand for the client area.
  CRect client(0, 0, m_Viewport.right + 1, m_Viewport.bottom + 1);
  if (m_hWnd != nullptr) GetClientRect(&client);
  const double X = ScreenToWorldX(client.right - client.left);
  const double Y = ScreenToWorldY(client.bottom - client.top);
  const double ox = m_bXAxisLeft ? X - u : X - 2 * u;
  const double oy = m_bYAxisTop ? Y + u : Y + 2 * u;
  const double cx = (m_DataBox.minX + m_DataBox.maxX) / 2;
  const double cy = (m_DataBox.minY + m_DataBox.maxY) / 2;

  const double sx = m_bXAxisLeft ? -1 : 1;
  const double tx = ox + sx * u;
  CDLine(ox, oy, tx, oy).Draw(this);
  CDLine(ox + 0.9 * sx * u, oy - 0.1 * sx * u, tx, oy).Draw(this);
  CDLine(ox + 0.9 * sx * u, oy + 0.1 * sx * u, tx, oy).Draw(this);
  CDText caption;
  caption.m_PixelHeight = 12;
  double height = 0;
  double length = GetTextLengthPixel(cx, cy, 0, 12, m_strXAxis, &height);
  caption.m_Text = m_strXAxis;
  caption.m_x = sx > 0 ? tx + 0.1 * u + length / 2 : tx - 0.1 * u - length;
  caption.m_y = oy - height / 2;
  caption.Draw(this);

  const double sy = m_bYAxisTop ? 1 : -1;
  const double ty = oy + sy * u;
  CDLine(ox, oy, ox, ty).Draw(this);
  CDLine(ox - 0.1 * sy * u, oy + 0.9 * sy * u, ox, ty).Draw(this);
  CDLine(ox + 0.1 * sy * u, oy + 0.9 * sy * u, ox, ty).Draw(this);
  length = GetTextLengthPixel(cx, cy, 0, 12, m_strYAxis, &height);
  caption.m_Text = m_strYAxis;
  caption.m_x = ox - length / 2;
  caption.m_y = sy > 0 ? ty + 0.1 * u : ty - 0.1 * u - height;
  caption.Draw(this);
}
