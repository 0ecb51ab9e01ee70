/*
 * Holds a plane by a point and a normal, gives its local coordinate system for orvGeomMatrix3d,
 * and intersects it with lines.
 */
#include "outside/orvgeometry/orvGeomPlane.h"

#include <cmath>

orvGeomPlane& orvGeomPlane::set(const orvGeomPoint3d& point, const orvGeomVector3d& normal) {
  m_Point = point;
  m_Normal = normal;
  return *this;
}

void orvGeomPlane::getCS(orvGeomPoint3d& origin, orvGeomVector3d& xAxis,
                         orvGeomVector3d& yAxis, orvGeomVector3d& zAxis) const {
  origin = m_Point;
  zAxis = m_Normal;
  zAxis.normalize();
  xAxis = m_Normal.perpVector();
  yAxis = zAxis.crossProduct(xAxis);
}

bool orvGeomPlane::intersectWith(const orvGeomLine3d& line, orvGeomPoint3d& result,
                                 const orvGeomTol& tol) const {
  const double normalLength = m_Normal.length();
  const double directionLength = line.m_Direction.length();
  if (normalLength == 0.0 || directionLength == 0.0) return false;
  const double along = m_Normal.dotProduct(line.m_Direction);
  // |n.d| / (|n||d|) is the sine of the angle between the line and the plane; at or below the
  // tolerance the line counts as parallel.
  if (!(std::fabs(along) > tol.equalPoint() * normalLength * directionLength)) return false;
  const orvGeomVector3d toPlane(m_Point.x - line.m_Origin.x, m_Point.y - line.m_Origin.y,
                                m_Point.z - line.m_Origin.z);
  // t solves n.(o + t d - p) = 0: for the plane z=5 with normal (0,0,1) and a line from the origin
  // along (0,0,2), t = 2.5 and the point is (0,0,5).
  const double t = m_Normal.dotProduct(toPlane) / along;
  result = orvGeomPoint3d(line.m_Origin.x + t * line.m_Direction.x,
                          line.m_Origin.y + t * line.m_Direction.y,
                          line.m_Origin.z + t * line.m_Direction.z);
  return true;
}
