// orvGeomLine3d: an infinite line through a point along a direction.
#pragma once

#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomTol.h"
#include "outside/orvgeometry/orvGeomVector3d.h"
#include "platform/base/export.h"

class VEX_EXPORT orvGeomLine3d {
 public:
  orvGeomLine3d() = default;
  orvGeomLine3d(const orvGeomPoint3d& from, const orvGeomPoint3d& to) { set(from, to); }

  // The line through both points.
  orvGeomLine3d& set(const orvGeomPoint3d& from, const orvGeomPoint3d& to);
  // The line through the point along the direction.
  orvGeomLine3d& set(const orvGeomPoint3d& point, const orvGeomVector3d& direction);
  // Distance to the infinite line within the tolerance; a line through two coincident points
  // is that point.
  bool isOn(const orvGeomPoint3d& point, const orvGeomTol& tol = gTol) const;

  orvGeomPoint3d m_Origin;
  orvGeomVector3d m_Direction;
};
