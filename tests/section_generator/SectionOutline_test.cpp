// The outline polygon of a profile's drawing points: arc centres become three points on the arc.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "section_generator/SectionOutline.h"

namespace {

// Converts degrees to radians for the circle helpers, so that for example 45 * kDegree is pi/4.
constexpr double kDegree = std::numbers::pi / 180.0;

// Builds an input drawing point of the given kind, with the fourth field always 0 in these tests;
// kind 0 is what the plain corner cases use.
ZRN_DRAWPOINT P(double x, double y, int kind = 0) {
  return ZRN_DRAWPOINT{x, y, kind, 0};
}

// On the circle of radius 10 about the origin.
ZRN_DRAWPOINT At(double degrees, int kind = 0) {
  // An input point on the circle, so arc ends can sit on either side of the 0 and 180 degree
  // seams; At(45) lies near (7.071, 7.071).
  return P(10 * std::cos(degrees * kDegree), 10 * std::sin(degrees * kDegree), kind);
}
// The expected point at the same angle, computed the same way, so the 1e-12 tolerance below only
// absorbs rounding.
OutlinePoint On(double degrees) {
  return {10 * std::cos(degrees * kDegree), 10 * std::sin(degrees * kDegree)};
}

// A kind 2 centre adds points at a quarter, half and three quarters of the arc, counter-clockwise;
// kind -2 goes clockwise. From (10,0) to (0,10) about (0,0) that gives 22.5, 45 and 67.5 degrees.
// Going from 170 to -170 must take the short 20 degree way through 180, not 340 degrees back.
TEST(ExpandOutline, ArcCentresBecomeQuarterPointsAndOtherKindsAreSorted) {
  const struct {
    const char* what;
    std::vector<ZRN_DRAWPOINT> input;
    std::vector<OutlinePoint> output;
  } cases[] = {
      {"counter-clockwise fillet",
       {P(10, 0), P(0, 0, 2), P(0, 10)},
       {{10, 0}, On(22.5), On(45), On(67.5), {0, 10}}},
      {"clockwise fillet",
       {P(10, 0), P(0, 0, -2), P(0, -10)},
       {{10, 0}, On(-22.5), On(-45), On(-67.5), {0, -10}}},
      {"across 0 degrees", {At(-45), P(0, 0, 2), At(45)},
       {On(-45), On(-22.5), On(0), On(22.5), On(45)}},
      {"across 180 degrees", {At(170), P(0, 0, 2), At(-170)},
       {On(170), On(175), On(180), On(-175), On(-170)}},
      {"clockwise across 180 degrees", {At(-170), P(0, 0, -2), At(170)},
       {On(-170), On(-175), On(180), On(175), On(170)}},
      {"centre first", {P(0, 0, 2), P(10, 0), P(0, 10)}, {{10, 0}, {0, 10}}},
      {"centre last", {P(10, 0), P(0, 10), P(0, 0, -2)}, {{10, 0}, {0, 10}}},
      {"kinds 3 and -3 left out", {P(1, 2), P(3, 4, 3), P(5, 6, -3), P(7, 8)}, {{1, 2}, {7, 8}}},
      {"kinds -1 and 1 kept", {P(1, 2, -1), P(3, 4, 1)}, {{1, 2}, {3, 4}}},
      {"a rectangle as it is", {P(-5, -10), P(5, -10), P(5, 10), P(-5, 10)},
       {{-5, -10}, {5, -10}, {5, 10}, {-5, 10}}},
      {"no points", {}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<OutlinePoint> polygon =
        ExpandOutline(c.input.data(), static_cast<int>(c.input.size()));
    // The size is asserted first so the loop below never indexes past either vector; each message
    // names the failing case.
    ASSERT_EQ(polygon.size(), c.output.size()) << c.what;
    for (size_t i = 0; i < polygon.size(); ++i) {
      EXPECT_NEAR(polygon[i].x, c.output[i].x, 1e-12) << c.what << " point " << i;
      EXPECT_NEAR(polygon[i].y, c.output[i].y, 1e-12) << c.what << " point " << i;
    }
  }
}

TEST(ExpandOutline, NoPointsAtAllIsAnEmptyPolygon) {
  // A null array yields no points even when the count says 5.
  EXPECT_TRUE(ExpandOutline(nullptr, 5).empty());
}

}  // namespace
