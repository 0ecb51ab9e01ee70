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
  // Held, the arrow repeats on the clock as a control's does, and stops when let go.
  window.log.clear();
  PressAt(window, CPoint(client.right + 5, client.bottom - 4));
  AdvanceClock(400 + 50 + 50);
  ReleaseAt(window, CPoint(client.right + 5, client.bottom - 4));
  const std::vector<std::string> held = {"v:1:0", "v:1:0", "v:1:0", "v:1:0", "v:8:0"};
  EXPECT_EQ(window.log, held);
  AdvanceClock(1000);
  EXPECT_EQ(window.log, held);
  // A page as large as the range hides the bar again.
  info.nPage = 500;
  window.SetScrollInfo(SB_VERT, &info);
  EXPECT_EQ(window.GetStyle() & WS_VSCROLL, 0u);
  EXPECT_EQ(window.GetScrollPos(SB_VERT), 0);
}

// Dragging the thumb of a window's own bar: SB_THUMBTRACK while it moves, SB_THUMBPOSITION and
// SB_ENDSCROLL when the button is let go, the thumb drawn where the pointer holds it, and none
// of the mouse messages reaching the window's own handlers.
class MouseLog : public NotifyLog {
 public:
  int clientMouse = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ++clientMouse;
    return NotifyLog::WindowProc(message, wParam, lParam);
  }
};

TEST_F(ScrollBarTest, WindowBarThumbDragTracksAndEndsWithItsPosition) {
  for (const int bar : {SB_VERT, SB_HORZ}) {
    SCOPED_TRACE(bar == SB_VERT ? "vertical" : "horizontal");
    vex::ui::test::ResetDesktop();
    NotifyLog top;
    ASSERT_TRUE(top.CreateTop(CRect(100, 100, 500, 500)));
    MouseLog window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "scrolled", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                CRect(10, 10, 312, 312), &top, 0));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 499, 100, 0, 0};
    window.SetScrollInfo(bar, &info);
    CRect client;
    window.GetClientRect(&client);
    const int arrow = GetSystemMetrics(SM_CXVSCROLL);
    // Points along the bar, in client coordinates of the window (the bar lies outside).
    auto onBar = [&](int along) {
      return bar == SB_VERT ? CPoint(client.right + arrow / 2, along)
                            : CPoint(along, client.bottom + arrow / 2);
    };
    const CPoint grab = onBar(arrow + 4);
    const char* prefix = bar == SB_VERT ? "v:" : "h:";
    PressAt(window, grab);
    EXPECT_EQ(window.log.size(), 0u) << "a press on the thumb scrolls nothing yet";
    MoveTo(window, onBar(arrow + 4 + 60));
    ASSERT_EQ(window.log.size(), 1u);
    EXPECT_EQ(window.log[0].rfind(std::string(prefix) + "5:", 0), 0u) << window.log[0];
    const int tracked = std::stoi(window.log[0].substr(4));
    EXPECT_GT(tracked, 100);
    // The thumb is drawn where the pointer holds it, though the window keeps its position.
    EXPECT_EQ(window.GetScrollPos(bar), 0);
    // What shows at a point of the window (its bar lies outside its client area).
    auto shown = [&](CPoint point) {
      window.MapWindowPoints(&top, &point, 1);
      return PixelAt(top, point);
    };
    const COLORREF track = GetSysColor(COLOR_SCROLLBAR);
    EXPECT_EQ(shown(onBar(arrow + 10)), track);
    EXPECT_NE(shown(onBar(arrow + 4 + 60)), track);
    MoveTo(window, onBar(1000));
    ReleaseAt(window, onBar(1000));
    const std::vector<std::string> end = {std::string(prefix) + "5:400",
                                          std::string(prefix) + "4:400",
                                          std::string(prefix) + "8:0"};
    ASSERT_GE(window.log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(window.log.end() - 3, window.log.end()), end);
    EXPECT_EQ(window.clientMouse, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // The window kept position 0, so the thumb goes back to the start.
    EXPECT_NE(shown(onBar(arrow + 10)), track);
    top.DestroyWindow();
  }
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
