// Triangle records for the contour tests: a grid of squares, each cut along the diagonal from
// its lower-left to its upper-right corner (or the other diagonal), values from a field.
#pragma once

#include <functional>
#include <vector>

namespace contour_test {

enum class Diagonal { Rising, Falling };

struct GridMesh {
  // Vertex (i, j) is at (x0 + i * cell, y0 + j * cell); i runs fastest.
  int columns = 0;
  int rows = 0;
  std::vector<double> x, y, value;
  // Vertex indexes, three per triangle.
  std::vector<int> corners;

  int Triangles() const { return static_cast<int>(corners.size() / 3); }

  // Nine doubles per triangle, as the contour computation takes them.
  std::vector<double> Records() const {
    std::vector<double> records;
    records.reserve(corners.size() * 3);
    for (int v : corners) {
      records.push_back(x[static_cast<size_t>(v)]);
      records.push_back(y[static_cast<size_t>(v)]);
      records.push_back(value[static_cast<size_t>(v)]);
    }
    return records;
  }
};

inline GridMesh MakeGridMesh(int columns, int rows, double cell, const std::function<double(double, double)>& field,
                             Diagonal diagonal = Diagonal::Rising, double x0 = 0, double y0 = 0) {
  GridMesh mesh;
  mesh.columns = columns;
  mesh.rows = rows;
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      double px = x0 + i * cell;
      double py = y0 + j * cell;
      mesh.x.push_back(px);
      mesh.y.push_back(py);
      mesh.value.push_back(field(px, py));
    }
  }
  auto at = [&](int i, int j) { return j * (columns + 1) + i; };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      int ll = at(i, j), lr = at(i + 1, j), ur = at(i + 1, j + 1), ul = at(i, j + 1);
      if (diagonal == Diagonal::Rising) {
        mesh.corners.insert(mesh.corners.end(), {ll, lr, ur, ll, ur, ul});
      } else {
        mesh.corners.insert(mesh.corners.end(), {ll, lr, ul, lr, ur, ul});
      }
    }
  }
  return mesh;
}

}  // namespace contour_test
