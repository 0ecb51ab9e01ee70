// A small frame of members as a container draws it, rendered once and kept as a PNG to look at.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/graph3d/gl_scene.h"

namespace {

// Both the corner check and the unfilled-wire-frame check compare with this exact value, so it has
// to equal the colour the scene clears to.
const COLORREF kBackground = RGB(191, 191, 191);

// An I-section outline of depth h and width b in metres, twelve points.
std::vector<float> ISection(float h, float b, float tw, float tf) {
  // The points are flat x,y pairs, counter-clockwise from the bottom-left flange corner, with web
  // faces at ±tw/2 and inner flange faces at ±(h/2 - tf). With h = 0.3 and tf = 0.0107, the lower
  // inner face is at y = -0.1393.
  return {-b / 2,  -h / 2,      b / 2,       -h / 2,     b / 2,  -h / 2 + tf, tw / 2, -h / 2 + tf,
          tw / 2,  h / 2 - tf,  b / 2,       h / 2 - tf, b / 2,  h / 2,       -b / 2, h / 2,
          -b / 2,  h / 2 - tf,  -tw / 2,     h / 2 - tf, -tw / 2, -h / 2 + tf, -b / 2, -h / 2 + tf};
}

bool Dark(COLORREF c) {
  return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60;
}

// Blue must be at least 60 below green. The swept member's RGB(220, 200, 40) passes because 40 +
// 60 = 100 < 200, while the grey background fails because 191 + 60 is not below 191.
bool Yellowish(COLORREF c) {
  return GetRValue(c) > 90 && GetGValue(c) > 90 && GetBValue(c) + 60 < GetGValue(c);
}

TEST(MembersRender, ColumnsBeamTaperSweepAndWireFrame) {
  GlScene scene(480, 360);
  CVistral3DCtrl& ctrl = *scene.ctrl;
  ctrl.ResetView(2, TRUE, FALSE);
  ctrl.EnableCoordAxis(FALSE, "", "", "");
  std::vector<float> column = ISection(0.3f, 0.15f, 0.0071f, 0.0107f);
  std::vector<float> deep = ISection(0.6f, 0.2f, 0.012f, 0.019f);
  std::vector<float> box = {-0.1f, -0.2f, 0.1f, -0.2f, 0.1f, 0.2f, -0.1f, 0.2f};
  // The count is in points, not floats, and the returned number is what ExtrudePtr takes as a
  // section.
  const LONG ipe = ctrl.DefineProfilePtr(12, column.data());
  const LONG haunch = ctrl.DefineProfilePtr(12, deep.data());
  const LONG rect = ctrl.DefineProfilePtr(4, box.data());

  ctrl.SetAttributes(RGB(220, 40, 40), FALSE, "", 0, 0.0f);
  float feet[2][3] = {{0, 0, 0}, {5, 0, 0}}, heads[2][3] = {{0, 0, 3}, {5, 0, 3}};
  for (int i = 0; i < 2; ++i) ctrl.ExtrudePtr(feet[i], heads[i], ipe, ipe, 0.0f);
  ctrl.SetAttributes(RGB(40, 40, 220), FALSE, "", 0, 0.0f);
  ctrl.ExtrudePtr(heads[0], heads[1], ipe, ipe, 0.0f);
  ctrl.SetAttributes(RGB(40, 180, 40), FALSE, "", 0, 0.0f);
  float taperEnd[3] = {5, 4, 3};
  // The member starts with the deeper section and ends with the column section, so the green
  // member tapers along y from the beam's right end.
  ctrl.ExtrudePtr(heads[1], taperEnd, haunch, ipe, 0.0f);
  ctrl.SetAttributes(RGB(220, 200, 40), FALSE, "", 0, 0.0f);
  // Four points at y = 4 climb from the ground to z = 3, and the yellow check at (2, 4, 3) lies on
  // the last, level segment; there is one section and one twist per point.
  float bend[12] = {0, 4, 0, 0, 4, 2, 1, 4, 3, 3, 4, 3};
  LONG numbers[4] = {rect, rect, rect, rect};
  float twists[4] = {0, 0, 30, 90};
  ctrl.ExtrudeAlongPolyExPtr(4, bend, numbers, twists);
  ctrl.SetAttributes(RGB(0, 0, 0), FALSE, "", 0, 0.0f);
  float wireEnd[3] = {0, 4, 3};
  // The section number is passed negated; the two checks below expect dark outline pixels near
  // this member's axis but background on it.
  ctrl.ExtrudePtr(heads[0], wireEnd, -ipe, ipe, 0.0f);
  FrameProbe* probe = new FrameProbe;
  ctrl.AddDrawable(probe);
  ctrl.Redraw();
  scene.Paint();
  scene.Paint();
  EXPECT_TRUE(scene.window.SavePng("graph3d_members.png"));

  auto near = [&](float x, float y, float z, const std::function<bool(COLORREF)>& test,
                  int radius = 3) {
    return Near(scene.window, probe->Project(x, y, z), radius, test);
  };
  EXPECT_TRUE(near(0, 0, 1.5f, Reddish)) << "column";
  EXPECT_TRUE(near(5, 0, 1.5f, Reddish)) << "column";
  EXPECT_TRUE(near(2.5f, 0, 3, Bluish)) << "beam";
  EXPECT_TRUE(near(5, 1, 3, Greenish)) << "tapered member";
  EXPECT_TRUE(near(2, 4, 3, Yellowish)) << "swept member";
  // The wire frame has lines only along the outline, a few pixels off its axis.
  EXPECT_TRUE(near(0, 2, 3, Dark, 15)) << "wire frame member";
  EXPECT_TRUE(near(0, 2, 3, [](COLORREF c) { return c == kBackground; }, 4))
      << "a wire frame member is not filled";
  EXPECT_EQ(scene.window.Pixel(2, 2), kBackground);
}

}  // namespace
