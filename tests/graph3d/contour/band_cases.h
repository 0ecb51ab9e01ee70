// Seeded random result triangles for the band checks, as hosts send them: turned, scaled from
// 1e-3 to 1e4, often rounded to float, and with values on a class limit, a few ulps or a
// fraction of a millionth of a class step off it, equal to each other, or anywhere.
#pragma once

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace contour_test {

struct BandCase {
  double min = 0, max = 1;
  int classes = 1;
  double vertices[9] = {};  // x, y, value of vertices 0, 1 and 2
};

// The split's pieces: the points of each level followed by those of the next (the highest level
// alone), as both displays take them.
using PiecePoints = std::vector<std::pair<double, double>>;

// Area of the convex hull of a few points: a band piece is drawn as the hull of its points.
inline double HullArea(PiecePoints points) {
  if (points.size() < 3) return 0;
  using Point = std::pair<double, double>;
  auto cross = [](const Point& o, const Point& a, const Point& b) {
    return (a.first - o.first) * (b.second - o.second) -
           (a.second - o.second) * (b.first - o.first);
  };
  std::sort(points.begin(), points.end());
  PiecePoints hull;
  for (int pass = 0; pass < 2; ++pass) {  // lower chain, then upper
    const size_t start = hull.size();
    for (const Point& p : points) {
      while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0)
        hull.pop_back();
      hull.push_back(p);
    }
    hull.pop_back();
    std::reverse(points.begin(), points.end());
  }
  double area = 0;
  for (size_t i = 1; i + 1 < hull.size(); ++i) area += cross(hull[0], hull[i], hull[i + 1]);
  return area / 2;
}

class BandCaseMaker {
 public:
  explicit BandCaseMaker(unsigned seed) : m_random(seed) {}

  BandCase Next() {
    BandCase c;
    c.classes = Int(1, 32);
    MakeRange(c);
    MakeShape(c);
    const double step = (c.max - c.min) / c.classes;
    if (Uniform(0, 1) < 0.1) {
      const double value = Value(c, step);
      for (int v = 0; v < 3; ++v) c.vertices[3 * v + 2] = value;
    } else {
      for (int v = 0; v < 3; ++v) {
        c.vertices[3 * v + 2] =
            v > 0 && Uniform(0, 1) < 0.15 ? c.vertices[3 * v - 1] : Value(c, step);
      }
    }
    return c;
  }

 private:
  double Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(m_random);
  }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

  void MakeRange(BandCase& c) {
    switch (Int(0, 3)) {
      case 0:
        c.min = 0, c.max = 1;
        break;
      case 1:
        c.min = -0.95, c.max = 1.6;
        break;
      default: {
        // Ranges as single-precision hosts hand them over.
        const float min = static_cast<float>(Uniform(-1000, 1000));
        const float span = static_cast<float>(std::pow(10.0, Uniform(-3, 3)));
        c.min = min;
        c.max = static_cast<float>(min + span);
        if (c.max == c.min) c.max = c.min + 1;
      }
    }
    if (Uniform(0, 1) < 0.1) std::swap(c.min, c.max);
  }

  // A triangle of reasonable shape in the unit square, turned, scaled and moved.
  void MakeShape(BandCase& c) {
    double p[3][2];
    do {
      for (auto& q : p) q[0] = Uniform(0, 1), q[1] = Uniform(0, 1);
    } while (std::fabs((p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) -
                       (p[1][1] - p[0][1]) * (p[2][0] - p[0][0])) < 0.05);
    const double angle = Uniform(0, 2 * 3.141592653589793);
    const double scale = std::pow(10.0, Uniform(-3, 4));
    const double dx = Uniform(-100, 100) * scale, dy = Uniform(-100, 100) * scale;
    const bool single = Uniform(0, 1) < 0.5;
    for (int v = 0; v < 3; ++v) {
      double x = (std::cos(angle) * p[v][0] - std::sin(angle) * p[v][1]) * scale + dx;
      double y = (std::sin(angle) * p[v][0] + std::cos(angle) * p[v][1]) * scale + dy;
      if (single) x = static_cast<float>(x), y = static_cast<float>(y);
      c.vertices[3 * v] = x;
      c.vertices[3 * v + 1] = y;
    }
  }

  double Value(const BandCase& c, double step) {
    const double limit = step * Int(0, c.classes) + c.min;
    static const double kOffsets[] = {1e-7, 3e-7,   5e-7, 6e-7, 7e-7, 9e-7,
                                      1e-6, 1.1e-6, 2e-6, 1e-5, 1e-4, 1e-3};
    switch (Int(0, 4)) {
      case 0: {  // a few float ulps from a limit
        float value = static_cast<float>(limit);
        for (int n = Int(-4, 4); n != 0; n += n > 0 ? -1 : 1)
          value = std::nextafter(value, n > 0 ? INFINITY : -INFINITY);
        return value;
      }
      case 1: {  // a few double ulps from a limit
        double value = limit;
        for (int n = Int(-4, 4); n != 0; n += n > 0 ? -1 : 1)
          value = std::nextafter(value, n > 0 ? INFINITY : -INFINITY);
        return value;
      }
      case 2: {  // a small fraction of a class step from a limit
        const double offset = kOffsets[Int(0, std::size(kOffsets) - 1)];
        return limit + (Int(0, 1) ? offset : -offset) * step;
      }
      default:
        return c.min + Uniform(-0.2, 1.2) * (c.max - c.min);
    }
  }

  std::mt19937 m_random;
};

}  // namespace contour_test
