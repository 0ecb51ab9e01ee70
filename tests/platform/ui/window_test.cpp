// Window geometry, the tree, visibility, focus, metrics.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using Log = std::vector<std::string>;

namespace {

// Adds nothing to UiTest; it gives the window tests a suite name of their own.
class WindowTest : public UiTest {};

// One row of the parameter table: the styles, and the rectangle AdjustWindowRectEx must give for
// them; name becomes the test's suffix.
struct FrameCase {
  const char* name;
  DWORD style;
  DWORD exStyle;
  // Negative left and top values are the frame's widths. For Caption, 3 pixels lie at each side
  // and 22 above the client area: the caption plus the border.
  CRect adjusted;  // of the client rectangle (0, 0, 100, 50)
};

class FrameTest : public WindowTest, public ::testing::WithParamInterface<FrameCase> {};

// Each case creates a popup window whose outer size is the adjusted rectangle's size, at screen
// (200, 100), and checks that the client area comes back as exactly 100x50. For Caption, (-3, -22,
// 103, 53) gives a 106x75 window whose client origin lands at (203, 122).
TEST_P(FrameTest, ClientAreaIsTheWindowLessItsFrameAndCaption) {
  const FrameCase& frame = GetParam();
  CRect rect(0, 0, 100, 50);
  ASSERT_TRUE(AdjustWindowRectEx(&rect, frame.style, FALSE, frame.exStyle));
  EXPECT_EQ(rect, frame.adjusted);

  CWnd window;
  // The rectangle was adjusted without WS_POPUP, so the test also holds that adding WS_POPUP puts
  // no frame of its own on the window.
  ASSERT_TRUE(window.CreateEx(frame.exStyle, nullptr, "w", frame.style | WS_POPUP,
                              CRect(200, 100, 200 + rect.Width(), 100 + rect.Height()), nullptr, 0));
  CRect client;
  window.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 100, 50));
  CPoint origin(0, 0);
  window.ClientToScreen(&origin);
  // For Sizable, (-4, -23) moves the client origin to (204, 123).
  EXPECT_EQ(origin, CPoint(200 - frame.adjusted.left, 100 - frame.adjusted.top));
}

// ModalFrame expects the same rectangle as Caption, so WS_EX_DLGMODALFRAME adds nothing here
// beyond the caption's border; ClientEdge adds 2 pixels on every side.
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameTest,
    ::testing::Values(FrameCase{"Plain", 0, 0, CRect(0, 0, 100, 50)},
                      FrameCase{"Border", WS_BORDER, 0, CRect(-1, -1, 101, 51)},
                      FrameCase{"Caption", WS_CAPTION, 0, CRect(-3, -22, 103, 53)},
                      FrameCase{"Sizable", WS_CAPTION | WS_THICKFRAME, 0, CRect(-4, -23, 104, 54)},
                      FrameCase{"ModalFrame", WS_CAPTION, WS_EX_DLGMODALFRAME, CRect(-3, -22, 103, 53)},
                      FrameCase{"ClientEdge", 0, WS_EX_CLIENTEDGE, CRect(-2, -2, 102, 52)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, MetricsAreThoseOfTheClassicDesktop) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CXHSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
  // An index the metrics do not know gives 0, not a failure.
  EXPECT_EQ(GetSystemMetrics(12345), 0);
}

// The parent's caption frame, per the Caption case above, puts its client origin at (103, 122).
// The child at (10, 20) is then at screen (113, 142), 50x30 in size. Its 1-pixel WS_BORDER leaves
// a 48x28 client area.
TEST_F(WindowTest, ChildGeometryIsRelativeToTheParentsClientArea) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                              CRect(100, 100, 400, 300), nullptr, 0));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE | WS_BORDER,
                             CRect(10, 20, 60, 50), &parent, 5));
  CRect window;
  child.GetWindowRect(&window);
  EXPECT_EQ(window, CRect(113, 142, 163, 172));
  CRect client;
  child.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 48, 28));
  EXPECT_EQ(parent.GetDlgItem(5), &child);
  EXPECT_EQ(child.GetDlgCtrlID(), 5);
  EXPECT_EQ(child.GetParent(), &parent);
  // (120, 150) lies inside the child's (113, 142, 163, 172); (300, 250) lies only in the parent.
  EXPECT_EQ(CWnd::WindowFromPoint(CPoint(120, 150)), &child);
  EXPECT_EQ(CWnd::WindowFromPoint(CPoint(300, 250)), &parent);

  CPoint point(0, 0);
  // The child's client origin is 1 pixel inside its border, so the child's (0, 0) is the parent's
  // (11, 21).
  child.MapWindowPoints(&parent, &point, 1);
  EXPECT_EQ(point, CPoint(11, 21));
}

