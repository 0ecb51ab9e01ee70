/*
 * Builds and combines 4x4 affine matrices: the identity, a local coordinate system placed in the
 * world, shifts, products and inverses. A plane's coordinate system comes from orvGeomPlane::getCS
 * and goes through setCoordSystem. The constructor starts from the identity, and translation
 * relies on that to give a pure shift.
 */
#include "outside/orvgeometry/orvGeomMatrix3d.h"

#include <cmath>
#include <utility>

#include "outside/orvgeometry/orvGeomPlane.h"
#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

orvGeomMatrix3d::orvGeomMatrix3d() {
  setToIdentity();
}

orvGeomMatrix3d& orvGeomMatrix3d::setToIdentity() {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  }
  return *this;
}

orvGeomMatrix3d& orvGeomMatrix3d::setCoordSystem(const orvGeomPoint3d& origin,
                                                 const orvGeomVector3d& xAxis,
                                                 const orvGeomVector3d& yAxis,
                                                 const orvGeomVector3d& zAxis) {
  // Indexed by column: each axis, and then the origin, fills rows 0 to 2 of one column, and the
  // bottom row becomes 0 0 0 1.
  const double columns[4][3] = {{xAxis.x, xAxis.y, xAxis.z},
                                {yAxis.x, yAxis.y, yAxis.z},
                                {zAxis.x, zAxis.y, zAxis.z},
                                {origin.x, origin.y, origin.z}};
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 3; ++r) entry[r][c] = columns[c][r];
    entry[3][c] = c == 3 ? 1.0 : 0.0;
  }
  return *this;
}

orvGeomMatrix3d& orvGeomMatrix3d::setToPlaneToWorld(const orvGeomPlane& plane) {
  orvGeomPoint3d origin;
  orvGeomVector3d xAxis, yAxis, zAxis;
  plane.getCS(origin, xAxis, yAxis, zAxis);
  return setCoordSystem(origin, xAxis, yAxis, zAxis);
}

orvGeomMatrix3d orvGeomMatrix3d::translation(const orvGeomVector3d& shift) {
  orvGeomMatrix3d shifted;
  shifted.entry[0][3] = shift.x;
  shifted.entry[1][3] = shift.y;
  shifted.entry[2][3] = shift.z;
  return shifted;
}

orvGeomMatrix3d orvGeomMatrix3d::operator*(const orvGeomMatrix3d& other) const {
  orvGeomMatrix3d product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      // Row r of this times column c of other, so other's transformation acts first.
      for (int i = 0; i < 4; ++i) sum += entry[r][i] * other.entry[i][c];
      product.entry[r][c] = sum;
    }
  }
  return product;
}

bool orvGeomMatrix3d::inverse(orvGeomMatrix3d& result) const {
  // Gauss-Jordan with partial pivoting on [M | I].
  double a[4][8];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = entry[r][c];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  }
  double largest = 0.0;
  for (const auto& row : entry)
    for (double value : row) largest = std::fmax(largest, std::fabs(value));
  // Pivots are judged against the largest entry: with a largest entry of 1000, any pivot of 1e-11
  // or less counts as zero.
  const double tiny = largest * 1e-14;
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // The negated test also rejects a NaN pivot.
    if (!(std::fabs(a[pivot][col]) > tiny)) return false;
    if (pivot != col) std::swap(a[pivot], a[col]);
    const double scale = 1.0 / a[col][col];
    for (double& value : a[col]) value *= scale;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0.0) continue;
      const double factor = a[r][col];
      // Each column is cleared above and below its pivot, so the left half ends as the identity
      // and the right half holds the inverse.
      for (int c = 0; c < 8; ++c) a[r][c] -= factor * a[col][c];
    }
  }
  // result is written only here, after every pivot has passed.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) result.entry[r][c] = a[r][c + 4];
  return true;
}
