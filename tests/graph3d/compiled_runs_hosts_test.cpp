// Compiled runs as hosts meet them: several controls in one process, each with its own context,
// drawn in turn, deleted, destroyed and made anew; the image export between frames; runs whose
// draws end just below, at and just above the length where they go in parts. Each frame is
// compared pixel for pixel with a control that draws every element itself. And what the process
// keeps once its last view is closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/ui/test_api.h"
#include "tests/graph3d/gl_scene.h"
#include "tests/support/resident_memory.h"
#include "tests/support/temp_env.h"

namespace {

const int kWidth = 240;
const int kHeight = 180;

int Differences(const BitmapWindow& a, const BitmapWindow& b) {
  int differ = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differ += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  return differ;
}

int Ink(const BitmapWindow& window) {
  const COLORREF background = window.Pixel(0, 0);
  int ink = 0;
  for (int y = 0; y < window.Height(); ++y)
    for (int x = 0; x < window.Width(); ++x) ink += window.Pixel(x, y) != background ? 1 : 0;
  return ink;
}

void Turn(CVistral3DCtrl& ctrl, float angle) {
  ctrl.GetBallController().SetRotation(unitquaternion(angle, vector3(1.0f, 0.4f, 0.2f)));
}

// A face, a line, a cylinder and result triangles in one group, with a text after them; shift
// moves it, so that two controls show different scenes.
void Scene(CVistral3DCtrl& ctrl, float shift, COLORREF colour) {
  ctrl.SetUID(7, RGB(255, 255, 0));
  ctrl.SetAttributes(static_cast<LONG>(colour), TRUE, "Arial", 14, 0.5f);
  float face[] = {shift, 0, 0, shift + 4, 0, 0, shift + 4, 3, 0, shift, 3, 0};
  ctrl.DrawPolygonPtr(4, face, TRUE);
  float line[] = {shift, 0, 1, shift + 4, 3, 1};
  ctrl.DrawPolylinePtr(2, line);
  float base[3] = {shift + 2, 1.5f, 0}, axis[3] = {0, 0, 1.5f};
  ctrl.DrawCylinder(base, axis, 0.3f, 0.3f);
  float field[] = {shift, 3, 0.5f, 0, shift + 4, 3, 0.5f, 5, shift + 2, 5, 0.5f, 10};
  ctrl.DrawTriangles(1, field, 0.0f, 10.0f, 0, 0);
  float at[3] = {shift + 0.5f, 0.5f, 1.2f};
  ctrl.DrawText3DPtr(at, "Achse A");
}

// A pair: one control replaying compiled runs, one drawing every element.
struct Pair {
  Pair() : compiled(new GlScene(kWidth, kHeight)), direct(new GlScene(kWidth, kHeight)) {
    direct->ctrl->EnableCompiledRuns(FALSE);
  }
  template <typename Apply>
  void Both(Apply apply) {
    apply(*compiled->ctrl);
    apply(*direct->ctrl);
  }
  void Paint() {
    compiled->Paint();
    direct->Paint();
  }
  int Differ() const { return Differences(compiled->window, direct->window); }

