// The 2D view: the fit of data box and title into the viewport, the device mapping, the user
// coordinate system, the zoom area and the view steps of the mouse.
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "ctrl_fixture.h"

namespace {

// One row of the fit table: the drawing's data box, an optional title given by its position flag
// and height, and the zoom area, scale and device placement that FitView must produce for an 800 x
// 600 control.
struct FitCase {
  const char* name;
  CVistral2DCtrl::CWorldBox data;  // minX 1e10 for none
  short titlePos;
  short titleHeight;
  CVistral2DCtrl::CWorldBox zoom;
  double scaleX;
  int offsetX, offsetY, fitHeight;
};

// Each row starts from a fresh control, so no state leaks between rows. The zoom area is the data
// box padded by 1% of its extent on each side, so a width of 10 becomes 10.2. The scale is the
// smaller of the two pixel-over-world ratios. The other axis is centred in the spare pixels: 5.1 *
// 798 / 10.2 = 399 of 598 rows leaves 199, and 199 / 2 = 99.5 gives offsetY 99.
TEST(View, FitTable) {
  // Pixel extent over padded extent: 798 fitting columns across an area 10.2 wide, or 598 rows
  // over an area 10.2 high.
  const double wide = 798 / 10.2;
  const double tall = 598 / 10.2;
  // A top title (0x04) only moves the top offset to the title height, 20. A bottom band (0x08)
  // takes its height off the fit height, 598 - 20 = 578, and so shrinks the scale. A single point
  // has no extent to pad, so it is widened by 0.5 each way. Its 1 x 1 area then scales to the 598
  // rows and is centred with (798 - 598) / 2 = 100.
  const FitCase cases[] = {
      {"wide box centres on y", {0, 0, 10, 5}, 0, 0, {-0.1, -0.05, 10.1, 5.05}, wide, 1, 99, 598},
      {"tall box centres on x", {0, 0, 5, 10}, 0, 0, {-0.05, -0.1, 5.05, 10.1}, tall, 249, 1, 598},
      {"title at the top", {0, 0, 5, 10}, 0x04, 20, {-0.05, -0.1, 5.05, 10.1}, tall, 249, 20, 598},
      {"title band at the bottom", {0, 0, 5, 10}, 0x08, 20, {-0.05, -0.1, 5.05, 10.1}, 578 / 10.2, 254, 1, 578},
      {"one point", {2, 3, 2, 3}, 0, 0, {1.5, 2.5, 2.5, 3.5}, 598.0, 100, 1, 598},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestCtrl ctrl;
    ctrl.UseDrawing800x600(c.data.minX, c.data.minY, c.data.maxX, c.data.maxY);
    // A title position of zero marks a row without a title, so the call is made only for the title
    // rows.
    if (c.titlePos != 0) ctrl.DrawTitel("T", c.titlePos, c.titleHeight);
    ctrl.FitView();
    EXPECT_NEAR(ctrl.m_Zoom.minX, c.zoom.minX, 1e-12);
    EXPECT_NEAR(ctrl.m_Zoom.minY, c.zoom.minY, 1e-12);
    EXPECT_NEAR(ctrl.m_Zoom.maxX, c.zoom.maxX, 1e-12);
    EXPECT_NEAR(ctrl.m_Zoom.maxY, c.zoom.maxY, 1e-12);
    EXPECT_NEAR(ctrl.m_ScaleX, c.scaleX, 1e-9);
    // Device Y runs downward, so the Y scale is the negated X scale and both axes keep one
    // magnitude.
    EXPECT_EQ(ctrl.m_ScaleY, -ctrl.m_ScaleX);
    EXPECT_EQ(ctrl.m_OffsetX, c.offsetX);
    EXPECT_EQ(ctrl.m_OffsetY, c.offsetY);
    EXPECT_EQ(ctrl.m_FitWidth, 798);
    EXPECT_EQ(ctrl.m_FitHeight, c.fitHeight);
    // The zoom area's top-left corner lands on the device offset of the centred axis.
    EXPECT_EQ(ctrl.ScreenY(ctrl.m_Zoom.maxY), c.offsetY);
  }
}

// Without data the data box stays inverted, from 1e10 down to -1e10. Padding by 1% of its negative
// extent, -2e10, moves each end 2e8 further in the inverted direction, giving 1.02e10 and
// -1.02e10. The scale must still come out finite.
TEST(View, EmptyDrawingFitsTheInvertedBox) {
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  ctrl.FitView();
  EXPECT_DOUBLE_EQ(ctrl.m_Zoom.minX, 1.02e10);
  EXPECT_DOUBLE_EQ(ctrl.m_Zoom.maxX, -1.02e10);
  EXPECT_DOUBLE_EQ(ctrl.m_Zoom.minY, 1.02e10);
  EXPECT_TRUE(std::isfinite(ctrl.m_ScaleX));
}

// A zero height is not widened as a single point is. The scale comes from X alone, 798 / 10.2, and
// the line sits in the middle of the 598 rows, 598 / 2 = 299.
TEST(View, OneZeroExtentTakesTheOtherAxisScale) {
  TestCtrl ctrl;
  ctrl.UseDrawing800x600(0, 1, 10, 1);
  ctrl.FitView();
  EXPECT_NEAR(ctrl.m_ScaleX, 798 / 10.2, 1e-9);
  EXPECT_EQ(ctrl.m_OffsetY, 299);
  EXPECT_EQ(ctrl.ScreenY(1), 299);
}

// With origin and offset at zero and a scale of ±1, the device value is the product itself, so the
// rows test the rounding alone. For example, -2.7 + 0.5 = -2.2 cuts to -2, -0.6 + 0.5 = -0.1 cuts
// to 0, 2.5 + 0.5 gives 3, and 0.49 + 0.5 = 0.99 cuts to 0.
TEST(View, ScreenCoordinatesRoundHalfUpThenCutTowardZero) {
  TestCtrl ctrl;
  ctrl.m_OriginX = 0;
  ctrl.m_OriginY = 0;
  ctrl.m_ScaleX = 1;
  ctrl.m_ScaleY = -1;
  ctrl.m_OffsetX = 0;
  ctrl.m_OffsetY = 0;
  const struct {
    double product;
    int pixel;
  } cases[] = {{-2.7, -2}, {-0.6, 0}, {2.5, 3}, {0.49, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ctrl.ScreenX(c.product), c.pixel) << c.product;
    // ScreenY gets the negated product because its scale is -1, so both axes must turn the same
    // products into the same pixels.
    EXPECT_EQ(ctrl.ScreenY(-c.product), c.pixel) << c.product;
  }
  // Far beyond the int range, and NaN, stay defined.
  EXPECT_EQ(ctrl.ScreenX(1e300), INT_MAX);
  // Values past the int range saturate at its ends, and NaN maps to 0.
  EXPECT_EQ(ctrl.ScreenX(-1e300), INT_MIN);
  EXPECT_EQ(ctrl.ScreenX(std::nan("")), 0);
  ctrl.m_OffsetX = 5;
  double x = 0, y = 0;
  // ScreenToWorld inverts the mapping without rounding: (15 - 5) / 1 = 10 and 7 / -1 = -7.
  ctrl.ScreenToWorld(15, 7, &x, &y);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(y, -7.0);
}

// An X axis direction and a Y axis direction for SetUCS, with the flags expected from them.
struct UcsCase {
  double vxx, vxy, vyx, vyy;
  BOOL mirrored, yFlipped;
};

// Mirrored follows the sign of the determinant vxx * vyy - vxy * vyx. That is -1 for both rows
// with one flipped axis and +1 for the quarter turn, 0 * 0 - 1 * -1. Only the row whose Y axis
// points down also sets yFlipped; a flipped X axis mirrors without it.
TEST(View, UcsFlags) {
  const UcsCase cases[] = {
      {1, 0, 0, 1, FALSE, FALSE},
      {1, 0, 0, -1, TRUE, TRUE},
      {-1, 0, 0, 1, TRUE, FALSE},
      {0, 1, -1, 0, FALSE, FALSE},
  };
  for (const UcsCase& c : cases) {
    TestCtrl ctrl;
    ctrl.SetUCS(0, 0, c.vxx, c.vxy, c.vyx, c.vyy);
    EXPECT_EQ(ctrl.m_bMirrored, c.mirrored) << c.vxx << "," << c.vxy << " / " << c.vyx << "," << c.vyy;
    EXPECT_EQ(ctrl.m_bYFlipped, c.yFlipped) << c.vxx << "," << c.vxy << " / " << c.vyx << "," << c.vyy;
  }
}

// World = origin + x * X axis + y * Y axis, so (10, 5) + 1 * (0, 1) + 2 * (-1, 0) = (8, 6).
// WorldToUser takes this back exactly. A direction skips the origin, so (1, 0) becomes the X axis
// (0, 1).
TEST(View, UcsMapsPointsAndKeepsThePreviousSystemWhenSingular) {
  TestCtrl ctrl;
  ctrl.SetUCS(10, 5, 0, 1, -1, 0);
  double x = 1, y = 2;
  ctrl.UserToWorld(x, y);
  EXPECT_DOUBLE_EQ(x, 8.0);
  EXPECT_DOUBLE_EQ(y, 6.0);
  ctrl.WorldToUser(x, y);
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(y, 2.0);
  double dx = 1, dy = 0;
  ctrl.UserToWorldDirection(dx, dy);
  EXPECT_DOUBLE_EQ(dx, 0.0);
  EXPECT_DOUBLE_EQ(dy, 1.0);

  // The axes (1, 0) and (2, 0) are parallel, so the determinant is zero. The call is refused, and
  // the previous system still maps (1, 2) to (8, 6).
  ctrl.SetUCS(0, 0, 1, 0, 2, 0);
  x = 1, y = 2;
  ctrl.UserToWorld(x, y);
  EXPECT_DOUBLE_EQ(x, 8.0);
  EXPECT_DOUBLE_EQ(y, 6.0);
}

// The user corners (0, 0) and (4, 2) become world (0, 0) and (-2, 4). The stored box is the world
// bounds of the mapped corners, and GetZoomArea maps it back to the user values.
TEST(View, ZoomAreaGoesThroughTheUcsBothWays) {
  TestCtrl ctrl;
  ctrl.UseDrawing800x600(0, 0, 10, 5);
  ctrl.SetUCS(0, 0, 0, 1, -1, 0);
  ctrl.SetZoomArea(0, 0, 4, 2);
  EXPECT_TRUE(ctrl.m_bZoomExplicit);
  EXPECT_DOUBLE_EQ(ctrl.m_Zoom.minX, -2.0);
  EXPECT_DOUBLE_EQ(ctrl.m_Zoom.minY, 0.0);
  EXPECT_DOUBLE_EQ(ctrl.m_Zoom.maxX, 0.0);
  EXPECT_DOUBLE_EQ(ctrl.m_Zoom.maxY, 4.0);
  double area[4];
  ctrl.GetZoomArea(&area[0], &area[1], &area[2], &area[3]);
  EXPECT_DOUBLE_EQ(area[0], 0.0);
  EXPECT_DOUBLE_EQ(area[1], 0.0);
  EXPECT_DOUBLE_EQ(area[2], 4.0);
  EXPECT_DOUBLE_EQ(area[3], 2.0);

  // All zeros go back to the automatic fit.
  ctrl.SetZoomArea(0, 0, 0, 0);
  EXPECT_FALSE(ctrl.m_bZoomExplicit);
  // 10.1 is the data's maxX of 10 plus 1% of the width 10.
  EXPECT_DOUBLE_EQ(ctrl.m_Zoom.maxX, 10.1);

  // So does any Redraw while pan and zoom are off.
  ctrl.SetZoomArea(0, 0, 4, 2);
  ctrl.EnablePanZoom(FALSE);
  ctrl.Redraw();
  EXPECT_FALSE(ctrl.m_bZoomExplicit);
}

// The arguments are left, top, width and height, and -1 keeps any of them. The viewport follows
// only the size and runs from (1, 1) to (width - 2, height - 2): 300 x 200 gives (1, 1, 298, 198).
// Moving only the top leaves the viewport as it was.
TEST(View, UpdateControlRectKeepsWhatIsGivenAsMinusOne) {
  TestCtrl ctrl;
  ctrl.UpdateControlRect(30, 40, 500, 400);
  ctrl.UpdateControlRect(-1, -1, 300, 200);
  CRect rect;
  ctrl.GetRectInContainer(&rect);
  EXPECT_EQ(rect, CRect(30, 40, 330, 240));
  EXPECT_EQ(ctrl.m_Viewport, CRect(1, 1, 298, 198));
  ctrl.UpdateControlRect(-1, 10, -1, -1);
  ctrl.GetRectInContainer(&rect);
  EXPECT_EQ(rect, CRect(30, 10, 330, 210));
  EXPECT_EQ(ctrl.m_Viewport, CRect(1, 1, 298, 198));
}

// A 10 x 10 drawing fitted to 800 x 600 gets a zoom area of -0.1 to 10.1 both ways. Height is the
// limit, so the scale is 598 / 10.2 and the area spans 598 pixels in height. The member before
// keeps that fitted area.
class ViewSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    ctrl.UseDrawing800x600(0, 0, 10, 10);
    ctrl.FitView();
    before = ctrl.m_Zoom;
  }
  // Uses the X scale, since both axes share its magnitude.
  double HeightPixels() const { return ctrl.m_Zoom.Height() * ctrl.m_ScaleX; }
  TestCtrl ctrl;
  CVistral2DCtrl::CWorldBox before{};
};

