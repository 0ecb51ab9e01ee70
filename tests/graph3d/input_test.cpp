// The control under the mouse: selection clicks, picking rules, the selection set, the report
// mode, view arithmetic and cursors, on an offscreen 200 x 200 control.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "graph3d/DAttributes.h"
#include "graph3d/DPolyline.h"
#include "graph3d/Vistral3DIds.h"
#include "platform/ole/event_sink.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/graph3d/gl_scene.h"
#include "tests/support/temp_env.h"

namespace {

// Drives a CVistral3DCtrl through its mouse handlers, offscreen in a 200 x 200 GlScene, and checks
// selection sets, picking, report-mode clicks, cursors, panning and zoom. InputCtrl only
// re-exposes the protected handlers so tests can call them directly. InputScene owns the scene and
// an event sink that counts selection-set changes and records clicked UIDs. It projects world
// points to pixels through a FrameProbe painted with the frame, so Paint must run before any At.
// The ReportWindow fixture instead creates a real top-level control and moves, presses and
// releases the pointer through the desktop test API.
class InputCtrl : public CVistral3DCtrl {
 public:
  using CVistral3DCtrl::OnLButtonDblClk;
  using CVistral3DCtrl::OnLButtonDown;
  using CVistral3DCtrl::OnLButtonUp;
  using CVistral3DCtrl::OnMButtonDblClk;
  using CVistral3DCtrl::OnMButtonDown;
  using CVistral3DCtrl::OnMButtonUp;
  using CVistral3DCtrl::OnMouseMove;
  using CVistral3DCtrl::OnMouseWheel;
};

// A lit square face of half size s about (x, y) at depth z, clockwise on screen.
void Face(CVistral3DCtrl& ctrl, long UID, float x, float y, float z, float s) {
  CDPolyline* face = new CDPolyline;
  // The corners run (-,-), (-,+), (+,+), (+,-) about the centre; for x = -1.5 and s = 1 the face
  // spans x from -2.5 to -0.5.
  const float points[] = {x - s, y - s, z, x - s, y + s, z, x + s, y + s, z, x + s, y - s, z};
  for (float v : points) face->m_Points.Add(v);
  // These three values go into the same point array after the corners, so m_Points holds 15 floats
  // while the single contour has 4 points.
  for (float v : {0.0f, 0.0f, 1.0f}) face->m_Points.Add(v);
  face->m_bFace = TRUE;
  face->m_nContours = 1;
  face->m_ContourSizes.Add(4);
  face->m_UID = UID;
  face->m_rgbSelected = RGB(0, 255, 0);
  ctrl.AddDrawable(face);
  ctrl.ExtendSceneBox(face);
}

// Attributes carry the selection colour, so a selectable face's attributes share its UID.
void Attributes(CVistral3DCtrl& ctrl, COLORREF color, long UID = 0) {
  ctrl.SetUID(UID, RGB(0, 255, 0));
  ctrl.SetAttributes(static_cast<LONG>(color), TRUE, "", 0, 0.0f);
}

struct InputScene {
  // scene is declared before ctrl, so it is built first and scene.ctrl already exists when the
  // reference is bound.
  InputScene() : scene(200, 200, new InputCtrl), ctrl(*static_cast<InputCtrl*>(scene.ctrl)) {
    // Only the two events the tests read are handled: selection-set changes are counted, and the
    // UID of a click is taken from the first event argument.
    sink.Connect(ctrl.GetIDispatch(FALSE), [this](DISPID id, const DISPPARAMS* params) {
      if (id == vistral3d::kSelectionSetChanged) ++setChanged;
      if (id == vistral3d::kUIDClicked) clicked.push_back(params->rgvarg[0].lVal);
      return S_OK;
    });
  }
  // The destructor body runs before the members are destroyed, so the sink disconnects while the
  // control still exists.
  ~InputScene() { sink.Disconnect(); }

