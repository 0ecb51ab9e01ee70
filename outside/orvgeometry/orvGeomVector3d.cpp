/*
 * Implements three-double vector arithmetic. Lengths feed normalize, and matrix rows 0 to 2 turn a
 * vector. perpVector chains normalize, length and crossProduct to build a unit vector at right
 * angles.
 */
#include "outside/orvgeometry/orvGeomVector3d.h"

#include <cmath>

#include "outside/orvgeometry/orvGeomMatrix3d.h"

double orvGeomVector3d::length() const {
  return std::sqrt(x * x + y * y + z * z);
}

orvGeomVector3d& orvGeomVector3d::normalize() {
  double len = length();
  // A zero length leaves the vector as it is instead of dividing by zero and filling it with NaN.
  if (len > 0.0) {
    x /= len;
    y /= len;
    z /= len;
  }
  return *this;
}

orvGeomVector3d& orvGeomVector3d::transformBy(const orvGeomMatrix3d& matrix) {
  const double in[3] = {x, y, z};
  double out[3];
  for (int r = 0; r < 3; ++r) {
    const double* row = matrix.entry[r];
    // Column 3, the translation, is left out here, unlike the point version.
    out[r] = row[0] * in[0] + row[1] * in[1] + row[2] * in[2];
  }
  x = out[0];
  y = out[1];
  z = out[2];
  return *this;
}

orvGeomVector3d orvGeomVector3d::crossProduct(const orvGeomVector3d& other) const {
  return orvGeomVector3d(y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x);
}

double orvGeomVector3d::dotProduct(const orvGeomVector3d& other) const {
  return x * other.x + y * other.y + z * other.z;
}

orvGeomVector3d orvGeomVector3d::perpVector() const {
  orvGeomVector3d n = *this;
  n.normalize();
  // After normalize, only a zero input still has length zero.
  if (n.length() == 0.0) return orvGeomVector3d();
  constexpr double kNearAxis = 1.0 / 64.0;
  // A helper nearly parallel to n would give a tiny, unreliable cross product. For example, n =
  // (0,0,1) takes (0,1,0) and gives (1,0,0), while n = (1,0,0) takes (0,0,1) and gives (0,1,0).
  const orvGeomVector3d helper = std::fabs(n.x) < kNearAxis && std::fabs(n.y) < kNearAxis
                                     ? orvGeomVector3d(0.0, 1.0, 0.0)
                                     : orvGeomVector3d(0.0, 0.0, 1.0);
  return helper.crossProduct(n).normalize();
}
