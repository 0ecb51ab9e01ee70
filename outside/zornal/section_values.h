// Area values of a set of wall lines: each line a strip whose thickness runs linearly along it.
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

// Excenter lines carry no area. The strips' own transverse terms are included, so a single
// rectangle comes out exact; the overlap at joints counts twice, as in the centre-line model.
AreaValues ComputeAreaValues(const std::vector<WLine>& lines);

}  // namespace zornal