  // Paints once with a probe, so that points project through the frame's own matrices.
  void Paint() {
    // Each Paint adds a fresh probe, and At always projects through the latest one; probe is null
    // until the first Paint.
    probe = new FrameProbe;
    ctrl.AddDrawable(probe);
    scene.Paint();
  }
  CPoint At(float x, float y, float z) const { return probe->Project(x, y, z); }
  std::set<long> Set() const {
    std::set<long> s;
    // Copying into a std::set makes comparisons ignore order and duplicates in the control's
    // selection array.
    for (int i = 0; i < ctrl.GetSelection().GetSize(); ++i) s.insert(ctrl.GetSelection()[i]);
    return s;
  }
  // Press and release happen at the same point with the same flags and no move between them, so
  // this is a click rather than a drag.
  void Click(CPoint p, UINT flags = 0) {
    ctrl.OnLButtonDown(flags, p);
    ctrl.OnLButtonUp(flags, p);
  }

  GlScene scene;
  InputCtrl& ctrl;
  FrameProbe* probe = nullptr;
  CEventSinkConnection sink;
  int setChanged = 0;
  std::vector<long> clicked;
};

// Faces A (UID 1, red, left) and B (UID 2, blue, right).
void TwoFaces(InputScene& s) {
  // The faces span x -2.5..-0.5 and 0.5..2.5, which leaves a gap around x = 0 where nothing is
  // hit.
  Attributes(s.ctrl, RGB(255, 0, 0), 1);
  Face(s.ctrl, 1, -1.5f, 0, 0, 1);
  Attributes(s.ctrl, RGB(0, 0, 255), 2);
  Face(s.ctrl, 2, 1.5f, 0, 0, 1);
  s.Paint();
}

enum Target { A, B, EMPTY };

// set is the selection expected after the click, and events is how many selection-set-changed
// events that one click fires.
struct ClickStep {
  Target target;
  UINT flags;
  std::set<long> set;
  int events;
};

struct ClickCase {
  const char* name;
  long mode;
  std::vector<ClickStep> steps;
};

}  // namespace

