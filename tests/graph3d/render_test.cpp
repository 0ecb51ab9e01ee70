// The frame: clear colour, the three passes over the display list, the context guard and the
// lifecycle of the OpenGL set-up.
#include <gtest/gtest.h>

#include <string>

#include "graph3d/DText3D.h"
#include "tests/graph3d/gl_scene.h"

namespace {

// Bit 24, above the three colour bytes of a COLORREF, marks attributes as transparent in the pass
// cases.
const long kTransparent = 1L << 24;

// Each clear colour byte is taken over 256, so 255 reads back as 254. Setting the background
// changes nothing on screen until the next Paint.
TEST(RenderFrame, ClearColourIsEachByteOver256) {
  GlScene scene;
  scene.ctrl->EnableCoordAxis(FALSE, "X", "Y", "Z");
  scene.Paint();
  EXPECT_EQ(scene.window.Pixel(5, 5), RGB(191, 191, 191));
  scene.ctrl->SetBackgroundColor(0xFFFFFF);
  scene.window.Capture();
  EXPECT_EQ(scene.window.Pixel(5, 5), RGB(191, 191, 191)) << "no repaint until the next paint";
  scene.Paint();
  EXPECT_EQ(scene.window.Pixel(5, 5), RGB(254, 254, 254));
  scene.ctrl->SetBackgroundColor(RGB(0, 128, 255));
  scene.Paint();
  EXPECT_EQ(scene.window.Pixel(5, 5), RGB(0, 128, 254));
}

// With the coordinate axis on, its greenish marks show in the lower right quarter. Turning it off
// takes effect only at the next Paint.
TEST(RenderFrame, CoordAxisSettingWaitsForThePaint) {
  GlScene scene;
  AddFrameBox(*scene.ctrl, 1.0f);
  scene.Paint();
  const CRect lowerRight(scene.window.Width() / 2, scene.window.Height() / 2,
                         scene.window.Width(), scene.window.Height());
  ASSERT_GT(CountPixels(scene.window, lowerRight, Greenish), 0);
  scene.ctrl->EnableCoordAxis(FALSE, "X", "Y", "Z");
  scene.window.Capture();
  EXPECT_GT(CountPixels(scene.window, lowerRight, Greenish), 0);
  scene.Paint();
  EXPECT_EQ(CountPixels(scene.window, lowerRight, Greenish), 0);
}

// Logs "<pass><name>" each time the walk draws it.
class Recorder : public CVistral3DCtrl::CDrawable {
 public:
  // Appends the current pass number and the element's name, such as "0A ", so the log shows the
  // order of drawing.
  Recorder(char name, std::string* log) : m_name(name), m_log(log) {}
  int GetKind() const override { return DRAWABLE_POLYLINE; }
  void Draw(CVistral3DCtrl* control) override {
    *m_log += std::to_string(control->GetRenderPass()) + m_name + " ";
  }

 private:
  char m_name;
  std::string* m_log;
};

class RecordingText : public CDText3D {
 public:
  // Turning off depth testing makes this text drawn only in pass 2, as the 't' cases expect.
  RecordingText(char name, std::string* log) : m_name(name), m_log(log) { m_bDepthTest = FALSE; }
  void Draw(CVistral3DCtrl* control) override {
    *m_log += std::to_string(control->GetRenderPass()) + m_name + " ";
  }

