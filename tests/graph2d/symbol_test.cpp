// The structural symbols: the pieces each one is made of, as the recorder lists them in user
// coordinates, and that they are nothing but those pieces. The drawing is shown at two pixels
// per unit, so a text of world height h is h / 2 long per character.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ctrl_fixture.h"

namespace {

using CDrawable = CVistral2DCtrl::CDrawable;
using CDLine = CVistral2DCtrl::CDLine;
using CDFilledPoly = CVistral2DCtrl::CDFilledPoly;

// Used to turn degrees into radians for the expected rotation marks of the supports.
const double kPi = 3.14159265358979323846;

// One recorded call: its name and the values after "=" in order (texts kept as they are).
struct Call {
  std::string name;
  // Values keep the order of the block's lines; a line without '=' adds nothing.
  std::vector<std::string> values;
};

// The name is the block's first line, and each later line is cut at its first '='. For example,
// "SetUID\n\tuid=-7\n\tnCursor=2\n\n" becomes SetUID with {"-7", "2"}. The closing blank line has
// no '=' and is ignored. Redraw blocks are dropped by default because fitting the view can insert
// them between pieces.
std::vector<Call> Calls(const CVistral2DCtrl& ctrl, bool withRedraw = false) {
  std::vector<Call> calls;
  for (const std::string& block : Blocks(ctrl)) {
    Call call;
    size_t at = block.find('\n');
    call.name = block.substr(0, at);
    // When find gives npos, substr takes the rest of the block, and setting at to npos ends the
    // loop. The at + 1 test stops at the trailing newline.
    while (at != std::string::npos && at + 1 < block.size()) {
      const size_t end = block.find('\n', at + 1);
      const std::string line = block.substr(at + 1, end - at - 1);
      const size_t eq = line.find('=');
      if (eq != std::string::npos) call.values.push_back(line.substr(eq + 1));
      at = end;
    }
    if (withRedraw || call.name != "Redraw") calls.push_back(call);
  }
  return calls;
}

// What a test expects of a call: numbers compared to a tolerance, a text exactly.
struct Expect {
  std::string name;
  std::vector<double> numbers;
  std::string text = {};
};

Expect Line(double x1, double y1, double x2, double y2) {
  return {"DrawLine", {x1, y1, x2, y2}};
}
// Prepends the point count, as the recorder writes it before the coordinates. For example, {0, 0,
// 0.75, 1.2, -0.75, 1.2} becomes {3, 0, 0, 0.75, 1.2, -0.75, 1.2}.
Expect Polygon(std::vector<double> xy) {
  std::vector<double> numbers = {static_cast<double>(xy.size() / 2)};
  numbers.insert(numbers.end(), xy.begin(), xy.end());
  return {"DrawPolygonPtr", numbers};
}
Expect Arc(double mx, double my, double x1, double y1, double x2, double y2) {
  return {"DrawArc", {mx, my, x1, y1, x2, y2}};
}
Expect Text(double x, double y, double degrees, double h, std::string text) {
  return {"DrawTextWH", {x, y, degrees, h}, text};
}
// The colour is compared as text because it is recorded in hexadecimal. The numbers are pen, brush
// and selectable, compared exactly.
Expect Attributes(std::string colour, double pen, double brush, double selectable) {
  return {"SetAttributes", {pen, brush, selectable}, colour};
}

// Counts and names must match before values are read, so no index runs past the recorded values.
// An ASSERT here ends only this helper, not the calling test.
void ExpectCalls(const std::vector<Call>& calls, const std::vector<Expect>& expected,
                 double tolerance = 1e-6) {
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE("call " + std::to_string(i) + " " + expected[i].name);
    const Call& c = calls[i];
    const Expect& e = expected[i];
    ASSERT_EQ(c.name, e.name);
    if (e.name == "SetAttributes") {
      ASSERT_EQ(c.values.size(), 4u);
      EXPECT_EQ(c.values[0], e.text);
      for (size_t k = 0; k < 3; ++k) EXPECT_EQ(std::atof(c.values[k + 1].c_str()), e.numbers[k]);
      continue;
    }
    // A DrawTextWH has a fifth value, the text. Only its first four are numbers, because atof on
    // the text would give 0 and fail the size check.
    const size_t numbers = e.name == "DrawTextWH" ? 4 : c.values.size();
    ASSERT_EQ(numbers, e.numbers.size());
    for (size_t k = 0; k < numbers; ++k)
      EXPECT_NEAR(std::atof(c.values[k].c_str()), e.numbers[k], tolerance) << "value " << k;
    if (e.name == "DrawTextWH") {
      EXPECT_EQ(c.values[4], e.text);
    }
  }
}