TEST(Selection, ClickSequencesGiveSetsAndEvents) {
  // In mode 3 each click replaces the set, and a click that leaves the set unchanged fires
  // nothing: clicking A twice gives 1 then 0 events. In mode 4, Ctrl toggles membership: A gives
  // {1}, B gives {1, 2}, and A again gives {2}.
  const ClickCase cases[] = {
      {"single: A", 3, {{A, 0, {1}, 1}}},
      {"single: A then B", 3, {{A, 0, {1}, 1}, {B, 0, {2}, 1}}},
      {"single: empty space clears, once", 3, {{A, 0, {1}, 1}, {EMPTY, 0, {}, 1}, {EMPTY, 0, {}, 0}}},
      {"single: A twice", 3, {{A, 0, {1}, 1}, {A, 0, {1}, 0}}},
      {"multiple with Ctrl adds and removes", 4,
       {{A, MK_CONTROL, {1}, 1}, {B, MK_CONTROL, {1, 2}, 1}, {A, MK_CONTROL, {2}, 1}}},
      {"multiple without Ctrl is single", 4, {{A, 0, {1}, 1}, {B, 0, {2}, 1}}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new scene, so the set starts empty and the event count starts at zero.
    InputScene s;
    TwoFaces(s);
    s.ctrl.SetInputMode(c.mode);
    for (const ClickStep& step : c.steps) {
      const int before = s.setChanged;
      // EMPTY aims at (0, 0.9, 0), which lies in the gap between the two faces.
      const CPoint p = step.target == A   ? s.At(-1.5f, 0, 0)
                       : step.target == B ? s.At(1.5f, 0, 0)
                                          : s.At(0, 0.9f, 0);
      s.Click(p, step.flags);
      EXPECT_EQ(s.Set(), step.set);
      EXPECT_EQ(s.setChanged - before, step.events);
    }
  }
}

TEST(Selection, ShiftDragRotatesAndLeavesTheSelection) {
  InputScene s;
  TwoFaces(s);
  s.ctrl.SetInputMode(3);
  // A is selected first, so the drag below must show that a Shift press in mode 3 rotates instead
  // of picking.
  s.Click(s.At(-1.5f, 0, 0));
  const quaternion before = s.ctrl.GetBallController().GetRotation();
  const CPoint p = s.At(1.5f, 0, 0);
  s.ctrl.OnLButtonDown(MK_SHIFT, p);
  EXPECT_TRUE(s.ctrl.IsRotating());
  s.ctrl.OnMouseMove(MK_SHIFT, CPoint(p.x - 40, p.y + 30));
  s.ctrl.OnLButtonUp(MK_SHIFT, CPoint(p.x - 40, p.y + 30));
  EXPECT_FALSE(s.ctrl.IsRotating());
  // The expected event count stays at 1, the one from the first click, so the drag fires no
  // selection event.
  EXPECT_NE(s.ctrl.GetBallController().GetRotation(), before);
  EXPECT_EQ(s.Set(), std::set<long>{1});
  EXPECT_EQ(s.setChanged, 1);
  const auto& list = s.ctrl.GetDisplayList();
  // The first display-list position recorded for a UID indexes its drawable, whose m_bSelected
  // flag shows whether it is drawn as selected.
  EXPECT_TRUE(list[*s.ctrl.GetUIDPositions(1)->GetData()]->m_bSelected);
  EXPECT_FALSE(list[*s.ctrl.GetUIDPositions(2)->GetData()]->m_bSelected);
}

TEST(Selection, SelectedFaceDrawsInItsSelectionColour) {
  InputScene s;
  TwoFaces(s);
  s.ctrl.SetInputMode(3);
  const CPoint a = s.At(-1.5f, 0, 0), b = s.At(1.5f, 0, 0);
  s.Click(a);
  // A second paint is needed so the frame shows the new selection flag before the pixels are read.
  s.scene.Paint();
  EXPECT_TRUE(s.scene.window.SavePng("graph3d_selected.png"));
  // A turns to the green given as its m_rgbSelected in Face, while unselected B keeps its blue.
  EXPECT_TRUE(Greenish(s.scene.window.Pixel(a.x, a.y)));
  EXPECT_TRUE(Bluish(s.scene.window.Pixel(b.x, b.y)));
}

namespace {

struct StackCase {
  const char* name;
  std::vector<std::pair<long, float>> faces;  // UID and depth, in list order
  long picked;
};

std::vector<std::pair<long, float>> Stack(int count) {
  std::vector<std::pair<long, float>> faces;
  // UID n sits at z = n * 0.01, so the highest UID is nearest; with 200 faces, UID 200 must win.
  for (long uid = 1; uid <= count; ++uid) faces.emplace_back(uid, uid * 0.01f);
  return faces;
}

}  // namespace

// Faces stacked under the pixel at the centre; nearer means larger z.
TEST(Picking, NearestNamedFaceUnderThePixelWins) {
  // Whether the near face comes first or last in the list, it still wins. A UID-0 face at z = 1 in
  // front of UID 5 returns 5 instead of 0 or a miss.
  const StackCase cases[] = {
      {"near face first", {{2, 1}, {1, 0}}, 2},
      {"near face last", {{1, 0}, {2, 1}}, 2},
      {"UID 0 in front neither picks nor hides", {{5, 0}, {0, 1}}, 5},
      {"more records than the first buffer holds", Stack(200), 200},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.name);
    InputScene s;
    // These attributes carry UID 0, so each face's own UID comes only from Face.
    Attributes(s.ctrl, RGB(255, 0, 0));
    for (const auto& [uid, z] : c.faces) Face(s.ctrl, uid, 0, 0, z, 1);
    s.Paint();
    EXPECT_EQ(s.ctrl.PickAt(s.At(0, 0, 0), TRUE), c.picked);
  }
}

