#include "graph3d/PolygonGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "graph3d/PolyTri.h"
#include "graph3d/PolyTriPlane.h"
#include "outside/orvgeometry/orvGeomLine3d.h"
#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

namespace {

const double kPlaneTolerance = 0.0001;

orvGeomPoint3d PointAt(const float* p) { return orvGeomPoint3d(p[0], p[1], p[2]); }

}  // namespace

bool PolygonPlaneFrame(const float* p0, const float* p1, const float* p2, orvGeomMatrix3d& frame,
                       orvGeomMatrix3d& toFrame) {
  orvGeomVector3d x(p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]);
  const orvGeomVector3d y0(p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]);
  orvGeomVector3d z = x.crossProduct(y0);
  orvGeomVector3d y = z.crossProduct(x);
  x.normalize();
  y.normalize();
  z.normalize();
  orvGeomMatrix3d candidate;
  candidate.setCoordSystem(PointAt(p0), x, y, z);
  orvGeomMatrix3d inverse;
  if (!candidate.inverse(inverse)) return false;
  frame = candidate;
  toFrame = inverse;
  return true;
}

void TransformPoints(const orvGeomMatrix3d& matrix, float* points, int count) {
  for (int i = 0; i < count; ++i) {
    float* p = points + 3 * i;
    orvGeomPoint3d mapped = PointAt(p);
    mapped.transformBy(matrix);
    p[0] = static_cast<float>(mapped.x);
    p[1] = static_cast<float>(mapped.y);
    p[2] = static_cast<float>(mapped.z);
  }
}

namespace {

// How far a point may lie from the line through its neighbours and still count as on it: the
// fixed 0.0001 that outlines in millimetres were always cleaned with, but no more than a
// millionth of the neighbours' distance or, where more, a few units in the last place of the
// three points' largest coordinate, so that a point rounded off its line still goes. Corners of
// small or finely divided outlines (fillets given in metres) lie further out and stay.
double CollinearTolerance(const orvGeomLine3d& line, const float* prev, const float* point,
                          const float* next) {
  double largest = 0.0;
  for (const float* p : {prev, point, next})
    for (int c = 0; c < 3; ++c) largest = std::max(largest, std::fabs(static_cast<double>(p[c])));
  return std::min(kPlaneTolerance,
                  std::max(1e-6 * line.m_Direction.length(), 4 * FLT_EPSILON * largest));
}

}  // namespace

// One pass that keeps the points in front and reads the rest behind them: a point's neighbours
// are the last point kept (or, for the first, the outline's last) and the next one not yet
// looked at (or, for the last, the first kept), as if each removal moved the later points down.
// Only the places of kept points are written, so the values behind the new end stay.
void RemoveCollinearPoints(int* n, float* points) {
  orvGeomTol tol;
  const int count = *n;
  int kept = 0;
  for (int read = 0; read < count; ++read) {
    const float* prev = kept > 0 ? points + 3 * (kept - 1) : points + 3 * (count - 1);
    const float* next = read + 1 < count ? points + 3 * (read + 1)
                        : kept > 0       ? points
                                         : points + 3 * read;
    const orvGeomLine3d line(PointAt(prev), PointAt(next));
    tol.setEqualPoint(CollinearTolerance(line, prev, points + 3 * read, next));
    if (line.isOn(PointAt(points + 3 * read), tol)) continue;
    if (kept != read) std::copy(points + 3 * read, points + 3 * read + 3, points + 3 * kept);
    ++kept;
  }
  *n = kept;
}

double PlanarSignedArea(int n, const float* points) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const float* p = points + 3 * i;
    const float* q = points + 3 * ((i + 1) % n);
    sum += static_cast<double>(p[0]) * q[1] - static_cast<double>(q[0]) * p[1];
  }
  return sum;
}

float SignedPolygonArea(int n, const float* points) {
  if (n <= 0) return 0.0f;
  bool flat = true;
  for (int i = 1; i < n && flat; ++i)
    flat = std::fabs(points[3 * i + 2] - points[2]) <= kPlaneTolerance;
  if (flat) return static_cast<float>(PlanarSignedArea(n, points));

  CArray<float, float> copy;
  copy.SetSize(3 * n);
  std::copy(points, points + 3 * n, copy.GetData());
  CArray<float, float> outer;
  KeepOuterVertices(copy, outer);
  orvGeomMatrix3d frame, toFrame;
  if (outer.GetSize() < 9 ||
      !PolygonPlaneFrame(outer.GetData(), outer.GetData() + 3, outer.GetData() + 6, frame,
                         toFrame))
    AfxThrowInvalidArgException();
  TransformPoints(toFrame, copy.GetData(), n);
  return static_cast<float>(PlanarSignedArea(n, copy.GetData()));
}

BOOL PointInPolygon(int n, const float* xs, const float* ys, float x, float y) {
  BOOL inside = FALSE;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    if ((ys[i] <= y && y < ys[j]) || (ys[j] <= y && y < ys[i])) {
      const float crossing = (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i];
      if (crossing > x) inside = !inside;
    }
  }
  return inside;
}

