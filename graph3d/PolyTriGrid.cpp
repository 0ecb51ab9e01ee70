/*
 * Buckets points in a square grid over their bounding box. Frame sizes the cells and the error
 * slack, Cell maps a coordinate to a clamped cell index, and RangeInBand gives a triangle's extent
 * across one band of cells.
 */
#include "graph3d/PolyTriGrid.h"

#include <cmath>

void CPolyTriGrid::Frame(double minX, double minY, double maxX, double maxY, int count) {
  const double width = maxX - minX, height = maxY - minY;
  const double extent = std::max(width, height);
  m_Origin[0] = minX;
  m_Origin[1] = minY;
  // Square cells, about as many as points, and not more along one side than there are points.
  m_CellSize =
      count > 1 && extent > 0 ? std::max(std::sqrt(width * height / count), extent / count) : 1.0;
  m_PerCell = 1.0 / m_CellSize;
  // The + 1 leaves room for the maximum: width 10 with cells of 2.5 gives 5 columns, and maxX
  // falls in column 4.
  m_nCells[0] = static_cast<int>(width * m_PerCell) + 1;
  m_nCells[1] = static_cast<int>(height * m_PerCell) + 1;
  // Interpolated edge positions are off by a few units in the last place of the coordinates.
  m_Slack = 1e-9 * extent +
            1e-12 * (std::fabs(minX) + std::fabs(maxX) + std::fabs(minY) + std::fabs(maxY));
}

int CPolyTriGrid::Cell(int axis, double value) const {
  const double cell = std::floor((value - m_Origin[axis]) * m_PerCell);
  // Clamping puts coordinates outside the frame, such as slack-grown query bounds, in the edge
  // cells.
  return static_cast<int>(std::clamp(cell, 0.0, static_cast<double>(m_nCells[axis] - 1)));
}

bool CPolyTriGrid::RangeInBand(const double (&triangle)[3][2], int along, double low, double high,
                               double& left, double& right) {
  const int across = 1 - along;
  bool found = false;
  auto take = [&](double value) {
    left = found ? std::min(left, value) : value;
    right = found ? std::max(right, value) : value;
    found = true;
  };
  for (int e = 0; e < 3; ++e) {
    const double* p = triangle[e];
    const double* q = triangle[(e + 1) % 3];
    // An edge parallel to the band cannot be divided by its zero extent, so it counts whole or not
    // at all.
    if (p[along] == q[along]) {
      if (p[along] >= low && p[along] <= high) {
        take(p[across]);
        take(q[across]);
      }
      continue;
    }
    // The edge's parameters at the two band limits, clipped to [0, 1], give the part of the edge
    // inside the band.
    double t0 = (low - p[along]) / (q[along] - p[along]);
    double t1 = (high - p[along]) / (q[along] - p[along]);
    if (t0 > t1) std::swap(t0, t1);
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    if (t0 > t1) continue;
    take(p[across] + t0 * (q[across] - p[across]));
    take(p[across] + t1 * (q[across] - p[across]));
  }
  return found;
}