// The drag moves 50 pixels right and 20 up. Dividing by the signed scales turns these into world
// steps, and the area shifts by their negative so the drawing follows the pointer. The last drag
// point advances, so the next step is measured from the new position.
TEST_F(ViewSteps, PanShiftsByMinusTheWorldDisplacement) {
  ctrl.m_LastDragPoint = CPoint(100, 100);
  ctrl.PanStep(CPoint(150, 80));
  const double dx = 50 / ctrl.m_ScaleX;
  const double dy = -20 / ctrl.m_ScaleY;
  EXPECT_NEAR(ctrl.m_Zoom.minX, before.minX - dx, 1e-12);
  EXPECT_NEAR(ctrl.m_Zoom.maxY, before.maxY - dy, 1e-12);
  EXPECT_EQ(ctrl.m_LastDragPoint, CPoint(150, 80));
  EXPECT_TRUE(ctrl.m_bZoomExplicit);
}

// Dragging up by d pixels gives f = 0.5 - (d / scale) / height, and the width becomes 2 f times
// the old width. Here 60 of 598 pixels is about a tenth, so f is near 0.4 and the width shrinks to
// about 0.8 of the old.
TEST_F(ViewSteps, ZoomDragScalesAndStopsAtAHundredth) {
  const int up = static_cast<int>(std::lround(0.1 * HeightPixels()));
  ctrl.m_LastDragPoint = CPoint(400, 300);
  ctrl.ZoomDragStep(CPoint(400, 300 - up));
  const double f = 0.5 - (up / ctrl.m_ScaleX) / before.Height();
  EXPECT_NEAR(ctrl.m_Zoom.Width(), before.Width() * 2 * f, 1e-9);
  EXPECT_NEAR(f, 0.4, 0.002);

  ctrl.FitView();
  const CVistral2DCtrl::CWorldBox second = ctrl.m_Zoom;
  ctrl.m_LastDragPoint = CPoint(400, 500);
  // A drag of 0.6 of the height would make f negative. Instead f stops at 0.01, so the width
  // becomes 0.02 of the old and the area keeps a positive height.
  ctrl.ZoomDragStep(CPoint(400, 500 - static_cast<int>(0.6 * HeightPixels())));
  EXPECT_NEAR(ctrl.m_Zoom.Width(), second.Width() * 0.02, 1e-9);
  EXPECT_GT(ctrl.m_Zoom.Height(), 0);
}