  std::unique_ptr<GlScene> compiled;
  std::unique_ptr<GlScene> direct;
};

// Two controls of a host window drawn in turn: each keeps its own buffers, a deletion in one
// leaves the other's frame as it was, and a control destroyed and made anew (whose context may
// take the old one's handle) builds its runs afresh.
TEST(CompiledRunsInHosts, ControlsDrawnInTurnKeepTheirOwnRuns) {
  auto left = std::make_unique<Pair>();
  auto right = std::make_unique<Pair>();
  left->Both([](CVistral3DCtrl& c) { Scene(c, 0, RGB(200, 60, 60)), c.Redraw(); });
  right->Both([](CVistral3DCtrl& c) { Scene(c, 3, RGB(60, 60, 200)), c.Redraw(); });
  const auto check = [&](const char* step) {
    left->Paint();
    right->Paint();
    EXPECT_EQ(left->Differ(), 0) << step << ": left";
    EXPECT_EQ(right->Differ(), 0) << step << ": right";
    EXPECT_GT(Ink(left->direct->window), 1000) << step;
    EXPECT_GT(Ink(right->direct->window), 1000) << step;
  };
  check("first frames");
  right->Both([](CVistral3DCtrl& c) { Turn(c, 0.8f); });
  check("right turned");
  left->Both([](CVistral3DCtrl& c) { c.DeleteGraphic(FALSE, FALSE, FALSE); });
  right->Paint();
  EXPECT_EQ(right->Differ(), 0) << "right after the left was deleted";
  left->Both([](CVistral3DCtrl& c) { Scene(c, -2, RGB(40, 160, 40)), c.Redraw(); });
  check("left built again");
  left.reset();
  right->Both([](CVistral3DCtrl& c) { Turn(c, 1.9f); });
  right->Paint();
  EXPECT_EQ(right->Differ(), 0) << "right after the left was destroyed";
  left = std::make_unique<Pair>();
  left->Both([](CVistral3DCtrl& c) { Scene(c, 1, RGB(160, 160, 40)), c.Redraw(); });
  check("a new left beside the right");
  right->Both([](CVistral3DCtrl& c) { Scene(c, 0, RGB(0, 0, 0)); });
  check("the right added to");
}

std::vector<char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The export draws in a context of its own that shares the window's; the window's frames before
// and after it replay their runs, and the picture is the one of a control drawing every element.
TEST(CompiledRunsInHosts, AnExportBetweenFramesLeavesTheWindowsRunsAndPicture) {
  Pair pair;
  pair.Both([](CVistral3DCtrl& c) { Scene(c, 0, RGB(200, 60, 60)), c.Redraw(); });
  pair.Paint();
  ASSERT_EQ(pair.Differ(), 0);
  const TempEnvironment env;
  const std::string folder = env.root() + "/";
  const auto save = [&](const char* name) {
    std::vector<std::vector<char>> files;
    for (GlScene* scene : {pair.compiled.get(), pair.direct.get()}) {
      const std::string path = folder + name;
      std::filesystem::remove(path);
      scene->ctrl->SaveAsBMP(PathFromLinux(path.c_str()));
      files.push_back(FileBytes(path));
      scene->window.Capture();
    }
    EXPECT_GT(files[0].size(), 54u) << name;
    EXPECT_EQ(files[0], files[1]) << name;
    EXPECT_EQ(pair.Differ(), 0) << name << ": the window painted after the export";
  };
  save("first.bmp");
  pair.Both([](CVistral3DCtrl& c) { Turn(c, 0.6f); });
  pair.Paint();
  EXPECT_EQ(pair.Differ(), 0) << "turned after the export";
  pair.Both([](CVistral3DCtrl& c) { Scene(c, 3, RGB(60, 60, 200)); });
  save("added.bmp");
  pair.Paint();
  EXPECT_EQ(pair.Differ(), 0) << "added to, exported, then painted";
  pair.Both([](CVistral3DCtrl& c) {
    c.DeleteGraphic(FALSE, FALSE, FALSE);
    Scene(c, 1, RGB(40, 160, 40));
    c.Redraw();
  });
  save("again.bmp");
  pair.Paint();
  EXPECT_EQ(pair.Differ(), 0) << "built again, exported, then painted";
}

// n two-point lines side by side along y, one GL_LINES draw of 2n vertices in a run.
void Lines(CVistral3DCtrl& ctrl, int n) {
  for (int i = 0; i < n; ++i) {
    const float y = static_cast<float>(i) / static_cast<float>(n) * 100.0f;
    float line[] = {0, y, 0, 100, y + 3.0f, 0};
    ctrl.DrawPolylinePtr(2, line);
  }
}

// Smooth result triangles whose draw has 6n vertices (each triangle twice, turned over), and a
// one-sided face of one triangle after it for three more.
void Triangles(CVistral3DCtrl& ctrl, int n, bool face) {
  std::vector<float> field;
  for (int t = 0; t < n; ++t) {
    const float x = static_cast<float>(t % 128), y = static_cast<float>(t / 128);
    field.insert(field.end(), {x, y, 0, x, x + 1, y, 0, y, x, y + 1, 0, x + y});
  }
  ctrl.DrawTriangles(n, field.data(), 0.0f, 256.0f, 0, 0);
  if (face) {
    float corners[] = {0, 0, 0.5f, 128, 0, 0.5f, 64, 64, 0.5f};
    ctrl.DrawPolygonPtr(3, corners, FALSE);
  }
}

// Draws at the length where a draw goes in parts, one vertex or primitive either side.
TEST(CompiledRunsInHosts, DrawsAroundThePartLengthMatchTheOnesDrawnAtOnce) {
  const int kPart = 98304;
  const struct {
    const char* name;
    void (*add)(CVistral3DCtrl&);
  } cases[] = {
      {"lines, a line short of a part", [](CVistral3DCtrl& c) { Lines(c, kPart / 2 - 1); }},
      {"lines, a part", [](CVistral3DCtrl& c) { Lines(c, kPart / 2); }},
      {"lines, a line more than a part", [](CVistral3DCtrl& c) { Lines(c, kPart / 2 + 1); }},
      {"triangles, a part less three",
       [](CVistral3DCtrl& c) { Triangles(c, kPart / 6 - 1, true); }},
      {"triangles, a part", [](CVistral3DCtrl& c) { Triangles(c, kPart / 6, false); }},
      {"triangles, a part and three", [](CVistral3DCtrl& c) { Triangles(c, kPart / 6, true); }},
      {"triangles, two parts and three", [](CVistral3DCtrl& c) { Triangles(c, kPart / 3, true); }},
  };
  for (const auto& c : cases) {
    Pair pair;
    pair.Both([&](CVistral3DCtrl& ctrl) {
      ctrl.SetAttributes(RGB(90, 90, 90), TRUE, "", 0, 0.0f);
      c.add(ctrl);
      ctrl.Redraw();
    });
    for (float angle : {0.0f, 2.5f}) {
      pair.Both([&](CVistral3DCtrl& ctrl) { Turn(ctrl, angle); });
      pair.Paint();
      EXPECT_EQ(pair.Differ(), 0) << c.name << ", turned by " << angle;
      EXPECT_GT(Ink(pair.direct->window), 1000) << c.name;
    }
  }
}

// Controls in windows of their own: the window resized (a new DC for the same context), then
// destroyed and created again on the same control (a new context), each frame as a person sees it
// against a control drawing every element.
TEST(CompiledRunsInHosts, AViewResizedAndMadeAgainShowsWhatItDrawsAtOnce) {
  vex::ui::test::ResetDesktop();
  CVistral3DCtrl compiled;
  CVistral3DCtrl direct;
  direct.EnableCompiledRuns(FALSE);
  const auto open = [&](int top) {
    for (CVistral3DCtrl* c : {&compiled, &direct}) {
      const int left = c == &compiled ? 10 : 300;
      ASSERT_TRUE(c->CreateControl(nullptr, CRect(left, top, left + kWidth, top + kHeight), 1));
      Scene(*c, 0, RGB(200, 60, 60));
      c->Redraw();
      c->UpdateWindow();
    }
  };
  const auto differ = [&] {
    CRect client;
    compiled.GetClientRect(&client);
    HDC a = ::GetDC(compiled.m_hWnd);
    HDC b = ::GetDC(direct.m_hWnd);
    int count = 0, ink = 0;
    const COLORREF background = GetPixel(b, 0, 0);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) {
        const COLORREF p = GetPixel(b, x, y);
        count += GetPixel(a, x, y) != p ? 1 : 0;
        ink += p != background ? 1 : 0;
      }
    ::ReleaseDC(compiled.m_hWnd, a);
    ::ReleaseDC(direct.m_hWnd, b);
    EXPECT_GT(ink, 1000);
    return count;
  };
  open(20);
  EXPECT_EQ(differ(), 0) << "first frame";
  for (CVistral3DCtrl* c : {&compiled, &direct}) {
    CRect rect;
    c->GetWindowRect(&rect);
    c->MoveWindow(rect.left, rect.top, kWidth + 60, kHeight + 40);
    Turn(*c, 0.9f);
    c->Redraw();
    c->UpdateWindow();
  }
  EXPECT_EQ(differ(), 0) << "resized and turned";
  for (CVistral3DCtrl* c : {&compiled, &direct}) {
    c->DestroyWindow();
    Scene(*c, 3, RGB(60, 60, 200));
  }
  open(240);
  EXPECT_EQ(differ(), 0) << "made again with the list it kept and more";
  for (CVistral3DCtrl* c : {&compiled, &direct}) c->DestroyWindow();
  vex::ui::test::ResetDesktop();
}

