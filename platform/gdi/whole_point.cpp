// WholePointOnLine: the whole points of a line through points of the half-pixel grid.
#include "platform/gdi/whole_point.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

POINT WholePointOnLine(Vertex p, Vertex a, Vertex b, const Box& box, double reach,
                       DashPhase dashes) {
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
  int64_t period = (sx % 2 == 0 && sy % 2 == 0) ? 1 : 2;
  auto length = [&](int64_t every) { return std::hypot(double(sx), double(sy)) * double(every) / 2; };
  if (!(length(period) <= reach)) return Rounded(p);
  // Each whole point lies steps pixels on along the longer axis from the one before: the first
  // of them where the pattern starts again, and every stride-th one after it, where they lie
  // near enough.
  if (dashes.period > 1 && first == 0) {
    const int64_t steps = std::max(std::llabs(sx), std::llabs(sy)) * period / 2;
    const int64_t phase = ((dashes.phase % dashes.period) + dashes.period) % dashes.period;
    const int64_t stride = dashes.period / std::gcd(steps, dashes.period);
    for (int64_t j = 0; j < stride && length(period * stride) <= reach; ++j) {
      if ((j * (steps % dashes.period) + phase) % dashes.period == 0) {
        first = j * period;
        period *= stride;
        break;
      }
    }
  }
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