// Each wheel notch of 120 inward scales the width by 0.94, and each notch outward by 1.06. An x of
// 900 lies right of the 800-wide viewport. A middle double click returns to the automatic fit, so
// the next FitView gives the first width again.
TEST_F(ViewSteps, WheelNotchesAndMiddleDoubleClick) {
  for (int i = 0; i < 3; ++i) ctrl.WheelZoom(120, CPoint(400, 300));
  EXPECT_NEAR(ctrl.m_Zoom.Width(), before.Width() * std::pow(0.94, 3), 1e-9);
  const double width = ctrl.m_Zoom.Width();
  ctrl.WheelZoom(-120, CPoint(400, 300));
  EXPECT_NEAR(ctrl.m_Zoom.Width(), width * 1.06, 1e-9);
  // Outside the viewport the wheel does nothing.
  ctrl.WheelZoom(120, CPoint(900, 300));
  EXPECT_NEAR(ctrl.m_Zoom.Width(), width * 1.06, 1e-9);

  ctrl.MiddleDoubleClick(CPoint(400, 300));
  EXPECT_FALSE(ctrl.m_bZoomExplicit);
  ctrl.FitView();
  EXPECT_DOUBLE_EQ(ctrl.m_Zoom.Width(), before.Width());
}

// Checks the extents as well as the corners, because -DBL_MAX to DBL_MAX has finite corners but an
// infinite width.
bool IsNumberArea(const CVistral2DCtrl::CWorldBox& area) {
  return std::isfinite(area.minX) && std::isfinite(area.minY) && std::isfinite(area.maxX) &&
         std::isfinite(area.maxY) && std::isfinite(area.Width()) && std::isfinite(area.Height());
}

