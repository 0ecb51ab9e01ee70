// Dimension lines and leader dimensions: the lines and texts they make, their value texts, and
// that only those pieces are recorded. The drawing is shown at two pixels per unit, so a text of
// world height 1 advances half a unit per character.
#include <cmath>
#include <functional>

#include "ctrl_fixture.h"

namespace {

using CDrawable = CVistral2DCtrl::CDrawable;
using CDLine = CVistral2DCtrl::CDLine;
using CDText = CVistral2DCtrl::CDText;

// Turns each case's text angle in degrees into radians for the angle check below.
const double kPi = 3.14159265358979323846;
// Half of a tick's extent on each axis: a tick is a 45-degree stroke from (x + kTick, y + kTick)
// to (x - kTick, y - kTick), so its length is 2 · 0.53 · √2 = 1.5 units.
const double kTick = 0.75 * std::sqrt(0.5);

struct Line {
  double x1, y1, x2, y2;
};

// One dimensioning call with its expected display list: the lines in the order they are appended,
// then exactly one text as the last entry, with its anchor, its angle in degrees and its string.
struct DimensionCase {
  const char* name;
  std::function<void(CVistral2DCtrl&)> draw;
  std::vector<Line> lines;
  double textX, textY, textDegrees;
  const char* text;
};

// One tick per dimension end, returned as a list so it can be joined with the other expected
// lines.
std::vector<Line> Ticks(double x, double y) {
  return {{x + kTick, y + kTick, x - kTick, y - kTick}};
}

// Concatenates in the given order, because the lines are checked index by index against the
// display list.
std::vector<Line> Join(std::vector<std::vector<Line>> parts) {
  std::vector<Line> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(Dimensions, LinesAndTexts) {
  // A dimension line at y = 2 from 0 to 10 with extension stubs reaching 0.75 either side of it;
  // with full extension lines they run from the measured points at y = 0 up to 2.75 instead.
  const std::vector<Line> plain = {{0, 2, 10, 2}, {0, 2.75, 0, 1.25}, {10, 2.75, 10, 1.25}};
  const std::vector<Line> ticks = Join({Ticks(0, 2), Ticks(10, 2)});
  const DimensionCase cases[] = {
      {"centred value with two digits",
       [](CVistral2DCtrl& c) { c.DrawDimensioningWH(0, 0, 10, 0, 0, 2, 1, 1, "", 2, FALSE, 0); },
       Join({plain, ticks}), 6.25, 2, 180, "10.00"},
      {"full extension lines",
       [](CVistral2DCtrl& c) { c.DrawDimensioningWH(0, 0, 10, 0, 0, 2, 1, 1, "", 2, TRUE, 0); },
       Join({{{0, 2, 10, 2}, {0, 0, 0, 2.75}, {10, 0, 10, 2.75}}, ticks}), 6.25, 2, 180, "10.00"},
      {"text moved out before the first point",
       [](CVistral2DCtrl& c) {
         // Ten characters at height 2 are 10 units long; at 180 degrees the text runs left from
         // its anchor at -1 to -11, and an extra line carries the dimension line out from 0 to
         // -13.
         c.DrawDimensioningWH(0, 0, 10, 0, 0, 2, 2, 1, "0123456789", 2, FALSE, 1);
       },
       Join({plain, ticks, {{0, 2, -13, 2}}}), -1, 2, 180, "0123456789"},
      {"text moved out behind the second point",
       [](CVistral2DCtrl& c) {
         // Mirror of the case before: the anchor at 21 runs left to 11, and the extra line goes
         // from 10 to 23.
         c.DrawDimensioningWH(0, 0, 10, 0, 0, 2, 2, 1, "0123456789", 2, FALSE, -1);
       },
       Join({plain, ticks, {{10, 2, 23, 2}}}), 21, 2, 180, "0123456789"},
      {"pixel-high text measures in pixels",
       [](CVistral2DCtrl& c) {
         // Two pixels high at two pixels per unit is one unit, so the text lands where the
         // world-high case puts it: "10.00" is 2.5 long, running left from 6.25 to 3.75 and so
         // centred on 5.
         c.DrawDimensioningSH(0, 0, 10, 0, 0, 2, 2, 1, nullptr, 2, FALSE, 0);
       },
       Join({plain, ticks}), 6.25, 2, 180, "10.00"},
      // Leader from (0, 0) to the knee (3, 4), shoulder towards (10, 4); "5.0" is 1.5 long.
      {"leader with one decimal",
       [](CVistral2DCtrl& c) { c.DrawLeaderDimWH(0, 0, 3, 4, 10, 4, 1, 1, nullptr, 2, 0); },
       {{0, 0, 3, 4}, {3, 4, 6.5, 4}},
       4,
       4,
       0,
       "5.0"},
      {"leader text moved back starts its line at the direction point",
       [](CVistral2DCtrl& c) { c.DrawLeaderDimWH(0, 0, 3, 4, 10, 4, 1, 1, "", 2, -1); },
       {{0, 0, 3, 4}, {3, 4, 6.5, 4}, {10, 4, 5.5, 4}},
       -0.25,
       4,
       0,
       "5.0"},
      {"leader text moved on starts at the knee",
       [](CVistral2DCtrl& c) { c.DrawLeaderDimSH(0, 0, 3, 4, 10, 4, 2, 1, "", 2, 1); },
       {{0, 0, 3, 4}, {3, 4, 6.5, 4}, {3, 4, 7.5, 4}},
       8.25,
       4,
       0,
       "5.0"},
  };
  // Each case gets a fresh control, so entries and blocks of one case never leak into the next.
  for (const DimensionCase& c : cases) {
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    // Scripting must be on for Blocks to see what the call recorded.
    ctrl.EnableScripting(TRUE);
    c.draw(ctrl);
    const int count = ctrl.m_DisplayList.GetSize();
    ASSERT_EQ(count, static_cast<int>(c.lines.size()) + 1) << c.name;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      CDrawable* entry = ctrl.m_DisplayList[static_cast<int>(i)];
      ASSERT_EQ(entry->m_Kind, CDrawable::Line) << c.name << " " << i;
      auto* line = static_cast<CDLine*>(entry);
      const Line& e = c.lines[i];
      EXPECT_NEAR(line->m_x1, e.x1, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(line->m_y1, e.y1, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(line->m_x2, e.x2, 1e-9) << c.name << " " << i;
      EXPECT_NEAR(line->m_y2, e.y2, 1e-9) << c.name << " " << i;
    }
    ASSERT_EQ(ctrl.m_DisplayList[count - 1]->m_Kind, CDrawable::Text) << c.name;
    auto* text = static_cast<CDText*>(ctrl.m_DisplayList[count - 1]);
    EXPECT_NEAR(text->m_x, c.textX, 1e-9) << c.name;
    EXPECT_NEAR(text->m_y, c.textY, 1e-9) << c.name;
    // The angle is stored clockwise positive, so adding the counterclockwise degrees gives zero;
    // remainder folds away multiples of 2π, so 180 and -180 both pass.
    EXPECT_NEAR(std::remainder(text->m_Angle + c.textDegrees * kPi / 180, 2 * kPi), 0, 1e-9)
        << c.name;
    EXPECT_EQ(text->m_Text, c.text) << c.name;

    // Only the pieces are recorded, each through its own method.
    const std::vector<std::string> blocks = Blocks(ctrl);
    ASSERT_EQ(blocks.size(), c.lines.size() + 1) << c.name;
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
      EXPECT_EQ(blocks[i].substr(0, 9), "DrawLine\n") << c.name;
    // A text records as DrawTextSH or DrawTextWH according to whether it is pixel-high, which the
    // entry's m_bAbsolute tells.
    EXPECT_EQ(blocks.back().substr(0, 10), text->m_bAbsolute ? "DrawTextSH" : "DrawTextWH")
        << c.name;
  }
}

// A length and digit count with the text a dimension line and a leader dimension are expected to
// show for them; str is passed as given and may be null.
struct ValueCase {
  double length;
  short nDigits;
  const char* str;
  const char* dimension;
  const char* leader;
};

// The same inputs can give different texts: 2.346 at two digits is "2.35" on a dimension line but
// "2.3" on a leader, three digits give the leader an empty text, seven give both an empty one, and
// a str containing "%s" is shown as given.
TEST(Dimensions, ValueTexts) {
  const ValueCase cases[] = {
      {5, -1, "", "5", "5"},
      {2.5, -1, "", "2.5", "2.5"},
      {2.5, 0, "", "3", "3"},
      {1e12, 0, "", "1000000000000", "1000000000000"},
      {2.5, 1, "", "2.5", "2.5"},
      {2.346, 2, "", "2.35", "2.3"},
      {2.5, 3, "", "2.500", ""},
      {2.5, 7, "", "", ""},
      {2.5, 2, nullptr, "2.50", "2.5"},
      {2.5, 2, "100 %s", "100 %s", "100 %s"},
  };
  for (const ValueCase& c : cases) {
    TestCtrl dimension;
    dimension.UseScale2Drawing();
    // The dimension's text is its last display-list entry, whatever the number of lines before it.
    dimension.DrawDimensioningWH(0, 0, c.length, 0, 0, 1, 1, 1, c.str, c.nDigits, FALSE, 0);
    const int last = dimension.m_DisplayList.GetSize() - 1;
    EXPECT_EQ(static_cast<CDText*>(dimension.m_DisplayList[last])->m_Text, c.dimension)
        << c.length << " " << c.nDigits;
    TestCtrl leader;
    leader.UseScale2Drawing();
    // The leader runs from (0, 0) to the knee (length, 0) with its shoulder towards (length + 1,
    // 0), so the measured length is the given one and its text is entry 2, after the two lines.
    leader.DrawLeaderDimWH(0, 0, c.length, 0, c.length + 1, 0, 1, 1, c.str, c.nDigits, 0);
    EXPECT_EQ(static_cast<CDText*>(leader.m_DisplayList[2])->m_Text, c.leader)
        << c.length << " " << c.nDigits;
  }
}

}  // namespace
