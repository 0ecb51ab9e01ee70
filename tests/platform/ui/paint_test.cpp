// Update rectangles and paint messages: coalescing, erase before paint, parents before
// children.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using Log = std::vector<std::string>;

namespace {

class PaintTest : public UiTest {};

// The whole-window Invalidate asks for an erase, and the later Invalidate(FALSE) does not take
// that back, so the three calls make one pending update with exactly one erase. A second
// Invalidate(FALSE) on its own gives a paint with no erase.
TEST_F(PaintTest, InvalidateThenPumpPaintsOnceWithEraseFirst) {
  Log log;
  LoggingWnd window(&log);
  ASSERT_TRUE(window.CreateTop(CRect(0, 0, 200, 100)));
  PumpWaitingMessages();
  log.clear();

  window.Invalidate();
  window.InvalidateRect(CRect(5, 5, 10, 10));
  window.Invalidate(FALSE);
  PumpWaitingMessages();
  // "erase" comes first because OnEraseBkgnd is reached from inside BeginPaint, before OnPaint
  // logs "paint".
  EXPECT_EQ(Only(log, {"paint", "erase"}), Log({"erase", "paint"}));

  log.clear();
  window.Invalidate(FALSE);
  PumpWaitingMessages();
  EXPECT_EQ(Only(log, {"paint", "erase"}), Log({"paint"}));

  log.clear();
  PumpWaitingMessages();
  // LoggingWnd::OnPaint called BeginPaint and EndPaint, which validated the region, so this pump
  // finds nothing to paint.
  EXPECT_TRUE(Only(log, {"paint", "erase"}).empty());
}

TEST_F(PaintTest, UpdateRectangleIsTheUnionClippedToTheClientArea) {
  Log log;
  LoggingWnd window(&log);
  ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 100, 80), nullptr, 0));
  // Clears whatever creation left invalid, so the union below is built only from the two
  // rectangles.
  ValidateRect(window, nullptr);
  window.InvalidateRect(CRect(10, 10, 20, 20), FALSE);
  window.InvalidateRect(CRect(50, 60, 150, 70), FALSE);
  CRect update;
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
  // The union of (10,10,20,20) and (50,60,150,70) is (10,10,150,70). The client area of a
  // borderless 100x80 popup clips the right edge from 150 to 100.
  EXPECT_EQ(update, CRect(10, 10, 100, 70));
  window.ValidateRect(nullptr);
  // Once the region is validated, GetUpdateRect reports FALSE.
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));
}

TEST_F(PaintTest, HiddenWindowsAreNotPainted) {
  Log log;
  LoggingWnd window(&log);
  ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 100, 80), nullptr, 0));
  // The window has no WS_VISIBLE, so its invalid region waits and nothing is painted until
  // ShowWindow.
  window.Invalidate();
  PumpWaitingMessages();
  EXPECT_TRUE(Only(log, {"paint"}).empty());
  window.ShowWindow(SW_SHOW);
  PumpWaitingMessages();
  EXPECT_EQ(Only(log, {"paint"}), Log({"paint"}));
}

TEST_F(PaintTest, ParentPaintsBeforeChildrenItCovers) {
  Log log;
  LoggingWnd parent(&log, "parent");
  LoggingWnd covered(&log, "covered");
  LoggingWnd elsewhere(&log, "elsewhere");
  ASSERT_TRUE(parent.CreateTop(CRect(0, 0, 300, 200)));
  ASSERT_TRUE(covered.CreateChild(&parent, CRect(10, 10, 60, 60), 1));
  ASSERT_TRUE(elsewhere.CreateChild(&parent, CRect(200, 100, 250, 150), 2));
  PumpWaitingMessages();
  log.clear();

  // The rectangle (0,0,100,100) overlaps "covered" at (10,10,60,60) but not "elsewhere" at
  // (200,100,250,150). Only the overlapped child is repainted, and only after its parent.
  parent.InvalidateRect(CRect(0, 0, 100, 100));
  PumpWaitingMessages();
  EXPECT_EQ(Only(log, {"parent:paint", "covered:paint", "elsewhere:paint"}),
            Log({"parent:paint", "covered:paint"}));

  // With WS_CLIPCHILDREN the parent leaves its children alone.
  parent.ModifyStyle(0, WS_CLIPCHILDREN);
  log.clear();
  parent.InvalidateRect(CRect(0, 0, 100, 100));
  PumpWaitingMessages();
  EXPECT_EQ(Only(log, {"parent:paint", "covered:paint", "elsewhere:paint"}),
            Log({"parent:paint"}));
}

// A paint handler that never validates would get WM_PAINT for ever on Windows.
class NeverValidatingWnd : public CWnd {
 public:
  int paints = 0;

 protected:
  afx_msg void OnPaint() { ++paints; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NeverValidatingWnd, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(PaintTest, HandlerThatDoesNotValidateDoesNotHangThePump) {
  // OnPaint never calls BeginPaint, so the region stays invalid. One pump still delivers exactly
  // one WM_PAINT and then returns.
  NeverValidatingWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50),
                              nullptr, 0));
  PumpWaitingMessages();
  EXPECT_EQ(window.paints, 1);
}

TEST_F(PaintTest, UpdateWindowPaintsRightAway) {
  Log log;
  LoggingWnd window(&log);
  ASSERT_TRUE(window.CreateTop(CRect(0, 0, 100, 100)));
  PumpWaitingMessages();
  log.clear();
  window.Invalidate();
  // UpdateWindow paints straight away with no pump. Because it validates, the pump that follows
  // has nothing left to do.
  window.UpdateWindow();
  EXPECT_EQ(Only(log, {"paint", "erase"}), Log({"erase", "paint"}));
  log.clear();
  PumpWaitingMessages();
  EXPECT_TRUE(Only(log, {"paint"}).empty());
}

}  // namespace
