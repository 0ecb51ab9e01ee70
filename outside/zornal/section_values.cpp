// Area, centroid, second moments and principal axes of the region an outline bounds.
#include "outside/zornal/section_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "outside/zornal/vec2.h"

namespace zornal {

namespace {

// Green's theorem with the form x dy - y dx throughout: mixing forms between edges would leave
// the sums depending on where each edge starts.
void AddSegment(Vec2 p, Vec2 q, AreaSums& sums) {
  const double c = Cross(p, q);
  sums.A += c / 2;
  sums.Sx += c * (p.x + q.x) / 6;
  sums.Sy += c * (p.y + q.y) / 6;
  sums.Ixx += c * (p.y * p.y + p.y * q.y + q.y * q.y) / 12;
  sums.Iyy += c * (p.x * p.x + p.x * q.x + q.x * q.x) / 12;
  sums.Ixy += c * (p.x * q.y + 2 * p.x * p.y + 2 * q.x * q.y + q.x * p.y) / 24;
}

// Eight-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<double, 4> kNodes = {0.1834346424956498, 0.5255324099163290,
                                          0.7966664774136267, 0.9602898564975363};
constexpr std::array<double, 4> kWeights = {0.3626837833783620, 0.3137066458778873,
                                            0.2223810344533745, 0.1012285362903763};

// The arc about centre c from angle a through sweep, relative to the origin of the sums. Pieces of
// at most 1/16 turn keep the quadrature's error far below rounding.
void AddArc(Vec2 c, double r, double a, double sweep, AreaSums& sums) {
  // An arc about a centre beyond the double range has no sweep that is a number; one piece
  // carries that into the sums, which then say so.
  const double eighths = std::abs(sweep) / (std::numbers::pi / 8);
  const int pieces = std::isfinite(eighths) ? std::max(1, static_cast<int>(std::ceil(eighths))) : 1;
  const double half = sweep / pieces / 2;
  for (int k = 0; k < pieces; ++k) {
    const double mid = a + (2 * k + 1) * half;
    for (size_t i = 0; i < kNodes.size(); ++i) {
      for (const double sign : {-1.0, 1.0}) {
        const double theta = mid + sign * kNodes[i] * half;
        const Vec2 p = c + Vec2{r * std::cos(theta), r * std::sin(theta)};
        // x dy - y dx along the arc, times the node's weight.
        const double w = kWeights[i] * half * r * (p.x * std::cos(theta) + p.y * std::sin(theta));
        sums.A += w / 2;
        sums.Sx += p.x * w / 3;
        sums.Sy += p.y * w / 3;
        sums.Ixx += p.y * p.y * w / 4;
        sums.Iyy += p.x * p.x * w / 4;
        sums.Ixy += p.x * p.y * w / 4;
      }
    }
  }
}

bool IsArcCentre(const ZRN_DRAWPOINT& p) {
  return p.kind == ZRN_POINT_ARC_CCW || p.kind == ZRN_POINT_ARC_CW;
}

}  // namespace

AreaValues OutlineAreaValues(const std::vector<ZRN_DRAWPOINT>& outline) {
  // Moments about a point of the outline keep the parallel-axis shift small.
  size_t first = 0;
  while (first < outline.size() && IsArcCentre(outline[first])) ++first;
  if (first == outline.size()) return {};
  const Vec2 origin{outline[first].x, outline[first].y};
  auto at = [&](size_t i) { return Vec2{outline[i].x, outline[i].y} - origin; };

  AreaSums sums;
  const size_t n = outline.size();
  size_t i = first;
  do {
    size_t next = (i + 1) % n;
    // A centre between two points of the outline replaces the straight edge by its arc; one at
    // either end of the list has no arc to draw, as in the drawing.
    if (IsArcCentre(outline[next]) && next + 1 < n && next != 0) {
      const Vec2 c = at(next), from = at(i) - c, to = at(next + 1) - c;
      double sweep = std::atan2(Cross(from, to), Dot(from, to));
      if (outline[next].kind == ZRN_POINT_ARC_CCW && sweep < 0) sweep += 2 * std::numbers::pi;
      if (outline[next].kind == ZRN_POINT_ARC_CW && sweep > 0) sweep -= 2 * std::numbers::pi;
      AddArc(c, Length(from), std::atan2(from.y, from.x), sweep, sums);
      next = next + 1;
    } else {
      while (IsArcCentre(outline[next])) next = (next + 1) % n;
      AddSegment(at(i), at(next), sums);
    }
    i = next;
  } while (i != first);
  return CentralValues(sums, origin);
}

AreaValues CentralValues(const AreaSums& sums, Vec2 origin) {
  AreaValues values;
  if (!std::isfinite(sums.A)) {
    // Beyond the double range: an area no caller may take for a section.
    values.A = std::numeric_limits<double>::infinity();
    return values;
  }
  if (!(sums.A > 0)) return values;
  const double cx = sums.Sx / sums.A, cy = sums.Sy / sums.A;
  values.A = sums.A;
  values.xS = origin.x + cx;
  values.yS = origin.y + cy;
  values.Ix = sums.Ixx - sums.A * cy * cy;
  values.Iy = sums.Iyy - sums.A * cx * cx;
  values.Ixy = sums.Ixy - sums.A * cx * cy;
  const double mean = (values.Ix + values.Iy) / 2;
  const double radius = std::hypot((values.Ix - values.Iy) / 2, values.Ixy);
  values.I1 = mean + radius;
  values.I2 = mean - radius;
  values.alpha = 0.5 * std::atan2(-2 * values.Ixy, values.Ix - values.Iy);
  return values;
}

void CopyAreaValues(const AreaValues& v, ZRN_GQS& gqs) {
  gqs.A = v.A;
  gqs.xS = v.xS;
  gqs.yS = v.yS;
  gqs.Ix = v.Ix;
  gqs.Iy = v.Iy;
  gqs.Ixy = v.Ixy;
  gqs.I1 = v.I1;
  gqs.I2 = v.I2;
  gqs.alpha = v.alpha;
}

}  // namespace zornal
