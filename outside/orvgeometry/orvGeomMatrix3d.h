// orvGeomMatrix3d: an affine 4x4 transformation in doubles, acting on column vectors.
#pragma once

#include "platform/base/export.h"

class orvGeomPlane;
class orvGeomPoint3d;
class orvGeomVector3d;

class VEX_EXPORT orvGeomMatrix3d {
 public:
  // A new matrix is the identity.
  orvGeomMatrix3d();

  orvGeomMatrix3d& setToIdentity();
  // The matrix that takes local coordinates into the system with this origin and these axes: the
  // axes are its first three columns, the origin its translation.
  orvGeomMatrix3d& setCoordSystem(const orvGeomPoint3d& origin, const orvGeomVector3d& xAxis,
                                  const orvGeomVector3d& yAxis, const orvGeomVector3d& zAxis);

  // The plane's own coordinate system (orvGeomPlane::getCS) placed in the world.
  orvGeomMatrix3d& setToPlaneToWorld(const orvGeomPlane& plane);
  // A pure shift by the vector.
  static orvGeomMatrix3d translation(const orvGeomVector3d& shift);

  // The inverse into result; false, with result untouched, when the matrix is singular.
  bool inverse(orvGeomMatrix3d& result) const;

  // (A * B) applied to a point applies B first, then A.
  orvGeomMatrix3d operator*(const orvGeomMatrix3d& other) const;

  // entry[row][column]
  double entry[4][4];
};
