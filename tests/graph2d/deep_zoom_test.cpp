// What a person sees deep inside a drawing: zoomed in by dragging in the zoom mode the context
// menu switches on, or by a tiny zoom area from the container, the filled polygon and the lines
// that cross the view are still painted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "menu_fixture.h"

namespace test = vex::ui::test;

namespace {

const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);

// A 200 x 200 control in a host: a green square (0, 0)-(100, 100) without outline, a wide red
// diagonal through its centre and a thin black horizontal line through it.
class DeepZoom : public TempEnvTest {
 protected:
  void SetUp() override {
    test::ResetDesktop();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Tragwerk", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300),
                              nullptr, 0));
    ASSERT_TRUE(ctrl.CreateControl(&host, CRect(10, 10, 210, 210), 100));
    double x[] = {0, 100, 100, 0}, y[] = {0, 0, 100, 100};
    ctrl.SetAttributes(static_cast<LONG>(kGreen), 4, 0, FALSE);
    ctrl.DrawPolygonPtr(4, x, y);
    ctrl.SetAttributes(static_cast<LONG>(kRed), 5, 3, FALSE);
    ctrl.DrawLine(0, 0, 100, 100);
    ctrl.SetAttributes(static_cast<LONG>(kBlack), 0, 3, FALSE);
    ctrl.DrawLine(0, 50, 100, 50);
    ctrl.Redraw();
  }
  void TearDown() override {
    host.DestroyWindow();
    test::ResetDesktop();
  }

  // The shown width in pixels of one world unit.
  double PixelsPerUnit() const { return ctrl.m_ScaleX; }

  // What a person sees after the latest view change: green away from the lines, the wide red
  // diagonal through the centre, the thin black line along the centre's row.
  void ExpectTheDrawingInView(const std::string& when) {
    SCOPED_TRACE(when);
    test::PixelAt(ctrl.m_hWnd, CPoint(0, 0));
    int cx = 0, cy = 0;
    ctrl.WorldToScreen(50, 50, &cx, &cy);
    ASSERT_TRUE(ctrl.m_Viewport.PtInRect(CPoint(cx, cy))) << cx << "," << cy;
    // Above-left and below-right of the diagonal, clear of the horizontal line.
    EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(30, 20)), kGreen);
    EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(170, 180)), kGreen);
    EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(120, 20)), kGreen);
    // The wide pen covers the diagonal's pixels on both sides of the centre.
    for (int d : {-60, -30, 30, 60})
      EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(cx + d, cy - d)), kRed) << d;
    for (int x : {20, 60, 150, 190})
      EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(x, cy)), kBlack) << x;
  }
  void SavePicture(const char* name) {
    std::filesystem::create_directories("graph2d_output");
    EXPECT_TRUE(test::SaveWindowAsPng(ctrl.m_hWnd, CString("graph2d_output\\") + name));
  }

  CWnd host;
  TestCtrl ctrl;
};

TEST_F(DeepZoom, ZoomDragsKeepWhatIsInView) {
  ExpectTheDrawingInView("fitted");
  {
    MenuAnswer menu(Choose(10002));
    test::ClickAt(ctrl.m_hWnd, CPoint(100, 100), test::MouseButton::Right);
  }
  ASSERT_TRUE(ctrl.m_bZoomMode);
  // Each drag up the view shrinks the shown area about eightfold, until the area is as small as
  // doubles about the centre can show; from there on the view stays, it never jumps back out.
  double scale = PixelsPerUnit();
  for (int drag = 1; drag <= 20; ++drag) {
    // Past the double-click time, so each press starts a drag.
    test::AdvanceClock(1000);
    test::DragFromTo(ctrl.m_hWnd, CPoint(100, 180), CPoint(100, 20));
    ExpectTheDrawingInView("after drag " + std::to_string(drag) + " at " +
                           std::to_string(PixelsPerUnit()) + " pixels per unit");
    EXPECT_GE(PixelsPerUnit(), scale) << drag;
    if (HasFailure()) break;
    scale = PixelsPerUnit();
  }
  EXPECT_GT(PixelsPerUnit(), 1e12);
  SavePicture("deep_zoom_drags.png");
}

TEST_F(DeepZoom, ATinyZoomAreaIsShownAsGiven) {
  const double h = 5e-11;
  ctrl.SetZoomArea(50 - h, 50 - h, 50 + h, 50 + h);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  ctrl.GetZoomArea(&minX, &minY, &maxX, &maxY);
  // As near as doubles about 50 come; not a unit square.
  EXPECT_NEAR(maxX - minX, 2 * h, 1e-13);
  EXPECT_NEAR(maxY - minY, 2 * h, 1e-13);
  EXPECT_NEAR((minX + maxX) / 2, 50, 1e-13);
  ExpectTheDrawingInView("tiny zoom area");
  SavePicture("deep_zoom_area.png");
}

}  // namespace