TEST_F(WindowTest, MovingAndSizingTellsTheWindow) {
  Log log;
  LoggingWnd window(&log);
  ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  // Cleared so the messages sent while creating the window do not count.
  log.clear();
  window.MoveWindow(10, 10, 100, 100);
  // The move keeps the 100x100 size, so the window hears of no size change.
  EXPECT_TRUE(Only(log, {"size"}).empty());
  window.SetWindowPos(nullptr, 0, 0, 120, 80, SWP_NOMOVE | SWP_NOZORDER);
  // SWP_NOMOVE changes only the size, so the origin stays at (10, 10) from the move.
  EXPECT_EQ(Only(log, {"size"}), Log({"size120x80"}));
  CRect rect;
  window.GetWindowRect(&rect);
  EXPECT_EQ(rect, CRect(10, 10, 130, 90));
}

TEST_F(WindowTest, VisibilityAndEnabledStateFollowTheStyles) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  CWnd child;
  ASSERT_TRUE(child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
  // WS_VISIBLE alone does not make the child visible; every ancestor must be shown too.
  EXPECT_FALSE(child.IsWindowVisible());  // its parent is hidden
  parent.ShowWindow(SW_SHOW);
  EXPECT_TRUE(child.IsWindowVisible());
  // EnableWindow returns whether the window was disabled before: first FALSE (it was enabled),
  // then TRUE.
  EXPECT_FALSE(child.EnableWindow(FALSE));
  EXPECT_FALSE(child.IsWindowEnabled());
  EXPECT_TRUE(child.EnableWindow(TRUE));
}

// A control repaints to show its state; a top-level window, re-enabled as a modal dialog that
// it owns ends, keeps what its children painted meanwhile.
TEST_F(WindowTest, EnablingRepaintsControlsOnly) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100),
                              nullptr, 0));
  CWnd child;
  ASSERT_TRUE(
      child.CreateEx(0, nullptr, "c", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1));
  // Painting both first empties their update regions, so any region found later comes only from
  // enabling or disabling.
  parent.UpdateWindow();
  child.UpdateWindow();
  parent.EnableWindow(FALSE);
  parent.EnableWindow(TRUE);
  // With a null rectangle, GetUpdateRect only tells whether the update region is not empty.
  EXPECT_FALSE(::GetUpdateRect(parent.m_hWnd, nullptr, FALSE));
  EXPECT_FALSE(::GetUpdateRect(child.m_hWnd, nullptr, FALSE));
  child.EnableWindow(FALSE);
  EXPECT_TRUE(::GetUpdateRect(child.m_hWnd, nullptr, FALSE));
}

TEST_F(WindowTest, FocusChangesTellBothWindows) {
  Log log;
  LoggingWnd parent(&log, "p");
  LoggingWnd first(&log, "a");
  LoggingWnd second(&log, "b");
  ASSERT_TRUE(parent.CreateTop(CRect(0, 0, 200, 200)));
  ASSERT_TRUE(first.CreateChild(&parent, CRect(0, 0, 50, 50), 1));
  ASSERT_TRUE(second.CreateChild(&parent, CRect(60, 0, 110, 50), 2));
  first.SetFocus();
  log.clear();
  // SetFocus returns the window that had the focus before.
  EXPECT_EQ(second.SetFocus(), &first);
  // The losing window hears first, then the gaining one.
  EXPECT_EQ(Only(log, {"a:", "b:"}), Log({"a:killfocus", "b:setfocus"}));
  EXPECT_EQ(CWnd::GetFocus(), &second);
  // A hidden focus window gives the focus to its parent.
  second.ShowWindow(SW_HIDE);
  EXPECT_EQ(CWnd::GetFocus(), &parent);
}

// Records which window has the focus while it hears that it lost it, and may pass the focus on
// to another window itself.
class FocusWatchWnd : public CWnd {
 public:
  // Read inside the WM_KILLFOCUS handler, after the base handler has run.
  HWND focusWhenLost = nullptr;
  // When set, the handler moves the focus again while the first change is still under way.
  CWnd* passOn = nullptr;

