// orvGeomPoint3d: a position in space, in doubles.
#pragma once

#include "platform/base/export.h"

class orvGeomMatrix3d;

class VEX_EXPORT orvGeomPoint3d {
 public:
  orvGeomPoint3d() = default;
  orvGeomPoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  // Applies the matrix with its translation: a point moves, a vector would not.
  orvGeomPoint3d& transformBy(const orvGeomMatrix3d& matrix);
  double distanceTo(const orvGeomPoint3d& other) const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