// A view also needs a positive finite X scale and a finite Y scale and origin.
bool IsNumberView(const TestCtrl& ctrl) {
  return IsNumberArea(ctrl.m_Zoom) && std::isfinite(ctrl.m_ScaleX) && ctrl.m_ScaleX > 0 &&
         std::isfinite(ctrl.m_ScaleY) && std::isfinite(ctrl.m_OriginX) && std::isfinite(ctrl.m_OriginY);
}

// Zooming out notch by notch, far past where the area's extent would stop being a number: the
// notches that would leave no number are refused, every view on the way is one, and a notch
// back in works from the widest.
TEST_F(ViewSteps, WheelOutStopsAtTheWidestArea) {
  // At 1.06 per notch, about 12,140 notches carry the 10.2-wide area past DBL_MAX, so 13000
  // notches reach the limit. The width never shrinks along the way, and it ends within two notches
  // of DBL_MAX.
  double width = ctrl.m_Zoom.Width();
  for (int notch = 0; notch < 13000; ++notch) {
    ctrl.WheelZoom(-120, CPoint(400, 300));
    ctrl.FitView();
    ASSERT_TRUE(IsNumberView(ctrl)) << "notch " << notch;
    ASSERT_GE(ctrl.m_Zoom.Width(), width) << "notch " << notch;
    width = ctrl.m_Zoom.Width();
  }
  EXPECT_GT(width, DBL_MAX / 1.06 / 1.06);
  // One notch inward must still scale by exactly 0.94, so the widest area can be zoomed back in.
  ctrl.WheelZoom(120, CPoint(400, 300));
  ctrl.FitView();
  EXPECT_NEAR(ctrl.m_Zoom.Width() / width, 0.94, 1e-12);

  // Pan and zoom drags at the widest refuse what would leave the numbers too.
  for (int step = 0; step < 20; ++step) {
    // A 600-pixel pan and a near full-height outward zoom drag, each followed by FitView, repeated
    // twenty times.
    ctrl.m_LastDragPoint = CPoint(100, 300);
    ctrl.PanStep(CPoint(700, 300));
    ctrl.FitView();
    ASSERT_TRUE(IsNumberView(ctrl)) << "pan " << step;
    ctrl.m_LastDragPoint = CPoint(400, 100);
    ctrl.ZoomDragStep(CPoint(400, 590));
    ctrl.FitView();
    ASSERT_TRUE(IsNumberView(ctrl)) << "zoom drag " << step;
  }
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ctrl.GetZoomArea(&x1, &y1, &x2, &y2);
  EXPECT_TRUE(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2));
}

