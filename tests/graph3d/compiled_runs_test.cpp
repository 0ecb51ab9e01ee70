// Frames that replay compiled runs against frames where every element draws itself: a varied
// scene through the container's methods, over a session of frames that turn the view, add to the
// list, select, and start over, compared pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "graph3d/DPolyline.h"
#include "tests/graph3d/gl_scene.h"
#include "tests/support/resident_memory.h"

namespace {

const int kWidth = 320;
const int kHeight = 240;

void Polygon(CVistral3DCtrl& ctrl, std::vector<float> points, BOOL backFace) {
  ctrl.DrawPolygonPtr(static_cast<short>(points.size() / 3), points.data(), backFace);
}

void Line(CVistral3DCtrl& ctrl, std::vector<float> points) {
  ctrl.DrawPolylinePtr(static_cast<short>(points.size() / 3), points.data());
}

void Text3D(CVistral3DCtrl& ctrl, std::vector<float> at, const char* text, BOOL depthTest) {
  ctrl.DrawText3D2Ptr(at.data(), text, depthTest);
}

// Faces of every primitive, lines, texts of both kinds, titles, dimensions, load and support
// symbols with their cylinders, result triangles of both colourings, transparent groups, and a
// line before the first attributes.
void FirstScene(CVistral3DCtrl& ctrl) {
  Line(ctrl, {-1, -1, 0, 5, -1, 0});
  ctrl.SetUID(1, RGB(255, 255, 0));
  ctrl.SetAttributes(RGB(40, 90, 200), TRUE, "Arial", 14, 0.4f);
  Polygon(ctrl, {0, 0, 0, 2, 0, 0, 1, 1.5f, 0}, FALSE);
  Polygon(ctrl, {2.5f, 0, 0, 4, 0, 0, 4, 1.5f, 0, 2.5f, 1.5f, 0}, TRUE);
  Polygon(ctrl, {0, 2, 0, 1, 2, 0.5f, 1.5f, 3, 1, 0.5f, 3.5f, 1, -0.5f, 3, 0.5f}, TRUE);
  LONG sizes[2] = {4, 4};
  float slab[24] = {2, 2,    0, 5, 2,    0, 5, 4,    0, 2, 4,    0,
                    3, 2.5f, 0, 4, 2.5f, 0, 4, 3.5f, 0, 3, 3.5f, 0};
  ctrl.DrawPolygon2Ptr(2, sizes, slab, TRUE);
  ctrl.SetUID(2, RGB(255, 0, 255));
  ctrl.SetAttributes(RGB(200, 120, 40), FALSE, "", 0, 0.0f);
  float box[6] = {0, 4, 0, 1, 5, 1.5f};
  ctrl.DrawBoxPtr(box, TRUE, TRUE);
  Line(ctrl, {0, 0, 2, 1, 1, 2, 2, 0, 2, 3, 1, 2});
  Text3D(ctrl, {2, 1, 1.5f}, "Öffnung\n1 x 1 m", TRUE);
  Text3D(ctrl, {4, 4, 0.5f}, "ohne Tiefe", FALSE);
  float node[3] = {0, 0, 1};
  ctrl.DrawText2DPtr(node, "K1");
  ctrl.DrawTitle(1, "Geschoss 1");
  ctrl.DrawTitle(2, "Lastfall 3");
  ctrl.SetUID(3, RGB(0, 255, 255));
  ctrl.SetDimParams(RGB(0, 0, 160), TRUE, 2, 1.0f);
  float a[3] = {0, 0, 0}, b[3] = {5, 0, 0}, q[3] = {0, -0.8f, 0}, v[3] = {1, 0, 0};
  ctrl.DrawDimPtr(a, b, q, v, "");
  ctrl.SetAttributes(RGB(0, 140, 0) | (1 << 24), FALSE, "", 0, 0.0f);
  Polygon(ctrl, {-0.5f, -0.5f, 0.8f, 5.5f, -0.5f, 0.8f, 5.5f, 5.5f, 0.8f, -0.5f, 5.5f, 0.8f}, TRUE);
  ctrl.SetUID(4, RGB(255, 0, 0));
  ctrl.SetAttributes(RGB(120, 0, 120), TRUE, "", 0, 0.0f);
  float load[3] = {1, 1, 2}, down[3] = {0, 0, -1};
  ctrl.DrawPointLoadPtr(load, down, 0.15f, 1.0f, "F = 10 kN");
  float support[3] = {5, 5, 0}, c[3] = {1, 0, 100}, cm[3] = {0, 0, 0};
  ctrl.DrawSupport(support, c, cm, 0.8f, TRUE);
  float base[3] = {3, 4.5f, 0}, up[3] = {0, 0, 1.2f};
  ctrl.DrawCylinder(base, up, 0.2f, 0.1f);
  // Result triangles: x, y, z, value per vertex.
  float bands[] = {0, 5, 0, 0, 1,    5, 0, 5,  0.5f, 6, 0, 10,  //
                   1, 5, 0, 5, 1.5f, 6, 0, 10, 0.5f, 6, 0, 10};
  ctrl.DrawTriangles(2, bands, 0.0f, 10.0f, 4, 0);
  float smooth[] = {4, 5, 0.2f, 0, 5, 5, 0.2f, 5, 4.5f, 6, 0.2f, 10};
  ctrl.DrawTriangles(1, smooth, 0.0f, 10.0f, 0, 0);
}

// What a host adds after the first frames: more faces and lines, in a new group.
void SecondScene(CVistral3DCtrl& ctrl) {
  ctrl.SetUID(5, RGB(255, 255, 255));
  ctrl.SetAttributes(RGB(180, 180, 40), TRUE, "Arial", 14, 0.3f);
  Polygon(ctrl, {0, 0, -1, 5, 0, -1, 5, 5, -1, 0, 5, -1}, TRUE);
  Line(ctrl, {0, 0, -1, 5, 5, 2});
  Text3D(ctrl, {2.5f, 2.5f, -1}, "Fundament", TRUE);
}

// Texts and dimensions whose label height differs between the passes that draw them: a
// transparent group without a height of its own takes the height the opaque pass left, the
// last group's, in its own pass and the height of the group before it in the last pass; and a
// text and a dimension ahead of every group, drawn in the transparent pass and the last.
void HeightsPerPass(CVistral3DCtrl& ctrl) {
  Text3D(ctrl, {1, 4, 1}, "vorab", TRUE);
  float a[3] = {0, 4, 0.5f}, b[3] = {4, 4, 0.5f}, q[3] = {0, 4.6f, 0.5f}, v[3] = {1, 0, 0};
  ctrl.DrawDimPtr(a, b, q, v, "");
  ctrl.SetAttributes(RGB(90, 90, 90), FALSE, "Arial", 14, 0.35f);
  Polygon(ctrl, {0, 0, 0, 5, 0, 0, 5, 5, 0, 0, 5, 0}, TRUE);
  ctrl.SetAttributes(RGB(0, 0, 200) | (2 << 24), FALSE, "", 0, 0.0f);
  Text3D(ctrl, {2.5f, 1, 0.5f}, "Glas", TRUE);
  float c[3] = {0, 2, 0.2f}, d[3] = {5, 2, 0.2f}, r[3] = {0, 2.5f, 0.2f};
  ctrl.DrawDimPtr(c, d, r, v, "");
  ctrl.SetAttributes(RGB(200, 0, 0), FALSE, "Arial", 14, 0.9f);
  Line(ctrl, {0, 0, 1, 5, 5, 1});
}

// Elements that draw in GL's current colour right after compiled runs: depth-tested texts after
// result triangles in class bands followed by smooth ones and the other way round, with no
// attributes between, and a line ahead of every group, which takes what the list's end leaves.
void CurrentColourAfterRuns(CVistral3DCtrl& ctrl) {
  Line(ctrl, {-1, 5.5f, 0.5f, 5, 5.5f, 0.5f});
  ctrl.SetAttributes(RGB(200, 200, 200), FALSE, "Arial", 14, 0.6f);
  Polygon(ctrl, {0, 0, 0, 5, 0, 0, 5, 5, 0, 0, 5, 0}, TRUE);
  // Low bands before a smooth triangle whose last corner is high, and the other way round.
  float bands[] = {0, 0, 0.1f, 0, 2, 0, 0.1f, 1, 0, 2, 0.1f, 2};
  float smooth[] = {2.5f, 0, 0.1f, 0, 4.5f, 0, 0.1f, 5, 2.5f, 2, 0.1f, 10};
  ctrl.DrawTriangles(1, bands, 0.0f, 10.0f, 4, 0);
  ctrl.DrawTriangles(1, smooth, 0.0f, 10.0f, 0, 0);
  Text3D(ctrl, {0.5f, 2.5f, 0.5f}, "Band, glatt", TRUE);
  float smooth2[] = {0, 3, 0.1f, 10, 2, 3, 0.1f, 5, 0, 5, 0.1f, 0};
  float bands2[] = {2.5f, 3, 0.1f, 10, 4.5f, 3, 0.1f, 9, 2.5f, 5, 0.1f, 8};
  ctrl.DrawTriangles(1, smooth2, 0.0f, 10.0f, 0, 0);
  ctrl.DrawTriangles(1, bands2, 0.0f, 10.0f, 4, 0);
  Text3D(ctrl, {0.5f, 4.2f, 0.5f}, "glatt, Band", TRUE);
  ctrl.DrawTriangles(1, bands, 0.0f, 10.0f, 4, 0);
  ctrl.DrawTriangles(1, smooth, 0.0f, 10.0f, 0, 0);
}

// Zoom and pan as the host stores them; both survive the next paint's fit.
void SetView(CVistral3DCtrl& ctrl, float zoom, float panX, float panY) {
  float record[15];
  ctrl.GetProjData(record);
  record[4] += panX;
  record[5] += panY;
  record[10] = zoom;
  ctrl.SetProjData(record);
}

void Turn(CVistral3DCtrl& ctrl, float angle) {
  ctrl.GetBallController().SetRotation(unitquaternion(angle, vector3(1.0f, 0.4f, 0.2f)));
}

void Select(CVistral3DCtrl& ctrl, std::vector<LONG> uids) {
  ctrl.SetSelectionSet(static_cast<LONG>(uids.size()), uids.data());
}

struct Step {
  const char* name;
  std::function<void(CVistral3DCtrl&)> apply;
  // Only the triad is left after the list is deleted.
  bool empty = false;
  // The part of the window drawn into; another aspect ratio widens or narrows the view.
  CRect view = CRect(0, 0, kWidth, kHeight);
};

const Step kSession[] = {
    {"first frame", [](CVistral3DCtrl& c) { FirstScene(c), c.Redraw(); }},
    {"unchanged", [](CVistral3DCtrl&) {}},
    {"turned", [](CVistral3DCtrl& c) { Turn(c, 0.7f); }},
    {"turned further", [](CVistral3DCtrl& c) { Turn(c, 2.3f); }},
    {"added to", [](CVistral3DCtrl& c) { SecondScene(c); }},
    {"selected",
     [](CVistral3DCtrl& c) {
       Select(c, {1, 3, 4});
     }},
    {"selection moved",
     [](CVistral3DCtrl& c) {
       Select(c, {2, 5});
     }},
    {"background", [](CVistral3DCtrl& c) { c.SetBackgroundColor(RGB(255, 255, 255)); }},
    {"deleted", [](CVistral3DCtrl& c) { c.DeleteGraphic(FALSE, FALSE, FALSE); }, true},
    {"second scene alone", [](CVistral3DCtrl& c) { SecondScene(c), c.Redraw(); }},
    {"first scene after it", [](CVistral3DCtrl& c) { FirstScene(c), Turn(c, -1.1f); }},
    {"deleted and built again in the other order",
     [](CVistral3DCtrl& c) {
       c.DeleteGraphic(FALSE, FALSE, FALSE);
       FirstScene(c);
       SecondScene(c);
     }},
    {"label heights that differ from pass to pass",
     [](CVistral3DCtrl& c) {
       c.DeleteGraphic(FALSE, FALSE, FALSE);
       HeightsPerPass(c);
       c.Redraw();
     }},
    {"the same turned", [](CVistral3DCtrl& c) { Turn(c, 0.3f); }},
    {"texts and a line in the colour compiled runs leave",
     [](CVistral3DCtrl& c) {
       c.DeleteGraphic(FALSE, FALSE, FALSE);
       CurrentColourAfterRuns(c);
       c.Redraw();
     }},
    {"the same turned over", [](CVistral3DCtrl& c) { Turn(c, 2.8f); }},
    {"the same zoomed into", [](CVistral3DCtrl& c) { SetView(c, 0.5f, 0.5f, 0.5f); }},
    {"both scenes, zoomed in until the near plane cuts quads",
     [](CVistral3DCtrl& c) {
       c.DeleteGraphic(FALSE, FALSE, FALSE);
       FirstScene(c);
       SecondScene(c);
       c.Redraw();
       Turn(c, 0.9f);
       SetView(c, 0.12f, 0, 0);
     }},
    {"zoomed further and panned", [](CVistral3DCtrl& c) { SetView(c, 0.06f, 1.5f, -1.0f); }},
    {"panned the other way", [](CVistral3DCtrl& c) { SetView(c, 0.3f, -3.0f, 2.0f); }},
    {"a wider field of view", [](CVistral3DCtrl& c) { SetView(c, 0.5f, 0, 0); }, false,
     CRect(0, 0, kWidth, kHeight / 2)},
    {"a narrower field of view", [](CVistral3DCtrl&) {}, false, CRect(0, 0, kWidth / 2, kHeight)},
};

int Differences(const BitmapWindow& a, const BitmapWindow& b) {
  int differ = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) differ += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  return differ;
}

