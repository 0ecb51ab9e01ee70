// ArcOutline: ellipses and their arcs as points, stepped finely near the view only.
#include "platform/gdi/arc_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gdi {

namespace {

constexpr double kPi = std::numbers::pi;
// The largest step in angle: an outline stays recognisably an ellipse from afar.
constexpr double kLargestStep = kPi / 32;

double DistanceOutside(const Box& box, Vertex p) {
  const double dx = std::max({box.left - p.x, 0.0, p.x - box.right});
  const double dy = std::max({box.top - p.y, 0.0, p.y - box.bottom});
  return std::hypot(dx, dy);
}

}  // namespace

std::vector<Vertex> ArcOutline(const ArcFigure& figure, const Box& near, double tolerance,
                               size_t maxPoints) {
  const Box& b = figure.bounds;
  const double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  const double rx = std::fabs(b.right - b.left) / 2, ry = std::fabs(b.bottom - b.top) / 2;
  if (!(rx > 0 && ry > 0) || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(cx) ||
      !std::isfinite(cy))
    return {};
  double a1 = 0, a2 = 2 * kPi;
  double direction = 1;
  if (figure.kind != OutlineKind::Ellipse) {
    a1 = std::atan2((figure.start.y - cy) / ry, (figure.start.x - cx) / rx);
    a2 = std::atan2((figure.end.y - cy) / ry, (figure.end.x - cx) / rx);
    // Counter-clockwise on the screen (y down) runs towards smaller angles.
    if (figure.counterClockwise) {
      direction = -1;
      if (a2 >= a1) a2 -= 2 * kPi;
    } else if (a2 <= a1) {
      a2 += 2 * kPi;
    }
  }
  const double sweep = std::fabs(a2 - a1);
  // A step of angle h moves the point by at most radius * h and leaves the chord within
  // radius * h^2 / 8 of the curve.
  const double radius = std::max(rx, ry);
  auto at = [&](double a) { return Vertex{cx + rx * std::cos(a), cy + ry * std::sin(a)}; };
  for (double allowed = std::max(tolerance, 1e-9 * radius);; allowed *= 16) {
    const double fine = std::min(kLargestStep, std::sqrt(8 * allowed / radius));
    std::vector<Vertex> points;
    if (figure.kind == OutlineKind::Pie) points.push_back({cx, cy});
    double done = 0;
    while (points.size() <= maxPoints || fine == kLargestStep) {
      const Vertex p = at(a1 + direction * done);
      points.push_back(p);
      if (done >= sweep) break;
      const double away = std::min(kLargestStep, DistanceOutside(near, p) / (2 * radius));
      done = std::min(sweep, done + std::max(fine, away));
    }
    if (points.size() <= maxPoints || fine == kLargestStep) return points;
  }
}

}  // namespace gdi
