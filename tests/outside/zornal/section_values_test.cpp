// Section values of wall-line profiles against the closed forms of the solid section, and the
// shear centre against thin-walled theory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "tests/outside/zornal/sections.h"

namespace {

using namespace zornal_test;

// NaN marks an expected value that is not checked; ExpectClose skips it.
constexpr double kUnchecked = std::numeric_limits<double>::quiet_NaN();

struct Expected {
  double A, xS, yS, Ix, Iy, Ixy, xM, yM;
  double I1 = kUnchecked, I2 = kUnchecked, alpha = kUnchecked;
};

// The solid section of disjoint rectangles {x0, y0, x1, y1}, with the thin-walled shear centre.
Expected Solid(std::initializer_list<std::array<double, 4>> rects, double xM, double yM) {
  // Area and first moments are summed over the rectangles, and the centroid is first moment over
  // area.
  double A = 0, Sx = 0, Sy = 0;
  for (const auto& r : rects) {
    const double a = (r[2] - r[0]) * (r[3] - r[1]);
    A += a;
    Sx += a * (r[0] + r[2]) / 2;
    Sy += a * (r[1] + r[3]) / 2;
  }
  const double xS = Sx / A, yS = Sy / A;
  double Ix = 0, Iy = 0, Ixy = 0;
  // The second moments about the centroid use the parallel axis rule: each rectangle's own w·h³/12
  // plus a·cy². For example, a 2 x 10 rectangle centred on the centroid gives Ix = 2·1000/12 ≈
  // 166.7.
  for (const auto& r : rects) {
    const double w = r[2] - r[0], h = r[3] - r[1], a = w * h;
    const double cx = (r[0] + r[2]) / 2 - xS, cy = (r[1] + r[3]) / 2 - yS;
    Ix += w * h * h * h / 12 + a * cy * cy;
    Iy += h * w * w * w / 12 + a * cx * cx;
    Ixy += a * cx * cy;
  }
  Expected e{A, xS, yS, Ix, Iy, Ixy, xM, yM};
  // The principal values are the centre ± radius of Mohr's circle. The sign of -2·Ixy matches the
  // rotation formula checked in PrincipalAxesAgreeWithTheMomentsInAnyOrientation.
  const double mean = (Ix + Iy) / 2, radius = std::hypot((Ix - Iy) / 2, Ixy);
  e.I1 = mean + radius;
  e.I2 = mean - radius;
  // Without a product moment the axis of I1 is one of the axes, either way round.
  if (std::fabs(Ixy) > 1e-9 * mean) e.alpha = 0.5 * std::atan2(-2 * Ixy, Ix - Iy);
  return e;
}

struct ClosedFormCase {
  std::string name;
  std::vector<WLine> lines;
  Expected e;
};

// Calls Calculate explicitly before the read. A failing EXPECT is reported, but the record is
// still returned.
ZRN_GQS Gqs(const std::vector<WLine>& lines) {
  const int profile = MakeProfile(lines);
  EXPECT_EQ(ZRN_PRO_Calculate(profile), 1);
  ZRN_GQS gqs;
  EXPECT_EQ(ZRN_PRO_GetResultGqs(profile, &gqs), 1);
  return gqs;
}

// Takes the largest coordinate difference between end points, within and across lines, as a length
// scale. Centroid and shear-centre coordinates near zero then get an absolute tolerance.
double Extent(const std::vector<WLine>& lines) {
  double extent = 0;
  for (const WLine& a : lines) {
    for (const WLine& b : lines) {
      extent = std::max({extent, std::abs(a.x1 - b.x2), std::abs(a.y1 - b.y2),
                         std::abs(a.x1 - a.x2), std::abs(a.y1 - a.y2)});
    }
  }
  return extent;
}

std::vector<ClosedFormCase> ClosedFormCases() {
  std::vector<ClosedFormCase> cases;
  {
    const double b = 2, h = 10;
    cases.push_back(
        {"rectangle",
         {Plate(3, 1, 3, 1 + h, b)},
         {b * h, 3, 1 + h / 2, b * h * h * h / 12, h * b * b * b / 12, 0, 3, 1 + h / 2}});
  }
  {
    const double h = 12, a = 1, c = 3;
    // A trapezoid of length h with thicknesses a and c. With h = 12, a = 1 and c = 3, xS = 12·7/12
    // = 7, and Ix about the line = h(a+c)(a²+c²)/48 = 10.
    const double xS = h * (a + 2 * c) / (3 * (a + c));
    cases.push_back({"tapered line",
                     {Plate(0, 0, h, 0, a, c)},
                     {h * (a + c) / 2, xS, 0, h * (a + c) * (a * a + c * c) / 48,
                      h * h * h * (a * a + 4 * a * c + c * c) / (36 * (a + c)), 0, xS, 0}});
  }
  {
    const double b = 10, tf = 1, h = 20, tw = 0.6;
    cases.push_back({"I", IBeam(b, tf, h, tw),
                     Solid({{-b / 2, h / 2 - tf / 2, b / 2, h / 2 + tf / 2},
                            {-b / 2, -h / 2 - tf / 2, b / 2, -h / 2 + tf / 2},
                            {-tw / 2, -h / 2 + tf / 2, tw / 2, h / 2 - tf / 2}},
                           0, 0)});
  }
  {
    const double b1 = 12, t1 = 1, b2 = 6, t2 = 1.5, h = 15, tw = 0.8;
    const double I1 = t1 * b1 * b1 * b1 / 12, I2 = t2 * b2 * b2 * b2 / 12;
    // The shear centre lies at -h·I2/(I1+I2) from the top flange. Here I1 = 144 and I2 = 27, so yM
    // = -15·27/171 ≈ -2.37.
    cases.push_back({"mono-symmetric I",
                     {Plate(-b1 / 2, 0, b1 / 2, 0, t1), Plate(-b2 / 2, -h, b2 / 2, -h, t2),
                      Plate(0, 0, 0, -h, tw)},
                     Solid({{-b1 / 2, -t1 / 2, b1 / 2, t1 / 2},
                            {-b2 / 2, -h - t2 / 2, b2 / 2, -h + t2 / 2},
                            {-tw / 2, -h + t2 / 2, tw / 2, -t1 / 2}},
                           0, -h * I2 / (I1 + I2))});
  }
  {
    const double b = 10, tf = 1.2, h = 8, tw = 0.7;
    cases.push_back(
        {"T",
         {Plate(-b / 2, 0, b / 2, 0, tf), Plate(0, 0, 0, -h, tw)},
         Solid({{-b / 2, -tf / 2, b / 2, tf / 2}, {-tw / 2, -h, tw / 2, -tf / 2}}, 0, 0)});
  }
  {
    // The outer corner is filled to where the legs' outer faces meet.
    const double b = 6, t = 0.4;
    // The shear centre of an angle is where its legs cross, at the origin.
    cases.push_back({"L",
                     {Plate(0, 0, b, 0, t), Plate(0, 0, 0, b, t)},
                     Solid({{-t / 2, -t / 2, b, t / 2}, {-t / 2, t / 2, t / 2, b}}, 0, 0)});
  }
  {
    const double b = 8, tf = 1, h = 20, tw = 0.5;
    // The shear centre lies left of the web: -3·64·1/(48 + 10) ≈ -3.31.
    cases.push_back({"U", Channel(b, tf, h, tw),
                     Solid({{-tw / 2, -h / 2 - tf / 2, tw / 2, h / 2 + tf / 2},
                            {tw / 2, h / 2 - tf / 2, b, h / 2 + tf / 2},
                            {tw / 2, -h / 2 - tf / 2, b, -h / 2 + tf / 2}},
                           -3 * b * b * tf / (6 * b * tf + h * tw), 0)});
  }
  {
    const double b = 10, h = 20, tf = 1, t = 1;
    // A counts the wall lines at full length, 2·10·1 + 2·20·1 = 60, which is not the solid
    // section. The shear centre sits on the symmetry axis at b/2.
    cases.push_back({"box, equal webs",
                     Box(b, h, tf, t, t),
                     {2 * b * tf + 2 * h * t, b / 2, 0, kUnchecked, kUnchecked, 0, b / 2, 0}});
  }
  // Four disjoint rectangles, with the webs 1 and 2 thick at x = 0 and x = 10. The expected shear
  // centre, 41/6 ≈ 6.83, lies nearer the thicker web.
  cases.push_back({"box, unequal webs", Box(10, 20, 1, 1, 2),
                   Solid({{-0.5, -10.5, 0.5, 10.5},
                          {9, -10.5, 11, 10.5},
                          {0.5, 9.5, 9, 10.5},
                          {0.5, -10.5, 9, -9.5}},
                         41.0 / 6, 0)});
  return cases;
}

// The tolerance is relative to the larger of the expected value and the scale, so values near zero
// are held to 1e-9 of the scale.
void ExpectClose(const char* what, double actual, double expected, double scale) {
  if (std::isnan(expected)) return;
  EXPECT_NEAR(actual, expected, 1e-9 * std::max(std::abs(expected), scale)) << what;
}

TEST(ZornalSectionValues, ClosedFormSolidResults) {
  for (const ClosedFormCase& c : ClosedFormCases()) {
    SCOPED_TRACE(c.name);
    const ZRN_GQS g = Gqs(c.lines);
    const Expected& e = c.e;
    EXPECT_EQ(g.status, ZRN_STATUS_VALID);
    EXPECT_EQ(g.kind, ZRN_KIND_WLINES);
    const double length = Extent(c.lines);
    double moment = 0;
    // The moment scale is the largest of Ix, Iy and I1 that is checked.
    for (double v : {e.Ix, e.Iy, e.I1}) {
      if (!std::isnan(v)) moment = std::max(moment, std::abs(v));
    }
    ExpectClose("A", g.A, e.A, 0);
    ExpectClose("xS", g.xS, e.xS, length);
    ExpectClose("yS", g.yS, e.yS, length);
    ExpectClose("Ix", g.Ix, e.Ix, moment);
    ExpectClose("Iy", g.Iy, e.Iy, moment);
    ExpectClose("Ixy", g.Ixy, e.Ixy, moment);
    ExpectClose("I1", g.I1, e.I1, moment);
    ExpectClose("I2", g.I2, e.I2, moment);
    // Angles are held to 1e-9 of a radian.
    ExpectClose("alpha", g.alpha, e.alpha, 1);
    ExpectClose("xM", g.xM, e.xM, length);
    ExpectClose("yM", g.yM, e.yM, length);
  }
}

// The principal values are those of the moment tensor, and alpha is the axis of I1.
TEST(ZornalSectionValues, PrincipalAxesAgreeWithTheMomentsInAnyOrientation) {
  // A channel with a lip is turned about the origin. Each time, the moments rotated to alpha must
  // give I1, the normal to alpha must give I2, and the sum Ix + Iy must be kept.
  for (double turn : {0.0, 0.3, 1.2, 2.5, -0.8}) {
    SCOPED_TRACE(turn);
    std::vector<WLine> lines = Channel(6, 0.8, 14, 0.5);
    lines.push_back(Plate(6, 7, 6, 4, 0.8));  // a lip, so no axis is one of symmetry
    const double c = std::cos(turn), s = std::sin(turn);
    for (WLine& l : lines) {
      l = Plate(c * l.x1 - s * l.y1, s * l.x1 + c * l.y1, c * l.x2 - s * l.y2, s * l.x2 + c * l.y2,
                l.d1);
    }
    const ZRN_GQS g = Gqs(lines);
    const double ca = std::cos(g.alpha), sa = std::sin(g.alpha);
    const double aboutAxis = g.Ix * ca * ca + g.Iy * sa * sa - 2 * g.Ixy * sa * ca;
    const double aboutNormal = g.Ix * sa * sa + g.Iy * ca * ca + 2 * g.Ixy * sa * ca;
    const double scale = g.Ix + g.Iy;
    EXPECT_GE(g.I1, g.I2);
    EXPECT_NEAR(aboutAxis, g.I1, 1e-9 * scale);
    EXPECT_NEAR(aboutNormal, g.I2, 1e-9 * scale);
    EXPECT_NEAR(g.I1 + g.I2, g.Ix + g.Iy, 1e-9 * scale);
  }
}

// The polygon is corrected by kTubeCd and kTubeCt and held to within 0.05 % of a thin solid ring.
// By symmetry the centroid and the shear centre fall on (cx, cy).
TEST(ZornalSectionValues, TubeOfTwentyFourLinesMatchesTheCircle) {
  const double r = 9.75, t = 0.5, cx = 2, cy = -1;
  const ZRN_GQS g = Gqs(Tube(24, r, t, cx, cy, kTubeCd, kTubeCt));
  EXPECT_EQ(g.status, ZRN_STATUS_VALID);
  // The ring of the corrected polygon against the solid ring of the circle.
  const double area = 2 * std::numbers::pi * r * t;
  const double moment = std::numbers::pi * (r * r * r * t + r * t * t * t / 4);
  EXPECT_NEAR(g.A, area, 5e-4 * area);
  EXPECT_NEAR(g.Ix, moment, 5e-4 * moment);
  EXPECT_NEAR(g.Iy, moment, 5e-4 * moment);
  EXPECT_NEAR(g.Ixy, 0, 1e-9 * moment);
  EXPECT_NEAR(g.xS, cx, 1e-9 * r);
  EXPECT_NEAR(g.yS, cy, 1e-9 * r);
  EXPECT_NEAR(g.xM, cx, 1e-9 * r);
  EXPECT_NEAR(g.yM, cy, 1e-9 * r);
}

// An open ring of 72 lines: its shear centre lies two radii from the centre, at xM = -2r, within
// 0.5 %.
TEST(ZornalSectionValues, SlitTubeHasItsShearCentreTwoRadiiBehindTheSlit) {
  const double r = 9.75;
  const ZRN_GQS g = Gqs(Tube(72, r, 0.5, 0, 0, 1, 1, true));
  EXPECT_EQ(g.status, ZRN_STATUS_VALID);
  EXPECT_NEAR(g.xM, -2 * r, 0.005 * 2 * r);
  EXPECT_NEAR(g.yM, 0, 1e-9 * r);
}

struct StatusCase {
  std::string name;
  std::vector<WLine> lines;
  int status;
  bool centreAtCentroid;
};

std::vector<StatusCase> StatusCases() {
  // A middle web added to a box splits it into two cells, which yields NO_CENTRE. centreAtCentroid
  // asks whether xM and yM must equal xS and yS exactly.
  std::vector<WLine> twoCells = Box(10, 20, 1, 1, 1);
  twoCells.push_back(Plate(5, -10, 5, 10, 1));
  return {
      {"no lines", {}, ZRN_STATUS_NO_AREA, true},
      {"only links", {Link(0, 0, 5, 0), Link(5, 0, 5, 5)}, ZRN_STATUS_NO_AREA, true},
      {"two unconnected lines",
       {Plate(0, 0, 0, 10, 1), Plate(5, 0, 5, 10, 1)},
       ZRN_STATUS_NO_CENTRE,
       true},
      {"two cells", twoCells, ZRN_STATUS_NO_CENTRE, true},
      {"collinear lines", {Plate(0, 0, 4, 2, 1), Plate(4, 2, 10, 5, 0.5)}, ZRN_STATUS_VALID, true},
      {"link joining two plates",
       {Plate(0, -5, 0, 5, 1), Plate(10, -5, 10, 5, 1), Link(0, 0, 10, 0)},
       ZRN_STATUS_VALID,
       false},
  };
}

TEST(ZornalSectionValues, StatusTellsWhatWasDetermined) {
  for (const StatusCase& c : StatusCases()) {
    SCOPED_TRACE(c.name);
    const ZRN_GQS g = Gqs(c.lines);
    EXPECT_EQ(g.status, c.status);
    // With NO_AREA, every byte of the record apart from status must be zero.
    if (c.status == ZRN_STATUS_NO_AREA) {
      ZRN_GQS zero{};
      zero.status = ZRN_STATUS_NO_AREA;
      EXPECT_EQ(0, std::memcmp(&g, &zero, sizeof g));
      continue;
    }
    EXPECT_GT(g.A, 0);
    if (c.centreAtCentroid) {
      EXPECT_EQ(g.xM, g.xS);
      EXPECT_EQ(g.yM, g.yS);
    }
  }
}

TEST(ZornalSectionValues, LinkJoiningTwoEqualPlatesPutsTheCentreBetweenThem) {
  // The two equal plates lie 10 apart, so the link puts the shear centre midway, at (5, 0).
  const ZRN_GQS g = Gqs({Plate(0, -5, 0, 5, 1), Plate(10, -5, 10, 5, 1), Link(0, 0, 10, 0)});
  EXPECT_NEAR(g.xM, 5, 1e-9);
  EXPECT_NEAR(g.yM, 0, 1e-9);
}

// A link closing a channel is no cell: the section stays open and keeps the channel's centre.
TEST(ZornalSectionValues, CycleThroughALinkIsNoCell) {
  const double b = 8, tf = 1, h = 20, tw = 0.5;
  std::vector<WLine> lines = Channel(b, tf, h, tw);
  lines.push_back(Link(b, -h / 2, b, h / 2));
  const ZRN_GQS g = Gqs(lines);
  EXPECT_EQ(g.status, ZRN_STATUS_VALID);
  EXPECT_NEAR(g.xM, -3 * b * b * tf / (6 * b * tf + h * tw), 1e-9 * h);
  EXPECT_NEAR(g.yM, 0, 1e-9 * h);
}

TEST(ZornalSectionValues, ResultsDoNotDependOnLineOrderOrDirection) {
  // The test reverses the line order and runs each line backwards, and A, Ix, Ixy and the shear
  // centre must not change.
  std::vector<WLine> lines = Box(10, 20, 1, 1, 2);
  lines.push_back(Plate(10, 10, 14, 10, 0.7));  // an outstand, so the section is mixed
  const ZRN_GQS a = Gqs(lines);
  std::reverse(lines.begin(), lines.end());
  // The thicknesses are swapped along with the ends, so each thickness stays at the same end
  // point.
  for (WLine& l : lines) l = Plate(l.x2, l.y2, l.x1, l.y1, l.d2, l.d1);
  const ZRN_GQS b = Gqs(lines);
  EXPECT_NEAR(a.A, b.A, 1e-9 * a.A);
  EXPECT_NEAR(a.Ix, b.Ix, 1e-9 * a.Ix);
  EXPECT_NEAR(a.Ixy, b.Ixy, 1e-9 * a.Ix);
  EXPECT_NEAR(a.xM, b.xM, 1e-9 * 20);
  EXPECT_NEAR(a.yM, b.yM, 1e-9 * 20);
}

}  // namespace
