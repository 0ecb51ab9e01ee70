// Mouse routing, capture, double clicks, the wheel, keys and characters, cursors.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using Log = std::vector<std::string>;
using vex::ui::test::MouseButton;

namespace {

class MouseKeyboardTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The window spans (100,100) to (300,200) on screen, 200 by 100 pixels; the other tests work
    // out their coordinates from this.
    ASSERT_TRUE(m_window.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200),
                                  nullptr, 0));
    PumpWaitingMessages();
    m_log.clear();
  }

  Log m_log;
  // Declared after m_log, so it is destroyed first and anything logged while it is torn down still
  // goes to a live vector.
  LoggingWnd m_window{&m_log};
};

TEST_F(MouseKeyboardTest, ClickArrivesInClientCoordinatesAfterAMove) {
  // ClickAt moves the pointer before pressing, so a move at the same client point comes ahead of
  // the button messages.
  vex::ui::test::ClickAt(m_window, CPoint(20, 30));
  EXPECT_EQ(Only(m_log, {"move", "ldown", "lup"}),
            Log({"move(20,30)", "ldown+(20,30)", "lup(20,30)"}));
}

TEST_F(MouseKeyboardTest, CaptureSendsMovesOutsideTheWindowToTheCapturer) {
  Log otherLog;
  LoggingWnd other(&otherLog);
  ASSERT_TRUE(other.CreateEx(0, nullptr, "o", WS_POPUP | WS_VISIBLE, CRect(400, 100, 500, 200),
                             nullptr, 0));
  PumpWaitingMessages();
  otherLog.clear();

  m_window.SetCapture();
  // The point (10,10) in other is (410,110) on screen; in m_window's client coordinates that is
  // (410-100, 110-100) = (310,10), which the capturer gets.
  vex::ui::test::MoveTo(other, CPoint(10, 10));
  EXPECT_EQ(Only(m_log, {"move"}), Log({"move(310,10)"}));
  EXPECT_TRUE(Only(otherLog, {"move"}).empty());

  ReleaseCapture();
  // ReleaseCapture tells the window that lost the capture with WM_CAPTURECHANGED; after that,
  // moves go to the window under the pointer again.
  EXPECT_EQ(Only(m_log, {"capturechanged"}), Log({"capturechanged"}));
  vex::ui::test::MoveTo(other, CPoint(20, 20));
  EXPECT_EQ(Only(otherLog, {"move"}), Log({"move(20,20)"}));
}

