// CVistral2DCtrl: the data box, the zoom area, the fit of the view, the conversions between
// user, world and device coordinates, and the view steps of the mouse.
#include <cfloat>
#include <climits>
#include <cmath>

#include "graph2d/Drawable.h"
#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

namespace {

// trunc toward zero into the int range; NaN gives 0 rather than the undefined conversion.
int SaturatedInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(std::trunc(value));
}

// The smallest extent a view about (cx, cy) can show: 2^-40 of the coordinates' size leaves
// thousands of distinct values across the widest window. The floor keeps the scale finite about
// the origin.
double SmallestExtent(double cx, double cy) {
  return std::fmax(std::fmax(std::fabs(cx), std::fabs(cy)) * 0x1p-40, 1e-250);
}

// Halves first: the sum of two large coordinates would overflow; the result is the same.
double Middle(double a, double b) { return a / 2 + b / 2; }

// An area the view can be fitted to: its corners and its extents are numbers. Its centre then
// is one too.
bool IsUsableArea(const CVistral2DCtrl::CWorldBox& area) {
  return std::isfinite(area.minX) && std::isfinite(area.minY) && std::isfinite(area.maxX) &&
         std::isfinite(area.maxY) && std::isfinite(area.Width()) && std::isfinite(area.Height());
}

// The half extent of the widest area shown: twice it and a zoom step past it stay numbers.
const double kLargestHalfExtent = 0x1p1020;

// The data box widened by 2 % about its centre, along one axis, for a box too wide to be
// widened as it is: held to the widest area and to the range of numbers.
void WidenedWithin(double low, double high, double& minOut, double& maxOut) {
  const double centre = Middle(low, high);
  const double half = std::fmin((high / 2 - low / 2) * 1.02, kLargestHalfExtent);
  minOut = std::fmax(centre - half, -DBL_MAX);
  maxOut = std::fmin(centre + half, DBL_MAX);
}

}  // namespace

// ---- Fit ---------------------------------------------------------------------------------

void CVistral2DCtrl::FitView() {
  m_OffsetX = m_Viewport.left;
  m_OffsetY = m_Viewport.top;
  const int W = m_Viewport.right - m_Viewport.left;
  int H = m_Viewport.bottom - m_Viewport.top;
  if (m_TitlePos != 0) {
    if (m_TitlePos & 0x04)
      m_OffsetY = m_pTitle->m_PixelHeight;
    else if (m_TitlePos & 0x08)
      H -= m_pTitle->m_PixelHeight;
  }
  if (!m_bZoomExplicit) {
    const CWorldBox& d = m_DataBox;
    m_Zoom.minX = (d.minX + d.maxX - (d.maxX - d.minX) * 1.02) / 2;
    m_Zoom.maxX = (d.minX + d.maxX + (d.maxX - d.minX) * 1.02) / 2;
    m_Zoom.minY = (d.minY + d.maxY - (d.maxY - d.minY) * 1.02) / 2;
    m_Zoom.maxY = (d.minY + d.maxY + (d.maxY - d.minY) * 1.02) / 2;
    // A drawing reaching towards the largest numbers: its widened box would not be one.
    if (!IsUsableArea(m_Zoom) && std::isfinite(d.minX) && std::isfinite(d.maxX) && std::isfinite(d.minY) &&
        std::isfinite(d.maxY)) {
      WidenedWithin(d.minX, d.maxX, m_Zoom.minX, m_Zoom.maxX);
      WidenedWithin(d.minY, d.maxY, m_Zoom.minY, m_Zoom.maxY);
    }
  }
  // A single point has no extent to scale by: show a unit square about it. One zero extent
  // needs nothing, isotropy takes the other axis's scale. An area smaller than its coordinates
  // can tell apart across the view, zoomed into or given, stays at the smallest one they can,
  // about its centre.
  const double width = std::fabs(m_Zoom.Width()), height = std::fabs(m_Zoom.Height());
  const double cx = Middle(m_Zoom.minX, m_Zoom.maxX);
  const double cy = Middle(m_Zoom.minY, m_Zoom.maxY);
  if (width == 0 && height == 0) {
    m_Zoom = CWorldBox{cx - 0.5, cy - 0.5, cx + 0.5, cy + 0.5};
  } else {
    const double least = SmallestExtent(cx, cy);
    if (width < least && height < least)
      m_Zoom = CWorldBox{cx - least / 2, cy - least / 2, cx + least / 2, cy + least / 2};
  }
  m_OriginX = m_Zoom.minX;
  m_OriginY = m_Zoom.maxY;
  m_ScaleY = H / (m_Zoom.minY - m_Zoom.maxY);
  m_ScaleX = W / (m_Zoom.maxX - m_Zoom.minX);
  if (std::fabs(m_ScaleY) <= std::fabs(m_ScaleX)) {
    m_ScaleX = -m_ScaleY;
    const int used = SaturatedInt(m_ScaleX * m_Zoom.Width() + 0.5);
    m_OffsetX = (W - used) >> 1;
  } else {
    m_ScaleY = -m_ScaleX;
    const int used = SaturatedInt(m_ScaleX * m_Zoom.Height() + 0.5);
    m_OffsetY = (H - used) >> 1;
  }
  m_FitWidth = W;
  m_FitHeight = H;
}