// A fitted drawing at two pixels per unit, recording.
class Symbols : public ::testing::Test {
 protected:
  // The scale is set before recording starts, so the set-up's own calls leave no blocks.
  void SetUp() override {
    ctrl.UseScale2Drawing();
    ctrl.EnableScripting(TRUE);
  }
  TestCtrl ctrl;
};

// ---- Point loads --------------------------------------------------------------------------

TEST_F(Symbols, PointLoads) {
  struct Case {
    const char* name;
    float vx, vy;
    bool flipped;
    std::vector<Expect> calls;
  };
  // The shaft of length 5 runs from the point against the direction, and the head's tip sits at
  // the point, 1.2 deep and 0.75 to each side. At two pixels per unit a one-character text of
  // height 2 is 1 long, so x = -0.5 centres it. Pointing up, the text sits below the shaft end at
  // -5 - 2 = -7.
  const Case cases[] = {
      {"downwards",
       0,
       -1,
       false,
       {Line(0, 0, 0, 5), Polygon({0, 0, 0.75, 1.2, -0.75, 1.2}), Text(-0.5, 5, 0, 2, "P")}},
      {"upwards turns the text round",
       0,
       1,
       false,
       {Line(0, 0, 0, -5), Polygon({0, 0, -0.75, -1.2, 0.75, -1.2}), Text(-0.5, -7, 0, 2, "P")}},
      {"to the left keeps 270 degrees",
       -1,
       0,
       false,
       {Line(0, 0, 5, 0), Polygon({0, 0, 1.2, -0.75, 1.2, 0.75}), Text(5, 0.5, 270, 2, "P")}},
      {"downwards in a flipped system",
       0,
       -1,
       true,
       {Line(0, 0, 0, 5), Polygon({0, 0, 0.75, 1.2, -0.75, 1.2}), Text(0.5, 5, 180, 2, "P")}},
  };
  // A fresh control per case, since the flipped case changes the coordinate system.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    // The x axis stays (1, 0) and y becomes (0, -1), so only y is turned round.
    if (c.flipped) ctrl.SetUCS(0, 0, 1, 0, 0, -1);
    ctrl.EnableScripting(TRUE);
    ctrl.DrawPointLoadPtr(0, 0, c.vx, c.vy, 5, "P");
    ExpectCalls(Calls(ctrl), c.calls, 1e-5);
  }
}

// The head grows with the vector's length: with |v| = 2 it is 2.4 deep and 1.5 to each side,
// giving base y = 1 + 2.4 = 3.4. The shaft is the given 3 long, ending at y = 4.
TEST_F(Symbols, PointLoadWithoutTextDrawsShaftAndHead) {
  ctrl.DrawPointLoadPtr(1, 1, 0, -2, 3, nullptr);
  ExpectCalls(Calls(ctrl), {Line(1, 1, 1, 4), Polygon({1, 1, 2.5, 3.4, -0.5, 3.4})});
}

// ---- Line loads ---------------------------------------------------------------------------

