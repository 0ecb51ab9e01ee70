// CPolyTriGrid: the vertices of an outline in a uniform grid of buckets, so that the vertices near
// an ear are found from the cells its triangle crosses, not by walking the whole outline.
#pragma once

#include <algorithm>
#include <vector>

class CPolyTriGrid {
 public:
  // Buckets count points, about one a cell; pointOf(i) gives the i-th as an (x, y) pair of
  // finite doubles.
  template <class PointOf>
  void Build(int count, PointOf pointOf);

  // Calls visit(i) for the points in every cell that the triangle, grown by margin, crosses,
  // until visit returns true; returns whether one did. Points near the triangle are always
  // visited, others may be.
  template <class Visit>
  bool AnyNear(const double (&triangle)[3][2], double margin, Visit visit) const;

 private:
  void Frame(double minX, double minY, double maxX, double maxY, int count);
  // The cell along axis 0 (x: the column) or 1 (y: the row) that holds the coordinate value.
  int Cell(int axis, double value) const;
  // The range across of the triangle's part between two values along the axis; false when it
  // has none.
  static bool RangeInBand(const double (&triangle)[3][2], int along, double low, double high,
                          double& left, double& right);

  double m_Origin[2] = {0, 0};
  double m_CellSize = 1, m_PerCell = 1, m_Slack = 0;
  // Columns and rows.
  int m_nCells[2] = {1, 1};
  // Cell c holds m_Items[m_CellStart[c]] up to m_Items[m_CellStart[c + 1]].
  std::vector<int> m_CellStart;
  std::vector<int> m_Items;
  std::vector<int> m_CellOf;
};

template <class PointOf>
void CPolyTriGrid::Build(int count, PointOf pointOf) {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int i = 0; i < count; ++i) {
    const auto [x, y] = pointOf(i);
    minX = i == 0 ? x : std::min(minX, x);
    minY = i == 0 ? y : std::min(minY, y);
    maxX = i == 0 ? x : std::max(maxX, x);
    maxY = i == 0 ? y : std::max(maxY, y);
  }
  Frame(minX, minY, maxX, maxY, count);
  // A counting sort of the points by cell: counts, then ends, then starts as the points go in
  // from the last.
  m_CellOf.resize(count);
  m_CellStart.assign(static_cast<size_t>(m_nCells[0]) * m_nCells[1] + 1, 0);
  for (int i = 0; i < count; ++i) {
    const auto [x, y] = pointOf(i);
    m_CellOf[i] = Cell(1, y) * m_nCells[0] + Cell(0, x);
    ++m_CellStart[m_CellOf[i]];
  }
  for (size_t c = 1; c < m_CellStart.size(); ++c) m_CellStart[c] += m_CellStart[c - 1];
  m_Items.resize(count);
  for (int i = count - 1; i >= 0; --i) m_Items[--m_CellStart[m_CellOf[i]]] = i;
}

template <class Visit>
bool CPolyTriGrid::AnyNear(const double (&triangle)[3][2], double margin, Visit visit) const {
  const double reach = margin + m_Slack;
  double low[2] = {triangle[0][0], triangle[0][1]}, high[2] = {low[0], low[1]};
  for (const auto& p : triangle)
    for (int axis = 0; axis < 2; ++axis) {
      low[axis] = std::min(low[axis], p[axis]);
      high[axis] = std::max(high[axis], p[axis]);
    }
  // The bands of cells run across the triangle's shorter side, so there are few of them; where
  // there are only one or two, the cells of the box are all taken.
  const int along = high[1] - low[1] <= high[0] - low[0] ? 1 : 0, across = 1 - along;
  const int firstBand = Cell(along, low[along] - reach),
            lastBand = Cell(along, high[along] + reach);
  for (int band = firstBand; band <= lastBand; ++band) {
    double left = low[across], right = high[across];
    if (lastBand - firstBand > 1) {
      const double bandLow =
          std::clamp(m_Origin[along] + band * m_CellSize - reach, low[along], high[along]);
      const double bandHigh =
          std::clamp(m_Origin[along] + (band + 1) * m_CellSize + reach, low[along], high[along]);
      if (!RangeInBand(triangle, along, bandLow, bandHigh, left, right)) continue;
    }
    const int first = Cell(across, left - reach), last = Cell(across, right + reach);
    for (int k = first; k <= last; ++k) {
      const int cell = along == 1 ? band * m_nCells[0] + k : k * m_nCells[0] + band;
      for (int i = m_CellStart[cell]; i < m_CellStart[cell + 1]; ++i)
        if (visit(m_Items[i])) return true;
    }
  }
  return false;
}
