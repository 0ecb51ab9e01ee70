#include "graph3d/PolyTri.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "graph3d/PolyTriPlane.h"

CPolyTri::~CPolyTri() = default;

void CPolyTri::OnTriangle(const float*, int, int, int) {}

// The points are seen from the normal's side in a plane basis (u, v, normal), exactly x and y for
// a normal along +z. Outlines with a coordinate that is not a number, or without a normal, have
// no side to be seen from.
bool CPolyTri::Project(const float* points, const float* normal, int n) {
  const double nx = normal[0], ny = normal[1], nz = normal[2];
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(length > 0.0) || !std::isfinite(length)) return false;
  const double w[3] = {nx / length, ny / length, nz / length};
  double u[3], v[3];
  PlaneBasis(w, u, v);

  m_Vertices.resize(n);
  double magnitude = 0.0, lowest = 0.0, highest = 0.0;
  for (int i = 0; i < n; ++i) {
    const float* p = points + 3 * i;
    Vertex& vertex = m_Vertices[i];
    vertex.x = p[0] * u[0] + p[1] * u[1] + p[2] * u[2];
    vertex.y = p[0] * v[0] + p[1] * v[1] + p[2] * v[2];
    const double height = p[0] * w[0] + p[1] * w[1] + p[2] * w[2];
    if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y) || !std::isfinite(height))
      return false;
    magnitude = std::max({magnitude, std::fabs(vertex.x), std::fabs(vertex.y)});
    lowest = i == 0 ? height : std::min(lowest, height);
    highest = i == 0 ? height : std::max(highest, height);
    vertex.prev = i - 1;
    vertex.next = i + 1 < n ? i + 1 : -1;
    vertex.clipped = false;
  }
  // Float coordinates hold a point only to a few units in their last place, and an outline
  // turned into its plane shows the rounding it went through as much across the plane as along
  // it.
  m_Tolerance = 8.0 * FLT_EPSILON * magnitude + (highest - lowest);
  m_nFirst = 0;
  m_nLast = n - 1;
  return true;
}

void CPolyTri::Unlink(int v) {
  Vertex& vertex = m_Vertices[v];
  if (vertex.prev >= 0) m_Vertices[vertex.prev].next = vertex.next;
  if (vertex.next >= 0) m_Vertices[vertex.next].prev = vertex.prev;
  vertex.clipped = true;
}

// The first and the last vertex are one point of the closed outline: each takes its outline
// neighbour across the seam from the other.
bool CPolyTri::IsReflexOrFlat(int v) const {
  const Vertex& vertex = m_Vertices[v];
  int prev = vertex.prev, next = vertex.next;
  const Vertex& first = m_Vertices[m_nFirst];
  const Vertex& last = m_Vertices[m_nLast];
  const bool closed = first.x == last.x && first.y == last.y;
  if (prev < 0) prev = closed ? last.prev : m_nLast;
  if (next < 0) next = closed ? first.next : m_nFirst;
  if (prev < 0 || next < 0) return true;
  const Vertex &p = m_Vertices[prev], &q = m_Vertices[next];
  return PlaneOrientation(p.x, p.y, vertex.x, vertex.y, q.x, q.y) <= 0;
}

// Only a reflex or flat vertex can be the first to intrude into a convex corner's triangle, so
// convex ones are passed over. Copies of the ear's own corners (the closing vertex, the two ends
// of a bridge to a hole) do not block it.
bool CPolyTri::IsEarBlocked(int v0, int v1, int v2, Stage stage) const {
  const Vertex &a = m_Vertices[v0], &b = m_Vertices[v1], &c = m_Vertices[v2];
  const Vertex* corners[3] = {&a, &b, &c};
  const double margin = stage == Stage::Tolerant ? m_Tolerance : 0.0;
  // The edges' unit directions, for the distance of a vertex outside the triangle; worked out
  // when a vertex first comes close.
  double edgeX[3], edgeY[3];
  bool edgesKnown = false;
  auto knowEdges = [&] {
    for (int e = 0; e < 3; ++e) {
      const Vertex &from = *corners[e], &to = *corners[(e + 1) % 3];
      const double length = std::hypot(to.x - from.x, to.y - from.y);
      edgeX[e] = (to.x - from.x) / length;
      edgeY[e] = (to.y - from.y) / length;
    }
    edgesKnown = true;
  };
  const int inside = stage == Stage::Interior ? 1 : 0;
  auto inTriangle = [&](const Vertex& p) {
    if (stage == Stage::Tolerant && !edgesKnown) knowEdges();
    for (int e = 0; e < 3; ++e) {
      const Vertex &from = *corners[e], &to = *corners[(e + 1) % 3];
      if (stage == Stage::Tolerant) {
        if (edgeX[e] * (p.y - from.y) - edgeY[e] * (p.x - from.x) < -margin) return false;
      } else if (PlaneOrientation(from.x, from.y, to.x, to.y, p.x, p.y) < inside) {
        return false;
      }
    }
    return true;
  };
  const double minX = std::min({a.x, b.x, c.x}) - margin;
  const double maxX = std::max({a.x, b.x, c.x}) + margin;
  const double minY = std::min({a.y, b.y, c.y}) - margin;
  const double maxY = std::max({a.y, b.y, c.y}) + margin;
  const double triangle[3][2] = {{a.x, a.y}, {b.x, b.y}, {c.x, c.y}};
  return m_Grid.AnyNear(triangle, margin, [&](int j) {
    const Vertex& p = m_Vertices[j];
    if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) return false;
    if (p.clipped || j == v0 || j == v1 || j == v2) return false;
    for (const Vertex* corner : corners)
      if (p.x == corner->x && p.y == corner->y) return false;
    return inTriangle(p) && IsReflexOrFlat(j);
  });
}

