// The control in a headless window: a sample drawing painted with its overlays, probed at a few
// pixels and saved as PNG in the tests' output folder; then moved, recoloured and hidden by UID,
// and its recorded calls saved.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ctrl_fixture.h"
#include "platform/base/codepage.h"
#include "platform/gdi/surface.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/support/temp_env.h"

namespace {

using CDText = CVistral2DCtrl::CDText;

const double kPi = 3.14159265358979323846;

// Each test gets a 400 x 300 control with scripting on, axes and a top title. It holds a red
// filled square under UID 1, a wide blue line under UID 2, and an unselectable green hatched
// square under UID 3. An arc, a turned text, a drag line and a marker follow, and everything is
// painted once before the test. The desktop is reset at both ends so windows from one test do not
// reach the next.
class ControlWindow : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_TRUE(ctrl.CreateControl(nullptr, CRect(0, 0, 400, 300), 1));
    ctrl.EnableScripting(TRUE);
    ctrl.EnableCoordAxis(TRUE, TRUE, "X", FALSE, "Y");
    ctrl.DrawTitel("Querschnitt", 0x04, 16);
    ctrl.SetUID(1, 0);
    ctrl.SetAttributes(0x0000FF, 0, 0, TRUE);  // red, solid fill
    Square(1, 1, 3, 3);
    ctrl.SetUID(2, 0);
    ctrl.SetAttributes(0xFF0000, 5, 3, TRUE);  // blue, four pixels wide
    Line(0, 5, 10, 5);
    ctrl.SetUID(3, 0);
    ctrl.SetAttributes(0x008000, 0, 1, FALSE);  // green hatch
    Square(6, 1, 9, 3);
    ctrl.SetAttributes(0x000000, 2, 3, FALSE);
    Arc(5, 3, 7, 3, 5, 5);
    auto* text = ctrl.Add(new CDText);
    text->m_x = 1;
    text->m_y = 4;
    text->m_Angle = -20 * kPi / 180;
    text->m_PixelHeight = 14;
    text->m_Text = "Gurt";
    ctrl.SetDragLine(0, 0, 4, 3, 0x808000, 2);
    ctrl.SetPMMarker(8, 4.5, 3);
    Paint();
  }
  void TearDown() override { vex::ui::test::ResetDesktop(); }

  // The helpers grow the data box by each shape's corners themselves, so the fit covers every
  // shape.
  void Square(double x1, double y1, double x2, double y2) {
    ctrl.AddPolygon({x1, x2, x2, x1}, {y1, y1, y2, y2});
    ctrl.GrowDataBox(x1, y1);
    ctrl.GrowDataBox(x2, y2);
  }
  void Line(double x1, double y1, double x2, double y2) {
    ctrl.Add(new CVistral2DCtrl::CDLine(x1, y1, x2, y2));
    ctrl.GrowDataBox(x1, y1);
    ctrl.GrowDataBox(x2, y2);
  }
  // The arc ends are both 2 from its centre (5, 3), so growing by 2 each way covers its whole
  // circle.
  void Arc(double cx, double cy, double x1, double y1, double x2, double y2) {
    ctrl.Add(new CVistral2DCtrl::CDArc(cx, cy, x1, y1, x2, y2));
    ctrl.GrowDataBox(cx - 2, cy - 2);
    ctrl.GrowDataBox(cx + 2, cy + 2);
  }
  // Invalidating and then updating paints at once instead of waiting for a message loop.
  void Paint() {
    ctrl.Invalidate(FALSE);
    ctrl.UpdateWindow();
  }
  // Goes through the control's own world-to-device mapping, so it follows any change of the view.
  COLORREF PixelAt(double x, double y) {
    HDC dc = ::GetDC(ctrl);
    const COLORREF colour = ::GetPixel(dc, ctrl.ScreenX(x), ctrl.ScreenY(y));
    ::ReleaseDC(ctrl, dc);
    return colour;
  }

  TestCtrl ctrl;
};

