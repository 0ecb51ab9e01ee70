// Area values of a section from its outline: the region the drawing fills, fillets and tapers
// included.
#pragma once

#include <vector>

#include "outside/zornal/vec2.h"
#include "outside/zornal/zornal.h"

namespace zornal {

struct AreaValues {
  double A = 0;
  double xS = 0, yS = 0;
  double Ix = 0, Iy = 0, Ixy = 0;
  double I1 = 0, I2 = 0, alpha = 0;
};

// Moments of area about an origin, summed piece by piece.
struct AreaSums {
  double A = 0, Sx = 0, Sy = 0, Ixx = 0, Iyy = 0, Ixy = 0;
};

// Centroid, central and principal values from sums about origin; all 0 without area.
AreaValues CentralValues(const AreaSums& sums, Vec2 origin);
void CopyAreaValues(const AreaValues& values, ZRN_GQS& gqs);

// The integrals over the region the outline bounds, counter-clockwise loops counting positive:
// straight edges in closed form, arcs by Gauss quadrature to rounding accuracy. Bridges between
// loops are walked both ways and cancel.
AreaValues OutlineAreaValues(const std::vector<ZRN_DRAWPOINT>& outline);

}  // namespace zornal
