// WholePointOnLine: the whole points of a line through points of the half-pixel grid.
#include "platform/gdi/whole_point.h"

#include <cmath>
#include <cstdint>
#include <numeric>

namespace gdi {

namespace {

POINT Rounded(Vertex p) {
  return POINT{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
}

bool OnHalfGrid(double v) {
  return std::isfinite(v) && std::fabs(v) < 1e15 && 2 * v == std::nearbyint(2 * v);
}

}  // namespace

POINT WholePointOnLine(Vertex p, Vertex a, Vertex b, const Box& box, double reach) {
  if (!OnHalfGrid(a.x) || !OnHalfGrid(a.y) || !OnHalfGrid(b.x) || !OnHalfGrid(b.y))
    return Rounded(p);
  // In halves, the line's points of the half grid are a2 + k * step; the whole ones are those
  // with both coordinates even, every period-th k from first on.
  const int64_t ax = std::llround(2 * a.x), ay = std::llround(2 * a.y);
  const int64_t dx = std::llround(2 * b.x) - ax, dy = std::llround(2 * b.y) - ay;
  const int64_t g = std::gcd(dx, dy);
  if (g == 0) return Rounded(p);
  const int64_t sx = dx / g, sy = dy / g;
  int64_t first = -1;
  for (int64_t k = 0; k < 2 && first < 0; ++k)
    if ((ax + k * sx) % 2 == 0 && (ay + k * sy) % 2 == 0) first = k;
  if (first < 0) return Rounded(p);
  const int64_t period = (sx % 2 == 0 && sy % 2 == 0) ? 1 : 2;
  const double length = std::hypot(double(sx), double(sy)) * double(period) / 2;
  if (!(length <= reach)) return Rounded(p);
  // The steps of p from a, then the whole points on either side of it.
  const double t =
      ((2 * p.x - ax) * sx + (2 * p.y - ay) * sy) / (double(sx) * sx + double(sy) * sy);
  const double j = std::floor((t - first) / period);
  POINT best = Rounded(p);
  double bestDistance = INFINITY;
  for (double candidate : {j, j + 1}) {
    const double k = first + candidate * period;
    const Vertex whole{(ax + k * sx) / 2, (ay + k * sy) / 2};
    const double distance = std::hypot(whole.x - p.x, whole.y - p.y);
    if (box.Holds(whole) && distance <= reach && distance < bestDistance) {
      best = POINT{static_cast<LONG>(whole.x), static_cast<LONG>(whole.y)};
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace gdi
