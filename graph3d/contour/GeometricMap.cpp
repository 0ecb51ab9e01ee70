#include "graph3d/contour/GeometricMap.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// Grids up to this many cells keep a record for every cell.
const double kMaxDirectCells = 1 << 22;

// Index of a grid column or row: 0 .. count, and never more than the 16 bits a key has for it.
uint32_t LastIndex(int count) {
  return static_cast<uint32_t>(std::min(std::max(count, 0), 0xFFFF));
}

// Grid index of an offset into a box side of `size` cut into `count` cells. A side of zero
// length puts everything into index 0; set here, since the division would give NaN. Indexes are
// held to the grid: a point outside the box counts in the border cell, so a search reaching past
// the box's edge still looks at the cells inside it instead of wrapping round to an index on the
// far side.
uint32_t GridIndex(double offset, double size, int count) {
  if (size == 0) return 0;
  const double index = std::trunc(offset / (size / count));
  if (!(index > 0)) return 0;  // NaN too
  return static_cast<uint32_t>(std::min(index, static_cast<double>(LastIndex(count))));
}

// Fibonacci hashing: the key times 2^64 / golden ratio, its top bits the slot.
size_t Slot(uint32_t key, size_t size) {
  const int bits = std::countr_zero(size);
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

}  // namespace

CGeometricMap::CGeometricMap() {
  InitGrid(0, 0, 1, 1, 1, 1);
}

void CGeometricMap::InitGrid(double minX, double minY, double maxX, double maxY, int nx, int ny) {
  m_minX = minX;
  m_minY = minY;
  m_maxX = maxX;
  m_maxY = maxY;
  m_width = maxX - minX;
  m_height = maxY - minY;
  m_nx = nx;
  m_ny = ny;
  m_entries.clear();
  m_occupied = 0;
  const double columns = LastIndex(nx) + 1.0;
  const double rows = LastIndex(ny) + 1.0;
  m_direct = columns * rows <= kMaxDirectCells;
  if (m_direct) {
    m_rows = static_cast<uint32_t>(rows);
    m_cells.assign(static_cast<size_t>(columns * rows), Cell());
    return;
  }
  // About one slot per cell to start with, at most half of them in use.
  size_t size = 32;
  while (size < 2 * 1.2 * nx * ny && size < (size_t{1} << 16)) size *= 2;
  m_cells.assign(size, Cell());
}

void CGeometricMap::Rehash(size_t size) {
  std::vector<Cell> old(size, Cell());
  old.swap(m_cells);
  const size_t mask = m_cells.size() - 1;
  for (const Cell& cell : old) {
    if (cell.IsFree()) continue;
    size_t slot = Slot(cell.key, m_cells.size());
    while (!m_cells[slot].IsFree()) slot = (slot + 1) & mask;
    m_cells[slot] = cell;
  }
}

uint32_t CGeometricMap::Column(double x) const {
  return GridIndex(x - m_minX, m_width, m_nx);
}

uint32_t CGeometricMap::Row(double y) const {
  return GridIndex(y - m_minY, m_height, m_ny);
}

uint32_t CGeometricMap::CellKey(double x, double y) const {
  return (Column(x) << 16) + Row(y);
}

// The slot of the cell, or -1 when the cell was never used.
long CGeometricMap::FindSlot(uint32_t key) const {
  if (m_direct) return static_cast<long>((key >> 16) * m_rows + (key & 0xFFFFu));
  const size_t mask = m_cells.size() - 1;
  for (size_t slot = Slot(key, m_cells.size());; slot = (slot + 1) & mask) {
    const Cell& cell = m_cells[slot];
    if (cell.IsFree()) return -1;
    if (cell.key == key) return static_cast<long>(slot);
  }
}

CGeometricMap::Cell& CGeometricMap::CellFor(uint32_t key) {
  if (m_direct) return m_cells[static_cast<size_t>(FindSlot(key))];
  if (2 * (m_occupied + 1) > m_cells.size()) Rehash(2 * m_cells.size());
  const size_t mask = m_cells.size() - 1;
  size_t slot = Slot(key, m_cells.size());
  while (!m_cells[slot].IsFree() && m_cells[slot].key != key) slot = (slot + 1) & mask;
  Cell& cell = m_cells[slot];
  if (cell.IsFree()) {
    cell.key = key;
    cell.last = -1;
    ++m_occupied;
  }
  return cell;
}

void CGeometricMap::InsertPoint(double x, double y, int id) {
  Cell& cell = CellFor(CellKey(x, y));
  const int index = static_cast<int>(m_entries.size());
  m_entries.push_back(Entry{mapEntry{x, y, id}, -1});
  if (cell.first < 0)
    cell.first = index;
  else
    m_entries[static_cast<size_t>(cell.last)].next = index;
  cell.last = index;
}

BOOL CGeometricMap::FindNear(double x, double y, CArray<int, int>& ids) const {
  ids.RemoveAll();
  // The cells of the tolerance box, and one more column and row on the low side as a margin
  // against rounding at cell borders. The indexes stay within the grid, so the loops end.
  int ixLo = static_cast<int>(Column(x - m_tolerance));
  int ixHi = static_cast<int>(Column(x + m_tolerance));
  int iyLo = static_cast<int>(Row(y - m_tolerance));
  int iyHi = static_cast<int>(Row(y + m_tolerance));
  for (int ix = std::max(ixLo - 1, 0); ix <= ixHi; ++ix) {
    for (int iy = std::max(iyLo - 1, 0); iy <= iyHi; ++iy) {
      const long slot = FindSlot((static_cast<uint32_t>(ix) << 16) + static_cast<uint32_t>(iy));
      if (slot < 0) continue;
      for (int e = m_cells[static_cast<size_t>(slot)].first; e >= 0;
           e = m_entries[static_cast<size_t>(e)].next) {
        const mapEntry& entry = m_entries[static_cast<size_t>(e)].point;
        if (std::fabs(entry.x - x) < m_tolerance && std::fabs(entry.y - y) < m_tolerance)
          ids.Add(entry.id);
      }
    }
  }
  return !ids.IsEmpty();
}

BOOL CGeometricMap::RemoveEntry(double x, double y, int id) {
  const long slot = FindSlot(CellKey(x, y));
  if (slot < 0) return FALSE;
  Cell& cell = m_cells[static_cast<size_t>(slot)];
  BOOL removed = FALSE;
  int previous = -1;
  for (int e = cell.first; e >= 0;) {
    Entry& entry = m_entries[static_cast<size_t>(e)];
    const int next = entry.next;
    if (entry.point.x == x && entry.point.y == y && entry.point.id == id) {
      if (previous < 0)
        cell.first = next;
      else
        m_entries[static_cast<size_t>(previous)].next = next;
      if (cell.last == e) cell.last = previous;
      removed = TRUE;
    } else {
      previous = e;
    }
    e = next;
  }
  return removed;
}

void CGeometricMap::RemoveAll() {
  std::fill(m_cells.begin(), m_cells.end(), Cell());
  m_occupied = 0;
  m_entries.clear();
}

int CGeometricMap::LargestCell() const {
  int largest = 0;
  for (const Cell& cell : m_cells) {
    int count = 0;
    for (int e = cell.IsFree() ? -1 : cell.first; e >= 0; e = m_entries[static_cast<size_t>(e)].next) ++count;
    largest = std::max(largest, count);
  }
  return largest;
}
