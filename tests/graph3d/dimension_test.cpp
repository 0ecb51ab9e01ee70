// Dimension lines in the control: settings in list order and across frames, the dispatch
// methods, pixels, the colour after a dimension, and picking.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "graph3d/DDimensioning.h"
#include "tests/graph3d/gl_scene.h"

namespace {

// One call of the observer: the render pass in progress, the settings in force and the computed
// layout.
struct Record {
  int pass;
  DimensionSettings settings;
  DimensionLayout layout;
};

// Records every layout a dimension drawing computes while it lives.
class DimensionRecorder {
 public:
  // The observer is a static hook, so it is cleared on destruction to keep later tests from
  // writing into a dead recorder. Copying is deleted because the lambda captures this.
  DimensionRecorder() {
    CDDimensioning::s_Observer = [this](CVistral3DCtrl* control, const DimensionLayout& layout,
                                        const DimensionSettings& settings) {
      records.push_back({control->GetRenderPass(), settings, layout});
    };
  }
  ~DimensionRecorder() { CDDimensioning::s_Observer = nullptr; }
  DimensionRecorder(const DimensionRecorder&) = delete;
  DimensionRecorder& operator=(const DimensionRecorder&) = delete;

  std::vector<Record> records;
};

// The vectors are taken by value so their data outlives the DrawDimPtr call that reads them.
void Dimension(CVistral3DCtrl& ctrl, std::vector<float> a, std::vector<float> b,
               std::vector<float> q, std::vector<float> v, const char* text = "") {
  ctrl.DrawDimPtr(a.data(), b.data(), q.data(), v.data(), text);
}

// The reference dimension: (0,0,0) to (10,0,0) through (0,-2,0) along x.
void Reference(CVistral3DCtrl& ctrl) {
  Dimension(ctrl, {0, 0, 0}, {10, 0, 0}, {0, -2, 0}, {1, 0, 0});
}

// An exact match, unlike the looser Greenish and Reddish tests.
bool Exactly(COLORREF wanted, COLORREF c) {
  return c == wanted;
}

}  // namespace

TEST(DimensionSettings, FollowTheListAndCarryOverToTheNextFrame) {
  DimensionRecorder recorder;
  GlScene scene;
  scene.ctrl->SetAttributes(RGB(200, 200, 200), FALSE, "", 0, 0.0f);
  Reference(*scene.ctrl);
  // The parameters come after the dimension in the list. So pass 0 lays it out with the defaults:
  // black lines, object lines off (extension to y 3) and label "10.0". Pass 2 uses the new values:
  // 10 * 1000 with two digits is "10000.00".
  scene.ctrl->SetDimParams(0x00FF0000, TRUE, 2, 1000.0f);

  scene.Paint();
  ASSERT_EQ(recorder.records.size(), 2u);
  const Record& first = recorder.records[0];
  EXPECT_EQ(first.pass, 0);
  EXPECT_EQ(first.settings.rgbLines, 0u);
  EXPECT_EQ(first.layout.segments[0][1].y, 3.0);
  EXPECT_STREQ(first.layout.label, "10.0");
  const Record& second = recorder.records[1];
  EXPECT_EQ(second.pass, 2);
  EXPECT_EQ(second.settings.rgbLines, 0x00FF0000u);
  EXPECT_TRUE(second.settings.bObjLines);
  EXPECT_STREQ(second.layout.label, "10000.00");

  recorder.records.clear();
  scene.Paint();
  ASSERT_FALSE(recorder.records.empty());
  // On the next frame pass 0 already starts with the line colour the previous frame left.
  EXPECT_EQ(recorder.records[0].pass, 0);
  EXPECT_EQ(recorder.records[0].settings.rgbLines, 0x00FF0000u);
}