TEST_F(ControlWindow, PaintsTheSampleAndSavesItAsPng) {
  HDC dc = ::GetDC(ctrl);
  // The outer frame is grey, while the far corner is white.
  EXPECT_EQ(::GetPixel(dc, 0, 0), 0xC0C0C0u);
  EXPECT_EQ(::GetPixel(dc, 0, 150), 0xC0C0C0u);
  EXPECT_EQ(::GetPixel(dc, 399, 299), 0xFFFFFFu);
  ::ReleaseDC(ctrl, dc);
  EXPECT_EQ(PixelAt(2, 2), 0x0000FFu);
  EXPECT_EQ(PixelAt(9.5, 5), 0xFF0000u);
  EXPECT_EQ(PixelAt(4.5, 2), 0xFFFFFFu);

  std::filesystem::create_directories("graph2d_output");
  HDC window = ::GetDC(ctrl);
  EXPECT_TRUE(GdiSaveDCAsPng(window, "graph2d_output\\sample.png"));
  ::ReleaseDC(ctrl, window);
  std::ifstream png("graph2d_output/sample.png", std::ios::binary);
  // A PNG file starts with one byte followed by the letters PNG, which this reads back.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(png), {}).substr(1, 3), "PNG");
}

TEST_F(ControlWindow, MovesRecoloursAndHidesByUid) {
  // The red square is hit inside; after the move it shows two units to the right.
  const CArray<CVistral2DCtrl::CDrawable*, CVistral2DCtrl::CDrawable*>* square = ctrl.GetUIDEntries(1);
  // Entry 0 under a UID is its attributes entry, which is why UID 3 is cast so below. Entry 1 is
  // the square.
  ASSERT_NE(square, nullptr);
  EXPECT_TRUE((*square)[1]->HitTest(2, 2));
  // Moving by 2 puts the square at x 3 to 5, so x 4.5 turns red and x 1.5 empty. The repaint
  // happens only once pending messages are pumped.
  ctrl.MoveEntity(1, 2, 0);
  PumpWaitingMessages();
  EXPECT_EQ(PixelAt(4.5, 2), 0x0000FFu);
  EXPECT_EQ(PixelAt(1.5, 2), 0xFFFFFFu);

  ctrl.SelectEntity(1, 0x00FFFF, 0, 0);
  PumpWaitingMessages();
  EXPECT_EQ(PixelAt(4.5, 2), 0x00FFFFu);
  // The green hatch is not selectable and keeps its colour.
  ctrl.SelectEntity(3, 0x00FFFF, 0, 0);
  // The attributes were set with bSelectable FALSE, so the select call leaves the colour
  // unchanged.
  EXPECT_EQ(static_cast<CVistral2DCtrl::CDAttributes*>((*ctrl.GetUIDEntries(3))[0])->m_Color, 0x008000u);

  ctrl.DeleteUID(1);
  PumpWaitingMessages();
  EXPECT_EQ(PixelAt(4.5, 2), 0xFFFFFFu);
}

// The script begins with DrawTitel, so the axis call made after EnableScripting is not among the
// recorded ones. Each call is its name, then tab-indented parameters, then a blank line, with
// colours as hexadecimal COLORREF values.
TEST_F(ControlWindow, SavesTheRecordedCalls) {
  const std::string path = root() + "/test.script.txt";
  EXPECT_EQ(ctrl.m_Script.Save(PathFromLinux(path)), 1);
  std::ifstream in(path, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(text.rfind("DrawTitel\n\tstr=Querschnitt\n\tiPos=4\n\th=16\n\nSetUID\n\tuid=1\n\tnCursor=0\n\n", 0), 0u);
  EXPECT_NE(text.find("SetAttributes\n\trgbColor=FF0000\n\tpenType=5\n\tbrushType=3\n\tbSelectable=1\n\n"),
            std::string::npos);
}

}  // namespace
