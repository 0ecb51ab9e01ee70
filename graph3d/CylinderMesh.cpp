/*
 * Builds the facets of a cylinder or cone as plain vertex lists, with no OpenGL call.
 * BuildCylinderMesh places twelve rim points around the base and, unless r2 is 0, twelve around
 * the far end, each set in a frame whose z axis is the normalized direction. It then emits the
 * side, with normals from SideNormal, then the base cap, then the top cap when there is one.
 */
#include "graph3d/CylinderMesh.h"

#include <cmath>

#include "outside/orvgeometry/orvGeomMatrix3d.h"
#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

namespace {

const int kSegments = 12;

orvGeomVector3d Between(const orvGeomPoint3d& from, const orvGeomPoint3d& to) {
  return orvGeomVector3d(to.x - from.x, to.y - from.y, to.z - from.z);
}

orvGeomPoint3d Along(const orvGeomPoint3d& p, const orvGeomVector3d& v, double t) {
  return orvGeomPoint3d(p.x + v.x * t, p.y + v.y * t, p.z + v.z * t);
}

// The normal at rim point b of the slant edge from b to t: from the point where the axis meets
// the plane through b square to the edge, out to b. A flat edge never meets the axis that way
// and has no normal.
orvGeomVector3d SideNormal(const orvGeomPoint3d& axisBase, const orvGeomVector3d& axis,
                           const orvGeomPoint3d& b, const orvGeomPoint3d& t) {
  const orvGeomVector3d edge = Between(b, t);
  const double across = axis.dotProduct(edge);
  if (across == 0.0) return orvGeomVector3d();
  // Solves (foot - b) . edge = 0 for foot on the axis. For a straight cylinder the edge runs along
  // the axis and b lies in the base plane, so the factor is 0, foot is the base point, and the
  // normal points straight out from the axis to b.
  const orvGeomPoint3d foot = Along(axisBase, axis, Between(axisBase, b).dotProduct(edge) / across);
  return Between(foot, b).normalize();
}

CylinderVertex Vertex(const orvGeomVector3d& n, const orvGeomPoint3d& p) {
  return CylinderVertex{{n.x, n.y, n.z}, {p.x, p.y, p.z}};
}

}  // namespace

std::vector<CylinderPrimitive> BuildCylinderMesh(const float* base, const float* direction,
                                                 float r1, float r2, float length) {
  orvGeomVector3d d(direction[0], direction[1], direction[2]);
  d.normalize();
  // Tested after normalizing, so any accepted direction gives a unit axis and the far end lies
  // exactly length away.
  if (length == 0.0f || d.length() == 0.0) return {};

  const orvGeomPoint3d b(base[0], base[1], base[2]);
  const orvGeomPoint3d t = Along(b, d, length);
  const orvGeomVector3d yAxis = d.perpVector();
  const orvGeomVector3d xAxis = yAxis.crossProduct(d);
  orvGeomMatrix3d baseFrame, topFrame;
  baseFrame.setCoordSystem(b, xAxis, yAxis, d);
  topFrame.setCoordSystem(t, xAxis, yAxis, d);

  orvGeomPoint3d rim[kSegments], top[kSegments];
  for (int k = 0; k < kSegments; ++k) {
    // k times pi / 6 puts the points 30 degrees apart, a full turn only because kSegments is 12.
    const double a = k * 3.1415927 / 6.0;
    // At k = 0 the point lies r1 along the frame's y axis; transformBy then moves it into world
    // space.
    rim[k] = orvGeomPoint3d(r1 * std::sin(a), r1 * std::cos(a), 0.0);
    rim[k].transformBy(baseFrame);
    top[k] = t;
    if (r2 != 0.0f) {
      top[k] = orvGeomPoint3d(r2 * std::sin(a), r2 * std::cos(a), 0.0);
      top[k].transformBy(topFrame);
    }
  }

  const bool cone = r2 == 0.0f;
  std::vector<CylinderPrimitive> mesh;
  // A cone's side is twelve triangles meeting at the apex; a cylinder's side is twelve quads.
  CylinderPrimitive side{cone ? CylinderPrimitiveKind::Triangles : CylinderPrimitiveKind::Quads,
                         {}};
  for (int k = 0; k < kSegments; ++k) {
    const int next = (k + 1) % kSegments;
    const orvGeomVector3d n = SideNormal(b, d, rim[k], top[k]);
    const orvGeomVector3d nNext = SideNormal(b, d, rim[next], top[next]);
    // Each facet goes rim[next], rim[k], top[k] and, for quads, top[next]; each top corner takes
    // the normal of the rim corner below it, so shading turns smoothly around.
    side.vertices.push_back(Vertex(nNext, rim[next]));
    side.vertices.push_back(Vertex(n, rim[k]));
    side.vertices.push_back(Vertex(n, top[k]));
    if (!cone) side.vertices.push_back(Vertex(nNext, top[next]));
  }
  mesh.push_back(std::move(side));

  const orvGeomVector3d down(-d.x, -d.y, -d.z);
  CylinderPrimitive baseCap{CylinderPrimitiveKind::Polygon, {}};
  for (int k = 0; k < kSegments; ++k) baseCap.vertices.push_back(Vertex(down, rim[k]));
  mesh.push_back(std::move(baseCap));
  if (!cone) {
    CylinderPrimitive topCap{CylinderPrimitiveKind::Polygon, {}};
    // Walked backwards so the top cap winds opposite to the base cap, just as its normal is
    // opposite.
    for (int k = kSegments - 1; k >= 0; --k) topCap.vertices.push_back(Vertex(d, top[k]));
    mesh.push_back(std::move(topCap));
  }
  return mesh;
}
