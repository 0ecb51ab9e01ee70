#include "graph3d/PolyTri.h"

#include <cfloat>

namespace {

void Sub(const float* p, const float* q, float* out) {
  for (int i = 0; i < 3; ++i) out[i] = p[i] - q[i];
}

void Cross(const float* u, const float* v, float* out) {
  out[0] = u[1] * v[2] - u[2] * v[1];
  out[1] = u[2] * v[0] - u[0] * v[2];
  out[2] = u[0] * v[1] - u[1] * v[0];
}

float Dot(const float* u, const float* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

bool SamePoint(const float* p, const float* q) {
  return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}

}  // namespace

CPolyTri::~CPolyTri() { delete[] m_pIndex; }

void CPolyTri::OnTriangle(const float*, int, int, int) {}

void CPolyTri::RemovePosition(int position, int& count) {
  for (int i = position; i + 1 < count; ++i) m_pIndex[i] = m_pIndex[i + 1];
  --count;
}

// Relative to the edge lengths, so an outline in metres loses no more corners than one in mm.
bool CPolyTri::IsDegenerateCorner() const {
  const float limit = 4.0f * FLT_EPSILON;
  return m_L <= limit * limit * Dot(m_a, m_a) * Dot(m_b, m_b);
}

// A vertex on the ear's boundary blocks it as well: a reflex corner touching the diagonal would
// otherwise let a triangle cover the notch. Copies of the ear's own corners (the closing
// vertex) do not.
bool CPolyTri::IsEarBlocked(const float* points, int i0, int i2, int count) const {
  for (int j = 0; j < count; ++j) {
    if (j >= i0 && j <= i2) continue;
    const float* p = points + 3 * m_pIndex[j];
    if (SamePoint(p, m_V[0]) || SamePoint(p, m_V[1]) || SamePoint(p, m_V[2])) continue;
    float w[3], t[3];
    Sub(p, m_V[2], w);
    Cross(w, m_b, t);
    const float s1 = Dot(t, m_c);
    if (s1 < 0.0f) continue;
    Cross(m_a, w, t);
    const float s2 = Dot(t, m_c);
    if (s2 >= 0.0f && m_L - s1 - s2 >= 0.0f) return true;
  }
  return false;
}

int CPolyTri::Triangulate(const float* points, const float* normal, int n) {
  if (n > m_nCapacity) {
    delete[] m_pIndex;
    m_pIndex = new int[n + 2];
    m_nCapacity = n + 2;
  }
  for (int i = 0; i < n; ++i) m_pIndex[i] = i;
  if (n <= 3) return 0;

  int triangles = 0;
  int count = n;
  bool changed = true;
  while (changed && count > 3) {
    changed = false;
    int i0 = 0, i1 = 1, i2 = 2;
    while (i2 < count) {
      m_V[0] = points + 3 * m_pIndex[i0];
      m_V[1] = points + 3 * m_pIndex[i1];
      m_V[2] = points + 3 * m_pIndex[i2];
      Sub(m_V[0], m_V[2], m_a);
      Sub(m_V[1], m_V[2], m_b);
      Cross(m_a, m_b, m_c);
      m_L = Dot(m_c, m_c);
      if (IsDegenerateCorner()) {
        RemovePosition(i1, count);
        changed = true;
        continue;
      }
      if (Dot(m_c, normal) < 0.0f || IsEarBlocked(points, i0, i2, count)) {
        i0 = i1;
        i1 = i2;
        ++i2;
        continue;
      }
      ++triangles;
      OnTriangle(points, m_pIndex[i0], m_pIndex[i1], m_pIndex[i2]);
      RemovePosition(i1, count);
      changed = true;
    }
  }
  return triangles;
}

void CEasyTriangulation::OnTriangle(const float* points, int i, int j, int k) {
  for (int corner : {i, j, k})
    for (int c = 0; c < 3; ++c) m_Triangles.Add(points[3 * corner + c]);
}
