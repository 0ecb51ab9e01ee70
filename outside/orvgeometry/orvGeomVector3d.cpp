#include "outside/orvgeometry/orvGeomVector3d.h"

#include <cmath>

double orvGeomVector3d::length() const {
  return std::sqrt(x * x + y * y + z * z);
}

orvGeomVector3d& orvGeomVector3d::normalize() {
  double len = length();
  if (len > 0.0) {
    x /= len;
    y /= len;
    z /= len;
  }
  return *this;
}
