#include "controls_fixture.h"

using namespace vex::ui::test;

namespace {

class ScrollBarTest : public ControlsTest {
 protected:
  NotifyLog parent;
};

TEST_F(ScrollBarTest, PositionStaysWithinRangeLessPage) {
  ASSERT_TRUE(parent.CreateTop());
  CScrollBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210), &parent, 401));
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 95, 0};
  bar.SetScrollInfo(&info);
  EXPECT_EQ(bar.GetScrollPos(), 90);
  EXPECT_EQ(bar.GetScrollLimit(), 90);
  EXPECT_EQ(bar.SetScrollPos(-4), 90);
  EXPECT_EQ(bar.GetScrollPos(), 0);
  SCROLLINFO out{sizeof(SCROLLINFO), 0, -1, -1, 77, -1, -1};
  ASSERT_TRUE(bar.GetScrollInfo(&out, SIF_PAGE));
  EXPECT_EQ(out.nPage, 10u);
  EXPECT_EQ(out.nMin, -1);  // fields outside the mask stay as they were
}

TEST_F(ScrollBarTest, ClicksOnArrowsPagesAndThumbReachTheParent) {
  ASSERT_TRUE(parent.CreateTop());
  CScrollBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(10, 10, 27, 210), &parent, 402));
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 0, 0};
  bar.SetScrollInfo(&info);
  ClickAt(bar, CPoint(8, 5));
  ClickAt(bar, CPoint(8, 195));
  ClickAt(bar, CPoint(8, 150));
  const std::vector<std::string> clicks = {"v:0:0", "v:8:0", "v:1:0", "v:8:0", "v:3:0", "v:8:0"};
  EXPECT_EQ(parent.log, clicks);
  parent.log.clear();
  // The thumb sits at the top; dragging it to the bottom tracks to the last position.
  DragFromTo(bar, CPoint(8, 20), CPoint(8, 300), vex::ui::test::MouseButton::Left, 2);
  ASSERT_GE(parent.log.size(), 3u);
  EXPECT_EQ(parent.log[parent.log.size() - 3], "v:5:90");
  EXPECT_EQ(parent.log[parent.log.size() - 2], "v:4:90");
  EXPECT_EQ(parent.log.back(), "v:8:0");
}

TEST_F(ScrollBarTest, HeldArrowRepeatsOnTheClock) {
  ASSERT_TRUE(parent.CreateTop());
  CScrollBar bar;
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 10, 210, 27), &parent, 403));
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 50, 0, 0, 0};
  bar.SetScrollInfo(&info);
  PressAt(bar, CPoint(195, 8));
  AdvanceClock(400 + 50 + 50);
  ReleaseAt(bar, CPoint(195, 8));
  const std::vector<std::string> expected = {"h:1:0", "h:1:0", "h:1:0", "h:1:0", "h:8:0"};
  EXPECT_EQ(parent.log, expected);
}

TEST_F(ScrollBarTest, WindowBarAppearsWithItsRangeAndTakesClientSpace) {
  NotifyLog window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "scrolled", WS_POPUP | WS_VISIBLE | WS_BORDER,
                              CRect(0, 0, 202, 102), nullptr, 0));
  CRect client;
  window.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 200);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 499, 100, 0, 0};
  window.SetScrollInfo(SB_VERT, &info);
  EXPECT_NE(window.GetStyle() & WS_VSCROLL, 0u);
  window.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 200 - GetSystemMetrics(SM_CXVSCROLL));
  // A click on the bar's lower arrow scrolls the window itself.
  ClickAt(window, CPoint(client.right + 5, client.bottom - 4));
  const std::vector<std::string> expected = {"v:1:0", "v:8:0"};
  EXPECT_EQ(window.log, expected);
  // A page as large as the range hides the bar again.
  info.nPage = 500;
  window.SetScrollInfo(SB_VERT, &info);
  EXPECT_EQ(window.GetStyle() & WS_VSCROLL, 0u);
  EXPECT_EQ(window.GetScrollPos(SB_VERT), 0);
}

}  // namespace

namespace {

// Reads the position through the scroll bar object the handler gets, as views do.
class ScrollReader : public NotifyLog {
 public:
  std::vector<int> positions;
  bool wasScrollBar = true;

 protected:
  afx_msg void OnHScroll(UINT, UINT, CScrollBar* bar) {
    wasScrollBar = wasScrollBar && dynamic_cast<CScrollBar*>(static_cast<CWnd*>(bar)) != nullptr;
    positions.push_back(bar->GetScrollPos());
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollReader, NotifyLog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

TEST_F(ControlsTest, ScrollHandlerGetsAScrollBarObjectForAControlWithoutOne) {
  ScrollReader parent;
  ASSERT_TRUE(parent.CreateTop());
  const HWND bar = CreateWindowEx(0, "SCROLLBAR", nullptr, WS_CHILD | WS_VISIBLE | SBS_HORZ, 10,
                                  10, 200, 16, parent.m_hWnd, reinterpret_cast<HMENU>(9), nullptr,
                                  nullptr);
  ASSERT_NE(bar, nullptr);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 10, 40, 0};
  SendMessage(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
  ClickAt(bar, CPoint(195, 8));  // the right arrow
  ASSERT_FALSE(parent.positions.empty());
  EXPECT_EQ(parent.positions.front(), 40);  // the parent moves it, not the bar itself
  EXPECT_TRUE(parent.wasScrollBar);
}

}  // namespace