// What a host hands in that is no area, or whose extent is no number (a stored zoom of NaN, a
// rectangle of infinities), shows the whole drawing, as the empty area does.
TEST(View, AnAreaOfNoNumberShowsTheWholeDrawing) {
  // Each bad area is set after a valid explicit one. This shows the bad area replaces it with the
  // automatic fit, not merely that nothing was set. The reference gets that fit through the
  // all-zero area.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct HostArea {
    const char* name;
    double x1, y1, x2, y2;
  };
  const HostArea areas[] = {
      {"infinities", -inf, -inf, inf, inf},
      {"NaN", nan, nan, nan, nan},
      {"one corner NaN", 0, 0, nan, 5},
      {"one side infinite", -inf, 0, 5, 5},
      {"extent past the numbers", -1e308, -1e308, 1e308, 1e308},
      {"largest numbers", -DBL_MAX, 0, DBL_MAX, 1},
  };
  TestCtrl reference;
  reference.UseDrawing800x600(0, 0, 10, 10);
  reference.SetZoomArea(0, 0, 0, 0);
  double r[4];
  reference.GetZoomArea(&r[0], &r[1], &r[2], &r[3]);
  for (const HostArea& area : areas) {
    SCOPED_TRACE(area.name);
    TestCtrl ctrl;
    ctrl.UseDrawing800x600(0, 0, 10, 10);
    ctrl.SetZoomArea(1, 1, 2, 2);
    ctrl.SetZoomArea(area.x1, area.y1, area.x2, area.y2);
    EXPECT_FALSE(ctrl.m_bZoomExplicit);
    EXPECT_TRUE(IsNumberView(ctrl));
    double a[4];
    ctrl.GetZoomArea(&a[0], &a[1], &a[2], &a[3]);
    EXPECT_EQ(std::vector<double>(a, a + 4), std::vector<double>(r, r + 4));
  }
}