TEST(CompiledRuns, EveryFrameOfASessionMatchesTheOneDrawnElementByElement) {
  GlScene compiled(kWidth, kHeight);
  GlScene direct(kWidth, kHeight);
  direct.ctrl->EnableCompiledRuns(FALSE);
  for (const Step& step : kSession) {
    step.apply(*compiled.ctrl);
    step.apply(*direct.ctrl);
    compiled.ctrl->RenderScene(compiled.ctrl->GetRenderDC(), step.view);
    direct.ctrl->RenderScene(direct.ctrl->GetRenderDC(), step.view);
    compiled.window.Capture();
    direct.window.Capture();
    const int differ = Differences(compiled.window, direct.window);
    if (differ != 0) {
      compiled.window.SavePng("graph3d_compiled_runs_differ_compiled.png");
      direct.window.SavePng("graph3d_compiled_runs_differ_direct.png");
    }
    ASSERT_EQ(differ, 0) << step.name;
    int ink = 0;
    const COLORREF background = direct.window.Pixel(0, 0);
    for (int y = 0; y < kHeight; y += 2)
      for (int x = 0; x < kWidth; x += 2) ink += direct.window.Pixel(x, y) != background ? 1 : 0;
    if (step.empty)
      EXPECT_LT(ink, 200) << step.name << ": nothing of the scene is left";
    else
      EXPECT_GT(ink, 1000) << step.name << ": the scene is on screen";
  }
  EXPECT_TRUE(compiled.window.SavePng("graph3d_compiled_runs.png"));
}

