// Outlines as hosts send them: rolled sections with rounded corners, stairs, combs, stars and
// bridged holes, turned and tilted in space, scaled, moved away from the origin and rounded to
// float, listed from any vertex in either direction, with collinear and repeated points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A corner of an outline and the radius it is rounded with (0: sharp).
struct RoundedCorner {
  double x, y, r;
};

// x, y pairs of the corners, each rounded corner replaced by its arc as chords of at most
// maxDegrees.
std::vector<double> RoundedOutlineXY(const std::vector<RoundedCorner>& corners, double maxDegrees);
// An I section centred on the origin, listed counter-clockwise from its lower left corner.
std::vector<double> ISectionXY(double h, double b, double tw, double tf, double r,
                               double maxDegrees);
// IPE 300 in metres (h 0.3, b 0.15, tw 0.0071, tf 0.0107, r 0.015).
std::vector<double> Ipe300XY(double maxDegrees);
// A T with the tip of its web at the origin, an L with its heel there.
std::vector<double> TSectionXY(double h, double b, double tw, double tf, double r,
                               double maxDegrees);
std::vector<double> LSectionXY(double h, double b, double t, double r, double r2,
                               double maxDegrees);
// steps unit steps up from (0, 0) to (steps, steps), closed along the axes.
std::vector<double> StairXY(int steps);
// A bar along x with teeth of width 1 and height 4 standing on it, one unit apart.
std::vector<double> CombXY(int teeth);
// A rectangle with a rectangular hole joined to it by a zero-width bridge: the outer corners
// counter-clockwise, the first of them again, the hole clockwise, its first corner again.
std::vector<double> BridgedHoleXY(double w, double h, double holeW, double holeH);
// n vertices at equal angles around the origin with radii uniform in [0.5, 1].
std::vector<double> RandomStarXY(int n, std::uint32_t seed);

// The points, stride values each, listed from another one, optionally in the other direction.
template <class T>
std::vector<T> Relisted(const std::vector<T>& values, int stride, int start, bool reversed) {
  const int n = static_cast<int>(values.size()) / stride;
  std::vector<T> out;
  for (int k = 0; k < n; ++k) {
    const int i = reversed ? ((start - k) % n + n) % n : (start + k) % n;
    out.insert(out.end(), values.begin() + stride * i, values.begin() + stride * (i + 1));
  }
  return out;
}

// Rotations as row-major 3 x 3 matrices, applied to column vectors.
struct Rotation {
  double m[3][3];
};
Rotation TurnAbout(int axis, double degrees);
// b applied after a.
Rotation Then(const Rotation& a, const Rotation& b);

// The x, y outline (z = 0) scaled, turned, moved and rounded to float as x, y, z.
std::vector<float> Placed(const std::vector<double>& xy, double scale, const Rotation& turn,
                          const double offset[3]);

// One outline with the triangle count it must give: n - 2 less one for every repeated point,
// and for collinear points one less at most each.
struct OutlineCase {
  std::string name;
  std::vector<float> points;
  int fewestTriangles;
  int mostTriangles;
};

// Seeded random outlines over every kind above.
std::vector<OutlineCase> RandomOutlineCases(std::uint32_t seed, int count);
// The outlines hosts were seen to send, each listed from every vertex in both directions (the
// star from every 250th): IPE 300 turned about z, tilted, and in millimetres far from the
// origin, the L turned about x and y, stairs, a random star. Their counts are those of the
// outline as listed, before any removal of collinear points.
std::vector<OutlineCase> HostOutlines();
