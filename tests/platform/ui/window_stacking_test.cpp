// The z-order of top-level windows and what a press activates: owned windows stay above their
// owner, and a press on a window a modal dialog disabled brings the dialog forward.
#include "ui_fixture.h"

namespace {

class WindowStackingTest : public UiTest {};

// A plain top-level window, optionally owned.
class TopWnd : public CWnd {
 public:
  BOOL Make(CRect rect, CWnd* owner = nullptr) {
    return CreateEx(0, nullptr, "top", WS_POPUP | WS_CAPTION | WS_VISIBLE, rect, owner, 0);
  }
};

// The order of the given windows in the z-order, top first (by their indexes).
std::vector<int> Order(const std::vector<CWnd*>& windows) {
  std::vector<int> order;
  for (HWND hwnd = GetWindow(windows.front()->m_hWnd, GW_HWNDFIRST); hwnd != nullptr;
       hwnd = GetWindow(hwnd, GW_HWNDNEXT))
    for (size_t i = 0; i < windows.size(); ++i)
      if (windows[i]->m_hWnd == hwnd) order.push_back(static_cast<int>(i));
  return order;
}

TEST_F(WindowStackingTest, OwnedWindowsStayAboveTheirOwner) {
  TopWnd main;
  TopWnd other;
  TopWnd tool;
  TopWnd toolOfTool;
  ASSERT_TRUE(main.Make(CRect(0, 0, 300, 200)));
  ASSERT_TRUE(other.Make(CRect(50, 50, 350, 250)));
  ASSERT_TRUE(tool.Make(CRect(10, 10, 110, 60), &main));
  ASSERT_TRUE(toolOfTool.Make(CRect(20, 20, 80, 50), &tool));
  const std::vector<CWnd*> all = {&main, &other, &tool, &toolOfTool};
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"the other window activated", [&] { other.SetActiveWindow(); }, {1, 3, 2, 0}},
      {"the owner activated", [&] { main.SetActiveWindow(); }, {3, 2, 0, 1}},
      {"the other window to the top", [&] { other.BringWindowToTop(); }, {1, 3, 2, 0}},
      {"an owned one activated brings its owner", [&] { tool.SetActiveWindow(); }, {3, 2, 0, 1}},
      {"the other window again", [&] { other.SetActiveWindow(); }, {1, 3, 2, 0}},
      {"the owner raised by SetWindowPos",
       [&] { main.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
       {3, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    EXPECT_EQ(Order(all), c.order);
  }
}

TEST_F(WindowStackingTest, PressOnADisabledOwnerBringsItsDialogForward) {
  TopWnd owner;
  TopWnd dialog;
  TopWnd other;
  ASSERT_TRUE(owner.Make(CRect(0, 0, 400, 300)));
  ASSERT_TRUE(dialog.Make(CRect(100, 100, 200, 150), &owner));
  ASSERT_TRUE(other.Make(CRect(150, 0, 500, 400)));
  owner.EnableWindow(FALSE);
  ASSERT_EQ(::GetActiveWindow(), other.m_hWnd);
  // The owner shows at (20, 20) only; the dialog lies under the other window.
  vex::ui::test::ClickAt(nullptr, CPoint(20, 20));
  EXPECT_EQ(::GetActiveWindow(), dialog.m_hWnd);
  EXPECT_EQ(Order({&owner, &dialog, &other}), (std::vector<int>{1, 0, 2}));
  // A press on a window nobody disabled activates it as before.
  vex::ui::test::ClickAt(nullptr, CPoint(450, 350));
  EXPECT_EQ(::GetActiveWindow(), other.m_hWnd);
  // And an owner without a dialog that takes input stays as it is.
  dialog.EnableWindow(FALSE);
  vex::ui::test::ClickAt(nullptr, CPoint(20, 20));
  EXPECT_EQ(::GetActiveWindow(), other.m_hWnd);
}

}  // namespace