// ---- Conversions -------------------------------------------------------------------------

double CVistral2DCtrl::DeviceX(double x) const {
  return (x - m_OriginX) * m_ScaleX;
}

double CVistral2DCtrl::DeviceY(double y) const {
  return (y - m_OriginY) * m_ScaleY;
}

int CVistral2DCtrl::PixelX(double deviceX) const {
  return SaturatedInt(std::trunc(deviceX + 0.5) + m_OffsetX);
}

int CVistral2DCtrl::PixelY(double deviceY) const {
  return SaturatedInt(std::trunc(deviceY + 0.5) + m_OffsetY);
}

int CVistral2DCtrl::ScreenX(double x) const {
  return PixelX(DeviceX(x));
}

int CVistral2DCtrl::ScreenY(double y) const {
  return PixelY(DeviceY(y));
}

void CVistral2DCtrl::WorldToScreen(double x, double y, int* sx, int* sy) const {
  *sx = ScreenX(x);
  *sy = ScreenY(y);
}

double CVistral2DCtrl::ScreenToWorldX(int sx) const { return m_OriginX + (sx - m_OffsetX) / m_ScaleX; }

double CVistral2DCtrl::ScreenToWorldY(int sy) const { return m_OriginY + (sy - m_OffsetY) / m_ScaleY; }

void CVistral2DCtrl::ScreenToWorld(int sx, int sy, double* x, double* y) const {
  *x = ScreenToWorldX(sx);
  *y = ScreenToWorldY(sy);
}

namespace {

template <class Geometry>
void TransformXY(const orvGeomMatrix3d& matrix, double& x, double& y) {
  Geometry g(x, y, 0);
  g.transformBy(matrix);
  x = g.x;
  y = g.y;
}

}  // namespace

void CVistral2DCtrl::UserToWorld(double& x, double& y) const { TransformXY<orvGeomPoint3d>(m_UCS, x, y); }

void CVistral2DCtrl::WorldToUser(double& x, double& y) const { TransformXY<orvGeomPoint3d>(m_UCSInverse, x, y); }

void CVistral2DCtrl::UserToWorldDirection(double& x, double& y) const { TransformXY<orvGeomVector3d>(m_UCS, x, y); }

void CVistral2DCtrl::WorldToUserDirection(double& x, double& y) const {
  TransformXY<orvGeomVector3d>(m_UCSInverse, x, y);
}

namespace {

bool IsFiniteMatrix(const orvGeomMatrix3d& matrix) {
  for (const auto& row : matrix.entry)
    for (double value : row)
      if (!std::isfinite(value)) return false;
  return true;
}

}  // namespace

// ---- Dispatch methods --------------------------------------------------------------------

void CVistral2DCtrl::Redraw() {
  Record("Redraw\n\n");
  FitView();
  if (!m_bPanZoom) {
    m_bZoomExplicit = FALSE;
    InvalidateControl(nullptr, TRUE);
  }
  RepaintNow();
}

void CVistral2DCtrl::SilentRedraw() {
  Record("Redraw\n\n");
  FitView();
}

// An area that is no number, or whose extent is none (a host's stored zoom of NaN, a rectangle
// of infinities), shows the whole drawing, as the empty one does.
void CVistral2DCtrl::SetZoomArea(double minX, double minY, double maxX, double maxY) {
  Record("SetZoomArea\n\tminX=%f\n\tminY=%f\n\tmaxX=%f\n\tmaxY=%f\n\n", minX, minY, maxX, maxY);
  m_bZoomExplicit = FALSE;
  if (!(minX == 0 && minY == 0 && maxX == 0 && maxY == 0)) {
    UserToWorld(minX, minY);
    UserToWorld(maxX, maxY);
    // Checked before fmin and fmax, which pass over a NaN.
    const bool numbers = std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY);
    const CWorldBox area{std::fmin(minX, maxX), std::fmin(minY, maxY), std::fmax(minX, maxX),
                         std::fmax(minY, maxY)};
    if (numbers && IsUsableArea(area)) {
      m_Zoom = area;
      m_bZoomExplicit = TRUE;
    }
  }
  Redraw();
}

