// The outline the section drawing fills: corners, fillets, cells and the read protocol.
#include <gtest/gtest.h>

#include <cmath>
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
