// The outline the section drawing fills: corners, fillets, cells and the read protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "outside/zornal/zornal.h"
#include "tests/outside/zornal/sections.h"

namespace {

using namespace zornal_test;

// Shoelace area over the points that are not arc centres: fillets count as their chords.
double ChordArea(const std::vector<ZRN_DRAWPOINT>& points) {
  std::vector<ZRN_DRAWPOINT> plain;
  for (const ZRN_DRAWPOINT& p : points) {
    if (p.kind == ZRN_POINT_PLAIN) plain.push_back(p);
  }
  double twice = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    const ZRN_DRAWPOINT& a = plain[i];
    const ZRN_DRAWPOINT& b = plain[(i + 1) % plain.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

TEST(ZornalOutline, RectangleIsItsFourCornersCounterClockwise) {
  const std::vector<ZRN_DRAWPOINT> points = Outline(MakeProfile({Plate(3, 1, 3, 11, 2)}));
  ASSERT_EQ(points.size(), 4u);
  const double corners[4][2] = {{4, 11}, {2, 11}, {2, 1}, {4, 1}};
  // Whichever corner comes first, the others follow counter-clockwise.
  size_t first = 0;
  while (first < 4 && !(points[0].x == corners[first][0] && points[0].y == corners[first][1])) {
    ++first;
  }
  ASSERT_LT(first, 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(points[i].x, corners[(first + i) % 4][0]) << i;
    EXPECT_DOUBLE_EQ(points[i].y, corners[(first + i) % 4][1]) << i;
    EXPECT_EQ(points[i].kind, ZRN_POINT_PLAIN);
  }
}

TEST(ZornalOutline, IWithFilletsHasTangentCentreTangentAtEachWebCorner) {
  const double b = 10, tf = 1, h = 20, tw = 0.6, r = 1.5;
  const std::vector<ZRN_DRAWPOINT> points = Outline(MakeProfile(IBeam(b, tf, h, tw, r)));
  ASSERT_EQ(points.size(), 20u);
  EXPECT_NEAR(ChordArea(points), 2 * b * tf + (h - tf) * tw + 4 * r * r / 2, 1e-9);
  int centres = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].kind == ZRN_POINT_PLAIN) continue;
    ++centres;
    // Filling the re-entrant corners turns the walk clockwise round each centre.
    EXPECT_EQ(points[i].kind, ZRN_POINT_ARC_CW);
    const ZRN_DRAWPOINT& prev = points[(i + points.size() - 1) % points.size()];
    const ZRN_DRAWPOINT& next = points[(i + 1) % points.size()];
    EXPECT_EQ(prev.kind, ZRN_POINT_PLAIN);
    EXPECT_EQ(next.kind, ZRN_POINT_PLAIN);
    EXPECT_NEAR(std::hypot(prev.x - points[i].x, prev.y - points[i].y), r, 1e-12);
    EXPECT_NEAR(std::hypot(next.x - points[i].x, next.y - points[i].y), r, 1e-12);
    EXPECT_NEAR(std::abs(points[i].x), tw / 2 + r, 1e-12);
    EXPECT_NEAR(std::abs(points[i].y), h / 2 - tf / 2 - r, 1e-12);
  }
  EXPECT_EQ(centres, 4);
}

// Radii of the free ends round the outer corners off, counter-clockwise.
TEST(ZornalOutline, RadiusAtAFreeEndRoundsTheCornerOff) {
  const double t = 2, r = 0.5;
  const std::vector<ZRN_DRAWPOINT> points =
      Outline(MakeProfile({Rounded(Plate(0, 0, 10, 0, t), 0, 0, r, r)}));
  ASSERT_EQ(points.size(), 8u);
  int centres = 0;
  for (const ZRN_DRAWPOINT& p : points) {
    if (p.kind == ZRN_POINT_PLAIN) continue;
    ++centres;
    EXPECT_EQ(p.kind, ZRN_POINT_ARC_CCW);
    EXPECT_NEAR(p.x, 10 - r, 1e-12);
    EXPECT_NEAR(std::abs(p.y), t / 2 - r, 1e-12);
  }
  EXPECT_EQ(centres, 2);
  EXPECT_NEAR(ChordArea(points), 10 * t - 2 * r * r / 2, 1e-12);
}