void CVistral2DCtrl::GetZoomArea(double* minX, double* minY, double* maxX, double* maxY) {
  double x1 = m_Zoom.minX, y1 = m_Zoom.minY, x2 = m_Zoom.maxX, y2 = m_Zoom.maxY;
  WorldToUser(x1, y1);
  WorldToUser(x2, y2);
  *minX = std::fmin(x1, x2);
  *minY = std::fmin(y1, y2);
  *maxX = std::fmax(x1, x2);
  *maxY = std::fmax(y1, y2);
}

void CVistral2DCtrl::UpdateControlRect(short x, short y, short cx, short cy) {
  CRect rect;
  GetRectInContainer(&rect);
  const int left = x == -1 ? rect.left : x;
  const int top = y == -1 ? rect.top : y;
  const int width = cx == -1 ? rect.Width() : cx;
  const int height = cy == -1 ? rect.Height() : cy;
  const CRect placed(left, top, left + width, top + height);
  SetRectInContainer(&placed);
  m_Viewport.SetRect(1, 1, width - 2, height - 2);
  FitView();
}

void CVistral2DCtrl::SetUCS(double px, double py, double vxx, double vxy, double vyx, double vyy) {
  Record("SetUCS\n\tpx=%f\n\tpy=%f\n\tvxx=%f\n\tvxy=%f\n\tvyx=%f\n\tvyy=%f\n\n", px, py, vxx, vxy, vyx, vyy);
  const orvGeomVector3d X(vxx, vxy, 0);
  const orvGeomVector3d Y(vyx, vyy, 0);
  const orvGeomVector3d Z = X.crossProduct(Y);
  orvGeomMatrix3d ucs;
  ucs.setCoordSystem(orvGeomPoint3d(px, py, 0), X, Y, Z);
  orvGeomMatrix3d inverse;
  // Parallel or zero axes span no plane, and a system of no numbers maps nothing: the previous
  // system stays.
  if (!ucs.inverse(inverse) || !IsFiniteMatrix(ucs) || !IsFiniteMatrix(inverse)) return;
  m_UCS = ucs;
  m_UCSInverse = inverse;
  m_bMirrored = Z.z < 0;
  m_bYFlipped = vyy < 0 && vxx > 0;
}

// ---- Mouse view steps --------------------------------------------------------------------

BOOL CVistral2DCtrl::IsInViewport(CPoint point) const {
  // Right and bottom edges lie outside, as for any rectangle.
  return m_Viewport.PtInRect(point);
}

// The view steps of the mouse refuse an area that would be no number: the view stays as it is
// at the edge of the numbers.
void CVistral2DCtrl::PanStep(CPoint point) {
  const double dx = ScreenToWorldX(point.x) - ScreenToWorldX(m_LastDragPoint.x);
  const double dy = ScreenToWorldY(point.y) - ScreenToWorldY(m_LastDragPoint.y);
  m_LastDragPoint = point;
  SetStepArea(CWorldBox{m_Zoom.minX - dx, m_Zoom.minY - dy, m_Zoom.maxX - dx, m_Zoom.maxY - dy});
}

void CVistral2DCtrl::ZoomDragStep(CPoint point) {
  const double y0 = ScreenToWorldY(m_LastDragPoint.y);
  const double y1 = ScreenToWorldY(point.y);
  // Half the view height up in one step would collapse the area; keep a hundredth.
  const double f = std::fmax(0.01, 0.5 - (y1 - y0) / m_Zoom.Height());
  m_LastDragPoint = point;
  ScaleZoomArea(f);
}

void CVistral2DCtrl::WheelZoom(short delta, CPoint point) {
  if (!m_bPanZoom || !IsInViewport(point)) return;
  ScaleZoomArea(delta >= 1 ? 0.47 : 0.53);
}

void CVistral2DCtrl::MiddleDoubleClick(CPoint point) {
  if (!m_bPanZoom || !IsInViewport(point)) return;
  m_bZoomExplicit = FALSE;
  InvalidateControl();
}

void CVistral2DCtrl::ScaleZoomArea(double f) {
  const double cx = Middle(m_Zoom.minX, m_Zoom.maxX);
  const double cy = Middle(m_Zoom.minY, m_Zoom.maxY);
  const double w = m_Zoom.Width();
  const double h = m_Zoom.Height();
  SetStepArea(CWorldBox{cx - f * w, cy - f * h, cx + f * w, cy + f * h});
}

void CVistral2DCtrl::SetStepArea(const CWorldBox& area) {
  if (!IsUsableArea(area)) return;
  m_Zoom = area;
  m_bZoomExplicit = TRUE;
  InvalidateControl();
}
