// Rolled and hollow shapes: area values over the rounded outline, the kind table, the outline's
// arcs and the shear centre of the open shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"

namespace {

using zornal::ShapeDims;

constexpr double kPi = std::numbers::pi;
// Area a fillet of radius r adds to a right-angled inner corner, or a rounding takes off an
// outer one.
double Fillet(double r) {
  return (1 - kPi / 4) * r * r;
}

int Shape(int kind, const ShapeDims& d) {
  const int p = ZRN_PRO_Create();
  EXPECT_TRUE(zornal::SetShapeForTest(p, kind, d));
  return p;
}

ZRN_GQS Gqs(int p) {
  ZRN_GQS g{};
  EXPECT_EQ(ZRN_PRO_GetResultGqs(p, &g), 1);
  return g;
}

std::vector<ZRN_DRAWPOINT> Outline(int p) {
  int count = 0;
  ZRN_PRO_GetDrawingPoints(p, nullptr, &count);
  std::vector<ZRN_DRAWPOINT> points(count);
  ZRN_PRO_GetDrawingPoints(p, points.data(), &count);
  return points;
}

// What a radius takes off (or adds to) a corner whose sides turn by theta.
double Fillet(double r, double theta) {
  return r * r * (std::tan(theta / 2) - theta / 2);
}

// UPN 200: flanges sloping by 8 %, t at b/2 from the back, so their mean thickness is t - 0.04 s;
// both the root and the toe corners turn by 90° less the slope's angle.
double Upn200Area() {
  const double h = 20, b = 7.5, s = 0.85, t = 1.15, r = 1.15, r2 = 0.6;
  const double turn = kPi / 2 - std::atan(0.08);
  return h * s + 2 * (b - s) * (t - 0.04 * s) + 2 * Fillet(r, turn) - 2 * Fillet(r2, turn);
}

struct AreaCase {
  const char* name;
  int kind;
  ShapeDims dims;
  double area;  // exact, from the plates, fillets and roundings
  double tolerance = 1e-9;
};

const ShapeDims kIpe300{.h = 30, .b = 15, .s = 0.71, .t = 1.07, .r = 1.5};
const ShapeDims kHeb200{.h = 20, .b = 20, .s = 0.9, .t = 1.5, .r = 1.8};

const AreaCase kAreaCases[] = {
    {"IPE 300", ZRN_KIND_ROLLED_I, kIpe300, 2 * 15 * 1.07 + (30 - 2 * 1.07) * 0.71 + 4 * Fillet(1.5)},
    {"U", ZRN_KIND_ROLLED_U, {.h = 20, .b = 7.5, .s = 0.85, .t = 1.15, .r = 1.15, .r2 = 0.6},
     Upn200Area()},
    {"L 100x10", ZRN_KIND_ROLLED_L, {.h = 10, .b = 10, .t = 1.0, .r = 1.2, .r2 = 0.6},
     1.0 * (10 + 10 - 1.0) + Fillet(1.2) - 2 * Fillet(0.6)},
    // Flange and web sloping by 2 % a side, rounded at root, flange tips and web tip: the
    // published area of the T 100.
    {"T", ZRN_KIND_ROLLED_T, {.h = 10, .b = 10, .s = 1.1, .t = 1.1, .r = 1.1}, 20.9, 0.005},
    {"RHS", ZRN_KIND_RECT_HOLLOW, {.h = 20, .b = 10, .t = 0.8, .r = 2.0},
     20 * 10 - 4 * Fillet(2.0) - (18.4 * 8.4 - 4 * Fillet(1.2))},
    {"CHS 168.3x10", ZRN_KIND_CIRC_HOLLOW, {.t = 1.0, .D = 16.83},
     kPi / 4 * (16.83 * 16.83 - 14.83 * 14.83)},
};

class ShapeAreaTest : public ::testing::TestWithParam<AreaCase> {};

// The arcs are integrated as arcs: chords of any length would lose part of a circle.
TEST_P(ShapeAreaTest, AreaFromTheRoundedOutline) {
  const AreaCase& c = GetParam();
  const int p = Shape(c.kind, c.dims);
  const ZRN_GQS g = Gqs(p);
  EXPECT_EQ(g.status, ZRN_STATUS_VALID);
  EXPECT_EQ(g.kind, c.kind);
  EXPECT_NEAR(g.A, c.area, c.area * c.tolerance);
  ZRN_SQS s{};
  ASSERT_EQ(ZRN_PRO_GetResultSqs(p, &s), 1);
  EXPECT_EQ(s.status, ZRN_STATUS_VALID);
  EXPECT_EQ(s.kind, c.kind);
  ASSERT_EQ(ZRN_PRO_GetnTqe(p, 0), 1);
  ZRN_TQE part{};
  ASSERT_EQ(ZRN_PRO_GetResultTqe(p, 0, 0, &part), 1);
  EXPECT_NEAR(part.A, g.A, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShapeAreaTest, ::testing::ValuesIn(kAreaCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           for (char& ch : n) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return n;
                         });

TEST(ShapeTest, SecondMomentsOfTabulatedProfiles) {
  const struct {
    ShapeDims dims;
    double Ix;
  } rows[] = {{kIpe300, 8356}, {kHeb200, 5696}};
  for (const auto& row : rows) {
    const ZRN_GQS g = Gqs(Shape(ZRN_KIND_ROLLED_I, row.dims));
    EXPECT_NEAR(g.Ix, row.Ix, row.Ix * 0.005);
    EXPECT_LT(g.Iy, g.Ix);
    EXPECT_NEAR(g.Ixy, 0, 1e-9);
    EXPECT_NEAR(g.xS, 0, 1e-9);
    EXPECT_NEAR(g.yS, 0, 1e-9);
  }
}

TEST(ShapeTest, KindTableGivesWebAndFlanges) {
  ZRN_SQS s{};
  ASSERT_EQ(ZRN_PRO_GetResultSqs(Shape(ZRN_KIND_ROLLED_I, kHeb200), &s), 1);
  EXPECT_DOUBLE_EQ(s.webHeight, 17);
  EXPECT_DOUBLE_EQ(s.webThickness, 0.9);
  EXPECT_DOUBLE_EQ(s.flange1Width, 20);
  EXPECT_DOUBLE_EQ(s.flange2Width, 20);
  EXPECT_DOUBLE_EQ(s.flange1Thickness, 1.5);
  EXPECT_DOUBLE_EQ(s.flange2Thickness, 1.5);

  // An angle has one flange: web height and flange thickness add up to h again.
  ASSERT_EQ(ZRN_PRO_GetResultSqs(Shape(ZRN_KIND_ROLLED_L, kAreaCases[2].dims), &s), 1);
  EXPECT_DOUBLE_EQ(s.webHeight + s.flange1Thickness + s.flange2Thickness, 10);
  EXPECT_DOUBLE_EQ(s.webThickness, 1.0);
  EXPECT_DOUBLE_EQ(s.flange1Width, 10);
  EXPECT_DOUBLE_EQ(s.flange2Width, 0);
}

TEST(ShapeTest, PartCarriesTheShapesRadii) {
  const struct {
    int kind;
    ShapeDims dims;
    double r, r2;
  } rows[] = {
      {ZRN_KIND_ROLLED_I, kIpe300, 1.5, 0},
      {ZRN_KIND_ROLLED_L, kAreaCases[2].dims, 1.2, 0.6},
      {ZRN_KIND_RECT_HOLLOW, kAreaCases[4].dims, 2.0, 1.2},
  };
  for (const auto& row : rows) {
    ZRN_TQE part{};
    ASSERT_EQ(ZRN_PRO_GetResultTqe(Shape(row.kind, row.dims), 0, 0, &part), 1);
    EXPECT_DOUBLE_EQ(part.r11, row.r);
    EXPECT_DOUBLE_EQ(part.r21, row.r);
    EXPECT_DOUBLE_EQ(part.r12, row.r2);
    EXPECT_DOUBLE_EQ(part.r22, row.r2);
  }
}

int CountKind(const std::vector<ZRN_DRAWPOINT>& points, int kind) {
  int n = 0;
  for (const ZRN_DRAWPOINT& p : points) n += p.kind == kind;
  return n;
}

TEST(ShapeTest, OutlineHasFilletsAndQuarterArcs) {
  const std::vector<ZRN_DRAWPOINT> beam = Outline(Shape(ZRN_KIND_ROLLED_I, kHeb200));
  // Four root fillets, each an inner corner of the counter-clockwise outline.
  EXPECT_EQ(CountKind(beam, ZRN_POINT_ARC_CW), 4);
  EXPECT_EQ(CountKind(beam, ZRN_POINT_ARC_CCW), 0);
  double top = -1e9;
  for (const ZRN_DRAWPOINT& p : beam) top = std::max(top, p.y);
  EXPECT_DOUBLE_EQ(top, 10);  // h along y
  for (size_t i = 1; i + 1 < beam.size(); ++i) {
    if (beam[i].kind == ZRN_POINT_PLAIN) continue;
    // Tangent points lie one radius from the centre.
    EXPECT_NEAR(std::hypot(beam[i - 1].x - beam[i].x, beam[i - 1].y - beam[i].y), 1.8, 1e-12);
    EXPECT_NEAR(std::hypot(beam[i + 1].x - beam[i].x, beam[i + 1].y - beam[i].y), 1.8, 1e-12);
  }

  const std::vector<ZRN_DRAWPOINT> tube = Outline(Shape(ZRN_KIND_CIRC_HOLLOW, kAreaCases[5].dims));
  EXPECT_EQ(CountKind(tube, ZRN_POINT_ARC_CCW), 4);
  EXPECT_EQ(CountKind(tube, ZRN_POINT_ARC_CW), 4);
}

TEST(ShapeTest, ShearCentreOfOpenShapesFromTheirCentreLines) {
  // Angle and tee: where their centre lines meet; the second coordinate points down, so the
  // angle's heel is at the origin with its legs at negative y, the tee's flange above its tip.
  ZRN_GQS g = Gqs(Shape(ZRN_KIND_ROLLED_L, kAreaCases[2].dims));
  EXPECT_NEAR(g.xM, 0.5, 1e-9);
  EXPECT_NEAR(g.yM, -0.5, 1e-9);
  EXPECT_LT(g.yS, 0);
  g = Gqs(Shape(ZRN_KIND_ROLLED_T, kAreaCases[3].dims));
  EXPECT_NEAR(g.xM, 0, 1e-9);
  EXPECT_NEAR(g.yM, -(10 - 0.55), 1e-9);
  EXPECT_LT(g.yS, -5);

  // Channel: behind its web by e = 3 b'^2 t / (6 b' t + h' s), thin-walled.
  const ShapeDims& u = kAreaCases[1].dims;
  g = Gqs(Shape(ZRN_KIND_ROLLED_U, u));
  const double bw = u.b - u.s / 2, hw = u.h - u.t;
  const double e = 3 * bw * bw * u.t / (6 * bw * u.t + hw * u.s);
  EXPECT_NEAR(g.xM, u.s / 2 - e, 1e-6);
  EXPECT_NEAR(g.yM, 0, 1e-9);
  EXPECT_GT(g.xS, 0);

  // Symmetric shapes: at the centroid.
  g = Gqs(Shape(ZRN_KIND_RECT_HOLLOW, kAreaCases[4].dims));
  EXPECT_DOUBLE_EQ(g.xM, g.xS);
  EXPECT_DOUBLE_EQ(g.yM, g.yS);
}

TEST(ShapeTest, ImpossibleDimensionsGiveNoArea) {
  const struct {
    int kind;
    ShapeDims dims;
  } rows[] = {
      {ZRN_KIND_ROLLED_I, {.h = 30, .b = 15, .s = 0.71, .t = 16, .r = 1.5}},  // flanges overlap
      {ZRN_KIND_ROLLED_I, {.h = 30, .b = 15, .s = 0, .t = 1, .r = 1.5}},     // no web
      {ZRN_KIND_ROLLED_L, {.h = 10, .b = 10, .t = NAN, .r = 1.2}},
      {ZRN_KIND_CIRC_HOLLOW, {.t = 9, .D = 16.83}},  // walls meet
      {ZRN_KIND_RECT_HOLLOW, {.h = 10, .b = 10, .t = 0.5, .r = -1}},
  };
  for (const auto& row : rows) {
    const int p = Shape(row.kind, row.dims);
    const ZRN_GQS g = Gqs(p);
    EXPECT_EQ(g.status, ZRN_STATUS_NO_AREA);
    ZRN_SQS s{};
    ZRN_PRO_GetResultSqs(p, &s);
    EXPECT_EQ(s.status, ZRN_STATUS_NO_AREA);
    EXPECT_EQ(ZRN_PRO_GetnTqe(p, 0), 0);
  }
}

TEST(ShapeTest, InitForgetsTheShape) {
  const int p = Shape(ZRN_KIND_ROLLED_I, kIpe300);
  ASSERT_EQ(ZRN_PRO_Init(p, ZRN_KIND_ROLLED_I), 1);
  EXPECT_EQ(Gqs(p).status, ZRN_STATUS_NO_AREA);
}

}  // namespace