TEST(DrawDimPtr, MapsThroughTheUserSystemAndLeavesTheCallerAlone) {
  CVistral3DCtrl ctrl;
  float origin[] = {10, 0, 0}, x[] = {0, 1, 0}, y[] = {-1, 0, 0}, z[] = {0, 0, 1};
  // x maps to (0,1,0) and y to (-1,0,0) about origin (10,0,0). So B (1,2,3) becomes 10 + (0,1,0) +
  // 2(-1,0,0) + 3(0,0,1) = (8,1,3). Q (0,-2,0) becomes (12,0,0), and the direction v maps to
  // (0,1,0) without the origin.
  ctrl.SetUCSPtr(origin, x, y, z, FALSE);
  ctrl.SetUID(12, RGB(0, 255, 0));
  const float boxMin[] = {ctrl.GetSceneMin()[0], ctrl.GetSceneMin()[1], ctrl.GetSceneMin()[2]};
  const float boxMax[] = {ctrl.GetSceneMax()[0], ctrl.GetSceneMax()[1], ctrl.GetSceneMax()[2]};
  float a[] = {0, 0, 0}, b[] = {1, 2, 3}, q[] = {0, -2, 0}, v[] = {1, 0, 0};
  ctrl.DrawDimPtr(a, b, q, v, "L = %.1f");

  const auto* dimension = static_cast<const CDDimensioning*>(
      ctrl.GetDisplayList()[ctrl.GetDisplayList().GetSize() - 1]);
  ASSERT_EQ(dimension->GetKind(), DRAWABLE_DIMENSIONING);
  const struct {
    const float* stored;
    std::vector<float> expected;
  } cases[] = {
      {dimension->m_A, {10, 0, 0}},
      {dimension->m_B, {8, 1, 3}},
      {dimension->m_Q, {12, 0, 0}},
      {dimension->m_V, {0, 1, 0}},
  };
  for (const auto& c : cases)
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(c.stored[i], c.expected[i]);
  EXPECT_STREQ(dimension->m_Text, "L = %.1f");
  EXPECT_EQ(dimension->m_UID, 12);

  const std::vector<float> callers[] = {{0, 0, 0}, {1, 2, 3}, {0, -2, 0}, {1, 0, 0}};
  const float* arrays[] = {a, b, q, v};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(arrays[k][i], callers[k][i]);
  // One position is recorded under UID 12, and the scene box stays as it was before the dimension.
  const CArray<long, long>* positions = ctrl.GetUIDPositions(12);
  ASSERT_NE(positions, nullptr);
  EXPECT_EQ(positions->GetSize(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ctrl.GetSceneMin()[i], boxMin[i]);
    EXPECT_EQ(ctrl.GetSceneMax()[i], boxMax[i]);
  }
}

TEST(SetDimParams, StoresTheFourValuesAndChangesNothingUntilDrawn) {
  CVistral3DCtrl ctrl;
  ctrl.SetUID(3, RGB(1, 2, 3));
  ctrl.SetDimParams(0x0000FF00, TRUE, -1, 2.5f);
  // The parameters sit at index 0, with the UID current when they were added.
  const auto* params = static_cast<const CDDimParams*>(ctrl.GetDisplayList()[0]);
  ASSERT_EQ(params->GetKind(), DRAWABLE_DIMPARAMS);
  EXPECT_EQ(params->m_Settings.rgbLines, 0x0000FF00u);
  EXPECT_TRUE(params->m_Settings.bObjLines);
  EXPECT_EQ(params->m_Settings.nDigits, -1);
  EXPECT_EQ(params->m_Settings.fFactor, 2.5f);
  EXPECT_EQ(params->m_UID, 3);
  // The control's own settings keep their defaults, black and one digit, until the parameters are
  // drawn.
  EXPECT_EQ(ctrl.GetDimSettings().rgbLines, 0u);
  EXPECT_EQ(ctrl.GetDimSettings().nDigits, 1);
}

