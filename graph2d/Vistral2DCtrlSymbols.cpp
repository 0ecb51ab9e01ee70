// CVistral2DCtrl: the structural symbols, point and line loads, moments, supports and springs.
// Each is composed of DrawLine, DrawPolygonPtr, DrawArc, DrawTextWH and SetAttributes, so the
// user coordinate system, the current UID and the recorder reach every piece; a symbol records
// nothing of its own. The geometry is worked out in user coordinates.
#include <cmath>

#include "graph2d/Drawable.h"

namespace {

const double kPi = 3.14159265358979323846;

bool IsEmpty(LPCTSTR str) {
  return str == nullptr || *str == '\0';
}

// The frame of a symbol at P along v: s = |v|, u = v / s, n = u turned counterclockwise by a
// right angle, b its angle; [p, q] is P + p s u + q s n. T is the precision the symbol works in;
// the angles are always doubles, so the upside-down test at exactly 3 pi / 2 stays exact.
template <class T>
class SymbolFrame {
 public:
  SymbolFrame(T x, T y, T vx, T vy) : px(x), py(y) {
    s = std::sqrt(vx * vx + vy * vy);
    // A zero vector has no direction: the symbol is not drawn.
    if (!(s > 0) || !std::isfinite(s)) return;
    ux = vx / s;
    uy = vy / s;
    b = std::atan2(static_cast<double>(uy), static_cast<double>(ux)) + kPi / 2;
    nx = static_cast<T>(std::cos(b));
    ny = static_cast<T>(std::sin(b));
    valid = true;
  }

  void At(T p, T q, T& x, T& y) const {
    x = px + p * s * ux + q * s * nx;
    y = py + p * s * uy + q * s * ny;
  }

  // A filled triangle with its tip at Q, pointing along u.
  void Head(CVistral2DCtrl& ctrl, T qx, T qy) const {
    const T side = T(0.75) * s, back = T(1.2) * s;
    double x[3] = {qx, qx + side * nx - back * ux, qx - side * nx - back * ux};
    double y[3] = {qy, qy + side * ny - back * uy, qy - side * ny - back * uy};
    ctrl.DrawPolygonPtr(3, x, y);
  }

  // A line between two frame points.
  void Line(CVistral2DCtrl& ctrl, T p1, T q1, T p2, T q2) const {
    T x1, y1, x2, y2;
    At(p1, q1, x1, y1);
    At(p2, q2, x2, y2);
    ctrl.DrawLine(x1, y1, x2, y2);
  }

  // Lines through consecutive frame points.
  template <size_t N>
  void Polyline(CVistral2DCtrl& ctrl, const T (&points)[N][2]) const {
    for (size_t i = 0; i + 1 < N; ++i)
      Line(ctrl, points[i][0], points[i][1], points[i + 1][0], points[i + 1][1]);
  }

  T px, py;
  T s = 0, ux = 0, uy = 0, nx = 0, ny = 0;
  double b = 0;
  bool valid = false;
};

double Degrees(double radians) {
  return radians * 180 / kPi;
}

}  // namespace

void CVistral2DCtrl::DrawPointLoadPtr(float x, float y, float vx, float vy, float F, LPCTSTR str) {
  const SymbolFrame<float> frame(x, y, vx, vy);
  if (!frame.valid) return;
  const float tx = x - F * frame.ux, ty = y - F * frame.uy;
  DrawLine(x, y, tx, ty);
  frame.Head(*this, x, y);
  if (IsEmpty(str)) return;
  const float h = 2 * frame.s;
  const float L = static_cast<float>(GetTextLengthWorld(x, y, 0, h, str));
  const float k = m_bYFlipped ? -1.0f : 1.0f;
  double angle = frame.b;
  float ax = tx - k * frame.nx * L / 2, ay = ty - k * frame.ny * L / 2;
  // Text that would stand on its head is turned round and laid on the other side.
  if (kPi / 2 < frame.b && frame.b < 3 * kPi / 2) {
    angle = frame.b - kPi;
    ax = tx - h * frame.ux + k * frame.nx * L / 2;
    ay = ty - h * frame.uy + k * frame.ny * L / 2;
  }
  DrawTextWH(ax, ay, Degrees(angle) + (m_bYFlipped ? 180 : 0), h, str);
}