TEST_F(Symbols, LineLoadAreaEdgesAndTexts) {
  ctrl.SetAttributes(255, 2, 1, TRUE);
  // Drops the SetAttributes block, so the list starts with the load's own calls.
  ctrl.m_Script.Clear();
  ctrl.DrawLineLoadPtr(0, 0, 4, 0, 0, -1, 0, 2, "a", "b");
  // The start value 0 gives the area a zero-height edge at the start and no head there; the end
  // value 2 gives an edge and a head at (4, 0). Each text is centred on its end: -0.5 over x = 0
  // and 3.5 over x = 4.
  ExpectCalls(Calls(ctrl), {Attributes("FFDAB5", 2, 0, 0), Polygon({0, 0, 0, 0, 4, 2, 4, 0}),
                            Attributes("FF", 2, 1, 1), Line(0, 0, 0, 0), Line(4, 0, 4, 2),
                            Polygon({4, 0, 4.75, 1.2, 3.25, 1.2}), Line(0, 0, 4, 2),
                            Text(-0.5, 0, 0, 2, "a"), Text(3.5, 2, 0, 2, "b")});
  // The area is drawn in its colour, filled, and not pickable; what follows is as before.
  EXPECT_EQ(ctrl.m_CurrentColor, 255u);
  EXPECT_EQ(ctrl.m_CurrentBrushType, 1);
  EXPECT_TRUE(ctrl.m_bCurrentSelectable);
}

// With equal values the one text is centred over the middle: x = 2 - 0.5 = 1.5. calls[2] is the
// restore after the area polygon at calls[1].
TEST_F(Symbols, EqualLineLoadShowsOneTextInTheMiddle) {
  ctrl.DrawLineLoadPtr(0, 0, 4, 0, 0, -1, 2, 2, "a", "b");
  const std::vector<Call> calls = Calls(ctrl);
  // Without an earlier SetAttributes the restore gives the initial attributes back.
  ExpectCalls({calls[2]}, {Attributes("0", 0, 3, 0)});
  ExpectCalls({calls.back()}, {Text(1.5, 2, 0, 2, "a")});
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const Call& c) { return c.name == "DrawTextWH"; }),
            1);
  // Both ends have a head.
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const Call& c) { return c.name == "DrawPolygonPtr"; }),
            3);
}

// ---- Moments ------------------------------------------------------------------------------

