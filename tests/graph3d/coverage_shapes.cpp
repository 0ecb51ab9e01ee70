/*
 * Builds the float outlines for the coverage tests. FromXY turns coordinate pairs into scaled x,
 * y, 0 triples. Relisted restarts or reverses a listing, and TiltedL moves the scaled L into a
 * rotated, far-off plane. CoverageShapes gathers every listing of the L and the other outlines as
 * named shapes.
 */
#include "tests/graph3d/coverage_shapes.h"

#include <cmath>

#include "tests/graph3d/outline_cases.h"

// (0,0), (2,0), (2,1), (1,1), (1,2), (0,2): a 2 by 2 square less its upper right unit square, with
// (1,1) the reflex corner.
const std::vector<double> kLHexagonXY = {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2};

std::vector<float> FromXY(const std::vector<double>& xy, double scale) {
  std::vector<float> points;
  // A trailing unpaired value is dropped.
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    points.push_back(static_cast<float>(xy[i] * scale));
    points.push_back(static_cast<float>(xy[i + 1] * scale));
    points.push_back(0.0f);
  }
  return points;
}

std::vector<float> Relisted(const std::vector<float>& points, int start, bool reversed) {
  // Forwards to the four-argument overload with 3 as its second argument, the floats per vertex of
  // these outlines.
  return Relisted(points, 3, start, reversed);
}

std::vector<float> TiltedL() {
  std::vector<float> l = Relisted(FromXY(kLHexagonXY, 1000.0), 2, false);
  // Each point is turned 30 degrees about x, then 40 degrees about y, then moved by (5000, 3000,
  // 2000). Start 2 is (2,1), a neighbour of the reflex corner.
  const double ax = 30 * M_PI / 180, ay = 40 * M_PI / 180;
  for (size_t i = 0; i < l.size(); i += 3) {
    const double x = l[i], y = l[i + 1], z = l[i + 2];
    const double y1 = y * std::cos(ax) - z * std::sin(ax);
    const double z1 = y * std::sin(ax) + z * std::cos(ax);
    const double x2 = x * std::cos(ay) + z1 * std::sin(ay);
    const double z2 = -x * std::sin(ay) + z1 * std::cos(ay);
    l[i] = static_cast<float>(x2 + 5000);
    l[i + 1] = static_cast<float>(y1 + 3000);
    l[i + 2] = static_cast<float>(z2 + 2000);
  }
  return l;
}

std::vector<CoverageShape> CoverageShapes() {
  std::vector<CoverageShape> shapes;
  const std::vector<float> l = FromXY(kLHexagonXY);
  // Six start vertices in each of two directions give twelve listings of the L.
  for (bool reversed : {false, true})
    for (int start = 0; start < 6; ++start)
      shapes.push_back({"L from " + std::to_string(start) + (reversed ? " clockwise" : ""),
                        Relisted(l, start, reversed)});

  shapes.push_back({"comb", FromXY(CombXY(10))});
  shapes.push_back({"random star", FromXY(RandomStarXY(200, 22))});

  // An I-profile of height 0.080, flange width 0.046, web 0.0038 and flange 0.0052 thick. The web
  // is centred on b / 2, and the outline has twelve corners.
  const double h = 0.080, b = 0.046, tw = 0.0038, tf = 0.0052;
  shapes.push_back({"IPE 80 in metres",
                    FromXY({0, 0, b, 0, b, tf, (b + tw) / 2, tf, (b + tw) / 2, h - tf, b, h - tf,
                            b, h, 0, h, 0, h - tf, (b - tw) / 2, h - tf, (b - tw) / 2, tf, 0,
                            tf})});
  shapes.push_back({"L 50x5 in metres",
                    FromXY({0, 0, 0.05, 0, 0.05, 0.005, 0.005, 0.005, 0.005, 0.05, 0, 0.05})});
  shapes.push_back({"tilted L", TiltedL()});
  return shapes;
}