// Whether the corner's middle vertex lies between the other two and on their line: exactly (turn
// 0), or in the tolerant stage within the tolerance of it.
bool CPolyTri::IsStraightRun(int v0, int v1, int v2, int turn, Stage stage) const {
  const Vertex &a = m_Vertices[v0], &b = m_Vertices[v1], &c = m_Vertices[v2];
  if (turn < 0 || (turn > 0 && stage != Stage::Tolerant)) return false;
  const double ex = c.x - a.x, ey = c.y - a.y, dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = ex * ex + ey * ey;
  const double along = ex * dx + ey * dy;
  if (!(along > 0.0 && along < length2)) return false;
  return turn == 0 || std::fabs(ex * dy - ey * dx) <= m_Tolerance * std::sqrt(length2);
}

// One pass along the outline with a window of three consecutive vertices. After a clip the
// window steps back one vertex, since the corner behind it has changed too; the first vertex
// never steps back, so a convex outline is a fan from it.
bool CPolyTri::RunPass(const float* points, Stage stage, int& count, int& triangles) {
  bool changed = false;
  int v0 = m_nFirst;
  for (;;) {
    const int v1 = m_Vertices[v0].next;
    if (v1 < 0) break;
    const int v2 = m_Vertices[v1].next;
    if (v2 < 0) break;
    const Vertex &a = m_Vertices[v0], &b = m_Vertices[v1], &c = m_Vertices[v2];
    const int turn = PlaneOrientation(a.x, a.y, b.x, b.y, c.x, c.y);
    // A vertex in the middle of a straight run stays while ears remain: the triangle that
    // takes it in later has area, where clipping it would make a sliver or none.
    const bool keep = turn < 0 ||
                      (stage != Stage::Straighten && IsStraightRun(v0, v1, v2, turn, stage)) ||
                      (turn > 0 && IsEarBlocked(v0, v1, v2, stage));
    if (keep) {
      v0 = v1;
      continue;
    }
    // A corner without area (a repeated point, a spike) goes without a triangle.
    if (turn > 0) {
      ++triangles;
      OnTriangle(points, v0, v1, v2);
    }
    Unlink(v1);
    --count;
    changed = true;
    if (v0 != m_nFirst) v0 = m_Vertices[v0].prev;
  }
  return changed;
}

// Ears are tested first with a tolerance for the rounding of the coordinates: a vertex within it
// of an ear blocks the ear, and a corner within it of a straight line waits, as they would on the
// exact outline. Where that leaves no ear, the exact orientations of the points decide, a vertex
// on an ear's edge still blocking it; then only a vertex strictly inside blocks (an outline that
// touches itself); then the middle vertices of straight runs go. An outline left with no ear at
// all (crossing edges) ends with fewer triangles.
int CPolyTri::Triangulate(const float* points, const float* normal, int n) {
  if (n <= 3 || points == nullptr || normal == nullptr) return 0;
  if (!Project(points, normal, n)) return 0;
  m_Grid.Build(n, [this](int i) { return std::pair(m_Vertices[i].x, m_Vertices[i].y); });

  int triangles = 0, count = n;
  Stage stage = Stage::Tolerant;
  while (count > 3) {
    if (RunPass(points, stage, count, triangles))
      stage = Stage::Tolerant;
    else if (stage == Stage::Straighten)
      break;
    else
      stage = static_cast<Stage>(static_cast<int>(stage) + 1);
  }
  return triangles;
}

void CEasyTriangulation::OnTriangle(const float* points, int i, int j, int k) {
  for (int corner : {i, j, k})
    for (int c = 0; c < 3; ++c) m_Triangles.Add(points[3 * corner + c]);
}