// What a run of elements leaves current for the next element that draws without setting it:
// the colour and normal of its last vertex, as drawing the elements at once leaves them. A text
// after the run shows the colour it draws in; GL may answer a query otherwise.
TEST(CompiledRuns, ARunLeavesTheCurrentColourAndNormalOfDrawingAtOnce) {
  float bands[] = {0, 0, 0, 8, 2, 0, 0, 9, 0, 2, 0, 10};
  float smooth[] = {3, 0, 0, 10, 5, 0, 1, 5, 3, 2, 0, 0};
  const auto Bands = [&](CVistral3DCtrl& c) { c.DrawTriangles(1, bands, 0.0f, 10.0f, 4, 0); };
  const auto Smooth = [&](CVistral3DCtrl& c) { c.DrawTriangles(1, smooth, 0.0f, 10.0f, 0, 0); };
  const auto Face = [](CVistral3DCtrl& c) {
    Polygon(c, {0, 3, 1, 2, 3, 1, 2, 4, 2, 0, 4, 2}, TRUE);
  };
  const auto Slab = [](CVistral3DCtrl& c) {
    LONG sizes[2] = {4, 3};
    float points[21] = {0, 0, 1, 4, 0, 1, 4, 4, 1, 0, 4, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1};
    c.DrawPolygon2Ptr(2, sizes, points, FALSE);
  };
  const auto Cylinder = [](CVistral3DCtrl& c) {
    float base[3] = {1, 1, 0}, axis[3] = {0, 0.5f, 1};
    c.DrawCylinder(base, axis, 0.3f, 0.2f);
  };
  const auto Stroke = [](CVistral3DCtrl& c) { Line(c, {0, 0, 2, 4, 4, 2}); };
  using Add = std::function<void(CVistral3DCtrl&)>;
  const struct {
    const char* name;
    std::vector<Add> elements;
  } cases[] = {
      {"bands, then smooth", {Bands, Smooth}},
      {"smooth, then bands", {Smooth, Bands}},
      {"bands, then a face", {Bands, Face}},
      {"smooth, then a slab with a hole", {Smooth, Slab}},
      {"a cylinder after smooth triangles", {Smooth, Cylinder}},
      {"a line after bands", {Bands, Stroke}},
      {"a face, then a line", {Face, Stroke}},
      {"a line alone", {Stroke}},
  };
  for (const auto& c : cases) {
    GlScene compiled(kWidth, kHeight);
    GlScene direct(kWidth, kHeight);
    direct.ctrl->EnableCompiledRuns(FALSE);
    FrameProbe* probes[2] = {new FrameProbe, new FrameProbe};
    GlScene* scenes[2] = {&compiled, &direct};
    for (int s = 0; s < 2; ++s) {
      CVistral3DCtrl& ctrl = *scenes[s]->ctrl;
      ctrl.SetAttributes(RGB(30, 60, 90), TRUE, "Arial", 14, 1.5f);
      for (const Add& add : c.elements) add(ctrl);
      ctrl.AddDrawable(probes[s]);
      Text3D(ctrl, {0, 1, 3}, "Farbe", TRUE);
      ctrl.Redraw();
      scenes[s]->Paint();
      scenes[s]->Paint();
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(probes[0]->color[k], probes[1]->color[k]) << c.name;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(probes[0]->normal[k], probes[1]->normal[k]) << c.name;
    EXPECT_EQ(Differences(compiled.window, direct.window), 0) << c.name;
  }
}

// Smooth result triangles on a grid 400 wide, x, y, 0 and a value per corner.
std::vector<float> ResultField(int triangles) {
  std::vector<float> field;
  for (int t = 0; t < triangles; ++t) {
    const float x = static_cast<float>(t % 400), y = static_cast<float>(t / 400);
    field.insert(field.end(), {x, y, 0, x, x + 1, y, 0, y, x, y + 1, 0, x + y});
  }
  return field;
}

// A run too long for one draw goes in parts, each flushed before the next; the picture is the
// one drawn at once, turned so that the back of the field shows too.
TEST(CompiledRuns, ARunDrawnInPartsMatchesTheOneDrawnElementByElement) {
  GlScene compiled(kWidth, kHeight);
  GlScene direct(kWidth, kHeight);
  direct.ctrl->EnableCompiledRuns(FALSE);
  for (GlScene* scene : {&compiled, &direct}) {
    std::vector<float> field = ResultField(60000);
    scene->ctrl->SetAttributes(RGB(90, 90, 90), TRUE, "", 0, 0.0f);
    scene->ctrl->DrawTriangles(60000, field.data(), 0.0f, 550.0f, 0, 0);
    scene->ctrl->DrawTriangles(60000, field.data(), 0.0f, 550.0f, 6, 0);
    Line(*scene->ctrl, {0, 0, 1, 400, 150, 1});
    scene->ctrl->Redraw();
  }
  for (float angle : {0.0f, 0.8f, 2.6f}) {
    for (GlScene* scene : {&compiled, &direct}) {
      Turn(*scene->ctrl, angle);
      scene->Paint();
    }
    EXPECT_EQ(Differences(compiled.window, direct.window), 0) << "turned by " << angle;
  }
  EXPECT_TRUE(compiled.window.SavePng("graph3d_compiled_run_in_parts.png"));
}

// A host that loads one result after another: each build's buffers go with its deletion.
TEST(CompiledRuns, MemoryStaysBoundedOverDeletingAndBuildingAgain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory in quarantine";
#endif
  const int kTriangles = 100000;
  const std::vector<float> field = ResultField(kTriangles);
  GlScene scene(kWidth, kHeight);
  const auto build = [&] {
    std::vector<float> copy = field;
    scene.ctrl->DrawTriangles(kTriangles, copy.data(), 0.0f, 700.0f, 0, 0);
    scene.ctrl->Redraw();
    scene.Paint();
    scene.ctrl->DeleteGraphic(FALSE, FALSE, FALSE);
    scene.Paint();
  };
  for (int i = 0; i < 3; ++i) build();
  const long before = ResidentKb();
  ASSERT_GT(before, 0);
  const int kCycles = 15;
  for (int i = 0; i < kCycles; ++i) build();
  const long grown = ResidentKb() - before;
  // One build's buffers take 24 MB (two sides of 100,000 triangles of 40 bytes a corner).
  EXPECT_LT(grown, 24 * 1024) << "kB grown over " << kCycles << " builds";
}

// Turning the cache off and on again in the same control changes nothing on screen, and
// picking, which never replays, finds the same element either way.
TEST(CompiledRuns, PickingAndFramesAgreeWithTheCacheOnOrOff) {
  GlScene scene(kWidth, kHeight);
  FirstScene(*scene.ctrl);
  scene.ctrl->Redraw();
  scene.Paint();
  scene.Paint();
  const BitmapWindow& window = scene.window;
  std::vector<COLORREF> before;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) before.push_back(window.Pixel(x, y));
  std::vector<long> picks;
  for (int x = 20; x < kWidth; x += 25)
    picks.push_back(scene.ctrl->PickAt(CPoint(x, kHeight / 2), TRUE));

  scene.ctrl->EnableCompiledRuns(FALSE);
  scene.Paint();
  int differ = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      differ += window.Pixel(x, y) != before[static_cast<size_t>(y) * kWidth + x] ? 1 : 0;
  EXPECT_EQ(differ, 0);
  std::vector<long> again;
  for (int x = 20; x < kWidth; x += 25)
    again.push_back(scene.ctrl->PickAt(CPoint(x, kHeight / 2), TRUE));
  EXPECT_EQ(picks, again);
  EXPECT_NE(std::count(picks.begin(), picks.end(), 0L), static_cast<long>(picks.size()))
      << "the row crosses the scene";
}

}  // namespace
