/*
 * Builds infinite lines from two points or from a point and a direction, and tests whether a point
 * lies within tolerance of a line.
 */
#include "outside/orvgeometry/orvGeomLine3d.h"

#include <cmath>

orvGeomLine3d& orvGeomLine3d::set(const orvGeomPoint3d& from, const orvGeomPoint3d& to) {
  m_Origin = from;
  m_Direction = orvGeomVector3d(to.x - from.x, to.y - from.y, to.z - from.z);
  return *this;
}

orvGeomLine3d& orvGeomLine3d::set(const orvGeomPoint3d& point, const orvGeomVector3d& direction) {
  m_Origin = point;
  m_Direction = direction;
  return *this;
}

bool orvGeomLine3d::isOn(const orvGeomPoint3d& point, const orvGeomTol& tol) const {
  const orvGeomVector3d w(point.x - m_Origin.x, point.y - m_Origin.y, point.z - m_Origin.z);
  const double length = m_Direction.length();
  if (length == 0.0) return w.length() <= tol.equalPoint();
  // The distance is |w x d| / |d|: for direction (2,0,0) and w = (1,3,0), the cross product has
  // length 6, and 6 / 2 = 3.
  return w.crossProduct(m_Direction).length() / length <= tol.equalPoint();
}
