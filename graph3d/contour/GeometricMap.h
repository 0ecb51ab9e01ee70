// CGeometricMap: a uniform grid over a rectangle of the plane that answers which stored points
// lie within a tolerance of a given point. The contour computation joins segment ends with it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/base/carray.h"
#include "platform/base/types.h"

class CGeometricMap {
 public:
  struct mapEntry {
    double x;
    double y;
    int id;
  };

  CGeometricMap();

  // Called once on an empty map, before the first insertion.
  void InitGrid(double minX, double minY, double maxX, double maxY, int nx, int ny);
  // Equal points are stored again; nothing is merged.
  void InsertPoint(double x, double y, int id);
  // Ids of the entries strictly within the tolerance in x and in y: columns ascending, then
  // rows ascending, then insertion order. TRUE when there is at least one.
  BOOL FindNear(double x, double y, CArray<int, int>& ids) const;
  // Removes every entry of the cell of (x, y) with exactly this x, y and id.
  BOOL RemoveEntry(double x, double y, int id);
  void RemoveAll();
  // Entries in the fullest cell.
  int LargestCell() const;
  void SetTolerance(double tolerance) { m_tolerance = tolerance; }
  // Column in the upper 16 bits, row in the lower; a point outside the box counts in the nearest
  // border cell.
  uint32_t CellKey(double x, double y) const;

 private:
  // A cell's entries are a chain through m_entries in insertion order, so that a map of a million
  // points costs a few large blocks, not a million small arrays (nor one huge one, which the
  // allocator would take fresh from the system on every computation). A grid of moderate size keeps
  // one cell record per grid cell, indexed directly, so that neighbouring cells stay neighbours in
  // memory; a larger one keeps the cells in use in an open-addressed table.
  struct Cell {
    uint32_t key = 0;
    int first = -1;  // -1: the cell has no entries (any more)
    int last = kFree;
    bool IsFree() const { return last == kFree; }
  };
  struct Entry {
    mapEntry point;
    int next;
  };
  static const int kFree = -2;

  uint32_t Column(double x) const;
  uint32_t Row(double y) const;
  long FindSlot(uint32_t key) const;
  Cell& CellFor(uint32_t key);
  void Rehash(size_t size);

  double m_minX = 0;
  double m_minY = 0;
  double m_maxX = 1;
  double m_maxY = 1;
  double m_width = 1;
  double m_height = 1;
  int m_nx = 1;
  int m_ny = 1;
  double m_tolerance = 0.0001;
  std::vector<Cell> m_cells;
  BOOL m_direct = TRUE;  // m_cells is the grid, column by column; otherwise a hash table
  uint32_t m_rows = 2;   // rows of the direct grid
  size_t m_occupied = 0;
  std::deque<Entry> m_entries;
};
