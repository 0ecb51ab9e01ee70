#include "outside/orvgeometry/orvGeomMatrix3d.h"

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

orvGeomMatrix3d orvGeomMatrix3d::operator*(const orvGeomMatrix3d& other) const {
  orvGeomMatrix3d product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int i = 0; i < 4; ++i) sum += entry[r][i] * other.entry[i][c];
      product.entry[r][c] = sum;
    }
  }
  return product;
}