// A system of no numbers is refused like a singular one.
TEST(View, UcsOfNoNumbersKeepsThePreviousSystem) {
  // After a valid system with origin (5, 5), both a bad origin and a bad axis are refused. The
  // user area (1, 1)-(2, 2) therefore still lands at world x 6 and top y 7.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const double bad : {nan, inf}) {
    TestCtrl ctrl;
    ctrl.UseDrawing800x600(0, 0, 10, 10);
    ctrl.SetUCS(5, 5, 1, 0, 0, 1);
    ctrl.SetUCS(bad, 0, 1, 0, 0, 1);
    ctrl.SetUCS(0, 0, 1, bad, 0, 1);
    ctrl.SetZoomArea(1, 1, 2, 2);
    EXPECT_EQ(ctrl.m_Zoom.minX, 6) << bad;
    EXPECT_EQ(ctrl.m_Zoom.maxY, 7) << bad;
  }
}

// A drawing reaching to the largest numbers is shown whole, as far as an area can be a number.
TEST(View, ADrawingOfTheLargestNumbersFitsAView) {
  // The line's extent of 2e308 is past DBL_MAX, yet the fit must still give a finite view reaching
  // beyond ±1e307. A notch outward from there must keep the view finite.
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  ctrl.DrawLine(-1e308, -1e308, 1e308, 1e308);
  ctrl.FitView();
  EXPECT_TRUE(IsNumberView(ctrl));
  EXPECT_LT(ctrl.m_Zoom.minX, -1e307);
  EXPECT_GT(ctrl.m_Zoom.maxX, 1e307);
  ctrl.WheelZoom(-120, CPoint(400, 300));
  ctrl.FitView();
  EXPECT_TRUE(IsNumberView(ctrl));
}

}  // namespace
