// Area, centroid, second moments and principal axes of thin strips.
#include "outside/zornal/section_values.h"

#include <cmath>

#include "outside/zornal/vec2.h"

namespace zornal {

namespace {

// Integrands of one strip at distance s from its first end. Everything is at most cubic in s, so
// Simpson's rule over the strip is exact.
struct StripSample {
  double t, px, py, nx, ny;
  AreaSums Values() const {
    const double own = t * t * t / 12.0;
    return {t,
            t * px,
            t * py,
            t * py * py + ny * ny * own,
            t * px * px + nx * nx * own,
            t * px * py + nx * ny * own};
  }
};

void AddStrip(const WLine& line, Vec2 origin, AreaSums& sums) {
  const Vec2 p1{line.x1 - origin.x, line.y1 - origin.y};
  const Vec2 p2{line.x2 - origin.x, line.y2 - origin.y};
  const double length = Length(p2 - p1);
  if (!(length > 0)) return;
  const Vec2 u = (p2 - p1) * (1.0 / length);
  const Vec2 n = LeftNormal(u);
  auto at = [&](double s) {
    const Vec2 p = p1 + u * s;
    return StripSample{line.d1 + (line.d2 - line.d1) * s / length, p.x, p.y, n.x, n.y}.Values();
  };
  const AreaSums f0 = at(0), fm = at(length / 2), f1 = at(length);
  const double w = length / 6.0;
  sums.A += w * (f0.A + 4 * fm.A + f1.A);
  sums.Sx += w * (f0.Sx + 4 * fm.Sx + f1.Sx);
  sums.Sy += w * (f0.Sy + 4 * fm.Sy + f1.Sy);
  sums.Ixx += w * (f0.Ixx + 4 * fm.Ixx + f1.Ixx);
  sums.Iyy += w * (f0.Iyy + 4 * fm.Iyy + f1.Iyy);
  sums.Ixy += w * (f0.Ixy + 4 * fm.Ixy + f1.Ixy);
}

}  // namespace

AreaValues ComputeAreaValues(const std::vector<WLine>& lines) {
  AreaValues values;
  if (lines.empty()) return values;
  // Moments about a point of the section keep the parallel-axis shift small.
  const Vec2 origin{lines.front().x1, lines.front().y1};
  AreaSums sums;
  for (const WLine& line : lines) {
    if (!line.excenter) AddStrip(line, origin, sums);
  }
  return CentralValues(sums, origin);
}

AreaValues CentralValues(const AreaSums& sums, Vec2 origin) {
  AreaValues values;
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
