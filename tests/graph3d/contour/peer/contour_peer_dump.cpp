// Prints a small smooth field on a grid mesh together with our contour polylines, for
// tricontour_peer.py to compare with matplotlib's. Exit code 3: the fixture puts a vertex too
// close to a level, where the two programs may legitimately differ.
#include <cmath>
#include <cstdio>
#include <vector>

#include "../grid_mesh.h"
#include "graph3d/contour/LevelCurve.h"

namespace {

// With one label per polyline, each label closes the polyline whose segments came before it.
class PolylinePrinter : public CLevelCurve {
 public:
  explicit PolylinePrinter(const std::vector<double>& levels) : m_levels(levels) {}

  void OnPoint(double x, double y, double level) override {
    std::printf("point %d %.17g %.17g\n", LevelIndex(level), x, y);
  }
  void OnSegment(double x1, double y1, double x2, double y2, double) override {
    if (m_points.empty()) m_points = {x1, y1};
    m_points.push_back(x2);
    m_points.push_back(y2);
  }
  void OnLabel(double, double, double, double level) override {
    std::printf("polyline %d %zu", LevelIndex(level), m_points.size() / 2);
    for (double v : m_points) std::printf(" %.17g", v);
    std::printf("\n");
    m_points.clear();
  }

 private:
  int LevelIndex(double level) const {
    for (size_t i = 0; i < m_levels.size(); ++i) {
      if (m_levels[i] == level) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<double> m_levels;
  std::vector<double> m_points;
};

}  // namespace

int main() {
  auto field = [](double x, double y) { return std::sin(1.7 * x) * std::cos(1.3 * y) + 0.3 * x + 0.05 * x * y; };
  contour_test::GridMesh mesh = contour_test::MakeGridMesh(12, 12, 0.25, field);

  double lo = mesh.value[0], hi = mesh.value[0];
  for (double v : mesh.value) {
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
  }
  // Every level strictly inside the data.
  const int classes = 6;
  const double min = lo + 0.088 * (hi - lo);
  const double max = hi - 0.052 * (hi - lo);
  const double step = (max - min) / classes;
  std::vector<double> levels;
  for (int i = 0; i <= classes; ++i) levels.push_back(((max - min) / classes) * i + min);
  for (double v : mesh.value) {
    for (double level : levels) {
      if (std::fabs(v - level) < step / 100) {
        std::fprintf(stderr, "vertex value %.17g lies within a hundredth of a step of level %.17g\n", v, level);
        return 3;
      }
    }
  }

  std::printf("vertices %zu\n", mesh.value.size());
  for (size_t i = 0; i < mesh.value.size(); ++i) std::printf("%.17g %.17g %.17g\n", mesh.x[i], mesh.y[i], mesh.value[i]);
  std::printf("triangles %d\n", mesh.Triangles());
  for (size_t t = 0; t + 2 < mesh.corners.size(); t += 3) {
    std::printf("%d %d %d\n", mesh.corners[t], mesh.corners[t + 1], mesh.corners[t + 2]);
  }
  std::printf("levels %zu\n", levels.size());
  for (double level : levels) std::printf("%.17g\n", level);

  std::vector<double> records = mesh.Records();
  PolylinePrinter printer(levels);
  printer.ComputeLevelCurves(mesh.Triangles(), records.data(), min, max, classes, 1e10);
  return 0;
}
