#include "graph3d/contour/GeometricMap.h"

#include <algorithm>
#include <cmath>

namespace {

// Grid index of an offset into a box side of `size` cut into `count` cells, modulo 65536. A side
// of zero length puts everything into index 0; set here, since the division would give NaN.
// Points outside the box wrap or fold, which no caller relies on.
uint32_t GridIndex(double offset, double size, int count) {
  if (size == 0) return 0;
  double index = std::trunc(offset / (size / count));
  if (!(std::fabs(index) < 4e18)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(index)) & 0xFFFFu;
}

}  // namespace

CGeometricMap::CGeometricMap() { m_cells.rehash(17); }

void CGeometricMap::InitGrid(double minX, double minY, double maxX, double maxY, int nx, int ny) {
  m_minX = minX;
  m_minY = minY;
  m_maxX = maxX;
  m_maxY = maxY;
  m_width = maxX - minX;
  m_height = maxY - minY;
  m_nx = nx;
  m_ny = ny;
  // A little more than one bucket per cell, so that a query stays within a few short chains.
  double buckets = 7 + std::trunc(1.2 * nx * ny);
  m_cells.clear();
  m_cells.rehash(buckets >= 7 && buckets < 1e7 ? static_cast<size_t>(buckets) : 17);
}

uint32_t CGeometricMap::Column(double x) const { return GridIndex(x - m_minX, m_width, m_nx); }

uint32_t CGeometricMap::Row(double y) const { return GridIndex(y - m_minY, m_height, m_ny); }

uint32_t CGeometricMap::CellKey(double x, double y) const { return (Column(x) << 16) + Row(y); }

void CGeometricMap::InsertPoint(double x, double y, int id) {
  m_cells[CellKey(x, y)].push_back(mapEntry{x, y, id});
}

BOOL CGeometricMap::FindNear(double x, double y, CArray<int, int>& ids) const {
  ids.RemoveAll();
  // The cells of the tolerance box, and one more column and row on the low side as a margin
  // against rounding at cell borders.
  int ixLo = static_cast<int>(Column(x - m_tolerance));
  int ixHi = static_cast<int>(Column(x + m_tolerance));
  int iyLo = static_cast<int>(Row(y - m_tolerance));
  int iyHi = static_cast<int>(Row(y + m_tolerance));
  for (int ix = std::max(ixLo - 1, 0); ix <= ixHi; ++ix) {
    for (int iy = std::max(iyLo - 1, 0); iy <= iyHi; ++iy) {
      auto cell = m_cells.find((static_cast<uint32_t>(ix) << 16) + static_cast<uint32_t>(iy));
      if (cell == m_cells.end()) continue;
      for (const mapEntry& entry : cell->second) {
        if (std::fabs(entry.x - x) < m_tolerance && std::fabs(entry.y - y) < m_tolerance) ids.Add(entry.id);
      }
    }
  }
  return !ids.IsEmpty();
}

BOOL CGeometricMap::RemoveEntry(double x, double y, int id) {
  auto cell = m_cells.find(CellKey(x, y));
  if (cell == m_cells.end()) return FALSE;
  std::vector<mapEntry>& entries = cell->second;
  auto kept = std::remove_if(entries.begin(), entries.end(), [&](const mapEntry& entry) {
    return entry.x == x && entry.y == y && entry.id == id;
  });
  if (kept == entries.end()) return FALSE;
  entries.erase(kept, entries.end());
  return TRUE;
}

void CGeometricMap::RemoveAll() { m_cells.clear(); }
