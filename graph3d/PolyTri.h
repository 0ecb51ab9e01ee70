// CPolyTri: ear clipping of a closed planar outline; CEasyTriangulation collects the triangles.
#pragma once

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
  void RemovePosition(int position, int& count);
  bool IsDegenerateCorner() const;
  // Whether some vertex outside the window lies in the ear or on its boundary.
  bool IsEarBlocked(const float* points, int i0, int i2, int count) const;

  // Kept between calls so that a run of outlines allocates once.
  int* m_pIndex = nullptr;
  int m_nCapacity = 0;
  float m_a[3] = {};
  float m_b[3] = {};
  float m_c[3] = {};
  float m_L = 0.0f;
  const float* m_V[3] = {};
};

class CEasyTriangulation : public CPolyTri {
 public:
  CEasyTriangulation() { m_Triangles.SetSize(0, 128); }
  void OnTriangle(const float* points, int i, int j, int k) override;

  // Nine floats per triangle, corners in the order reported.
  CArray<float, float> m_Triangles;
};
