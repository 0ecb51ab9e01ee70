// The result field the 2D benchmarks share: 400 x 250 unit squares, each split along its rising
// diagonal, nine doubles (x, y, value) per triangle, 200k triangles.
#pragma once

#include <cmath>
#include <vector>

constexpr double kResultMin = -0.95, kResultMax = 1.6;

inline std::vector<double> MakeResultMesh() {
  constexpr int kColumns = 400, kRows = 250;
  auto field = [](double x, double y) { return std::sin(x / 37.3) * std::cos(y / 53.1) + x / 700; };
  std::vector<double> out;
  out.reserve(static_cast<size_t>(kColumns) * kRows * 18);
  auto vertex = [&](int i, int j) { out.insert(out.end(), {double(i), double(j), field(i, j)}); };
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1);
      vertex(i, j), vertex(i + 1, j + 1), vertex(i, j + 1);
    }
  }
  return out;
}