// A host that closes its 3D view gets back what the view's frames and model held: the heap pages
// kept for the next frame go with the last context.
TEST(CompiledRunsInHosts, ClosingTheLastViewGivesItsMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory in quarantine";
#endif
  // Mesa's libraries and threads stay once a first context was made.
  std::make_unique<GlScene>(kWidth, kHeight)->Paint();
  const long start = ResidentKb();
  ASSERT_GT(start, 0);
  {
    GlScene scene(800, 600);
    scene.ctrl->SetAttributes(RGB(90, 90, 90), TRUE, "", 0, 0.0f);
    for (int i = 0; i < 40000; ++i) {
      const float x = static_cast<float>(i % 200), y = static_cast<float>(i / 200);
      float quad[] = {x, y, 0, x + 0.9f, y, 0, x + 0.9f, y + 0.9f, 0, x, y + 0.9f, 0};
      scene.ctrl->DrawPolygonPtr(4, quad, TRUE);
    }
    Triangles(*scene.ctrl, 200000, false);
    scene.ctrl->Redraw();
    scene.Paint();
    scene.Paint();
    EXPECT_GT(ResidentKb() - start, 100 * 1024) << "kB the view holds";
    scene.ctrl->DeleteGraphic(FALSE, FALSE, FALSE);
    scene.Paint();
  }
  EXPECT_LT(ResidentKb() - start, 48 * 1024) << "kB left after the view closed";
}

}  // namespace