// Where two lines share a corner the larger radius counts.
TEST(ZornalOutline, SharedCornerTakesTheLargerRadius) {
  const double t = 1;
  // Legs along +x and +y from the corner; their inner corner is side 1 of the first line and side
  // 2 of the second, both at end 1.
  const std::vector<ZRN_DRAWPOINT> points = Outline(MakeProfile(
      {Rounded(Plate(0, 0, 8, 0, t), 0.4, 0, 0, 0), Rounded(Plate(0, 0, 0, 8, t), 0, 0.9, 0, 0)}));
  int centres = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].kind == ZRN_POINT_PLAIN) continue;
    ++centres;
    const ZRN_DRAWPOINT& prev = points[i - 1];
    EXPECT_NEAR(std::hypot(prev.x - points[i].x, prev.y - points[i].y), 0.9, 1e-12);
  }
  EXPECT_EQ(centres, 1);
}

TEST(ZornalOutline, AreaOfOpenAndClosedSectionsAfterMitres) {
  struct Case {
    const char* name;
    std::vector<WLine> lines;
    double area;
  };
  const double b = 10, h = 20, tf = 1, t1 = 1, t2 = 2;
  const double outer = (b + t1 / 2 + t2 / 2) * (h + tf);
  const double inner = (b - t1 / 2 - t2 / 2) * (h - tf);
  const Case cases[] = {
      {"box", Box(b, h, tf, t1, t2), outer - inner},
      {"channel", Channel(8, 1, 20, 0.5), (8 + 0.25) * 1 * 2 + (20 - 1) * 0.5},
      {"angle", {Plate(0, 0, 6, 0, 0.4), Plate(0, 0, 0, 6, 0.4)}, (6.2 + 5.8) * 0.4},
      {"tapered line", {Plate(0, 0, 12, 0, 1, 3)}, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ChordArea(Outline(MakeProfile(c.lines))), c.area, 1e-9 * c.area);
  }
}

TEST(ZornalOutline, TubeBridgesItsInnerBoundaryIntoOnePolygon) {
  const double r = 9.75, t = 0.5;
  const std::vector<ZRN_DRAWPOINT> points =
      Outline(MakeProfile(Tube(24, r, t, 0, 0, kTubeCd, kTubeCt)));
  // 24 outer and 24 inner corners, and the two ends of the bridge once more.
  ASSERT_EQ(points.size(), 50u);
  const double ro = (r * kTubeCd + t * kTubeCt / 2 / std::cos(std::numbers::pi / 24));
  const double ri = (r * kTubeCd - t * kTubeCt / 2 / std::cos(std::numbers::pi / 24));
  const double polygon = 24 * std::sin(2 * std::numbers::pi / 24) / 2;
  EXPECT_NEAR(ChordArea(points), polygon * (ro * ro - ri * ri), 1e-9);
}

TEST(ZornalOutline, LinksAreNotDrawn) {
  const std::vector<ZRN_DRAWPOINT> points =
      Outline(MakeProfile({Plate(0, -5, 0, 5, 1), Plate(10, -5, 10, 5, 1), Link(0, 0, 10, 0)}));
  EXPECT_EQ(points.size(), 10u);  // two rectangles and the bridge between them
  EXPECT_NEAR(ChordArea(points), 20, 1e-9);
}

TEST(ZornalOutline, DrawingPointsProtocol) {
  const int profile = MakeProfile(Box(10, 20, 1, 1, 2));
  int count = -7;
  ASSERT_EQ(ZRN_PRO_GetDrawingPoints(profile, nullptr, &count), 1);
  ASSERT_GT(count, 3);
  const int all = count;

  ZRN_DRAWPOINT points[5];
  for (ZRN_DRAWPOINT& p : points) p = {-99, -99, 99, 0};
  count = 3;
  ASSERT_EQ(ZRN_PRO_GetDrawingPoints(profile, points, &count), 1);
  EXPECT_EQ(count, 3);
  EXPECT_NE(points[2].x, -99);
  EXPECT_EQ(points[3].x, -99);
  EXPECT_EQ(points[3].kind, 99);

  std::vector<ZRN_DRAWPOINT> roomy(all + 4);
  count = all + 4;
  ASSERT_EQ(ZRN_PRO_GetDrawingPoints(profile, roomy.data(), &count), 1);
  EXPECT_EQ(count, all);

  count = 5;
  EXPECT_EQ(ZRN_PRO_GetDrawingPoints(0, points, &count), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ZRN_PRO_GetDrawingPoints(profile, points, nullptr), 0);
}

}  // namespace

