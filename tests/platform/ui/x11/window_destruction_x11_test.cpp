// Destroyed windows on a virtual X display: a window leaves the screen the moment it is
// destroyed, and a long combo list a person drops and closes again leaves nothing behind.
#include <regex>
#include <string>

#include "display_fixture.h"
#include "platform/ui/combobox.h"
#include "platform/ui/test_api.h"

namespace {

using vex::ui::X11WindowOf;

constexpr COLORREF kRed = RGB(200, 30, 30);

// The display's root window, for a look at the whole screen.
unsigned long RootWindow() {
  std::string info;
  if (RunXTool({"xwininfo", "-root"}, &info) != 0) return 0;
  std::smatch match;
  const std::regex id("Window id: (0x[0-9a-fA-F]+)");
  return std::regex_search(info, match, id) ? std::stoul(match[1], nullptr, 16) : 0;
}

uint32_t ScreenPixel(CPoint point) {
  Screenshot screen;
  if (!TakeScreenshot(RootWindow(), &screen)) return 0xFFFFFFFFu;
  return screen.At(point.x, point.y);
}

class RedWindow : public CWnd {
 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kRed);
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RedWindow, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class WindowDestructionX11Test : public DisplayTest {};

// The program goes on working inside the message that destroyed the window: the window is gone
// from the screen all the same, the desktop showing where it was, not only once the loop waits.
TEST_F(WindowDestructionX11Test, ADestroyedWindowLeavesTheScreenAtOnce) {
  RedWindow window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Rot", WS_POPUP | WS_VISIBLE, CRect(200, 150, 400, 300),
                              nullptr, 0));
  const HWND hwnd = window.m_hWnd;
  const CPoint middle(300, 225);
  ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(hwnd) != 0; }));
  Settle();
  const uint32_t red = 200u << 16 | 30u << 8 | 30u;
  ASSERT_EQ(ScreenPixel(middle), red);
  const unsigned long xid = X11WindowOf(hwnd);

  window.DestroyWindow();

  EXPECT_EQ(X11WindowOf(hwnd), 0u);
  EXPECT_NE(RunXTool({"xwininfo", "-id", std::to_string(xid)}), 0) << "the X window is still there";
  EXPECT_NE(ScreenPixel(middle), red);
}

// A person drops a long list and chooses an item from it, three times: each time the list
// leaves the screen, and what was kept about it (its scroll bar above all) goes with it.
TEST_F(WindowDestructionX11Test, ALongListDroppedAndClosedByAPersonLeavesNothing) {
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Profile", WS_POPUP | WS_VISIBLE | WS_BORDER,
                              CRect(100, 100, 400, 400), nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                           CRect(10, 10, 200, 160), &window, 1));
  for (int i = 0; i < 60; ++i) combo.AddString(CString("Profil ") + std::to_string(i).c_str());
  combo.SetCurSel(0);
  ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(window.m_hWnd) != 0; }));
  Settle();
  CRect field;
  combo.GetWindowRect(&field);

  size_t before = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ClickOnScreen(field.CenterPoint());
    HWND list = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
      CRect dropped;
      combo.GetDroppedControlRect(&dropped);
      list = WindowFromPoint(CPoint(dropped.left + 5, dropped.bottom - 5));
      return combo.GetDroppedState() && list != nullptr && X11WindowOf(list) != 0;
    }));
    Settle();
    const unsigned long xid = X11WindowOf(list);
    CRect rect;
    GetWindowRect(list, &rect);
    // The second line of the list.
    ClickOnScreen(CPoint(rect.left + 20, rect.top + combo.GetItemHeight(0) * 3 / 2));
    ASSERT_TRUE(PumpUntil([&] { return !combo.GetDroppedState(); }));
    EXPECT_EQ(combo.GetCurSel(), round + 1);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_NE(RunXTool({"xwininfo", "-id", std::to_string(xid)}), 0) << "the list is still there";
    // Once the loop has waited, the window shows its own picture where the list's bar was.
    Settle();
    Screenshot shot;
    ASSERT_TRUE(TakeScreenshotOf(window.m_hWnd, &shot));
    CRect windowRect;
    window.GetWindowRect(&windowRect);
    EXPECT_EQ(shot.At(rect.right - 5 - windowRect.left, rect.bottom - 5 - windowRect.top),
              0xFFFFFFu);
    // The first round makes what the process keeps once; after it, nothing more is kept.
    if (round == 0) before = vex::ui::test::WindowStateEntries();
    EXPECT_EQ(vex::ui::test::WindowStateEntries(), before);
  }
}

}  // namespace