void CVistral2DCtrl::DrawLineLoadPtr(float x1, float y1, float x2, float y2, float vx, float vy,
                                     float F1, float F2, LPCTSTR str1, LPCTSTR str2) {
  const SymbolFrame<double> frame(x1, y1, vx, vy);
  if (!frame.valid) return;
  const double P[2][2] = {{x1, y1}, {x2, y2}};
  const double F[2] = {F1, F2};
  double T[2][2];
  for (int i = 0; i < 2; ++i) {
    T[i][0] = P[i][0] - F[i] * frame.ux;
    T[i][1] = P[i][1] - F[i] * frame.uy;
  }

  const COLORREF colour = m_CurrentColor;
  const LONG pen = m_CurrentPenType, brush = m_CurrentBrushType;
  const BOOL selectable = m_bCurrentSelectable;
  SetAttributes(0xFFDAB5, pen, 0, FALSE);
  double areaX[4] = {P[0][0], T[0][0], T[1][0], P[1][0]};
  double areaY[4] = {P[0][1], T[0][1], T[1][1], P[1][1]};
  DrawPolygonPtr(4, areaX, areaY);
  SetAttributes(static_cast<LONG>(colour), pen, brush, selectable);

  for (int i = 0; i < 2; ++i) {
    DrawLine(P[i][0], P[i][1], T[i][0], T[i][1]);
    if (F[i] != 0) frame.Head(*this, P[i][0], P[i][1]);
  }
  DrawLine(T[0][0], T[0][1], T[1][0], T[1][1]);

  const double h = 2 * frame.s;
  const double angle = Degrees(frame.b) + (m_bYFlipped ? 180 : 0);
  const double k = m_bYFlipped ? -1 : 1;
  // The text centred on (cx, cy) across the load's direction; only x turns with the flip.
  auto text = [&](double cx, double cy, LPCTSTR str) {
    const double L = GetTextLengthWorld(cx, cy, 0, h, str);
    DrawTextWH(cx - k * frame.nx * L / 2, cy - frame.ny * L / 2, angle, h, str);
  };
  // F1 and F2 are compared as the container gave them.
  if (F1 == F2) {
    if (!IsEmpty(str1)) text((T[0][0] + T[1][0]) / 2, (T[0][1] + T[1][1]) / 2, str1);
  } else {
    if (!IsEmpty(str1)) text(T[0][0], T[0][1], str1);
    if (!IsEmpty(str2)) text(T[1][0], T[1][1], str2);
  }
}

void CVistral2DCtrl::DrawMoment(double px, double py, double vx, double vy, double size,
                                LPCTSTR str) {
  const SymbolFrame<double> frame(px, py, vx, vy);
  if (!frame.valid) return;
  const double r = std::fabs(size);
  const double sg = size < 0 ? -1 : 1;
  const double f = std::atan2(frame.uy, frame.ux);
  const double theta = f + sg * 3 * kPi / 4;
  const double ax = px + r * std::cos(theta), ay = py + r * std::sin(theta);
  const double bx = px + r * std::cos(f - sg * kPi / 2), by = py + r * std::sin(f - sg * kPi / 2);

  const COLORREF colour = m_CurrentColor;
  const LONG pen = m_CurrentPenType, brush = m_CurrentBrushType;
  const BOOL selectable = m_bCurrentSelectable;
  SetAttributes(static_cast<LONG>(colour), pen, 3, selectable);
  // Counterclockwise from the first point to the second: 135 degrees either way.
  if (sg > 0)
    DrawArc(px, py, ax, ay, bx, by);
  else
    DrawArc(px, py, bx, by, ax, ay);
  SetAttributes(static_cast<LONG>(colour), pen, brush, selectable);

  // The head from the angle, not from A - P, so a zero radius still has a direction.
  const double wx = std::cos(theta), wy = std::sin(theta);
  const double tx = sg * std::sin(theta), ty = -sg * std::cos(theta);
  const double s = frame.s;
  double hx[3] = {ax + 1.2 * s * tx, ax + 0.75 * s * wx, ax - 0.75 * s * wx};
  double hy[3] = {ay + 1.2 * s * ty, ay + 0.75 * s * wy, ay - 0.75 * s * wy};
  DrawPolygonPtr(3, hx, hy);

  DrawTextWH(px + r * std::cos(f - kPi / 2), py + r * std::sin(f - kPi / 2), 0, 2 * s,
             str != nullptr ? str : "");
}

