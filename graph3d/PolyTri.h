// CPolyTri: ear clipping of a closed planar outline; CEasyTriangulation collects the triangles.
#pragma once

#include <vector>

#include "graph3d/PolyTriGrid.h"
#include "platform/base/afx.h"

class CPolyTri {
 public:
  CPolyTri() = default;
  CPolyTri(const CPolyTri&) = delete;
  CPolyTri& operator=(const CPolyTri&) = delete;
  virtual ~CPolyTri();

  // points holds n vertices whose last repeats the first; the outline must run
  // counter-clockwise seen from normal. Returns the number of triangles reported.
  int Triangulate(const float* points, const float* normal, int n);
  // Once per triangle, with the positions of its corners in points.
  virtual void OnTriangle(const float* points, int i, int j, int k);

 private:
  // A vertex: its place in the plane seen from the normal and its neighbours among the vertices
  // not yet clipped (-1 past either end of the outline).
  struct Vertex {
    double x, y;
    int prev, next;
    bool clipped;
  };
  // What a pass allows, loosened step by step while a pass finds nothing to clip: ears with no
  // reflex vertex within the tolerance of them, corners within it of a straight line kept; ears
  // with none in their closed triangle; ears with none strictly inside; straight runs clipped.
  enum class Stage { Tolerant, Closed, Interior, Straighten };

  bool Project(const float* points, const float* normal, int n);
  void Unlink(int v);
  bool IsReflexOrFlat(int v) const;
  bool IsEarBlocked(int v0, int v1, int v2, Stage stage) const;
  bool IsStraightRun(int v0, int v1, int v2, int turn, Stage stage) const;
  bool RunPass(const float* points, Stage stage, int& count, int& triangles);

  // Kept between calls so that a run of outlines allocates once.
  std::vector<Vertex> m_Vertices;
  CPolyTriGrid m_Grid;
  int m_nFirst = -1;
  int m_nLast = -1;
  // How far a point may lie from where the exact outline has it.
  double m_Tolerance = 0;
};

class CEasyTriangulation : public CPolyTri {
 public:
  CEasyTriangulation() { m_Triangles.SetSize(0, 128); }
  void OnTriangle(const float* points, int i, int j, int k) override;

  // Nine floats per triangle, corners in the order reported.
  CArray<float, float> m_Triangles;
};
