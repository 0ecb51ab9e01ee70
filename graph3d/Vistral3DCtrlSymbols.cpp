// The structural symbols: cylinders and arrow heads, point, line and area loads, moments,
// supports and springs. Their points pass the user coordinate system exactly once: the symbols
// compute world points and hand them to the world forms of the builders.
#include <array>
#include <cmath>
#include <vector>

#include "graph3d/DCylinder.h"
#include "graph3d/Vistral3DCtrl.h"
#include "outside/orvgeometry/orvGeomPlane.h"
#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

namespace {

using Vec = std::array<float, 3>;

const LONG kRed = RGB(255, 0, 0);
const LONG kBlue = RGB(0, 0, 255);
const LONG kBlack = 0;
const LONG kCyan = RGB(0, 255, 255);
const LONG kTranslucent = 1 << 25;

LONG SignColor(float value) {
  return value < 0.0f ? kRed : kBlue;
}

Vec Offset(const Vec& p, const Vec& d, float t) {
  return {p[0] + d[0] * t, p[1] + d[1] * t, p[2] + d[2] * t};
}

Vec MapPoint(const orvGeomMatrix3d& system, const float* p) {
  orvGeomPoint3d mapped(p[0], p[1], p[2]);
  mapped.transformBy(system);
  return {static_cast<float>(mapped.x), static_cast<float>(mapped.y), static_cast<float>(mapped.z)};
}

Vec MapVector(const orvGeomMatrix3d& system, const float* v) {
  orvGeomVector3d mapped(v[0], v[1], v[2]);
  mapped.transformBy(system);
  return {static_cast<float>(mapped.x), static_cast<float>(mapped.y), static_cast<float>(mapped.z)};
}

// Runs its function when the scope ends, however it ends.
template <class Restore>
class OnExit {
 public:
  explicit OnExit(Restore restore) : m_restore(restore) {}
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;
  ~OnExit() { m_restore(); }

 private:
  Restore m_restore;
};

bool HasText(LPCTSTR text) {
  return text != nullptr && *text != '\0';
}

Vec Unit(const Vec& v) {
  orvGeomVector3d u(v[0], v[1], v[2]);
  u.normalize();
  return {static_cast<float>(u.x), static_cast<float>(u.y), static_cast<float>(u.z)};
}

}  // namespace

// ---- Cylinders and arrow heads -------------------------------------------------------------

void CVistral3DCtrl::AddCylinder(const float* base, const float* direction, float r1, float r2,
                                 float length) {
  CDCylinder* cylinder = new CDCylinder;
  std::copy(base, base + 3, cylinder->m_Base);
  std::copy(direction, direction + 3, cylinder->m_Direction);
  cylinder->m_r1 = r1;
  cylinder->m_r2 = r2;
  cylinder->m_Length = length;
  AddStamped(cylinder);
}

void CVistral3DCtrl::DrawCylinder(float* pos, float* dir, float r1, float r2) {
  if (pos == nullptr || dir == nullptr) return;
  const Vec base = MapPoint(m_UCS, pos);
  const Vec direction = MapVector(m_UCS, dir);
  const float length =
      static_cast<float>(orvGeomVector3d(direction[0], direction[1], direction[2]).length());
  AddCylinder(base.data(), direction.data(), r1, r2, length);
}

void CVistral3DCtrl::AddArrowHead(const float* tip, const float* n, float radiusHead) {
  const float h = 4.0f * radiusHead / 3.0f;
  const Vec base = Offset({tip[0], tip[1], tip[2]}, {n[0], n[1], n[2]}, -h);
  AddCylinder(base.data(), n, radiusHead, 0.0f, h);
}

// ---- Loads ---------------------------------------------------------------------------------

void CVistral3DCtrl::DrawPointLoadPtr(float* pos, float* normal, float radiusHead, float length,
                                      LPCTSTR sText) {
  if (pos == nullptr || normal == nullptr) return;
  const Vec p = MapPoint(m_UCS, pos);
  const Vec n = Unit(MapVector(m_UCS, normal));
  const float h = 4.0f * radiusHead / 3.0f;
  SetAttributes(SignColor(length), FALSE, "", 0, 0.0f);
  AddArrowHead(p.data(), n.data(), radiusHead);
  const Vec shaft[2] = {Offset(p, n, -std::fabs(length)), Offset(p, n, -h)};
  AddWorldPolyline(2, shaft[0].data(), TRUE);
  if (HasText(sText)) {
    const Vec at = Offset(p, n, -(std::fabs(length) + radiusHead));
    AddWorldText3D(at.data(), sText, TRUE);
  }
  SetAttributes(m_CurrentColor, m_bCurrentReflectiv, "", 0, 0.0f);
}

