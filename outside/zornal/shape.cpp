// Rolled and hollow shapes, their second coordinate pointing down as in every profile. Tapered
// flanges and webs have the slopes of their standards, so that the values integrated over the
// outline are those of the published tables.
#include "outside/zornal/shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "outside/zornal/section_values.h"
#include "outside/zornal/shear_centre.h"
#include "outside/zornal/vec2.h"
#include "outside/zornal/wall_graph.h"

namespace zornal {

namespace {

using Loop = std::vector<ZRN_DRAWPOINT>;

constexpr ShapeField kRolledI[] = {{"h", &ShapeDims::h}, {"b", &ShapeDims::b},
                                   {"s", &ShapeDims::s}, {"t", &ShapeDims::t},
                                   {"r", &ShapeDims::r}};
constexpr ShapeField kRolledU[] = {{"h", &ShapeDims::h}, {"b", &ShapeDims::b},
                                   {"s", &ShapeDims::s}, {"t", &ShapeDims::t},
                                   {"r", &ShapeDims::r}, {"r2", &ShapeDims::r2}};
constexpr ShapeField kRolledL[] = {{"h", &ShapeDims::h}, {"b", &ShapeDims::b},
                                   {"t", &ShapeDims::t}, {"r", &ShapeDims::r},
                                   {"r2", &ShapeDims::r2}};
constexpr ShapeField kRectHollow[] = {{"h", &ShapeDims::h}, {"b", &ShapeDims::b},
                                      {"t", &ShapeDims::t}, {"r", &ShapeDims::r}};
constexpr ShapeField kCircHollow[] = {{"D", &ShapeDims::D}, {"t", &ShapeDims::t}};

// A polygon corner, rounded with the radius when it is not 0.
struct Corner {
  Vec2 p;
  double r = 0;
};

ZRN_DRAWPOINT Point(Vec2 p, int kind = ZRN_POINT_PLAIN) {
  ZRN_DRAWPOINT d{};
  d.x = p.x;
  d.y = p.y;
  d.kind = kind;
  return d;
}

// The corners as outline points: a rounded corner becomes tangent, centre, tangent. The first
// corner must be sharp, so the loop starts and can be bridged at a plain point.
Loop Expand(const std::vector<Corner>& corners) {
  Loop loop;
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const Corner& c = corners[i];
    const Vec2 in = c.p - corners[(i + n - 1) % n].p;
    const Vec2 out = corners[(i + 1) % n].p - c.p;
    const double turn = Cross(in, out);
    if (c.r <= 0 || std::abs(turn) < 1e-12) {
      loop.push_back(Point(c.p));
      continue;
    }
    const Vec2 u1 = in * (1.0 / Length(in)), u2 = out * (1.0 / Length(out));
    const double angle = std::atan2(std::abs(Cross(u1, u2)), Dot(u1, u2));
    const double back = c.r * std::tan(angle / 2);
    const Vec2 t1 = c.p - u1 * back;
    const Vec2 normal = turn > 0 ? LeftNormal(u1) : LeftNormal(u1) * -1.0;
    loop.push_back(Point(t1));
    loop.push_back(Point(t1 + normal * c.r, turn > 0 ? ZRN_POINT_ARC_CCW : ZRN_POINT_ARC_CW));
    loop.push_back(Point(c.p + u2 * back));
  }
  return loop;
}

// A circle from (x + r, y) in four quarter arcs, counter-clockwise or clockwise.
Loop Circle(Vec2 centre, double r, bool ccw) {
  const int kind = ccw ? ZRN_POINT_ARC_CCW : ZRN_POINT_ARC_CW;
  const double sign = ccw ? 1 : -1;
  const Vec2 quarters[] = {{r, 0}, {0, sign * r}, {-r, 0}, {0, -sign * r}, {r, 0}};
  Loop loop{Point(centre + quarters[0])};
  for (int q = 1; q < 5; ++q) {
    loop.push_back(Point(centre, kind));
    loop.push_back(Point(centre + quarters[q]));
  }
  return loop;
}

// The inner loop joined to the outer one at both loops' first points; the polygon closes from
// the inner start back to the outer one.
Loop WithHole(Loop outer, const Loop& inner) {
  outer.push_back(outer.front());
  outer.insert(outer.end(), inner.begin(), inner.end());
  outer.push_back(inner.front());
  return outer;
}

// The corners counter-clockwise, keeping the first one first (it must stay a sharp corner).
std::vector<Corner> CounterClockwise(std::vector<Corner> corners) {
  double twice = 0;
  for (size_t i = 0; i < corners.size(); ++i)
    twice += Cross(corners[i].p, corners[(i + 1) % corners.size()].p);
  if (twice < 0) std::reverse(corners.begin() + 1, corners.end());
  return corners;
}

// I centred on the origin.
Loop OutlineI(const ShapeDims& d) {
  const double x1 = d.b / 2, x0 = d.s / 2, y1 = d.h / 2, y0 = d.h / 2 - d.t;
  return Expand({{{0, -y1}},
                 {{x1, -y1}},
                 {{x1, -y0}},
                 {{x0, -y0}, d.r},
                 {{x0, y0}, d.r},
                 {{x1, y0}},
                 {{x1, y1}},
                 {{-x1, y1}},
                 {{-x1, y0}},
                 {{-x0, y0}, d.r},
                 {{-x0, -y0}, d.r},
                 {{-x1, -y0}},
                 {{-x1, -y1}}});
}

// A channel's flanges thin towards their tips: up to a height of 30 cm the tables give t at b/2
// from the back with a slope of 8 %, beyond it halfway along the flange's inner face with 5 %.
struct ChannelFlange {
  double slope, at;
  explicit ChannelFlange(const ShapeDims& d)
      : slope(d.h <= 30 ? 0.08 : 0.05), at(d.h <= 30 ? d.b / 2 : (d.b + d.s) / 2) {}
  double Thickness(const ShapeDims& d, double x) const { return d.t + slope * (at - x); }
};

// U with the back of its web on x = 0, the flanges towards +x, centred on y = 0.
Loop OutlineU(const ShapeDims& d) {
  const ChannelFlange flange(d);
  const double y1 = d.h / 2, root = flange.Thickness(d, d.s), tip = flange.Thickness(d, d.b);
  return Expand({{{0, -y1}},
                 {{d.b, -y1}},
                 {{d.b, -y1 + tip}, d.r2},
                 {{d.s, -y1 + root}, d.r},
                 {{d.s, y1 - root}, d.r},
                 {{d.b, y1 - tip}, d.r2},
                 {{d.b, y1}},
                 {{0, y1}}});
}

// L with its heel at the origin, the leg h going up (towards -y) and b to the right.
Loop OutlineL(const ShapeDims& d) {
  return Expand(CounterClockwise({{{0, 0}},
                                  {{d.b, 0}},
                                  {{d.b, -d.t}, d.r2},
                                  {{d.t, -d.t}, d.r},
                                  {{d.t, -d.h}, d.r2},
                                  {{0, -d.h}}}));
}

// A tee's flange and web both slope by 2 % a side: the tables give t halfway along the flange's
// outstand and s at half the height. The root radius is r, the flange tips r/2, the web tip r/4.
struct TeeSlopes {
  double flangeAt, webAt;
  explicit TeeSlopes(const ShapeDims& d) : flangeAt((d.b + d.s) / 4), webAt(d.h / 2) {}
  double Flange(const ShapeDims& d, double x) const { return d.t + 0.02 * (flangeAt - x); }
  // Half the web's thickness at height z above its tip.
  double HalfWeb(const ShapeDims& d, double z) const { return d.s / 2 + 0.02 * (z - webAt); }
};

// T with the tip of its web at the origin and the flange on top (towards -y).
Loop OutlineT(const ShapeDims& d) {
  const TeeSlopes slope(d);
  // Where the web's face meets the flange's underside: each step of the fixed point iteration
  // shrinks the error by the product of the slopes.
  double x = slope.HalfWeb(d, d.h - d.t);
  for (int i = 0; i < 8; ++i) x = slope.HalfWeb(d, d.h - slope.Flange(d, x));
  const double root = d.h - slope.Flange(d, x), tip = slope.HalfWeb(d, 0);
  const double underside = d.h - slope.Flange(d, d.b / 2);
  return Expand(CounterClockwise({{{0, 0}},
                                  {{tip, 0}, d.r / 4},
                                  {{x, -root}, d.r},
                                  {{d.b / 2, -underside}, d.r / 2},
                                  {{d.b / 2, -d.h}},
                                  {{-d.b / 2, -d.h}},
                                  {{-d.b / 2, -underside}, d.r / 2},
                                  {{-x, -root}, d.r},
                                  {{-tip, 0}, d.r / 4}}));
}

// A rectangle centred on the origin with rounded corners; clockwise for a hole.
Loop RoundedRect(double w, double h, double r, bool ccw) {
  const double x = w / 2, y = h / 2;
  std::vector<Corner> corners{{{0, -y}}, {{x, -y}, r}, {{x, y}, r}, {{-x, y}, r}, {{-x, -y}, r}};
  if (!ccw) std::reverse(corners.begin() + 1, corners.end());
  return Expand(corners);
}

Loop OutlineRectHollow(const ShapeDims& d) {
  const double inner = d.r > d.t ? d.r - d.t : 0;
  return WithHole(RoundedRect(d.b, d.h, d.r, true),
                  RoundedRect(d.b - 2 * d.t, d.h - 2 * d.t, inner, false));
}

Loop OutlineCircHollow(const ShapeDims& d) {
  return WithHole(Circle({0, 0}, d.D / 2, true), Circle({0, 0}, d.D / 2 - d.t, false));
}

WLine CentreLine(Vec2 a, Vec2 b, double t) {
  WLine l{};
  l.x1 = a.x;
  l.y1 = a.y;
  l.x2 = b.x;
  l.y2 = b.y;
  l.d1 = l.d2 = t;
  return l;
}

// The centre lines of the open shapes, whose shear centre the wall-line calculation finds.
std::vector<WLine> CentreLines(int kind, const ShapeDims& d) {
  switch (kind) {
    case ZRN_KIND_ROLLED_U: {
      const double y = (d.h - d.t) / 2, x = d.s / 2;
      return {CentreLine({d.b, -y}, {x, -y}, d.t), CentreLine({x, -y}, {x, y}, d.s),
              CentreLine({x, y}, {d.b, y}, d.t)};
    }
    case ZRN_KIND_ROLLED_L: {
      const double c = d.t / 2;
      return {CentreLine({d.b, -c}, {c, -c}, d.t), CentreLine({c, -c}, {c, -d.h}, d.t)};
    }
    case ZRN_KIND_ROLLED_T: {
      const double y = -(d.h - d.t / 2);
      return {CentreLine({-d.b / 2, y}, {d.b / 2, y}, d.t), CentreLine({0, 0}, {0, y}, d.s)};
    }
    default:
      return {};
  }
}

// Whether every dimension the kind needs is positive and the walls fit inside the shape.
bool Fits(int kind, const ShapeDims& d) {
  const ShapeFields fields = FieldsOfKind(kind);
  for (int i = 0; i < fields.count; ++i) {
    const double v = d.*fields.fields[i].member;
    const bool radius = fields.fields[i].member == &ShapeDims::r ||
                        fields.fields[i].member == &ShapeDims::r2;
    if (!std::isfinite(v) || v < 0 || (!radius && v == 0)) return false;
  }
  switch (kind) {
    case ZRN_KIND_ROLLED_I:
      return 2 * d.t + 2 * d.r < d.h && d.s + 2 * d.r <= d.b;
    case ZRN_KIND_ROLLED_U:
      return 2 * d.t + 2 * d.r < d.h && d.s + d.r + d.r2 <= d.b &&
             ChannelFlange(d).Thickness(d, d.b) > d.r2;
    case ZRN_KIND_ROLLED_L:
      return d.t + d.r + d.r2 <= std::min(d.h, d.b);
    case ZRN_KIND_ROLLED_T:
      return d.t + d.r < d.h && d.s + 2 * d.r <= d.b &&
             TeeSlopes(d).Flange(d, d.b / 2) > d.r / 2 && TeeSlopes(d).HalfWeb(d, 0) > d.r / 4;
    case ZRN_KIND_RECT_HOLLOW:
      return 2 * d.t < std::min(d.h, d.b) && 2 * d.r <= std::min(d.h, d.b);
    case ZRN_KIND_CIRC_HOLLOW:
      return 2 * d.t < d.D;
    default:
      return false;
  }
}

void FillSqs(int kind, const ShapeDims& d, ZRN_SQS& sqs) {
  const bool circle = kind == ZRN_KIND_CIRC_HOLLOW;
  const bool oneFlange = kind == ZRN_KIND_ROLLED_L || kind == ZRN_KIND_ROLLED_T;
  const double height = circle ? d.D : d.h;
  const double width = circle ? d.D : d.b;
  sqs.webHeight = height - (oneFlange ? 1 : 2) * d.t;
  sqs.webThickness = kind == ZRN_KIND_ROLLED_I || kind == ZRN_KIND_ROLLED_U ||
                             kind == ZRN_KIND_ROLLED_T
                         ? d.s
                         : d.t;
  sqs.flange1Width = width;
  sqs.flange1Thickness = d.t;
  if (!oneFlange) {
    sqs.flange2Width = width;
    sqs.flange2Thickness = d.t;
  }
}

ZRN_TQE ShapePart(int kind, const ShapeDims& d, double area) {
  ZRN_TQE part{};
  const double height = kind == ZRN_KIND_CIRC_HOLLOW ? d.D : d.h;
  part.y1 = -height / 2;
  part.y2 = height / 2;
  part.d1 = part.d2 = kind == ZRN_KIND_ROLLED_L || kind >= ZRN_KIND_RECT_HOLLOW ? d.t : d.s;
  part.A = area;
  double r = d.r, r2 = 0;
  if (kind == ZRN_KIND_ROLLED_U || kind == ZRN_KIND_ROLLED_L) r2 = d.r2;
  if (kind == ZRN_KIND_RECT_HOLLOW) r2 = d.r > d.t ? d.r - d.t : 0;
  if (kind == ZRN_KIND_CIRC_HOLLOW) {
    r = d.D / 2;
    r2 = d.D / 2 - d.t;
  }
  part.r11 = part.r21 = r;
  part.r12 = part.r22 = r2;
  return part;
}

Loop Outline(int kind, const ShapeDims& d) {
  switch (kind) {
    case ZRN_KIND_ROLLED_I:
      return OutlineI(d);
    case ZRN_KIND_ROLLED_U:
      return OutlineU(d);
    case ZRN_KIND_ROLLED_L:
      return OutlineL(d);
    case ZRN_KIND_ROLLED_T:
      return OutlineT(d);
    case ZRN_KIND_RECT_HOLLOW:
      return OutlineRectHollow(d);
    default:
      return OutlineCircHollow(d);
  }
}

}  // namespace

