// Prints a small smooth field on a grid mesh together with our contour polylines, for
// tricontour_peer.py to compare with matplotlib's. Exit code 3: the fixture puts a vertex too
// close to a level, where the two programs may legitimately differ.
#include <cmath>
#include <cstdio>
#include <vector>

#include "../grid_mesh.h"
#include "polyline_printer.h"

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
  contour_test::PolylinePrinter printer(levels);
  printer.ComputeLevelCurves(mesh.Triangles(), records.data(), min, max, classes, 1e10);
  return 0;
}