TEST_F(MouseKeyboardTest, SettingAnotherCaptureTellsTheOldCapturer) {
  Log otherLog;
  LoggingWnd other(&otherLog);
  ASSERT_TRUE(other.CreateEx(0, nullptr, "o", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  m_window.SetCapture();
  // SetCapture returns the window that held the capture before, and that window is told it lost
  // it.
  EXPECT_EQ(other.SetCapture(), &m_window);
  EXPECT_EQ(Only(m_log, {"capturechanged"}), Log({"capturechanged"}));
  EXPECT_EQ(CWnd::GetCapture(), &other);
}

struct SecondPress {
  const char* name;
  // Milliseconds the clock is advanced between the two clicks.
  DWORD delay;
  // Where the second click lands, relative to the first.
  CPoint offset;
  bool isDouble;
};

class DoubleClickTest : public MouseKeyboardTest,
                        public ::testing::WithParamInterface<SecondPress> {};

TEST_P(DoubleClickTest, SecondPressWithinTimeAndDistanceIsADoubleClick) {
  const SecondPress& press = GetParam();
  const CPoint first(50, 50);
  vex::ui::test::ClickAt(m_window, first);
  vex::ui::test::AdvanceClock(press.delay);
  vex::ui::test::ClickAt(m_window, first + press.offset);
  const Log presses = Only(m_log, {"ldown", "ldbl"});
  ASSERT_EQ(presses.size(), 2u);
  // presses[1] is the second press; it is a double click when its entry starts with "ldbl".
  EXPECT_EQ(presses[1].rfind("ldbl", 0) == 0, press.isDouble) << presses[1];
}

// The cases pin the limits: a 500 ms gap and a (2,-2) offset still count, while 501 ms or 3 pixels
// on either axis do not. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Presses, DoubleClickTest,
    ::testing::Values(SecondPress{"Quick", 100, CPoint(0, 0), true},
                      SecondPress{"AtTheLimit", 500, CPoint(2, -2), true},
                      SecondPress{"TooLate", 501, CPoint(0, 0), false},
                      SecondPress{"TooFarAcross", 100, CPoint(3, 0), false},
                      SecondPress{"TooFarDown", 100, CPoint(0, 3), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseKeyboardTest, ThirdQuickPressStartsAfresh) {
  vex::ui::test::DoubleClickAt(m_window, CPoint(5, 5));
  vex::ui::test::ClickAt(m_window, CPoint(5, 5));
  // The third quick press is a plain down again, because a double click does not pair with the
  // press that follows it.
  EXPECT_EQ(Only(m_log, {"ldown", "ldbl"}), Log({"ldown+(5,5)", "ldbl(5,5)", "ldown+(5,5)"}));
}

TEST_F(MouseKeyboardTest, ClicksPassThroughStaticTextAndDisabledControls) {
  CStatic label;
  ASSERT_TRUE(label.Create("Text", WS_VISIBLE | SS_LEFT, CRect(0, 0, 100, 20), &m_window));
  CButton disabled;
  ASSERT_TRUE(disabled.Create("B", WS_VISIBLE | WS_DISABLED, CRect(0, 40, 100, 60), &m_window, 7));
  vex::ui::test::ClickAt(label, CPoint(5, 5));
  vex::ui::test::ClickAt(disabled, CPoint(5, 5));
  // Both clicks reach the parent in its own coordinates: the disabled button starts at y = 40, so
  // its (5,5) becomes (5,45).
  EXPECT_EQ(Only(m_log, {"ldown"}), Log({"ldown+(5,5)", "ldown+(5,45)"}));
}

TEST_F(MouseKeyboardTest, DragHoldsTheButtonAcrossTheMoves) {
  // With two steps from (10,10) to (50,30), the pointer passes the midpoint (30,20) before the
  // end.
  vex::ui::test::DragFromTo(m_window, CPoint(10, 10), CPoint(50, 30), MouseButton::Left, 2);
  EXPECT_EQ(Only(m_log, {"move", "ldown", "lup"}),
            Log({"move(10,10)", "ldown+(10,10)", "move(30,20)", "move(50,30)", "lup(50,30)"}));
}

TEST_F(MouseKeyboardTest, KeysGoToTheFocusAndTranslateToCharacters) {
  m_window.SetFocus();
  vex::ui::test::TypeText("aB1.ü");
  EXPECT_EQ(Only(m_log, {"char"}), Log({"chara", "charB", "char1", "char.", "charü"}));
  m_log.clear();
  vex::ui::test::PressKey(VK_F2);
  // VK_F2 is 113; it produces a key-down but no character.
  EXPECT_EQ(Only(m_log, {"keydown", "char"}), Log({"keydown113"}));
  // The Shift used to type "B" must be released again afterwards.
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(MouseKeyboardTest, WheelGoesToTheFocusWithinTheWindowUnderThePointer) {
  Log childLog;
  LoggingWnd child(&childLog);
  ASSERT_TRUE(child.CreateChild(&m_window, CRect(0, 0, 50, 50), 3));
  child.SetFocus();
  // (150,80) lies outside the 50 by 50 child, yet the focused child gets the wheel; 120 is one
  // notch.
  vex::ui::test::Wheel(m_window, CPoint(150, 80), 1);
  EXPECT_EQ(Only(childLog, {"wheel"}), Log({"wheel120"}));
  EXPECT_TRUE(Only(m_log, {"wheel"}).empty());
}

// Zooms on the wheel and lets the framework have it after, as the graphics controls do.
class ZoomingWnd : public CWnd {
 public:
  explicit ZoomingWnd(Log* log) : m_log(log) {}
  BOOL CreateChild(CWnd* parent, CRect rect, UINT id) {
    return CreateEx(0, nullptr, "zoom", WS_CHILD | WS_VISIBLE, rect, parent, id);
  }

 protected:
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point) {
    m_log->push_back("zoom" + std::to_string(delta));
    // Passing the wheel to the default handler after zooming lets it travel on to the parent.
    return CWnd::OnMouseWheel(flags, delta, point);
  }
  DECLARE_MESSAGE_MAP()

 private:
  Log* m_log;
};

BEGIN_MESSAGE_MAP(ZoomingWnd, CWnd)
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

// The wheel goes to the focus and up its parents; when none of them has a use for it, the
// window under the pointer gets it, once. Three children of the window: a button that leaves
// the wheel alone, a window that scrolls on it (takes it) and a view that zooms and passes it
// on to its parent; their parent has no use for the wheel either.
TEST_F(MouseKeyboardTest, WheelThatTheFocusLeavesGoesToTheWindowUnderThePointer) {
  enum Child { kButton, kScroller, kView, kNothing };
  const struct {
    const char* name;
    Child focus;
    Child under;
    Log wheels;
  } cases[] = {
      {"focus on a button, over the view", kButton, kView, {"zoom120"}},
      {"focus on a button, over the scroller", kButton, kScroller, {"scroller:wheel120"}},
      {"focus on the view, over the view", kView, kView, {"zoom120"}},
      {"focus on the view, over the scroller", kView, kScroller, {"zoom120"}},
      {"focus on the scroller, over the view", kScroller, kView, {"scroller:wheel120"}},
      {"focus on a button, over the button", kButton, kButton, {}},
      {"no focus, over the view", kNothing, kView, {"zoom120"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log wheels;
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(400, 100, 600, 200),
                             nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create("OK", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &top, 1));
    LoggingWnd scroller(&wheels, "scroller");
    ASSERT_TRUE(scroller.CreateChild(&top, CRect(0, 30, 50, 90), 2));
    ZoomingWnd view(&wheels);
    ASSERT_TRUE(view.CreateChild(&top, CRect(60, 0, 200, 100), 3));
    // Indexed by Child, so kNothing maps to nullptr; it is only used as a focus, never as the
    // window under the pointer.
    CWnd* windows[] = {&button, &scroller, &view, nullptr};
    if (windows[c.focus] != nullptr)
      windows[c.focus]->SetFocus();
    else
      ::SetFocus(nullptr);
    // Focus changes are pumped out and the log cleared, so only the wheel's effects are compared.
    PumpWaitingMessages();
    wheels.clear();
    vex::ui::test::Wheel(*windows[c.under], CPoint(10, 10), 1);
    EXPECT_EQ(Only(wheels, {"zoom", "scroller:wheel"}), c.wheels);
    // Each case builds and destroys its own windows, so focus does not carry over from one case to
    // the next.
    top.DestroyWindow();
  }
}

// Records the MK_SHIFT and MK_CONTROL bits of each mouse message it gets.
class KeyFlagsWnd : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> seen;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The override sees these messages before the message map does.
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
        message == WM_MOUSEWHEEL)
      seen.emplace_back(message, LOWORD(wParam) & (MK_SHIFT | MK_CONTROL));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(MouseKeyboardTest, HeldKeysReachEveryMouseMessageUntilReleased) {
  const struct {
    std::initializer_list<UINT> keys;
    WPARAM flags;
  } cases[] = {{{VK_SHIFT}, MK_SHIFT},
               {{VK_CONTROL}, MK_CONTROL},
               {{VK_CONTROL, VK_SHIFT}, MK_CONTROL | MK_SHIFT},
               {{}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // Called at the start of each case, before that case's window is created.
    vex::ui::test::ResetDesktop();
    KeyFlagsWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "k", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100),
                                nullptr, 0));
    {
      // The keys are held only inside this block; the click after it expects no flags at all.
      vex::ui::test::HeldKeys held(c.keys);
      vex::ui::test::DragFromTo(window, CPoint(10, 10), CPoint(40, 30), MouseButton::Left, 2);
      vex::ui::test::Wheel(window, CPoint(40, 30), -1);
    }
    // move, press, two moves, release, wheel
    ASSERT_EQ(window.seen.size(), 6u);
    for (const auto& [message, flags] : window.seen) EXPECT_EQ(flags, c.flags) << message;
    window.seen.clear();
    vex::ui::test::ClickAt(window, CPoint(20, 20));
    ASSERT_FALSE(window.seen.empty());
    for (const auto& [message, flags] : window.seen) EXPECT_EQ(flags, 0u) << message;
  }
}

// A window that shows the cross cursor over its client area.
class CrossCursorWnd : public CWnd {
 protected:
  afx_msg BOOL OnSetCursor(CWnd*, UINT hitTest, UINT) {
    // Outside the client area, the default cursor handling is kept.
    if (hitTest != HTCLIENT) return static_cast<BOOL>(Default());
    ::SetCursor(AfxGetApp() != nullptr ? AfxGetApp()->LoadStandardCursor(IDC_CROSS)
                                       : ::LoadCursor(nullptr, IDC_CROSS));
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CrossCursorWnd, CWnd)
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

TEST_F(MouseKeyboardTest, SetCursorOnMovesChoosesTheCursor) {
  CrossCursorWnd cross;
  ASSERT_TRUE(cross.CreateEx(0, nullptr, "c", WS_POPUP | WS_VISIBLE, CRect(600, 600, 700, 700),
                             nullptr, 0));
  vex::ui::test::MoveTo(cross, CPoint(10, 10));
  EXPECT_EQ(vex::ui::test::CurrentCursor(), ::LoadCursor(nullptr, IDC_CROSS));
  vex::ui::test::MoveTo(m_window, CPoint(10, 10));
  EXPECT_EQ(vex::ui::test::CurrentCursor(), ::LoadCursor(nullptr, IDC_ARROW));
  EXPECT_NE(::LoadCursor(nullptr, IDC_CROSS), ::LoadCursor(nullptr, IDC_ARROW));
  // Resource id 1 is expected to give no cursor when no module is given.
  EXPECT_EQ(::LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

}  // namespace