TEST(Picking, TextInScreenSpaceIsNeverHit) {
  InputScene s;
  Attributes(s.ctrl, RGB(255, 0, 0));
  // The face under the text has UID 0, so a hit on the face would also give 0; only a hit on the
  // UID-4 text could change the result.
  Face(s.ctrl, 0, 0, 0, 0, 1);
  s.ctrl.SetUID(4, RGB(0, 255, 0));
  float pos[3] = {0, 0, 0};
  s.ctrl.DrawText2DPtr(pos, "WWWWWWWW");
  s.Paint();
  EXPECT_EQ(s.ctrl.PickAt(s.At(0, 0, 0), TRUE), 0);
}

TEST(SelectionSet, Protocol) {
  InputScene s;
  Attributes(s.ctrl, RGB(255, 0, 0));
  Face(s.ctrl, 5, -1.5f, 0, 0, 1);
  Face(s.ctrl, 9, 1.5f, 0, 0, 1);
  Face(s.ctrl, 3, 0, 2, 0, 0.5f);
  s.Paint();
  s.ctrl.SetInputMode(3);
  // The small face of UID 3 at (0, 2) is clicked in mode 3, so the set holds one UID before
  // SetSelectionSet is tried.
  s.Click(s.At(0, 2, 0));
  // Passing a null array asks only for the count.
  EXPECT_EQ(s.ctrl.GetSelectionSet(nullptr), 1);

  const int events = s.setChanged;
  LONG wanted[2] = {5, 9};
  s.ctrl.SetSelectionSet(2, wanted);
  // Setting the set by call fires no selection-set-changed event, unlike a click.
  EXPECT_EQ(s.setChanged, events);
  const auto& list = s.ctrl.GetDisplayList();
  auto selected = [&](long uid) { return list[*s.ctrl.GetUIDPositions(uid)->GetData()]->m_bSelected; };
  EXPECT_TRUE(selected(5));
  EXPECT_TRUE(selected(9));
  EXPECT_FALSE(selected(3));
  LONG out[2] = {};
  // The UIDs come back in the order they were given, 5 then 9.
  EXPECT_EQ(s.ctrl.GetSelectionSet(out), 2);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], 9);

  // A count of zero or a negative count clears the set and the selection flags, even though wanted
  // holds UIDs.
  for (LONG num : {0, -1}) {
    s.ctrl.SetSelectionSet(2, wanted);
    s.ctrl.SetSelectionSet(num, wanted);
    EXPECT_EQ(s.ctrl.GetSelection().GetSize(), 0);
    EXPECT_FALSE(selected(5));
    EXPECT_EQ(s.ctrl.GetSelectionSet(nullptr), 0);
  }
  s.ctrl.SetSelectionSet(2, wanted);
  // A null array with a positive count also clears the set.
  s.ctrl.SetSelectionSet(2, nullptr);
  EXPECT_EQ(s.ctrl.GetSelectionSet(nullptr), 0);
}

TEST(ReportMode, HoverCursorAndClickedEvent) {
  InputScene s;
  Attributes(s.ctrl, RGB(255, 0, 0));
  Face(s.ctrl, 7, 0, 0, 0, 1);
  s.Paint();
  s.ctrl.SetInputMode(5);
  const CPoint on = s.At(0, 0, 0);
  // The hover cursor id depends on whether a face is under the point, and it differs from the 203
  // shown over empty space below.
  s.ctrl.OnMouseMove(0, on);
  EXPECT_EQ(s.ctrl.GetCursorId(), 206u);
  // In mode 5 a press on a face fires the clicked event with its UID and also starts rotation.
  s.ctrl.OnLButtonDown(0, on);
  EXPECT_EQ(s.clicked, std::vector<long>{7});
  EXPECT_TRUE(s.ctrl.IsRotating());
  s.ctrl.OnLButtonUp(0, on);

  // Point (2, 2) is a corner away from the face, so the press there adds no clicked event.
  s.ctrl.OnMouseMove(0, CPoint(2, 2));
  EXPECT_EQ(s.ctrl.GetCursorId(), 203u);
  s.ctrl.OnLButtonDown(0, CPoint(2, 2));
  s.ctrl.OnLButtonUp(0, CPoint(2, 2));
  EXPECT_EQ(s.clicked.size(), 1u);
}