TEST_F(Symbols, Moments) {
  // The arc radius is |size| = 2, so the start (-r, r) lies at 135 degrees and (0, -2) at 270. A
  // negative size mirrors the arc in the x axis, and the text stays at (0, -2).
  const double r = std::sqrt(2.0);
  struct Case {
    double size;
    std::vector<Expect> calls;
  };
  // Each arc is recorded between brush type 3 and a restore to the brush 0 set below. The head's
  // numbers at size 0 are 1.2 / sqrt(2) and 0.75 / sqrt(2), a head pointing along the diagonal.
  const Case cases[] = {
      {2,
       {Attributes("FF", 1, 3, 1), Arc(0, 0, -r, r, 0, -2), Attributes("FF", 1, 0, 1),
        Polygon({-0.565685, 2.262742, -1.944544, 1.944544, -0.883883, 0.883883}),
        Text(0, -2, 0, 2, "M")}},
      {-2,
       {Attributes("FF", 1, 3, 1), Arc(0, 0, 0, 2, -r, -r), Attributes("FF", 1, 0, 1),
        Polygon({-0.565685, -2.262742, -1.944544, -1.944544, -0.883883, -0.883883}),
        Text(0, -2, 0, 2, "M")}},
      // No radius: a full circle of radius 0, a head of the full size at P, the text still.
      {0,
       {Attributes("FF", 1, 3, 1), Arc(0, 0, 0, 0, 0, 0), Attributes("FF", 1, 0, 1),
        Polygon({0.848528, 0.848528, -0.530330, 0.530330, 0.530330, -0.530330}),
        Text(0, 0, 0, 2, "M")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    // Set before recording, so only the symbol's own switch to brush 3 and its restore to these
    // values are listed.
    ctrl.SetAttributes(255, 1, 0, TRUE);
    ctrl.EnableScripting(TRUE);
    ctrl.DrawMoment(0, 0, 1, 0, c.size, "M");
    ExpectCalls(Calls(ctrl), c.calls, 1e-5);
  }
}

// A null text still records a DrawTextWH, with an empty text.
TEST_F(Symbols, MomentDrawsAnEmptyText) {
  ctrl.DrawMoment(0, 0, 1, 0, 2, nullptr);
  ExpectCalls({Calls(ctrl).back()}, {Text(0, -2, 0, 2, "")});
}

// ---- Supports -----------------------------------------------------------------------------

// With v = (0, 1) the frame point [p, q] is (-q, p).
Expect FrameLine(double p1, double q1, double p2, double q2) {
  return Line(-q1, p1, -q2, p2);
}

// Five slanted lines from the ground level g, each reaching one step further across.
std::vector<Expect> Hatch(double g, double first, double step, double depth) {
  std::vector<Expect> lines;
  // For example, Hatch(-1, -1, 0.4, 0.4) runs five lines from q = -1, -0.6, ..., 0.6 on p = -1 to
  // one step further on p = -1.4, so together they span q = -1 to 1.
  for (int i = 0; i < 5; ++i)
    lines.push_back(FrameLine(g, first + step * i, g - depth, first + step * (i + 1)));
  return lines;
}

std::vector<Expect> Join(std::vector<std::vector<Expect>> parts) {
  std::vector<Expect> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(Symbols, Supports) {
  // A post one unit back from the point along the vector, and a bar two units wide across its end.
  const Expect post = FrameLine(0, 0, -1, 0);
  const Expect bar = FrameLine(-1, -1, -1, 1);
  const Expect triangle = Polygon({0, 0, -0.75, -1.2, 0.75, -1.2});
  const std::vector<Expect> clampedSpring = {
      FrameLine(0, 0, -0.3, 0),         FrameLine(-0.3, 0, -0.425, -0.5),
      FrameLine(-0.425, -0.5, -0.675, 0.5), FrameLine(-0.675, 0.5, -0.8, 0),
      FrameLine(-0.8, 0, -1.1, 0)};
  // The pinned spring starts at the triangle's base, 1.2 back, and zigzags 0.5 to each side like
  // the clamped one.
  const std::vector<Expect> pinnedSpring = {
      FrameLine(-1.2, 0, -1.5, 0),         FrameLine(-1.5, 0, -1.625, -0.5),
      FrameLine(-1.625, -0.5, -1.875, 0.5), FrameLine(-1.875, 0.5, -2.0, 0),
      FrameLine(-2.0, 0, -2.3, 0)};
  // R(q, t) = q (cos t u + sin t n) = q (-sin t, cos t) here.
  auto R = [](double q, double degrees, double& x, double& y) {
    x = -q * std::sin(degrees * kPi / 180);
    y = q * std::cos(degrees * kPi / 180);
  };
  double x60, y60, x105, y105, x12, y12, x07, y07, xt, yt;
  R(1, -60, x60, y60);
  R(1, -105, x105, y105);
  R(1.2, -105, x12, y12);
  R(0.7, -105, x07, y07);
  R(1.5, -105, xt, yt);
  // A line out at -60 degrees, an arc of radius 1 from -105 to -60 degrees, a tick from radius 1.2
  // in to 0.7, and a text of height 1 at radius 1.5, all on the -105 degree ray.
  auto rotation = [&](std::string text) {
    return std::vector<Expect>{Line(0, 0, x60, y60), Arc(0, 0, x105, y105, x60, y60),
                               Line(x12, y12, x07, y07), Text(xt, yt, 0, 1, text)};
  };
  struct Case {
    double cm, c_vert, c_hori;
    std::vector<Expect> calls;
  };
  // As the cases show: cm 0 with c_vert 0 draws nothing. c_vert 5 adds a spring with its constant
  // as text. With c_hori 1 a non-zero c_vert gets a hatch, with 0 a second bar. A cm of -2 is
  // labelled "200.0%", and 3 "CM=3.0 kN/rad".
  const Case cases[] = {
      {0, 0, 1, {}},
      {-1, 0, 1, {post, bar}},
      {-1, -1, 0, {post, bar, FrameLine(-1.4, -1, -1.4, 1)}},
      {-1, 5, 1,
       Join({clampedSpring, {Text(0.5, -0.425, 360, 1, "C=5.0 kN/m"), bar}, Hatch(-1, -1, 0.4, 0.4)})},
      {0, -1, 1, Join({{triangle}, Hatch(-1.2, -0.75, 0.3, 0.4)})},
      {0, 5, 0,
       Join({{triangle},
             pinnedSpring,
             {FrameLine(-2.3, -0.75, -2.3, 0.75), Text(1, -2, 360, 1, "C=5.0 kN/m"),
              FrameLine(-2.7, -0.75, -2.7, 0.75)}})},
      {-2, -1, 1, Join({{triangle}, rotation("200.0%"), Hatch(-1.2, -0.75, 0.3, 0.4)})},
      {3, -1, 1, Join({{triangle}, rotation("CM=3.0 kN/rad"), Hatch(-1.2, -0.75, 0.3, 0.4)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("cm " + std::to_string(c.cm) + " c_vert " + std::to_string(c.c_vert) +
                 " c_hori " + std::to_string(c.c_hori));
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    ctrl.EnableScripting(TRUE);
    ctrl.DrawSupport(0, 0, 0, 1, c.c_vert, c.c_hori, c.cm, FALSE);
    ExpectCalls(Calls(ctrl), c.calls, 1e-5);
  }
}

// ---- Springs ------------------------------------------------------------------------------

TEST_F(Symbols, SpringAlongX) {
  // Twelve lines and a text. The listed six lines run from the last zigzag leg to E, 0.5 beyond
  // the zigzag end at 3.2252, then the end bar from y = 1 to -1 in three pieces.
  ctrl.DrawSpring(0, 0, 2, 0, 0.5, "k");
  const std::vector<Call> calls = Calls(ctrl);
  ASSERT_EQ(calls.size(), 13u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(calls[i].name, "DrawLine") << i;
  // The last zigzag line ends on the axis at Z6; then on to E and the end bar.
  ExpectCalls({calls[6], calls[7], calls[8], calls[9], calls[10], calls[11]},
              {Line(3.0027, 0.9749, 3.2252, 0),
               Line(3.2252, 0, 3.7252, 0),
               Line(3.7252, 0, 3.7252, 1),
               Line(3.7252, 1, 3.7252, -1),
               Line(3.7252, -1, 3.7252, 0),
               Line(3.7252, 0, 1, 0)},
              1e-4);
  // Taken from the control's own measuring, so the expected centring along the rotated text
  // follows it.
  const double L = ctrl.GetTextLengthWH(0.5, "k");
  ExpectCalls({calls[12]}, {Text(3.7252, -L / 2, 90, 0.5, "k")}, 1e-4);
}

TEST_F(Symbols, SpringTextPlaces) {
  // A text four units high, so its length is a whole number of pixels: 2 per character.
  const double L = 2;
  struct Case {
    double vx, vy;
    Expect text;
  };
  // The spring's end lies 3.7252 from the point in every direction. Along y the text is
  // horizontal, centred on x and raised 0.5 * h above the end. Along -x it stays at 90 degrees,
  // moved 1.5 * h towards the point.
  const Case cases[] = {
      {2, 0, Text(3.7252, -L / 2, 90, 4, "k")},
      {0, 2, Text(-L / 2, 3.7252 + 0.5 * 4, 0, 4, "k")},
      {-2, 0, Text(-3.7252 + 1.5 * 4, -L / 2, 90, 4, "k")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vx) + "," + std::to_string(c.vy));
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    // Checked first, so the expected places rest on a length of exactly 2.
    EXPECT_EQ(ctrl.GetTextLengthWH(4, "k"), L);
    ctrl.EnableScripting(TRUE);
    ctrl.DrawSpring(0, 0, c.vx, c.vy, 4, "k");
    ExpectCalls({Calls(ctrl).back()}, {c.text}, 1e-4);
  }
}

// ---- Composition --------------------------------------------------------------------------

TEST(SymbolComposition, PointLoadRecordsOnlyItsPieces) {
  TestCtrl ctrl;
  // Unlike the fitted Symbols fixture, this view has not yet been fitted, which is why a Redraw
  // follows the text.
  ctrl.UseViewport800x600();
  ctrl.EnableScripting(TRUE);
  ctrl.DrawPointLoadPtr(0, 0, 0, -1, 5, "P");
  std::vector<std::string> names;
  for (const Call& c : Calls(ctrl, true)) names.push_back(c.name);
  // The first text of a drawing fits the view on its way.
  EXPECT_EQ(names, (std::vector<std::string>{"DrawLine", "DrawPolygonPtr", "DrawTextWH", "Redraw"}));
  // The head polygon's first recorded value is its point count, 3.
  EXPECT_EQ(Calls(ctrl)[1].values[0], "3");
}

TEST_F(Symbols, UIDStampsEveryPieceSoDeleteUIDHidesTheSymbol) {
  // The UID is set before the support and reset after it. Every stored piece must carry 7, so one
  // DeleteUID marks the whole symbol deleted.
  ctrl.SetUID(7, 0);
  ctrl.DrawSupport(0, 0, 0, 1, 5, 1, -2, TRUE);
  ctrl.SetUID(0, 0);
  ASSERT_GT(ctrl.m_DisplayList.GetSize(), 10);
  for (int i = 0; i < ctrl.m_DisplayList.GetSize(); ++i) EXPECT_EQ(ctrl.m_DisplayList[i]->m_UID, 7);
  ctrl.DeleteUID(7);
  for (int i = 0; i < ctrl.m_DisplayList.GetSize(); ++i) EXPECT_TRUE(ctrl.m_DisplayList[i]->m_bDeleted);
}

TEST_F(Symbols, RotatedSystemStoresRotatedPoints) {
  // x along world y, y along world -x: user (x, y) is world (-y, x).
  ctrl.SetUCS(0, 0, 0, 1, -1, 0);
  // Drops the SetUCS block. The recorder lists user coordinates, so the calls equal those of the
  // unturned case.
  ctrl.m_Script.Clear();
  ctrl.DrawPointLoadPtr(0, 0, 0, -1, 5, nullptr);
  ExpectCalls(Calls(ctrl), {Line(0, 0, 0, 5), Polygon({0, 0, 0.75, 1.2, -0.75, 1.2})});
  auto* shaft = dynamic_cast<CDLine*>(ctrl.m_DisplayList[0]);
  ASSERT_NE(shaft, nullptr);
  // The display list holds world points: the shaft end, user (0, 5), is world (-5, 0).
  EXPECT_NEAR(shaft->m_x2, -5, 1e-6);
  EXPECT_NEAR(shaft->m_y2, 0, 1e-6);
  auto* head = dynamic_cast<CDFilledPoly*>(ctrl.m_DisplayList[1]);
  ASSERT_NE(head, nullptr);
  ASSERT_EQ(head->m_x.GetSize(), 3);
  // The head's second point, user (0.75, 1.2), is world (-1.2, 0.75).
  EXPECT_NEAR(head->m_x[1], -1.2, 1e-6);
  EXPECT_NEAR(head->m_y[1], 0.75, 1e-6);
}

TEST(SymbolComposition, ZeroVectorDrawsNothing) {
  const std::function<void(CVistral2DCtrl&)> symbols[] = {
      [](CVistral2DCtrl& c) { c.DrawPointLoadPtr(1, 1, 0, 0, 5, "P"); },
      [](CVistral2DCtrl& c) { c.DrawLineLoadPtr(1, 1, 4, 1, 0, 0, 1, 2, "a", "b"); },
      [](CVistral2DCtrl& c) { c.DrawMoment(1, 1, 0, 0, 2, "M"); },
      [](CVistral2DCtrl& c) { c.DrawSupport(1, 1, 0, 0, 5, 1, -2, TRUE); },
      [](CVistral2DCtrl& c) { c.DrawSpring(1, 1, 0, 0, 0.5, "k"); },
  };
  int index = 0;
  for (const auto& draw : symbols) {
    SCOPED_TRACE(index++);
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    ctrl.EnableScripting(TRUE);
    // Copied before drawing, so the checks show that a zero vector leaves the data box as it was.
    const CVistral2DCtrl::CWorldBox box = ctrl.m_DataBox;
    draw(ctrl);
    EXPECT_EQ(ctrl.m_DisplayList.GetSize(), 0);
    EXPECT_TRUE(Blocks(ctrl).empty());
    EXPECT_EQ(ctrl.m_DataBox.minX, box.minX);
    EXPECT_EQ(ctrl.m_DataBox.maxY, box.maxY);
  }
}

}  // namespace