void KeepOuterVertices(const CArray<float, float>& points, CArray<float, float>& outer) {
  const int n = points.GetSize() / 3;
  orvGeomMatrix3d frame, toFrame;
  if (n < 3 ||
      !PolygonPlaneFrame(points.GetData(), points.GetData() + 3, points.GetData() + 6, frame,
                         toFrame))
    AfxThrowInvalidArgException();
  std::vector<float> local(points.GetData(), points.GetData() + 3 * n);
  TransformPoints(toFrame, local.data(), n);

  outer.RemoveAll();
  std::vector<float> xs, ys;
  for (int k = 0; k < n; ++k) {
    xs.clear();
    ys.clear();
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      xs.push_back(local[3 * i]);
      ys.push_back(local[3 * i + 1]);
    }
    if (PointInPolygon(n - 1, xs.data(), ys.data(), local[3 * k], local[3 * k + 1])) continue;
    float p[3] = {local[3 * k], local[3 * k + 1], 0.0f};
    TransformPoints(frame, p, 1);
    for (float value : p) outer.Add(value);
  }
}

void TriangleNormal(const float* points, float* normal) {
  const orvGeomVector3d u(points[0] - points[3], points[1] - points[4], points[2] - points[5]);
  const orvGeomVector3d v(points[3] - points[6], points[4] - points[7], points[5] - points[8]);
  const orvGeomVector3d c = u.crossProduct(v);
  double length = c.length();
  if (length == 0.0) length = 1.0;
  normal[0] = static_cast<float>(c.x / length);
  normal[1] = static_cast<float>(c.y / length);
  normal[2] = static_cast<float>(c.z / length);
}

void MatrixToFloats(const orvGeomMatrix3d& m, float* out) {
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) *out++ = static_cast<float>(m.entry[row][column]);
}

namespace {

// The frame of the plane the whole outline spans, P0 at the origin. Its normal is the outline's
// area vector, the sum of the cross products of its corners seen from P0, so a nearly straight
// first corner cannot tilt it. Falls back to the first three points when the outline encloses no
// area.
bool OutlinePlaneFrame(int num, const float* points, orvGeomMatrix3d& frame,
                       orvGeomMatrix3d& toFrame) {
  const orvGeomPoint3d origin = PointAt(points);
  orvGeomVector3d z(0.0, 0.0, 0.0);
  for (int i = 1; i + 1 < num; ++i) {
    const float* p = points + 3 * i;
    const float* q = points + 3 * (i + 1);
    const orvGeomVector3d u(p[0] - origin.x, p[1] - origin.y, p[2] - origin.z);
    const orvGeomVector3d v(q[0] - origin.x, q[1] - origin.y, q[2] - origin.z);
    const orvGeomVector3d c = u.crossProduct(v);
    z = orvGeomVector3d(z.x + c.x, z.y + c.y, z.z + c.z);
  }
  const double length = z.length();
  if (!(length > 0.0) || !std::isfinite(length))
    return PolygonPlaneFrame(points, points + 3, points + 6, frame, toFrame);
  const double w[3] = {z.x / length, z.y / length, z.z / length};
  double u[3], v[3];
  PlaneBasis(w, u, v);
  const orvGeomVector3d x(u[0], u[1], u[2]), y(v[0], v[1], v[2]);
  z = orvGeomVector3d(w[0], w[1], w[2]);
  orvGeomMatrix3d candidate;
  candidate.setCoordSystem(origin, x, y, z);
  orvGeomMatrix3d inverse;
  if (!candidate.inverse(inverse)) return false;
  frame = candidate;
  toFrame = inverse;
  return true;
}

// Each triangle as the caller's own points: the triangles meet the outline and the faces beside
// it in exactly the same points, with no rounding through the frame and back.
class OutlineTriangles : public CPolyTri {
 public:
  OutlineTriangles(const float* outline, int num, float* out, int room)
      : m_Outline(outline), m_nNum(num), m_Out(out), m_nRoom(room) {}
  void OnTriangle(const float*, int i, int j, int k) override {
    if (m_nWritten == m_nRoom) return;
    for (int corner : {i, j, k}) {
      const float* p = m_Outline + 3 * (corner % m_nNum);
      for (int c = 0; c < 3; ++c) *m_Out++ = p[c];
    }
    ++m_nWritten;
  }
  int Written() const { return m_nWritten; }

 private:
  const float* m_Outline;
  int m_nNum;
  float* m_Out;
  int m_nRoom;
  int m_nWritten = 0;
};

}  // namespace

// The orientation is read from x and y of the frame copy only: its z is rounding noise, and
// sending it through the outer-vertex filter would pick the wrong side for a reflex second
// corner.
int TriangulateOutline(int num, const float* points, CArray<float, float>& triangles) {
  if (num < 3) return 0;
  orvGeomMatrix3d frame, toFrame;
  if (!OutlinePlaneFrame(num, points, frame, toFrame)) return 0;
  std::vector<float> copy(points, points + 3 * num);
  copy.insert(copy.end(), points, points + 3);
  TransformPoints(toFrame, copy.data(), num + 1);
  const float normal[3] = {0.0f, 0.0f, PlanarSignedArea(num, copy.data()) >= 0.0 ? 1.0f : -1.0f};

  // Every triangle takes a vertex, and the closing pair stays: num - 2 at most.
  const int start = triangles.GetSize();
  triangles.SetSize(start + 9 * (num - 2));
  OutlineTriangles triangulation(points, num, triangles.GetData() + start, num - 2);
  triangulation.Triangulate(copy.data(), normal, num + 1);
  triangles.SetSize(start + 9 * triangulation.Written());
  return triangulation.Written();
}