ShapeFields FieldsOfKind(int kind) {
  switch (kind) {
    case ZRN_KIND_ROLLED_I:
    case ZRN_KIND_ROLLED_T:
      return {kRolledI, static_cast<int>(std::size(kRolledI))};
    case ZRN_KIND_ROLLED_U:
      return {kRolledU, static_cast<int>(std::size(kRolledU))};
    case ZRN_KIND_ROLLED_L:
      return {kRolledL, static_cast<int>(std::size(kRolledL))};
    case ZRN_KIND_RECT_HOLLOW:
      return {kRectHollow, static_cast<int>(std::size(kRectHollow))};
    case ZRN_KIND_CIRC_HOLLOW:
      return {kCircHollow, static_cast<int>(std::size(kCircHollow))};
    default:
      return {};
  }
}

Results CalculateShape(int kind, const ShapeDims& d) {
  Results r;
  r.gqs.kind = r.sqs.kind = kind;
  r.gqs.status = r.sqs.status = ZRN_STATUS_NO_AREA;
  if (!Fits(kind, d)) return r;

  r.outline = Outline(kind, d);
  const AreaValues values = OutlineAreaValues(r.outline);
  if (!(values.A > 0)) return r;
  r.gqs.status = r.sqs.status = ZRN_STATUS_VALID;
  CopyAreaValues(values, r.gqs);
  r.gqs.xM = values.xS;
  r.gqs.yM = values.yS;
  const std::vector<WLine> lines = CentreLines(kind, d);
  if (!lines.empty()) {
    const ShearCentre centre = ComputeShearCentre(BuildWallGraph(lines));
    if (centre.outcome == ShearCentre::Outcome::Found) {
      r.gqs.xM = centre.point.x;
      r.gqs.yM = centre.point.y;
    }
  }
  FillSqs(kind, d, r.sqs);
  r.tqe.push_back(ShapePart(kind, d, values.A));
  return r;
}

}  // namespace zornal
