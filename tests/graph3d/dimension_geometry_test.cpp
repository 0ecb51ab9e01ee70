// The layout of a dimension line without OpenGL: feet, label point, label and the six strokes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "graph3d/DimensionGeometry.h"

namespace {

using P = orvGeomPoint3d;
using V = orvGeomVector3d;

// Passed to LayOutDimension as s, which scales the overhangs, tick length and label gap.
constexpr double kS = 5.0;  // the outline text height of window creation

void ExpectPoint(const P& actual, const P& expected, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

void ExpectSegment(const P* actual, const P& from, const P& to, const char* what) {
  ExpectPoint(actual[0], from, what);
  ExpectPoint(actual[1], to, what);
}

// Every label gets the same width t from the callback. nullopt stands for LayOutDimension
// declining the layout.
std::optional<DimensionLayout> LayOut(const P& a, const P& b, const P& q, const V& v,
                                      DimensionSettings settings = {}, double t = 0.0,
                                      const char* text = "") {
  DimensionLayout layout;
  const auto width = [t](const CString&) { return t; };
  if (!LayOutDimension(a, b, q, v, text, settings, kS, width, layout)) return std::nullopt;
  return layout;
}

}  // namespace

// Feet: A and B are moved onto the line through Q, at (0,-2) and (10,-2), with M midway. Extension
// lines run s either side of each foot, from y -7 to 3. Each part of the dimension line starts s
// beyond its foot and stops half a gap short of M. With t = 0 the gap is 0 * 5 + 5, giving ends at
// 2.5 and 7.5. Ticks span s each way in z. The label uses the default one digit.
TEST(DimensionLayout, AlongXWithTheSettingsOfWindowCreation) {
  const auto l = LayOut(P(0, 0, 0), P(10, 0, 0), P(0, -2, 0), V(1, 0, 0));
  ASSERT_TRUE(l);
  ExpectPoint(l->P1, P(0, -2, 0), "P1");
  ExpectPoint(l->P2, P(10, -2, 0), "P2");
  ExpectPoint(l->M, P(5, -2, 0), "M");
  EXPECT_STREQ(l->label, "10.0");
  ExpectSegment(l->segments[0], P(0, -7, 0), P(0, 3, 0), "extension 1");
  ExpectSegment(l->segments[1], P(10, -7, 0), P(10, 3, 0), "extension 2");
  ExpectSegment(l->segments[2], P(-5, -2, 0), P(2.5, -2, 0), "first part");
  ExpectSegment(l->segments[3], P(15, -2, 0), P(7.5, -2, 0), "second part");
  ExpectSegment(l->segments[4], P(0, -2, 5), P(0, -2, -5), "tick 1");
  ExpectSegment(l->segments[5], P(10, -2, 5), P(10, -2, -5), "tick 2");
}

TEST(DimensionLayout, ObjectLinesRunToTheObjectPointsLessS) {
  DimensionSettings settings;
  settings.bObjLines = TRUE;
  // With object lines on, each extension line stops s short of its object point, at y -5 instead
  // of 3.
  const auto l = LayOut(P(0, 0, 0), P(10, 0, 0), P(0, -2, 0), V(1, 0, 0), settings);
  ASSERT_TRUE(l);
  ExpectSegment(l->segments[0], P(0, -7, 0), P(0, -5, 0), "extension 1");
  ExpectSegment(l->segments[1], P(10, -7, 0), P(10, -5, 0), "extension 2");
}

// The feet are Q plus the projection onto the unit direction (1,1)/√2. For A, (0,2) projects to
// (1,1), giving P1 (1,-1). For B, (10,2) projects to (6,6), giving P2 (6,4). The distance √50 ≈
// 7.07 gives "7.1".
TEST(DimensionLayout, SlantedDirectionMeasuresAlongIt) {
  const auto l = LayOut(P(0, 0, 0), P(10, 0, 0), P(0, -2, 0), V(1, 1, 0));
  ASSERT_TRUE(l);
  ExpectPoint(l->P1, P(1, -1, 0), "P1");
  ExpectPoint(l->P2, P(6, 4, 0), "P2");
  ExpectPoint(l->M, P(3.5, 1.5, 0), "M");
  EXPECT_STREQ(l->label, "7.1");
  for (int tick = 4; tick < 6; ++tick) {
    const P* seg = l->segments[tick];
    const P& foot = tick == 4 ? l->P1 : l->P2;
    EXPECT_NEAR(seg[0].x, foot.x, 1e-9);
    EXPECT_NEAR(seg[0].y, foot.y, 1e-9);
    EXPECT_NEAR(std::abs(seg[0].z - seg[1].z), 2 * kS, 1e-9);
  }
}

// B behind A turns the direction round: M midway and both parts running inwards.
TEST(DimensionLayout, SwappedObjectPointsKeepTheLabelBetweenTheFeet) {
  // A and B trade places, so the parts keep their s overhang beyond the feet and still stop either
  // side of M.
  const auto l = LayOut(P(10, 0, 0), P(0, 0, 0), P(0, -2, 0), V(1, 0, 0));
  ASSERT_TRUE(l);
  ExpectPoint(l->P1, P(10, -2, 0), "P1");
  ExpectPoint(l->P2, P(0, -2, 0), "P2");
  ExpectPoint(l->M, P(5, -2, 0), "M");
  ExpectSegment(l->segments[2], P(15, -2, 0), P(7.5, -2, 0), "first part");
  ExpectSegment(l->segments[3], P(-5, -2, 0), P(2.5, -2, 0), "second part");
}

TEST(DimensionLayout, ZeroDirectionDrawsNothing) {
  // A zero direction gives no layout at all.
  EXPECT_FALSE(LayOut(P(0, 0, 0), P(10, 0, 0), P(0, -2, 0), V(0, 0, 0)));
}

// An object point on the dimension line leaves no direction for its extension line or tick.
TEST(DimensionLayout, ObjectPointOnTheLineCollapsesToFiniteStrokes) {
  // With Q equal to A, the first extension line and tick shrink to the single point A, and every
  // coordinate of every stroke must still be finite.
  const auto l = LayOut(P(0, 0, 0), P(10, 0, 0), P(0, 0, 0), V(1, 0, 0));
  ASSERT_TRUE(l);
  ExpectSegment(l->segments[0], P(0, 0, 0), P(0, 0, 0), "extension 1");
  ExpectSegment(l->segments[4], P(0, 0, 0), P(0, 0, 0), "tick 1");
  for (const auto& segment : l->segments)
    for (const P& p : segment)
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

// The gap around M is the label width times s plus s.
TEST(DimensionLayout, GapAroundTheLabelFollowsItsWidth) {
  // With t = 0.8 the gap is 0.8 * 5 + 5 = 9, so the parts end at 5 - 4.5 = 0.5 and 9.5.
  const double t = 0.8;
  const auto l = LayOut(P(0, 0, 0), P(10, 0, 0), P(0, -2, 0), V(1, 0, 0), {}, t);
  ASSERT_TRUE(l);
  EXPECT_NEAR(l->segments[3][1].x - l->segments[2][1].x, 5 * t + 5, 1e-9);
  ExpectPoint(l->M, P(5, -2, 0), "M");
}

// Digits -1 gives the shortest form, and 0 rounds 2.5 to "3". Counts of 7 or -2 give an empty
// label.
TEST(DimensionLabel, ByDigitsAndFactor) {
  const struct {
    short digits;
    double value;
    const char* label;
  } cases[] = {
      {-1, 10, "10"},   {-1, 10.4, "10.4"}, {0, 2.5, "3"}, {1, 10, "10.0"},
      {2, 10, "10.00"}, {3, 10, "10.000"},  {7, 10, ""},   {-2, 10, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SCOPED_TRACE(c.digits);
    EXPECT_STREQ(DimensionLabel(c.value, "", c.digits), c.label);
  }
}

// The factor multiplies the measured distance before the label is made.
TEST(DimensionLabel, FactorScalesTheMeasuredDistance) {
  const struct {
    float factor;
    short digits;
    double distance;
    const char* label;
  } cases[] = {
      {1000.0f, 1, 2.5, "2500.0"},
      {-1.0f, 0, 0.7, "0"},
      {1e10f, 0, 10, "100000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    DimensionSettings settings;
    settings.fFactor = c.factor;
    settings.nDigits = c.digits;
    const auto l = LayOut(P(0, 0, 0), P(c.distance, 0, 0), P(0, -2, 0), V(1, 0, 0), settings);
    ASSERT_TRUE(l);
    EXPECT_STREQ(l->label, c.label);
  }
}

// A text with a single floating conversion is formatted, and "%%" prints a percent sign. Other
// conversions, a star width, an L modifier, two conversions or a width of 999 leave the text as it
// stands.
TEST(DimensionLabel, Patterns) {
  const struct {
    const char* text;
    double value;
    const char* label;
  } cases[] = {
      {"Länge = %.2f m", 10, "Länge = 10.00 m"},
      {"Achse A", 10, "Achse A"},
      {"Achse A", 3.25, "Achse A"},
      {"%.1f%%", 10, "10.0%"},
      {"%s", 10, "%s"},
      {"%d", 10, "%d"},
      {"%n", 10, "%n"},
      {"%*f", 10, "%*f"},
      {"%Lf", 10, "%Lf"},
      {"%f %f", 10, "%f %f"},
      {"%999f", 10, "%999f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Digits do not matter once there is a text.
    EXPECT_STREQ(DimensionLabel(c.value, c.text, 7), c.label);
  }
}
