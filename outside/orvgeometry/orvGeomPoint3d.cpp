/*
 * Moves a point by a matrix whose rows 0 to 2 hold a rotation-scale part in columns 0 to 2 and a
 * translation in column 3, and measures the straight-line distance between two points.
 */
#include "outside/orvgeometry/orvGeomPoint3d.h"

#include <cmath>

#include "outside/orvgeometry/orvGeomMatrix3d.h"

orvGeomPoint3d& orvGeomPoint3d::transformBy(const orvGeomMatrix3d& matrix) {
  // The coordinates are copied first because every output row reads all three inputs, and writing
  // x in place would corrupt y and z.
  const double in[3] = {x, y, z};
  double out[3];
  for (int r = 0; r < 3; ++r) {
    const double* row = matrix.entry[r];
    out[r] = row[0] * in[0] + row[1] * in[1] + row[2] * in[2] + row[3];
  }
  x = out[0];
  y = out[1];
  z = out[2];
  return *this;
}

double orvGeomPoint3d::distanceTo(const orvGeomPoint3d& other) const {
  return std::sqrt((x - other.x) * (x - other.x) + (y - other.y) * (y - other.y) +
                   (z - other.z) * (z - other.z));
}
