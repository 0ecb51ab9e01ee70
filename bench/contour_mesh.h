// The mesh and field of the contour benchmarks: 500 x 1000 unit squares, each split along its
// rising diagonal (1M triangles), with a smooth field and 10 classes over a range a little wider
// than the data.
#pragma once

#include <cmath>
#include <vector>

namespace contour_mesh {

const int kColumns = 500;
const int kRows = 1000;
const double kMin = -0.95;
const double kMax = 1.6;
const int kClasses = 10;

inline double Field(double x, double y) {
  return std::sin(x / 37.3) * std::cos(y / 53.1) + x / 700;
}

// Calls vertex(i, j) for the three corners of every triangle in order.
template <class Vertex>
void ForEachTriangleVertex(Vertex vertex) {
  for (int j = 0; j < kRows; ++j) {
    for (int i = 0; i < kColumns; ++i) {
      vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1);
      vertex(i, j), vertex(i + 1, j + 1), vertex(i, j + 1);
    }
  }
}

// x, y, value per vertex, as the contour computation takes them.
inline std::vector<double> MakeTriangles() {
  std::vector<double> out;
  out.reserve(static_cast<size_t>(kColumns) * kRows * 18);
  ForEachTriangleVertex([&](int i, int j) {
    out.insert(out.end(), {double(i), double(j), Field(i, j)});
  });
  return out;
}

}  // namespace contour_mesh