// The colour follows length1 alone; nBetween is not used.
void CVistral3DCtrl::DrawLineLoadPtr(float* pt1, float* pt2, float* normal, float radiusHead,
                                     float length1, float length2, LONG, LPCTSTR sText1,
                                     LPCTSTR sText2) {
  if (pt1 == nullptr || pt2 == nullptr || normal == nullptr) return;
  const Vec p1 = MapPoint(m_UCS, pt1);
  const Vec p2 = MapPoint(m_UCS, pt2);
  const Vec n = Unit(MapVector(m_UCS, normal));
  const float h = 4.0f * radiusHead / 3.0f;
  const Vec t1 = Offset(p1, n, -(std::fabs(length1) + 1.01f * h));
  const Vec t2 = Offset(p2, n, -(std::fabs(length2) + 1.01f * h));
  const LONG color = SignColor(length1);

  SetAttributes(color, FALSE, "", 0, 0.0f);
  AddArrowHead(p1.data(), n.data(), radiusHead);
  AddArrowHead(p2.data(), n.data(), radiusHead);
  const Vec lines[3][2] = {{t1, Offset(p1, n, -h)}, {t2, Offset(p2, n, -h)}, {t1, t2}};
  for (const auto& line : lines) AddWorldPolyline(2, line[0].data(), TRUE);

  SetAttributes(color | kTranslucent, FALSE, "", 0, 0.0f);
  Vec band[4] = {t1, t2, p2, p1};
  AddWorldPolygonFace(4, band[0].data(), TRUE);
  SetAttributes(color, FALSE, "", 0, 0.0f);

  const LPCTSTR texts[2] = {sText1, sText2};
  const Vec tails[2] = {t1, t2};
  for (int i = 0; i < 2; ++i) {
    if (!HasText(texts[i])) continue;
    const Vec at = Offset(tails[i], n, -radiusHead);
    AddWorldText3D(at.data(), texts[i], TRUE);
  }
  SetAttributes(m_CurrentColor, m_bCurrentReflectiv, "", 0, 0.0f);
}

// The top stands at the tails' distance from the surface whatever the sign of a load, so that a
// negative load's top does not come loose on the far side; its colour follows length[0].
void CVistral3DCtrl::DrawAreaLoadPtr(LONG num, float* pos, float* normal, float radiusArrow,
                                     float* length, LPCTSTR sText) {
  if (num >= 1 && (pos == nullptr || normal == nullptr || length == nullptr)) return;
  std::vector<float> top;
  for (LONG i = 0; i < num; ++i) {
    const LONG j = (i + 1) % num;
    DrawLineLoadPtr(pos + 3 * i, pos + 3 * j, normal, radiusArrow, length[i], length[j], 0, sText,
                    "");
  }
  if (num >= 1) {
    const Vec n = Unit({normal[0], normal[1], normal[2]});
    for (LONG i = 0; i < num; ++i) {
      const Vec corner = Offset({pos[3 * i], pos[3 * i + 1], pos[3 * i + 2]}, n,
                                -(4.0f * radiusArrow / 3.0f + std::fabs(length[i])));
      top.insert(top.end(), corner.begin(), corner.end());
    }
  }
  // Without corners there is no first load to take the colour from.
  SetAttributes((num >= 1 ? SignColor(length[0]) : kBlue) | kTranslucent, FALSE, "", 0, 0.0f);
  AddPolygonFace(static_cast<LONG>(top.size() / 3), top.data(), TRUE);
}

// ---- Moments -------------------------------------------------------------------------------