namespace {

// A green dimension of (-3,0,0) to (3,0,0) through (-3,-1,0) in a box of half size 4; the gap of
// the dimension line lies around (0,-1,0).
struct GreenDimension {
  // Black attributes, green dimension lines, object lines off and one digit. The font switch
  // decides whether s is 5 or follows the outline font of height 1.
  explicit GreenDimension(bool font) : scene(200, 200) {
    AddFrameBox(*scene.ctrl, 4.0f);
    if (font) scene.ctrl->SetAttributes(RGB(0, 0, 0), FALSE, "Arial", 0, 1.0f);
    scene.ctrl->SetDimParams(0x0000FF00, FALSE, 1, 1.0f);
    Dimension(*scene.ctrl, {-3, 0, 0}, {3, 0, 0}, {-3, -1, 0}, {1, 0, 0});
    probe = new FrameProbe;
    scene.ctrl->AddDrawable(probe);
    scene.Paint();
  }
  GlScene scene;
  FrameProbe* probe;
};

}  // namespace

TEST(DimensionPixels, LinesAreUnlitInTheLineColourAndTheGapFollowsTheFont) {
  const auto green = [](COLORREF c) { return Exactly(RGB(0, 255, 0), c); };
  {
    SCOPED_TRACE("no font: s = 5, the gap shows the background");
    GreenDimension d(false);
    // The first part runs from x = -8 to -2.5.
    EXPECT_TRUE(Near(d.scene.window, d.probe->Project(-2.8f, -1, 0), 1, green));
    EXPECT_FALSE(Near(d.scene.window, d.probe->Project(0, -1, 0), 3, green));
  }
  {
    SCOPED_TRACE("outline font of height 1: glyphs in the gap");
    GreenDimension d(true);
    EXPECT_TRUE(Near(d.scene.window, d.probe->Project(-2.5f, -1, 0), 1, green));
    const CPoint m = d.probe->Project(0, -1, 0);
    // With the font, the gap around M holds glyphs drawn in the line colour: more than 5 green
    // pixels in a 24 by 16 box.
    EXPECT_GT(CountPixels(d.scene.window, CRect(m.x - 12, m.y - 8, m.x + 12, m.y + 8), green), 5);
    EXPECT_TRUE(d.scene.window.SavePng("graph3d_dimension_label.png"));
  }
}

namespace {

struct AfterDimension {
  COLORREF color;
  bool select;
};

// [attributes, dimension, face, attributes blue, line elsewhere]; the colour of the face's centre.
COLORREF FaceAfterDimension(const AfterDimension& c) {
  GlScene scene(200, 200);
  scene.ctrl->SetUID(7, RGB(0, 255, 0));
  scene.ctrl->SetAttributes(static_cast<LONG>(c.color), TRUE, "", 0, 0.0f);
  Dimension(*scene.ctrl, {-3, 2, 0}, {3, 2, 0}, {-3, 3, 0}, {1, 0, 0});
  AddFace(*scene.ctrl, {-2, -2, 0, -2, 1, 0, 2, 1, 0, 2, -2, 0}, {0, 0, 1});
  scene.ctrl->SetUID(0, 0);
  scene.ctrl->SetAttributes(RGB(0, 0, 255), TRUE, "", 0, 0.0f);
  float line[] = {-4, -4, 0, 4, -4, 0, 4, 4, 0};
  scene.ctrl->DrawPolylinePtr(3, line);
  if (c.select) {
    LONG set[] = {7};
    scene.ctrl->SetSelectionSet(1, set);
  }
  FrameProbe* probe = new FrameProbe;
  scene.ctrl->AddDrawable(probe);
  scene.Paint();
  const CPoint p = probe->Project(0, -0.5f, 0);
  return scene.window.Pixel(p.x, p.y);
}

}  // namespace

TEST(DimensionColour, ElementsAfterADimensionKeepTheAttributesInForce) {
  EXPECT_TRUE(Reddish(FaceAfterDimension({RGB(255, 0, 0), false})));
  // A colour with its top byte set gives a blend: some green, but red still leading by more than
  // 20.
  const COLORREF blended = FaceAfterDimension({0x010000FF, false});
  SCOPED_TRACE(blended);
  EXPECT_GT(GetGValue(blended), 50);
  EXPECT_GT(GetRValue(blended), GetGValue(blended) + 20);
  // Selecting UID 7 makes the face green.
  EXPECT_TRUE(Greenish(FaceAfterDimension({RGB(255, 0, 0), true})));
}