void CVistral2DCtrl::DrawSupport(double x, double y, double vx, double vy, double c_vert,
                                 double c_hori, double cm, BOOL bText) {
  (void)bText;  // the texts are always drawn
  const SymbolFrame<double> frame(x, y, vx, vy);
  if (!frame.valid) return;
  const double s = frame.s;
  const double flip = m_bYFlipped ? 180 : 0;
  auto text = [&](double p, double q, double angle, const CString& str) {
    double tx, ty;
    frame.At(p, q, tx, ty);
    DrawTextWH(tx, ty, angle, s, str);
  };
  CString springText;
  springText.Format("C=%.1f kN/m", c_vert);
  const double springAngle = Degrees(frame.b + kPi) + flip;

  if (cm == -1) {
    if (c_vert <= 0) {
      frame.Line(*this, 0, 0, -1, 0);
    } else {
      const double spring[][2] = {{0, 0}, {-0.3, 0}, {-0.425, -0.5}, {-0.675, 0.5}, {-0.8, 0},
                                  {-1.1, 0}};
      frame.Polyline(*this, spring);
      text(-0.425, -0.5, springAngle, springText);
    }
    frame.Line(*this, -1, -1, -1, 1);
    if (c_vert != 0) {
      if (c_hori == 0) {
        frame.Line(*this, -1.4, -1, -1.4, 1);
      } else {
        for (int i = 0; i < 5; ++i) frame.Line(*this, -1, -1 + 0.4 * i, -1.4, -0.6 + 0.4 * i);
      }
    }
    return;
  }

  // A vertical constant of exactly 0 leaves a hinged support out altogether.
  if (c_vert == 0) return;
  double triangleX[3], triangleY[3];
  frame.At(0, 0, triangleX[0], triangleY[0]);
  frame.At(-1.2, 0.75, triangleX[1], triangleY[1]);
  frame.At(-1.2, -0.75, triangleX[2], triangleY[2]);
  DrawPolygonPtr(3, triangleX, triangleY);
  double g = -1.2;
  if (c_vert > 0) {
    const double spring[][2] = {{-1.2, 0}, {-1.5, 0}, {-1.625, -0.5}, {-1.875, 0.5}, {-2.0, 0},
                                {-2.3, 0}};
    frame.Polyline(*this, spring);
    frame.Line(*this, -2.3, -0.75, -2.3, 0.75);
    text(-2.0, -1.0, springAngle, springText);
    g = -2.3;
  }
  if (cm != 0) {
    // R(q, t): q s from P at the angle t from u towards n.
    auto R = [&](double q, double degrees, double& rx, double& ry) {
      const double t = degrees * kPi / 180;
      rx = x + q * s * (std::cos(t) * frame.ux + std::sin(t) * frame.nx);
      ry = y + q * s * (std::cos(t) * frame.uy + std::sin(t) * frame.ny);
    };
    double ax, ay, bx, by;
    R(1, -60, bx, by);
    DrawLine(x, y, bx, by);
    R(1, -105, ax, ay);
    DrawArc(x, y, ax, ay, bx, by);
    double x1, y1, x2, y2;
    R(1.2, -105, x1, y1);
    R(0.7, -105, x2, y2);
    DrawLine(x1, y1, x2, y2);
    CString rotation;
    if (cm > 0)
      rotation.Format("CM=%.1f kN/rad", cm);
    else
      rotation.Format("%.1f%%", -cm * 100);
    double tx, ty;
    R(1.5, -105, tx, ty);
    DrawTextWH(tx, ty, Degrees(frame.b - kPi) + flip, s, rotation);
  }
  if (c_hori == 0) {
    frame.Line(*this, g - 0.4, -0.75, g - 0.4, 0.75);
  } else {
    for (int i = 0; i < 5; ++i) frame.Line(*this, g, -0.75 + 0.3 * i, g - 0.4, -0.45 + 0.3 * i);
  }
}

void CVistral2DCtrl::DrawSpring(double x, double y, double vx, double vy, double c, LPCTSTR str) {
  const SymbolFrame<double> frame(x, y, vx, vy);
  if (!frame.valid) return;
  const double q = 1.3463968515384828;
  const double cq = std::cos(q), sq = std::sin(q);
  frame.Line(*this, 0, 0, 0.5, 0);
  // The zigzag: half a step up, four full steps, half a step down.
  double zigzag[7][2] = {{0.5, 0}};
  const double steps[6] = {0.5, 1, 1, 1, 1, 0.5};
  for (int i = 1; i <= 6; ++i) {
    zigzag[i][0] = zigzag[i - 1][0] + steps[i - 1] * cq;
    zigzag[i][1] = zigzag[i - 1][1] + (i % 2 == 1 ? 1 : -1) * steps[i - 1] * sq;
  }
  frame.Polyline(*this, zigzag);
  const double ep = zigzag[6][0] + 0.25, eq = zigzag[6][1];
  frame.Line(*this, zigzag[6][0], zigzag[6][1], ep, eq);
  const double bar[][2] = {{ep, eq}, {ep, eq + 0.5}, {ep, eq - 0.5}, {ep, eq}};
  frame.Polyline(*this, bar);
  frame.Line(*this, ep, eq, zigzag[0][0], zigzag[0][1]);

  if (IsEmpty(str)) return;
  double ex, ey;
  frame.At(ep, eq, ex, ey);
  const double L = GetTextLengthWH(c, str);
  if (std::fabs(frame.ux) < 0.0001)
    DrawTextWH(ex - L / 2, ey + (frame.uy - 0.5) * c, 0, c, str);
  else
    DrawTextWH(frame.ux < 0 ? ex + 1.5 * c : ex, ey - L / 2, 90, c, str);
}
