// orvGeomVector3d: a direction in space, in doubles.
#pragma once

#include "platform/base/export.h"

class orvGeomMatrix3d;

class VEX_EXPORT orvGeomVector3d {
 public:
  orvGeomVector3d() = default;
  orvGeomVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  double length() const;
  // Scales to length 1; a zero vector has no direction and stays as it is.
  orvGeomVector3d& normalize();
  // Applies the matrix without its translation: a direction turns and scales but never moves.
  orvGeomVector3d& transformBy(const orvGeomMatrix3d& matrix);
  orvGeomVector3d crossProduct(const orvGeomVector3d& other) const;
  double dotProduct(const orvGeomVector3d& other) const;
  // A unit vector at right angles to this one, by the arbitrary-axis rule: with n this vector
  // normalised, (0,1,0) x n when n lies within 1/64 of the z axis in x and y, else (0,0,1) x n.
  // A zero vector gives zero. Planes take their in-plane x axis from it.
  orvGeomVector3d perpVector() const;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