namespace {

// A fillet fits while it and its neighbour need no more of a side than lies between their
// corners; by hand, for 90 degree corners each fillet takes its radius from both sides.
TEST(ZornalOutline, AFilletThatDoesNotFitItsCornerIsRefused) {
  const double pi = std::numbers::pi;
  const struct {
    const char* name;
    std::vector<WLine> lines;
    int status;
    double area;
  } cases[] = {
      // Flanges 10 x 1 at +-10, web 0.6: the flange's underside has 5 - 0.3 = 4.7 beside the web.
      {"I, fillet as wide as the flange's outstand", IBeam(10, 1, 20, 0.6, 4.7), ZRN_STATUS_VALID,
       2 * 10 * 1 + 19 * 0.6 + 4 * (1 - pi / 4) * 4.7 * 4.7},
      {"I, fillet wider than the outstand", IBeam(10, 1, 20, 0.6, 4.7001),
       ZRN_STATUS_FILLET_TOO_LARGE, 0},
      // Flanges 30 wide at +-5: the web's 9 between the flanges takes two fillets.
      {"I, two fillets filling the web", IBeam(30, 1, 10, 0.6, 4.5), ZRN_STATUS_VALID,
       2 * 30 * 1 + 9 * 0.6 + 4 * (1 - pi / 4) * 4.5 * 4.5},
      {"I, two fillets longer than the web", IBeam(30, 1, 10, 0.6, 4.5001),
       ZRN_STATUS_FILLET_TOO_LARGE, 0},
      // Both ends of a plate 10 x 2 rounded: the square cut of 2 takes two fillets of 1.
      {"plate rounded into a slot", {Rounded(Plate(0, 0, 10, 0, 2), 1, 1, 1, 1)}, ZRN_STATUS_VALID,
       20 - 4 * (1 - pi / 4)},
      {"plate, fillets wider than its ends", {Rounded(Plate(0, 0, 10, 0, 2), 1.0001, 1.0001, 1, 1)},
       ZRN_STATUS_FILLET_TOO_LARGE, 0},
      // The shipped I's fillet of 1.5 at a height of 30 and 15 wide, made 100.
      {"I, fillet of 100",
       {Plate(0, 29.465, 15, 29.465, 1.07), Plate(0, 0.535, 15, 0.535, 1.07),
        Rounded(Plate(7.5, 0.535, 7.5, 29.465, 0.71), 100, 100, 100, 100)},
       ZRN_STATUS_FILLET_TOO_LARGE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int profile = MakeProfile(c.lines);
    ZRN_GQS g{};
    ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &g), 1);
    EXPECT_EQ(g.status, c.status);
    EXPECT_NEAR(g.A, c.area, 1e-12 * std::max(1.0, c.area));
    EXPECT_EQ(Outline(profile).empty(), c.status != ZRN_STATUS_VALID);
  }
}

// Flanges thicker than half the height overlap each other and bury the web with its fillets:
// the section is the 15 x 30 rectangle they cover, each part counted once.
TEST(ZornalOutline, PlatesOverlappingBeyondTheirJointsCountOnce) {
  const int profile =
      MakeProfile({Plate(0, 20, 15, 20, 20), Plate(0, 10, 15, 10, 20),
                   Rounded(Plate(7.5, 10, 7.5, 20, 0.71), 1.5, 1.5, 1.5, 1.5)});
  ZRN_GQS g{};
  ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &g), 1);
  EXPECT_EQ(g.status, ZRN_STATUS_VALID);
  EXPECT_NEAR(g.A, 450, 1e-9);
  EXPECT_NEAR(g.xS, 7.5, 1e-12);
  EXPECT_NEAR(g.yS, 15, 1e-12);
  EXPECT_NEAR(g.Ix, 15.0 * 30 * 30 * 30 / 12, 1e-8);
  EXPECT_NEAR(g.Iy, 30.0 * 15 * 15 * 15 / 12, 1e-8);
  EXPECT_NEAR(g.Ixy, 0, 1e-8);
  double left = 1e9, right = -1e9, top = -1e9, bottom = 1e9;
  for (const ZRN_DRAWPOINT& p : Outline(profile)) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  EXPECT_EQ(right - left, 15);
  EXPECT_EQ(top - bottom, 30);
}

}  // namespace