// The caller's moment array keeps the absolute values; containers have relied on that.
void CVistral3DCtrl::DrawMoment(float* pos, float* moment, float arrowSize, LPCTSTR sMx,
                                LPCTSTR sMy, LPCTSTR sMz) {
  if (pos == nullptr || moment == nullptr) return;
  LONG colors[3];
  for (int c = 0; c < 3; ++c) {
    colors[c] = SignColor(moment[c]);
    moment[c] = std::fabs(moment[c]);
  }
  const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const Vec origin = {pos[0], pos[1], pos[2]};
  auto end = [&](int c) { return Offset(origin, {axes[c][0], axes[c][1], axes[c][2]}, moment[c]); };

  for (int c = 0; c < 3; ++c) {
    if (moment[c] <= 0.0001f) continue;
    SetAttributes(colors[c], FALSE, "", 0, 0.0f);
    Vec shaft[2] = {origin, end(c)};
    DrawPolylinePtr(2, shaft[0].data());
  }
  const LPCTSTR texts[3] = {sMx, sMy, sMz};
  const float a = arrowSize;
  for (int c = 0; c < 3; ++c) {
    if (moment[c] <= 0.0001f) continue;
    SetAttributes(colors[c], FALSE, "", 0, 0.0f);
    const Vec q = MapPoint(m_UCS, end(c).data());
    const Vec d = MapVector(m_UCS, axes[c]);
    AddCylinder(q.data(), d.data(), a, 0.0f, 4.0f * a / 3.0f);
    AddCylinder(Offset(q, d, 4.0f * a / 3.0f).data(), d.data(), a, 0.0f, 4.0f * a / 3.0f);
    AddWorldText3D(Offset(q, d, 4.0f * a).data(), HasText(texts[c]) ? texts[c] : "", TRUE);
  }
}

// ---- Supports and springs ------------------------------------------------------------------

namespace {

const float kStep15 = 0.2617994f;
const float kStep45 = 0.7853982f;
const int kHelixPoints = 96;

// A helix of 96 points about the local z axis, in the colour with an outline height of s/12;
// the colour of before comes back reflective. Returns the height one step beyond the last point.
float AddHelix(CVistral3DCtrl& ctrl, LONG color, float radius, float z, float angleStep,
               float heightStep, float s) {
  std::vector<float> points;
  float t = 0.0f;
  for (int k = 0; k < kHelixPoints; ++k) {
    points.insert(points.end(), {radius * std::cos(t), radius * std::sin(t), z});
    t += angleStep;
    z += heightStep;
  }
  const LONG remembered = ctrl.GetCurrentColor();
  ctrl.SetAttributes(color, FALSE, "Arial", 0, s / 12.0f);
  ctrl.DrawPolylinePtr(kHelixPoints, points.data());
  ctrl.SetAttributes(remembered, TRUE, "Arial", 0, 0.0f);
  return z;
}

}  // namespace

// bText is not used: the labels follow from the values alone.
void CVistral3DCtrl::DrawSupport(float* pos, float* c, float* cm, float size, BOOL) {
  if (pos == nullptr || c == nullptr || cm == nullptr) return;
  const Vec p = MapPoint(m_UCS, pos);
  const float units[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    const Vec a = MapVector(m_UCS, units[i]);
    DrawSupportAxis(p.data(), a.data(), c[i], cm[i], size);
  }
}

// The symbol stands on the positive z side of a frame at the node whose z axis is a; every
// point below is a frame point that passes the frame once.
void CVistral3DCtrl::DrawSupportAxis(const float* p, const float* a, float c, float cm, float s) {
  const orvGeomMatrix3d saved = m_UCS;
  OnExit restore([this, &saved] { m_UCS = saved; });
  const orvGeomVector3d z(a[0], a[1], a[2]);
  const orvGeomVector3d y = z.perpVector();
  orvGeomMatrix3d frame;
  frame.setCoordSystem(orvGeomPoint3d(p[0], p[1], p[2]), y.crossProduct(z), y, z);
  m_UCS = frame;

  float h = 0.0f;
  CString spring, rotation;
  if (c != 0.0f) {
    DrawSupportPyramid(s);
    h = s / 2.0f;
  }
  if (c > 0.0f) {
    h = AddHelix(*this, kBlack, s / 8.0f, s / 2.0f, kStep15, (s / 4.0f) / kHelixPoints, s) +
        (s / 12.0f) / 4.0f;
    spring.Format("C=%.4g kN/m", c);
  }
  if (cm != 0.0f) {
    float length = s / 4.0f;
    if (h == 0.0f) {
      // Without a pyramid the rotational symbol straddles the node, lifted along world z on
      // every axis.
      h = -3.0f * s / 8.0f;
      length = 3.0f * s / 4.0f;
      m_UCS = orvGeomMatrix3d::translation(orvGeomVector3d(0.0, 0.0, s / 4.0f)) * frame;
    }
    const float base[3] = {0.0f, 0.0f, h};
    const float up[3] = {0.0f, 0.0f, 1.0f};
    AddCylinder(MapPoint(m_UCS, base).data(), MapVector(m_UCS, up).data(), s / 16.0f, s / 16.0f,
                length);
    float upperSlab[6] = {-s / 8.0f, -s / 8.0f, h + length,
                          s / 8.0f,  s / 8.0f,  h + length + s / 32.0f};
    DrawBoxPtr(upperSlab, TRUE, TRUE);
    float lowerSlab[6] = {-s / 8.0f, -s / 8.0f, h - s / 32.0f, s / 8.0f, s / 8.0f, h};
    DrawBoxPtr(lowerSlab, TRUE, TRUE);
    if (cm != -1.0f) {
      const bool alone = h < 0.0f;
      AddHelix(*this, kCyan, 1.1f * s / 16.0f, h, alone ? kStep45 : kStep15,
               (alone ? 3.0f : 1.0f) * (s / 4.0f) / kHelixPoints, s);
      if (cm >= 0.0f)
        rotation.Format("CM = %.4g kN/rad", cm);
      else
        rotation.Format("%.1lf%%", -cm * 100.0f);
    }
    h += length;
  }

  CString label = spring;
  if (!rotation.IsEmpty()) label = label.IsEmpty() ? rotation : label + "\n" + rotation;
  if (label.IsEmpty()) return;
  const LONG remembered = m_CurrentColor;
  SetAttributes(kBlack, FALSE, "Arial", 0, s / 12.0f);
  float at[3] = {0.0f, 0.0f, h + s / 8.0f};
  DrawText3DPtr(at, label);
  SetAttributes(remembered, TRUE, "Arial", 0, 0.0f);
}

