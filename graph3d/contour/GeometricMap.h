// CGeometricMap: a uniform grid over a rectangle of the plane that answers which stored points
// lie within a tolerance of a given point. The contour computation joins segment ends with it.
#pragma once

#include <cstdint>
#include <unordered_map>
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
  void SetTolerance(double tolerance) { m_tolerance = tolerance; }
  // Column in the upper 16 bits, row in the lower; both count modulo 65536.
  uint32_t CellKey(double x, double y) const;

 private:
  uint32_t Column(double x) const;
  uint32_t Row(double y) const;

  double m_minX = 0;
  double m_minY = 0;
  double m_maxX = 1;
  double m_maxY = 1;
  double m_width = 1;
  double m_height = 1;
  int m_nx = 1;
  int m_ny = 1;
  double m_tolerance = 0.0001;
  std::unordered_map<uint32_t, std::vector<mapEntry>> m_cells;
};
