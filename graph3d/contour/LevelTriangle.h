// CLevelTriangle: one result triangle split at the class limits of a value range, for the
// contour lines and the coloured bands of both controls.
#pragma once

#include <utility>
#include <vector>

#include "platform/base/carray.h"
#include "platform/base/types.h"

class CLevelTriangle {
 public:
  CLevelTriangle();

  void SetRange(double min, double max, int classes);
  // An index outside 0..2 is ignored.
  void SetVertex(int i, double x, double y, double value);
  // The vertex as x, y, value; an index above 2 is ignored.
  void SetVertex(int i, const double* vertex);
  // Nine doubles: x, y, value of vertices 0, 1 and 2.
  void CopyFrom(const double* vertices);

  // Collects the points of every level that touches the triangle. Call once after ResetLevels,
  // SetRange and the three vertices.
  void Split();
  // Adds (x, y) to the level within the level tolerance of `level` (strictly), or to a new one.
  void AddLevelPoint(double sortKey, double x, double y, double level);

  // Every level value, ascending.
  void GetLevels(CArray<double>& levels) const;
  // Triples x, y, level of the level within the tolerance of `level`; FALSE, and the output
  // untouched, when there is none.
  BOOL GetLevelPoints(double level, CArray<double>& points) const;
  // The index of the class limit that the level within the tolerance of `level` lies on, as
  // Split decided it; FALSE for a level that is no class limit (or none at all).
  BOOL GetLevelLimit(double level, double& limit) const;

  double LevelValue(int i) const;
  double ValueToClass(double v) const;
  int ValueToKey(double v) const;
  void ResetLevels();

  // trunc(c + 1e-8) for c >= 0, trunc(c - 0.99999999) below: a floor that lets a position a
  // hair below a whole number count as that number.
  static double FloorTol(double c);

 private:
  // The vertices that Split treats as one level: vertex values closer than the snap distance
  // to a class limit or to each other.
  struct VertexGroup {
    int level = -1;    // index into m_levels once created
    double limit = 0;  // the class limit the group lies on, when onLimit
    BOOL onLimit = FALSE;
  };

  double LevelAt(double index) const;
  int FindLevel(double level, BOOL inclusive) const;
  int FindLevelIndexed(double level, BOOL inclusive) const;
  int NewLevel(double sortKey, double level, double limit);
  int LimitLevel(double k);
  void IndexLimits(const double* c);
  int* LimitSlot(double k);
  void AddPoint(int index, double x, double y, double level);
  double SnapDistance() const;
  void GroupVertices(const double* c, int* group, VertexGroup* groups) const;
  void SplitAtLevels(const double* c);
  void AddEdgePoints(int i, int j, int n, const double* c, const int* group,
                     const VertexGroup* groups);
  void AddEdgePoint(int i, int j, double position, double ci, double d, int level, double value);
  void UpdateTolerance();

  double m_vertex[3][3];
  double m_min = 0;
  double m_max = 0;
  int m_classes = 0;
  double m_eps = 1e-12;

  // Levels in the order first met, with their point triples. The point buffers outlive a reset
  // (only m_levelCount of them are in use), since one triangle object serves a whole mesh.
  std::vector<double> m_levels;
  // The class limit each level lies on; NaN for levels that lie on none.
  std::vector<double> m_limits;
  std::vector<std::vector<double>> m_points;
  int m_levelCount = 0;
  // Sort keys in the order first met; GetLevels orders them. Kept in order at every new level,
  // a triangle crossing many limits from its high end would cost the square of their number.
  std::vector<double> m_sortKeys;
  mutable std::vector<double> m_sorted;
  mutable BOOL m_sortedStale = FALSE;
  // The finite levels by value (value, index), made when a search needs it, and the level each
  // class limit crossed so far was given, by limit less m_firstLimit (-1: none yet).
  mutable std::vector<std::pair<double, int>> m_byValue;
  mutable BOOL m_byValueStale = FALSE;
  std::vector<int> m_limitLevels;
  double m_firstLimit = 0;
};