 private:
  char m_name;
  std::string* m_log;
};

struct PassCase {
  const char* list;  // O opaque attributes, T transparent attributes, t depth-less text, else an element
  const char* drawn;
};

// The expected string holds pass and name in drawing order. In the first case, A under opaque
// attributes is drawn in pass 0, B under transparent ones in pass 1, and both again in pass 2.
// With no attributes anywhere, only the depth-less text is drawn.
const PassCase kPassCases[] = {
    {"O A T B", "0A 1B 2A 2B "},
    // Before the first attributes the flag is what the previous pass left.
    {"A O B T C", "0B 1C 2A 2B 2C "},
    {"A T B O C", "0C 1A 1B 2B 2C "},
    {"O t A", "0A 2t 2A "},
    {"A t B", "2t "},
};

TEST(RenderFrame, PassesFollowTheAttributesAndTheirTransparency) {
  for (const PassCase& c : kPassCases) {
    GlScene scene;
    std::string log;
    for (const char* p = c.list; *p != '\0'; ++p) {
      if (*p == ' ') continue;
      // 'O' adds opaque red attributes, and 'T' adds the same red with the transparency bit set.
      if (*p == 'O' || *p == 'T')
        scene.ctrl->SetAttributes(RGB(255, 0, 0) | (*p == 'T' ? kTransparent : 0), FALSE, "", 0, 0);
      else if (*p == 't')
        scene.ctrl->AddDrawable(new RecordingText(*p, &log));
      else
        scene.ctrl->AddDrawable(new Recorder(*p, &log));
    }
    scene.Paint();
    EXPECT_EQ(log, c.drawn) << c.list;
  }
}

// A zero-height rectangle is still stored as the last paint rectangle, but nothing is drawn. The
// paint after it draws both passes, so the zero-size path released the context guard.
TEST(RenderFrame, ZeroSizedPaintStoresTheRectangleAndDrawsNothing) {
  GlScene scene;
  std::string log;
  scene.ctrl->SetAttributes(RGB(255, 0, 0), FALSE, "", 0, 0);
  scene.ctrl->AddDrawable(new Recorder('A', &log));
  scene.ctrl->RenderScene(scene.ctrl->GetRenderDC(), CRect(0, 0, 200, 0));
  EXPECT_EQ(scene.ctrl->GetLastPaintRect(), CRect(0, 0, 200, 0));
  EXPECT_EQ(log, "");
  scene.Paint();
  EXPECT_EQ(log, "0A 2A ") << "the guard was freed";
}

TEST(RenderFrame, AControlHoldingTheGuardKeepsOthersFromPainting) {
  GlScene a, b;
  a.ctrl->EnableCoordAxis(FALSE, "", "", "");
  b.ctrl->EnableCoordAxis(FALSE, "", "", "");
  b.ctrl->SetBackgroundColor(RGB(0, 0, 255));
  b.window.Fill(RGB(10, 20, 30));
  // The holder may take the guard again (1), while any other control is refused (0).
  ASSERT_EQ(a.ctrl->MakeContextCurrent(), 1);
  EXPECT_EQ(a.ctrl->MakeContextCurrent(), 1);
  EXPECT_EQ(b.ctrl->MakeContextCurrent(), 0);
  // b's paint is refused, so its window keeps its fill, but the rectangle is still stored.
  b.Paint();
  EXPECT_EQ(b.window.Pixel(5, 5), RGB(10, 20, 30));
  EXPECT_EQ(b.ctrl->GetLastPaintRect(), b.window.Rect());
  a.ctrl->ReleaseContext();
  b.Paint();
  a.Paint();
  // Once a releases the guard both controls paint. b's blue 255 reads back as 254.
  EXPECT_EQ(b.window.Pixel(5, 5), RGB(0, 0, 254));
  EXPECT_EQ(a.window.Pixel(5, 5), RGB(191, 191, 191));
}

TEST(RenderFrame, WithoutAPixelFormatTheControlStaysBlank) {
  using vex::gl::test::PixelFormatFailure;
  // The failure is set only around construction, so later scenes get a pixel format.
  for (PixelFormatFailure failure : {PixelFormatFailure::NoFormat, PixelFormatFailure::SetFails}) {
    vex::gl::test::SetPixelFormatFailure(failure);
    GlScene scene;
    vex::gl::test::SetPixelFormatFailure(PixelFormatFailure::None);
    EXPECT_EQ(scene.ctrl->GetRenderingContext(), nullptr);
    EXPECT_EQ(scene.ctrl->MakeContextCurrent(), 0);
    scene.window.Fill(RGB(10, 20, 30));
    AddFrameBox(*scene.ctrl, 1.0f);
    scene.Paint();
    // With no rendering context, the paint leaves the window's fill showing, even over the frame
    // box.
    EXPECT_EQ(scene.window.Pixel(100, 75), RGB(10, 20, 30));
  }
}

// The fonts of a control live in its own context: deleting one control's graphics must not
// take another's glyph lists with it, nor keep the other from drawing its texts.
TEST(RenderFrame, DeleteGraphicOfOneControlLeavesAnothersTexts) {
  GlScene a, b;
  for (GlScene* scene : {&a, &b}) {
    AddFrameBox(*scene->ctrl, 1.0f);
    scene->ctrl->EnableCoordAxis(FALSE, "", "", "");
    scene->ctrl->SetAttributes(RGB(0, 0, 255), FALSE, "Arial", 14, 0.4f);
    float at[3] = {0, 0, 0};
    scene->ctrl->DrawText3DPtr(at, "WWW");
  }
  a.Paint();
  b.Paint();
  const int ink = CountPixels(b.window, b.window.Rect(), Bluish);
  ASSERT_GT(ink, 50);
  a.ctrl->DeleteGraphic(FALSE, FALSE, FALSE);
  // Deleting a's graphics clears a's font base, while b's count of blue pixels must stay the same.
  EXPECT_EQ(a.ctrl->GetOutlineFontBase(), 0u);
  b.Paint();
  EXPECT_EQ(CountPixels(b.window, b.window.Rect(), Bluish), ink);
}

TEST(RenderFrame, CreateDestroyAndDeleteAControl) {
  // Three rounds of set-up, text, render, teardown and delete. Rendering with a null DC after
  // teardown must do nothing, and no context may stay current afterwards.
  for (int round = 0; round < 3; ++round) {
    BitmapWindow window(64, 48);
    auto* ctrl = new CVistral3DCtrl;
    ctrl->SetupOpenGL(window.TakeDC());
    ASSERT_NE(ctrl->GetRenderingContext(), nullptr);
    ctrl->SetAttributes(RGB(0, 0, 255), TRUE, "Arial", 12, 1.0f);
    float at[3] = {0, 0, 0};
    ctrl->DrawText3DPtr(at, "A");
    ctrl->RenderScene(ctrl->GetRenderDC(), window.Rect());
    ctrl->TeardownOpenGL();
    EXPECT_EQ(ctrl->GetRenderingContext(), nullptr);
    EXPECT_EQ(ctrl->GetRenderDC(), nullptr);
    ctrl->RenderScene(nullptr, window.Rect());
    delete ctrl;
  }
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

}  // namespace