namespace {

struct PickScene {
  PickScene() : scene(200, 200) {
    scene.ctrl->SetAttributes(RGB(200, 200, 200), FALSE, "", 0, 0.0f);
    // A grey face at z -1 behind the reference dimension gives the pick a background under UID 0.
    AddFace(*scene.ctrl, {-1, -8, -1, -1, 4, -1, 11, 4, -1, 11, -8, -1}, {0, 0, 1});
    scene.ctrl->SetInputMode(3);
  }
  // Each click adds a fresh probe, paints, and picks at the projected point.
  long Click(float x, float y, float z) {
    probe = new FrameProbe;
    scene.ctrl->AddDrawable(probe);
    scene.Paint();
    return scene.ctrl->PickAt(probe->Project(x, y, z), FALSE);
  }
  std::set<long> Selection() const {
    std::set<long> set;
    for (int i = 0; i < scene.ctrl->GetSelection().GetSize(); ++i)
      set.insert(scene.ctrl->GetSelection()[i]);
    return set;
  }
  GlScene scene;
  FrameProbe* probe = nullptr;
};

}  // namespace

TEST(DimensionPicking, PickedOnItsLines) {
  PickScene s;
  s.scene.ctrl->SetUID(12, RGB(0, 255, 0));
  Reference(*s.scene.ctrl);
  // The first part runs from (-5,-2,0) to (2.5,-2,0).
  EXPECT_EQ(s.Click(-1.25f, -2, 0), 12);
  EXPECT_EQ(s.Selection(), std::set<long>{12});
}

// The dimension is tested with the settings in force where it stands in the list, not with
// those the last frame left: only the long extension line of object lines off runs at (0,1,0).
TEST(DimensionPicking, TestedWithTheSettingsBeforeIt) {
  // Object lines on stop the first extension line at y -5, so (0,1,0) hits only the face and the
  // pick gives 0. Object lines off run it to y 3 through (0,1,0), giving 12. Both cases end with
  // object lines off, so the result shows which settings the pick used.
  const struct {
    const char* name;
    BOOL before;
    long picked;
  } cases[] = {
      {"object lines on before, off after", TRUE, 0},
      {"object lines off throughout", FALSE, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PickScene s;
    s.scene.ctrl->SetDimParams(0, c.before, 1, 1.0f);
    s.scene.ctrl->SetUID(12, RGB(0, 255, 0));
    Reference(*s.scene.ctrl);
    s.scene.ctrl->SetUID(0, 0);
    s.scene.ctrl->SetDimParams(0, FALSE, 1, 1.0f);
    EXPECT_EQ(s.Click(0, 1, 0), c.picked);
  }
}

// A picture to look at: a box with a chain of three dimensions along x and one along z.
TEST(DimensionPicture, ChainAlongABox) {
  GlScene scene(400, 300);
  scene.ctrl->SetAttributes(RGB(180, 120, 60), TRUE, "Arial", 0, 0.4f);
  float box[] = {0, 0, 0, 9, 3, 2};
  scene.ctrl->DrawBoxPtr(box, TRUE, TRUE);
  scene.ctrl->SetDimParams(RGB(0, 0, 160), FALSE, 2, 1.0f);
  // Three dimensions of length 3 chained along x, then one up the box edge at x 9 along z with its
  // own text.
  for (float x : {0.0f, 3.0f, 6.0f})
    Dimension(*scene.ctrl, {x, 0, 0}, {x + 3, 0, 0}, {x, -1, 0}, {1, 0, 0});
  Dimension(*scene.ctrl, {9, 0, 0}, {9, 0, 2}, {10, -1, 0}, {0, 0, 1}, "h = %.2f m");
  scene.ctrl->ResetView(2, TRUE, FALSE);
  scene.ctrl->Redraw();
  scene.Paint();
  EXPECT_TRUE(scene.window.SavePng("graph3d_dimension_chain.png"));
  // Counts pixels in exactly the line colour; more than 100 must show.
  int blue = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) blue += scene.window.Pixel(x, y) == RGB(0, 0, 160);
  EXPECT_GT(blue, 100);
}