 protected:
  afx_msg void OnKillFocus(CWnd* newWnd) {
    CWnd::OnKillFocus(newWnd);
    focusWhenLost = ::GetFocus();
    if (passOn != nullptr) passOn->SetFocus();
  }
  DECLARE_MESSAGE_MAP()
};

// Routes WM_KILLFOCUS to OnKillFocus; without this the handler never runs.
BEGIN_MESSAGE_MAP(FocusWatchWnd, CWnd)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

// The window losing the focus already sees it with the window that gets it; a window that
// passes the focus on from its handler has the last word, and the other never gets it.
TEST_F(WindowTest, TheFocusHasMovedWhenTheWindowLosingItHears) {
  Log log;
  LoggingWnd parent(&log, "p");
  FocusWatchWnd watcher;
  LoggingWnd second(&log, "b");
  LoggingWnd third(&log, "c");
  ASSERT_TRUE(parent.CreateTop(CRect(0, 0, 200, 200)));
  ASSERT_TRUE(
      watcher.CreateEx(0, nullptr, "w", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1));
  ASSERT_TRUE(second.CreateChild(&parent, CRect(60, 0, 110, 50), 2));
  ASSERT_TRUE(third.CreateChild(&parent, CRect(120, 0, 170, 50), 3));

  // First half: no passOn, so the watcher only records that the focus is already on second.
  watcher.SetFocus();
  second.SetFocus();
  EXPECT_EQ(watcher.focusWhenLost, second.m_hWnd);
  EXPECT_EQ(CWnd::GetFocus(), &second);

  watcher.SetFocus();
  watcher.passOn = &third;
  log.clear();
  second.SetFocus();
  EXPECT_EQ(CWnd::GetFocus(), &third);
  // The expected log holds no "b:setfocus", so second never hears it got the focus; third hears it
  // once.
  EXPECT_EQ(Only(log, {"b:setfocus", "c:"}), Log({"c:setfocus"}));
}

TEST_F(WindowTest, TextAndStaleHandles) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Anfang", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  CString text;
  window.GetWindowText(text);
  EXPECT_EQ(text, "Anfang");
  window.SetWindowText("Größe");
  // The length counts one per letter of Größe: five.
  EXPECT_EQ(window.GetWindowTextLength(), 5);
  char small[4];
  // A 4-byte buffer takes three characters and the terminating zero; the return counts only the
  // characters copied.
  EXPECT_EQ(::GetWindowText(window, small, sizeof small), 3);
  EXPECT_STREQ(small, "Grö");
  const HWND gone = window.m_hWnd;
  window.DestroyWindow();
  // After DestroyWindow the handle is stale: every call below fails or finds nothing, and none of
  // them crashes.
  EXPECT_FALSE(IsWindow(gone));
  EXPECT_EQ(CWnd::FromHandle(gone), nullptr);
  EXPECT_FALSE(::SetWindowText(gone, "x"));
  EXPECT_EQ(::GetParent(gone), nullptr);
}

TEST_F(WindowTest, ChildWithoutParentFails) {
  CWnd child;
  // Cleared first, so the nonzero check below proves that the failing CreateEx set the error.
  SetLastError(0);
  EXPECT_FALSE(child.CreateEx(0, nullptr, "c", WS_CHILD, CRect(0, 0, 10, 10), nullptr, 1));
  EXPECT_NE(GetLastError(), 0u);
  EXPECT_EQ(child.m_hWnd, nullptr);
  EXPECT_EQ(::CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

// A window that refuses to be created.
class RefusingWnd : public CWnd {
 public:
  // Set by PostNcDestroy; tells the test whether that clean-up step ran.
  bool postNcDestroyed = false;

 protected:
  // -1 from OnCreate makes creation fail.
  afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
  void PostNcDestroy() override { postNcDestroyed = true; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RefusingWnd, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(WindowTest, CreateReturningMinusOneFailsCreation) {
  RefusingWnd window;
  EXPECT_FALSE(window.CreateEx(0, nullptr, "r", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_EQ(window.m_hWnd, nullptr);
  // PostNcDestroy runs even when creation is refused, so clean-up placed there also runs on this
  // path.
  EXPECT_TRUE(window.postNcDestroyed);
}

}  // namespace
