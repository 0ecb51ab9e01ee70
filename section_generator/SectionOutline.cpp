// The outline polygon of a profile's drawing points.
#include "section_generator/SectionOutline.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kFullTurn = 2.0 * std::numbers::pi;

// The angle turned from a1 to a2, counter-clockwise for kind 2 and clockwise (negative) for
// kind -2, in [0, 360) degrees. Going by the direction, not by the magnitudes of the end angles,
// keeps arcs across 0 or 180 degrees from collapsing.
double ArcSpan(double a1, double a2, int kind) {
  double turn = std::fmod(kind > 0 ? a2 - a1 : a1 - a2, kFullTurn);
  if (turn < 0.0) turn += kFullTurn;
  return kind > 0 ? turn : -turn;
}

}  // namespace

std::vector<OutlinePoint> ExpandOutline(const ZRN_DRAWPOINT* points, int count) {
  std::vector<OutlinePoint> polygon;
  if (points == nullptr) return polygon;
  for (int i = 0; i < count; ++i) {
    const ZRN_DRAWPOINT& point = points[i];
    if (point.kind >= -1 && point.kind <= 1) {
      polygon.push_back({point.x, point.y});
      continue;
    }
    if (point.kind != ZRN_POINT_ARC_CCW && point.kind != ZRN_POINT_ARC_CW) continue;
    if (i == 0 || i + 1 == count) continue;
    const ZRN_DRAWPOINT& previous = points[i - 1];
    const ZRN_DRAWPOINT& next = points[i + 1];
    const double r = std::hypot(previous.x - point.x, previous.y - point.y);
    const double a1 = std::atan2(previous.y - point.y, previous.x - point.x);
    const double a2 = std::atan2(next.y - point.y, next.x - point.x);
    const double step = ArcSpan(a1, a2, point.kind) / 4.0;
    for (int k = 1; k <= 3; ++k) {
      const double a = a1 + k * step;
      polygon.push_back({point.x + r * std::cos(a), point.y + r * std::sin(a)});
    }
  }
  return polygon;
}
