// Focus entry, Tab exit and focus loss of the extended grid in a dialog whose tab order is
// edit A ("x"), the grid, edit B (empty), button C ("OK").
#include <functional>

#include "platform/ui/control_test_api.h"
#include "vex_grid_fixture.h"

namespace {

using namespace vex::ui::test;

// Control ids in the dialog's tab order.
constexpr int kEditA = 1001;
constexpr int kGridId = 1002;
constexpr int kEditB = 1003;
constexpr int kButtonC = 1004;  // not IDOK: a click on it must not end the dialog

// Rects are in dialog units. The array order gives the tab order.
const DialogItemTemplate kItems[] = {
    {"EDIT", "x", kEditA, {7, 7, 60, 12}, WS_TABSTOP | WS_BORDER},
    {GRIDCTRL_CLASSNAME, "", kGridId, {7, 24, 226, 80}, WS_TABSTOP | WS_BORDER},
    {"EDIT", "", kEditB, {7, 110, 60, 12}, WS_TABSTOP | WS_BORDER},
    {"BUTTON", "OK", kButtonC, {183, 110, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kDialog = {0, "Tabulator", {0, 0, 240, 130},
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, "MS Shell Dlg", 8, kItems};

// Rows 1 and 2: a read-only label, a value, and in row 1 a list cell; row 3 a label only.
class TabDialog : public CDialog {
 public:
  TestGrid grid;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    grid.SetupGrid(4, 3, 1, 0);
    for (int row = 1; row < 4; ++row) {
      grid.SetCellString(row, 0, "Wert");
      grid.SetCellReadOnly(row, 0, TRUE);
    }
    grid.SetCellReadOnly(2, 2, TRUE);
    grid.SetCellReadOnly(3, 1, TRUE);
    grid.SetCellReadOnly(3, 2, TRUE);
    grid.SetCellType(1, 2, CVEXGridCtrl::ctComboList);
    CStringArray options;
    options.Add("Beton");
    options.Add("Stahl");
    grid.SetComboOptions(1, 2, options);
    grid.FitColumnsToWidth();
    return TRUE;
  }
  // DDX_Control attaches the template's grid window to the TestGrid member, so its hooks log.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kGridId, grid); }

  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
};

// Runs step inside the dialog, then ends it.
void RunInDialog(const std::function<void(TabDialog&)>& step) {
  // The script runs step inside the modal loop. It then ends the dialog with IDCANCEL, which is
  // why DoModal must return IDCANCEL.
  ResetDesktop();
  TabDialog dialog;
  dialog.InitModalIndirect(kDialog);
  ModalScript script;
  script.Then([&](CDialog&) {
    step(dialog);
    dialog.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ResetDesktop();
}

std::string FocusCell(const TestGrid& grid) { return Cell(grid.GetFocusRow(), grid.GetFocusColumn()); }

TEST(VexGridFocus, TabFromTheControlBeforeSelectsTheFirstEnterableCell) {
  RunInDialog([](TabDialog& d) {
    EXPECT_TRUE(d.grid.IsKindOf(RUNTIME_CLASS(CGridCtrl)));
    ::SetFocus(d.Item(kEditA));
    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), d.grid.m_hWnd);
    EXPECT_EQ(FocusCell(d.grid), "1,1");
    EXPECT_TRUE(d.grid.HasFocus());
  });
}

TEST(VexGridFocus, ShiftTabFromTheControlAfterSelectsTheLastEnterableCell) {
  RunInDialog([](TabDialog& d) {
    ::SetFocus(d.Item(kEditB));
    // (2,2) and all of row 3 are read-only, so Shift+Tab from B lands on (2,1).
    PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(::GetFocus(), d.grid.m_hWnd);
    EXPECT_EQ(FocusCell(d.grid), "2,1");
  });
}

TEST(VexGridFocus, TabAtTheEdgesLeavesForTabStopsWithText) {
  RunInDialog([](TabDialog& d) {
    ::SetFocus(d.Item(kEditB));
    PressKey(VK_TAB, {VK_SHIFT});
    ASSERT_EQ(FocusCell(d.grid), "2,1");
    // Leaving from the last enterable cell skips the empty B, reaches C, and clears the focus
    // cell.
    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), d.Item(kButtonC));  // B is empty and passed over
    EXPECT_EQ(FocusCell(d.grid), "-1,-1");
    EXPECT_FALSE(d.grid.HasFocus());

    ::SetFocus(d.Item(kEditA));
    PressKey(VK_TAB);
    ASSERT_EQ(FocusCell(d.grid), "1,1");
    PressKey(VK_TAB);
    EXPECT_EQ(FocusCell(d.grid), "1,2");  // inside the grid Tab moves on
    // The first Shift+Tab goes from (1,2) to (1,1). The second leaves the grid for A, which holds
    // "x".
    PressKey(VK_TAB, {VK_SHIFT});
    PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(::GetFocus(), d.Item(kEditA));
    EXPECT_EQ(FocusCell(d.grid), "-1,-1");
  });
}

TEST(VexGridFocus, AClickIntoTheGridSelectsTheClickedCell) {
  RunInDialog([](TabDialog& d) {
    ::SetFocus(d.Item(kEditA));
    // A click both focuses the grid and selects the cell under it. OnCellClicked logs it.
    ClickAt(d.grid.m_hWnd, d.grid.Centre(2, 1));
    EXPECT_EQ(::GetFocus(), d.grid.m_hWnd);
    EXPECT_EQ(FocusCell(d.grid), "2,1");
    EXPECT_EQ(d.grid.log.back(), "clicked 2,1");
  });
}

struct LeaveCase {
  const char* what;
  std::function<void(TabDialog&)> leave;
  const char* focusCell;
};

TEST(VexGridFocus, LeavingForAnotherControlClearsTheFocusCell) {
  // A click on C clears the focus cell, but a click on B keeps (1,1). A double-click on the list
  // cell moves window focus to its editor and keeps (1,2).
  const LeaveCase cases[] = {
      {"click on C", [](TabDialog& d) { ClickControl(d.m_hWnd, kButtonC); }, "-1,-1"},
      {"click on B", [](TabDialog& d) { ClickControl(d.m_hWnd, kEditB); }, "1,1"},
      {"opening a list cell",
       [](TabDialog& d) {
         DoubleClickAt(d.grid.m_hWnd, d.grid.Centre(1, 2));
         ASSERT_NE(d.grid.Editor(), nullptr);
         EXPECT_EQ(::GetFocus(), d.grid.Editor());
       },
       "1,2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunInDialog([&](TabDialog& d) {
      ::SetFocus(d.Item(kEditA));
      PressKey(VK_TAB);
      ASSERT_EQ(FocusCell(d.grid), "1,1");
      c.leave(d);
      EXPECT_EQ(FocusCell(d.grid), c.focusCell);
    });
  }
}

}  // namespace