// An extrusion of a temporary profile to the node. The record goes again however the extrusion
// ends, so the container's profile numbers stay as they were.
void CVistral3DCtrl::DrawSupportPyramid(float s) {
  const float q = s / 4.0f;
  float outline[10] = {-q, -q, q, -q, q, q, -q, q, -q, -q};
  const LONG number = DefineProfilePtr(5, outline);
  OnExit removeProfile([this] { RemoveLastProfile(); });
  float base[3] = {0.0f, 0.0f, s / 2.0f};
  float apex[3] = {0.0f, 0.0f, 0.0f};
  ExtrudePtr(base, apex, number, 0, 0.0f);
}

// The head, stem and coil are world points and widen no scene box; a zero dir has no direction
// to draw along, so nothing is added.
void CVistral3DCtrl::DrawSpring(float* pos, float* dir, float size, LPCTSTR str, BOOL bArrow) {
  if (pos == nullptr || dir == nullptr || !bArrow) return;
  const Vec p = MapPoint(m_UCS, pos);
  const Vec d = Unit(MapVector(m_UCS, dir));
  if (d == Vec{0.0f, 0.0f, 0.0f}) return;

  const float r = size / 8.0f;
  const Vec headBase = Offset(p, d, r);
  const Vec back = Offset({0.0f, 0.0f, 0.0f}, d, -r);
  AddCylinder(headBase.data(), back.data(), r, 0.0f, r);
  const Vec q = Offset(p, d, size / 4.0f);
  const Vec stem[2] = {headBase, q};
  AddWorldPolyline(2, stem[0].data(), FALSE);

  const int kCoilPoints = 192;
  const double kStep = 3.1415927 / 12.0;
  std::vector<float> coil;
  double angle = 0.0;
  for (int k = 0; k < kCoilPoints; ++k) {
    const Vec centre = Offset(q, d, k * size / 256.0f);
    const orvGeomPlane plane(orvGeomPoint3d(centre[0], centre[1], centre[2]),
                             orvGeomVector3d(d[0], d[1], d[2]));
    orvGeomMatrix3d toWorld;
    toWorld.setToPlaneToWorld(plane);
    orvGeomPoint3d point(r * std::cos(angle), r * std::sin(angle), 0.0);
    point.transformBy(toWorld);
    coil.insert(coil.end(), {static_cast<float>(point.x), static_cast<float>(point.y),
                             static_cast<float>(point.z)});
    angle += kStep;
  }
  AddWorldPolyline(kCoilPoints, coil.data(), FALSE);

  if (!HasText(str)) return;
  const LONG remembered = m_CurrentColor;
  SetAttributes(kBlack, FALSE, "Arial", 0, 0.0f);
  AddWorldText3D(Offset(q, d, 0.75f * size).data(), str, TRUE);
  SetAttributes(remembered, TRUE, "Arial", 0, 0.0f);
}
