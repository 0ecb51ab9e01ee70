// orvGeomPlane: an infinite plane through a point with a normal.
#pragma once

#include "outside/orvgeometry/orvGeomLine3d.h"
#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomTol.h"
#include "outside/orvgeometry/orvGeomVector3d.h"
#include "platform/base/export.h"

class VEX_EXPORT orvGeomPlane {
 public:
  orvGeomPlane() = default;
  orvGeomPlane(const orvGeomPoint3d& point, const orvGeomVector3d& normal) { set(point, normal); }

  orvGeomPlane& set(const orvGeomPoint3d& point, const orvGeomVector3d& normal);

  // The plane's coordinate system: origin the point it was made through, z the unit normal,
  // x the normal's perpVector and y = z x x. A zero normal gives zero axes.
  void getCS(orvGeomPoint3d& origin, orvGeomVector3d& xAxis, orvGeomVector3d& yAxis,
             orvGeomVector3d& zAxis) const;

  // Where the line meets the plane. False, with result untouched, when the line runs parallel
  // to the plane within the tolerance (the sine of the angle between them), or when the line
  // or the normal has no direction.
  bool intersectWith(const orvGeomLine3d& line, orvGeomPoint3d& result,
                     const orvGeomTol& tol = gTol) const;

  orvGeomPoint3d m_Point;
  orvGeomVector3d m_Normal;
};