// Hovering used to take the UID under the cursor from the selection set.
TEST(ReportMode, HoverLeavesTheSelectionSetAlone) {
  InputScene s;
  Attributes(s.ctrl, RGB(255, 0, 0));
  Face(s.ctrl, 5, 0, 0, 0, 1);
  s.Paint();
  LONG five = 5;
  // The set is filled by call, so this test only asserts that report-mode hovers and clicks on
  // empty space leave it as {5}.
  s.ctrl.SetSelectionSet(1, &five);
  s.ctrl.SetInputMode(5);
  s.ctrl.OnMouseMove(0, CPoint(2, 2));
  EXPECT_EQ(s.ctrl.GetCursorId(), 203u);
  s.ctrl.OnLButtonDown(0, CPoint(2, 2));
  s.ctrl.OnLButtonUp(0, CPoint(2, 2));
  EXPECT_TRUE(s.clicked.empty());
  EXPECT_EQ(s.Set(), std::set<long>{5});
}

TEST(Cursor, FollowsTheModeAfterAMove) {
  const struct {
    long mode;
    UINT cursor;
  } cases[] = {{0, 203}, {1, 204}, {2, 202}, {3, 205}, {4, 205}, {5, 203}, {7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    InputScene s;
    Attributes(s.ctrl, RGB(255, 0, 0));
    Face(s.ctrl, 1, 0, 0, 0, 1);
    s.Paint();
    s.ctrl.SetInputMode(c.mode);
    s.ctrl.OnMouseMove(0, CPoint(2, 2));
    EXPECT_EQ(s.ctrl.GetCursorId(), c.cursor);
  }
}

namespace {

// The polyline (0,0,0)-(2,0,0): radius 1, zoom 1, aspect 1.
struct ViewScene : InputScene {
  ViewScene() {
    // The polyline's centre is x = 1, which gives the starting m_transX of -1.
    Attributes(ctrl, RGB(0, 0, 0));
    float line[6] = {0, 0, 0, 2, 0, 0};
    ctrl.DrawPolylinePtr(2, line);
    // The scene is redrawn before the probe paint, so the projection is fitted to the line before
    // At is used.
    ctrl.Redraw();
    Paint();
  }
  const CGLProjection& P() const { return ctrl.GetProjection(); }
};

}  // namespace

TEST(View, MiddleDragPans) {
  ViewScene s;
  ASSERT_FLOAT_EQ(s.P().m_transX, -1.0f);
  ASSERT_FLOAT_EQ(s.P().m_radius, 1.0f);
  s.ctrl.OnMButtonDown(0, CPoint(100, 100));
  // A drag of +20, -10 pixels moves m_transX by +0.2 and m_transY by +0.1, that is 0.01 units per
  // pixel here with screen y flipped.
  s.ctrl.OnMouseMove(0, CPoint(120, 90));
  s.ctrl.OnMButtonUp(0, CPoint(120, 90));
  EXPECT_NEAR(s.P().m_transX, -0.8f, 1e-5);
  EXPECT_NEAR(s.P().m_transY, 0.1f, 1e-5);
  // After a repaint the same world point lands 20 pixels right and 10 pixels up, which matches the
  // drag.
  const CPoint before = s.At(1, 0, 0);
  s.scene.Paint();
  const CPoint after = s.At(1, 0, 0);
  EXPECT_NEAR(after.x - before.x, 20, 1);
  EXPECT_NEAR(after.y - before.y, -10, 1);
}

TEST(View, ZoomByDragWheelAndDoubleClick) {
  ViewScene s;
  // In mode 2 a left drag zooms: moving 20 pixels up takes m_zoom from 1 to 0.9.
  s.ctrl.SetInputMode(2);
  s.ctrl.OnLButtonDown(0, CPoint(100, 100));
  s.ctrl.OnMouseMove(0, CPoint(100, 80));
  s.ctrl.OnLButtonUp(0, CPoint(100, 80));
  EXPECT_NEAR(s.P().m_zoom, 0.9f, 1e-6);
  s.ctrl.OnLButtonDblClk(0, CPoint(100, 80));
  EXPECT_FLOAT_EQ(s.P().m_zoom, 1.0f);

  // The wheel scales the zoom rather than adding to it: +120 gives 1 x 0.9 = 0.9, then -120 gives
  // 0.9 x 1.1 = 0.99, not back to 1.
  s.ctrl.OnMouseWheel(0, 120, CPoint(0, 0));
  EXPECT_NEAR(s.P().m_zoom, 0.9f, 1e-6);
  s.ctrl.OnMouseWheel(0, -120, CPoint(0, 0));
  EXPECT_NEAR(s.P().m_zoom, 0.99f, 1e-6);
  s.ctrl.OnMButtonDown(0, CPoint(10, 10));
  s.ctrl.OnMouseMove(0, CPoint(30, 10));
  s.ctrl.OnMButtonUp(0, CPoint(30, 10));
  // A middle double click resets both the zoom and the pan set by the preceding middle drag to the
  // fitted values: 1, -1 and 0.
  s.ctrl.OnMButtonDblClk(0, CPoint(30, 10));
  EXPECT_FLOAT_EQ(s.P().m_zoom, 1.0f);
  EXPECT_FLOAT_EQ(s.P().m_transX, -1.0f);
  EXPECT_FLOAT_EQ(s.P().m_transY, 0.0f);
}

TEST(View, UnknownModeLeavesTheLeftButtonIdle) {
  ViewScene s;
  s.ctrl.SetInputMode(7);
  const quaternion turn = s.ctrl.GetBallController().GetRotation();
  s.ctrl.OnLButtonDown(0, CPoint(100, 100));
  // In an unknown mode a left press starts none of the three drags, and the later move changes
  // neither the rotation nor the zoom.
  EXPECT_FALSE(s.ctrl.IsRotating() || s.ctrl.IsPanning() || s.ctrl.IsZooming());
  s.ctrl.OnMouseMove(0, CPoint(150, 50));
  s.ctrl.OnLButtonUp(0, CPoint(150, 50));
  EXPECT_EQ(s.ctrl.GetBallController().GetRotation(), turn);
  EXPECT_FLOAT_EQ(s.P().m_zoom, 1.0f);
  EXPECT_EQ(s.ctrl.GetCursorId(), 0u);
  // The middle drag still pans by the same 0.01 units per pixel: 20 pixels gives -0.8.
  s.ctrl.OnMButtonDown(0, CPoint(100, 100));
  s.ctrl.OnMouseMove(0, CPoint(120, 100));
  EXPECT_NEAR(s.P().m_transX, -0.8f, 1e-5);
  // Releasing the left button after the middle drag leaves no pan in progress, and the wheel still
  // zooms by the factor 0.9.
  s.ctrl.OnLButtonUp(0, CPoint(120, 100));
  EXPECT_FALSE(s.ctrl.IsPanning());
  s.ctrl.OnMouseWheel(0, 120, CPoint(0, 0));
  EXPECT_NEAR(s.P().m_zoom, 0.9f, 1e-6);
}

TEST(Guard, AnotherControlHoldingTheContextBlocksMovesPicksAndRotation) {
  InputScene s;
  Attributes(s.ctrl, RGB(255, 0, 0));
  Face(s.ctrl, 7, 0, 0, 0, 1);
  s.Paint();
  GlScene other(50, 50);
  // While the other control's context is current, hover, pick and press on s all find nothing: UID
  // 0, no rotation and no clicked event.
  ASSERT_TRUE(other.ctrl->MakeContextCurrent());
  s.ctrl.SetInputMode(5);
  const CPoint on = s.At(0, 0, 0);
  s.ctrl.OnMouseMove(0, on);
  EXPECT_EQ(s.ctrl.GetUIDUnderCursor(), 0);
  EXPECT_EQ(s.ctrl.PickAt(on, TRUE), 0);
  s.ctrl.OnLButtonDown(0, on);
  EXPECT_FALSE(s.ctrl.IsRotating());
  EXPECT_TRUE(s.clicked.empty());
  // The context is released at the end so later tests do not start with this control's context
  // current.
  other.ctrl->ReleaseContext();
}

namespace {

// A frame box for the extent, then the given text attributes and a 3D text of UID 9 at the
// origin; with trailing, attributes of height 3 follow the text.
void TextScene(InputScene& s, float height, bool trailing) {
  // The box and the attributes on either side of the text are emitted under UID 0, so only the
  // text itself can pick as 9.
  AddFrameBox(s.ctrl, 4);
  s.ctrl.SetUID(0, 0);
  s.ctrl.SetAttributes(RGB(255, 0, 0), FALSE, "Arial", 12, height);
  s.ctrl.SetUID(9, RGB(0, 255, 0));
  float pos[3] = {0, 0, 0};
  // The text is placed at the origin, so At(0, 0, 0) gives the pixel where it starts.
  s.ctrl.DrawText3DPtr(pos, "HHH");
  s.ctrl.SetUID(0, 0);
  if (trailing) s.ctrl.SetAttributes(RGB(255, 0, 0), FALSE, "Arial", 12, 3.0f);
  s.Paint();
}

// Points of a grid over the control where a pick gives UID 9.
std::vector<CPoint> TextHits(InputScene& s) {
  std::vector<CPoint> hits;
  // The grid has 49 points per axis, from 4 to 196, so up to 2401 picks per scene.
  for (int y = 4; y < 200; y += 4)
    for (int x = 4; x < 200; x += 4)
      if (s.ctrl.PickAt(CPoint(x, y), TRUE) == 9) hits.emplace_back(x, y);
  return hits;
}

}  // namespace

TEST(Picking, OutlineTextIsHitOnItsGlyphs) {
  InputScene s;
  TextScene(s, 3.0f, false);
  const std::vector<CPoint> hits = TextHits(s);
  ASSERT_FALSE(hits.empty());
  // Between the letters and above them nothing is hit.
  EXPECT_LT(hits.size(), 48u * 48u / 4);
  EXPECT_EQ(s.ctrl.PickAt(CPoint(4, 4), TRUE), 0);
}

// The text is tested at the height in force where it stands, not the one the last frame left.
TEST(Picking, TextIsTestedAtTheAttributesBeforeIt) {
  InputScene tall;
  TextScene(tall, 3.0f, false);
  const std::vector<CPoint> tallHits = TextHits(tall);
  ASSERT_FALSE(tallHits.empty());
  InputScene small;
  // This scene is the same except for text height 0.2 and trailing attributes of height 3, the
  // last attributes in the frame.
  TextScene(small, 0.2f, true);
  const CPoint centre = small.At(0, 0, 0);
  for (const CPoint& p : tallHits) {
    // Points within a Manhattan distance of 20 pixels of the text's start are skipped, since the
    // small text may still cover them.
    if (std::abs(p.x - centre.x) + std::abs(p.y - centre.y) < 20) continue;
    EXPECT_EQ(small.ctrl.PickAt(p, TRUE), 0) << p.x << "," << p.y;
  }
}

// ---- The report mode through the window -----------------------------------------------------

namespace {

// A top-level control with a face of UID 7, in the report mode, under a person's mouse.
class ReportWindow : public TempEnvTest {
 protected:
  void SetUp() override {
    // The desktop is reset before creating the control and again after destroying it, so no
    // pointer or window state carries between tests.
    vex::ui::test::ResetDesktop();
    // A null parent makes this a top-level control, 200 x 200, with id 1.
    ASSERT_TRUE(ctrl.CreateControl(nullptr, CRect(0, 0, 200, 200), 1));
    sink.Connect(ctrl.GetIDispatch(FALSE), [this](DISPID id, const DISPPARAMS* params) {
      if (id == vistral3d::kUIDClicked) clicked.push_back(params->rgvarg[0].lVal);
      return S_OK;
    });
    DrawFace();
    ctrl.SetInputMode(5);
  }
  void TearDown() override {
    sink.Disconnect();
    ctrl.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }
  // The face, painted; on becomes its centre's pixel.
  void DrawFace() {
    Attributes(ctrl, RGB(255, 0, 0), 7);
    Face(ctrl, 7, 0, 0, 0, 1);
    FrameProbe* probe = new FrameProbe;
    ctrl.AddDrawable(probe);
    ctrl.Redraw();
    // UpdateWindow paints before the assertion, and a positive draw count shows the probe's
    // matrices are from a real frame before on is projected.
    ctrl.UpdateWindow();
    ASSERT_GT(probe->draws, 0);
    on = probe->Project(0, 0, 0);
  }
  void Click() {
    // The test clock moves 1000 before each press, so consecutive Clicks are kept apart in time.
    vex::ui::test::AdvanceClock(1000);
    vex::ui::test::PressAt(ctrl.m_hWnd, on);
    vex::ui::test::ReleaseAt(ctrl.m_hWnd, on);
  }

  CVistral3DCtrl ctrl;
  CEventSinkConnection sink;
  std::vector<long> clicked;
  CPoint on;
};

}  // namespace

// The UID under the cursor is the one of the scene shown in the mode in force: once the scene
// is rebuilt or the mode changed, a press where the pointer rests reports nothing until a move
// finds what is under it now.
TEST_F(ReportWindow, APressAfterTheSceneOrTheModeChangedReportsNothingStale) {
  const struct {
    const char* what;
    std::function<void(CVistral3DCtrl&)> change;
    // afterAMove is what a click reports once the pointer has moved again. The face is gone after
    // the two deletions, while the mode toggle keeps it, so 7 comes back.
    std::vector<long> afterAMove;
  } cases[] = {
      {"scene deleted", [](CVistral3DCtrl& c) { c.DeleteGraphic(FALSE, FALSE, FALSE); }, {}},
      {"scene rebuilt without the face",
       [](CVistral3DCtrl& c) {
         c.DeleteGraphic(FALSE, FALSE, FALSE);
         c.SetUID(0, 0);
         AddFrameBox(c, 1.0f);
         c.Redraw();
         c.UpdateWindow();
       },
       {}},
      {"mode changed and back",
       [](CVistral3DCtrl& c) {
         c.SetInputMode(0);
         c.SetInputMode(5);
       },
       {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh face and a confirmed UID 7 under the pointer, whatever the
    // previous case left.
    ctrl.DeleteGraphic(FALSE, FALSE, FALSE);
    DrawFace();
    // The pointer steps one pixel aside and back so that a real move lands on the face's centre,
    // even if the pointer already rested there.
    vex::ui::test::MoveTo(ctrl.m_hWnd, on + CPoint(1, 0));
    vex::ui::test::MoveTo(ctrl.m_hWnd, on);
    ASSERT_EQ(ctrl.GetUIDUnderCursor(), 7);
    clicked.clear();
    Click();
    EXPECT_EQ(clicked, std::vector<long>{7});
    c.change(ctrl);
    clicked.clear();
    Click();
    // The press comes right after the change with no move between, so any report here would be a
    // stale UID.
    EXPECT_TRUE(clicked.empty());
    vex::ui::test::MoveTo(ctrl.m_hWnd, on + CPoint(1, 0));
    vex::ui::test::MoveTo(ctrl.m_hWnd, on);
    clicked.clear();
    Click();
    EXPECT_EQ(clicked, c.afterAMove);
  }
}
