// The hooks a subclass sees, driven by mouse and keys only.
#include "grid_fixture.h"

using namespace vex::ui::test;

// The logged entry shows that when OnCellSelected runs, the focus cell is already (2,1) but the
// cell is not yet flagged selected. After the click, the flag is set and the grid has keyboard
// focus.
TEST_F(GridTest, ClickCallsOnCellSelectedWithTheFocusCellSetButNotYetSelected) {
  Click(2, 1);
  EXPECT_EQ(grid.Of("selected"), std::vector<std::string>{"selected 2,1 focus=2,1 unselected"});
  EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
  EXPECT_TRUE(grid.GetItemState(2, 1) & GCS_SELECTED);
  EXPECT_EQ(CWnd::GetFocus(), &grid);
}

TEST_F(GridTest, ClickOnAFixedCellSelectsNothing) {
  // Row 0 and column 0 are fixed. Clicks there call no hook and leave no valid focus cell.
  Click(0, 2);
  Click(3, 0);
  EXPECT_TRUE(grid.Of("selected").empty());
  EXPECT_FALSE(grid.GetFocusCell().IsValid());
}

// In list mode a click selects columns 1 to 4 of the row, which are all its non-fixed cells, while
// focus stays on the clicked column.
TEST_F(GridTest, ListModeSelectsTheWholeRow) {
  grid.SetListMode(TRUE);
  Click(2, 2);
  EXPECT_EQ(grid.GetSelectedRange(), CCellRange(2, 1, 2, 4));
  EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 2));
}

// Width 0 hides column 2 and height 0 hides row 4. Each step starts where the last one ended. For
// example, Home from (5,4) goes back to (5,1), the first non-fixed column, and Up from (5,1) skips
// row 4 and reaches (3,1).
TEST_F(GridTest, NavigationKeysMoveOverShownCellsThenCallOnKeyNavigate) {
  grid.SetColumnWidth(2, 0);
  grid.SetRowHeight(4, 0);
  Click(2, 1);
  struct Step {
    UINT key;
    const char* expected;
  };
  const Step steps[] = {
      {VK_DOWN, "navigate 3,1 40"},  {VK_DOWN, "navigate 5,1 40"},   // passes the hidden row
      {VK_RIGHT, "navigate 5,3 39"}, {VK_LEFT, "navigate 5,1 37"},   // passes the hidden column
      {VK_LEFT, "navigate 5,1 37"},  {VK_END, "navigate 5,4 35"},    // the fixed column stops
      {VK_HOME, "navigate 5,1 36"},  {VK_UP, "navigate 3,1 38"},
  };
  for (const Step& step : steps) {
    grid.log.clear();
    PressKey(step.key);
    // Each key gives exactly one navigate entry, even the second Left, where the focus did not
    // move.
    EXPECT_EQ(grid.Of("navigate"), std::vector<std::string>{step.expected}) << step.key;
  }
}

// A key move calls OnCellSelected before OnKeyNavigate, and the new cell ends up as the only
// selected one.
TEST_F(GridTest, KeyMoveSelectsAsAClickDoes) {
  Click(2, 1);
  grid.log.clear();
  PressKey(VK_DOWN);
  EXPECT_EQ(grid.log, (std::vector<std::string>{"selected 3,1 focus=3,1 unselected",
                                                "navigate 3,1 40"}));
  EXPECT_EQ(grid.GetSelectedRange(), CCellRange(3, 1, 3, 1));
}

TEST_F(GridTest, CheckCellTogglesByClickAndSpaceButNotWhileDisabled) {
  ASSERT_TRUE(grid.SetCellClass(2, 2, RUNTIME_CLASS(CGridCellCheck)));
  auto* check = static_cast<CGridCellCheck*>(grid.GetCell(2, 2));
  // Painting first lets the cell learn its drawn rectangle, which hit testing on the mark needs.
  UpdateWindow(grid.m_hWnd);  // the cell learns where it is drawn
  CRect cell;
  grid.GetCellRect(2, 2, &cell);
  // MarkRect is given the cell rectangle without its last pixel column and row, and the mark's
  // centre becomes the click target.
  cell.right -= 1;
  cell.bottom -= 1;
  const CPoint mark = check->MarkRect(cell).CenterPoint();

  ClickAt(grid.m_hWnd, mark);
  EXPECT_TRUE(check->GetCheck());
  // Space on the focused check cell toggles it back. Each toggle, by click or by key, logs one
  // check entry.
  PressKey(VK_SPACE);
  EXPECT_FALSE(check->GetCheck());
  EXPECT_EQ(grid.Of("check"), (std::vector<std::string>{"check 2,2", "check 2,2"}));
  // Space activated the cell: no editor opened on the character.
  EXPECT_TRUE(grid.Of("edit").empty());

  // A click in the cell beside the mark does not toggle.
  ClickAt(grid.m_hWnd, CPoint(cell.left + 1, cell.bottom - 1));
  EXPECT_FALSE(check->GetCheck());

  // SetDisabled returns the previous value, FALSE. From then on neither a click on the mark nor
  // Space toggles the cell or logs anything.
  EXPECT_FALSE(check->SetDisabled(TRUE));
  grid.log.clear();
  ClickAt(grid.m_hWnd, mark);
  PressKey(VK_SPACE);
  EXPECT_TRUE(grid.Of("check").empty());
  EXPECT_FALSE(check->GetCheck());
}

// SetCheck and SetDisabled each return the value from before the call. A disabled check cell
// reports that it cannot be activated.
TEST_F(GridTest, CheckSwitchesReturnThePreviousValue) {
  CGridCellCheck check;
  EXPECT_FALSE(check.SetCheck(TRUE));
  EXPECT_TRUE(check.SetCheck(FALSE));
  EXPECT_FALSE(check.SetDisabled(TRUE));
  EXPECT_TRUE(check.IsDisabled());
  EXPECT_FALSE(check.CanActivate());
}

// A double-click opens the list already dropped down. Choosing index 1 first ends the edit with
// "B", and only then does OnComboSelChanged report index 1, by which time the text is already
// stored.
TEST_F(GridTest, ChoosingTheSecondOptionEndsTheEditThenReportsTheSelection) {
  MakeListCell(3, 1, {"A", "B", "C"}, "A");

  DoubleClick(3, 1);
  const HWND list = Editor();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(SendMessage(list, CB_GETDROPPEDSTATE, 0, 0));
  grid.log.clear();
  EXPECT_TRUE(ChooseComboItem(list, 1));
  EXPECT_EQ(grid.Ends(), (std::vector<std::string>{"end 3,1 B", "combo 3,1 1 text=B"}));
  EXPECT_EQ(grid.GetItemText(3, 1), "B");
  // The list window has been destroyed and focus is back on the grid.
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(CWnd::GetFocus(), &grid);
}

TEST_F(GridTest, EscapeInTheListEndsWithTheStartingTextAndNoSelection) {
  MakeListCell(3, 1, {"A", "B"}, "A");
  DoubleClick(3, 1);
  ASSERT_NE(Editor(), nullptr);
  grid.log.clear();
  // Down changes the choice inside the dropped list, but Escape restores "A". No combo entry is
  // logged, since Ends holds only the end.
  PressKey(VK_DOWN);
  PressKey(VK_ESCAPE);
  EXPECT_EQ(grid.Ends(), std::vector<std::string>{"end 3,1 A"});
  EXPECT_EQ(grid.GetItemText(3, 1), "A");
}

// Resting over a cell whose text is too wide asks GetCellTipText once. A non-empty answer becomes
// the visible tip's text.
TEST_F(GridTest, RestingOnACutOffTextShowsTheTipText) {
  grid.SetItemText(2, 2, "a text far too long for a column of eighty pixels");
  grid.tipText = "Hinweis";
  MoveTo(grid.m_hWnd, Centre(2, 2));
  EXPECT_EQ(grid.Of("tip"), std::vector<std::string>{"tip 2,2"});
  ASSERT_NE(grid.GetTitleTipWnd(), nullptr);
  EXPECT_TRUE(IsVisible(grid.GetTitleTipWnd()->m_hWnd));
  EXPECT_EQ(ControlText(grid.GetTitleTipWnd()->m_hWnd), "Hinweis");

  // Without a tip text of its own the tip shows the cell's text; a short text shows none.
  grid.tipText = "";
  MoveTo(grid.m_hWnd, Centre(3, 2));
  // Over (3,2), whose text fits, no tip is shown.
  EXPECT_FALSE(IsVisible(grid.GetTitleTipWnd()->m_hWnd));
  MoveTo(grid.m_hWnd, Centre(2, 2));
  EXPECT_EQ(ControlText(grid.GetTitleTipWnd()->m_hWnd), grid.GetItemText(2, 2));

  // A click on the tip reaches the cell under it.
  ClickAt(grid.m_hWnd, Centre(2, 2));
  EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 2));
}

// With tabOutAnswer TRUE, both Tab and Shift+Tab ask OnTabOut, and the grid keeps focus on (2,1).
TEST_F(GridTest, TabAndShiftTabAskOnTabOut) {
  grid.SetHandleTabKey(TRUE);
  grid.tabOutAnswer = TRUE;
  Click(2, 1);
  PressKey(VK_TAB);
  PressKey(VK_TAB, {VK_SHIFT});
  EXPECT_EQ(grid.Of("tabout"),
            (std::vector<std::string>{"tabout 2,1 forth", "tabout 2,1 back"}));
  EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));
}

// With the default answer FALSE the grid moves by itself. From (2,1) it passes the read-only (2,2)
// and the hidden column 3 to reach (2,4). From the last column it wraps to the next row, and
// Shift+Tab takes that wrap back.
TEST_F(GridTest, TabOutAnsweringFalseMovesToTheNextActivatableCell) {
  grid.SetHandleTabKey(TRUE);
  grid.SetItemState(2, 2, GCS_READONLY);
  grid.SetColumnWidth(3, 0);
  Click(2, 1);
  PressKey(VK_TAB);
  EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 4));
  PressKey(VK_TAB);
  EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 1));  // the next row, past the fixed column
  PressKey(VK_TAB, {VK_SHIFT});
  EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 4));
}

// Without SetHandleTabKey, a grid inside a dialog leaves Tab to dialog navigation. OnTabOut is
// never called, and focus goes to OK, the next tab stop.
TEST(GridDialogTest, WithTheSwitchOffTabBelongsToTheDialog) {
  vex::ui::test::ResetDesktop();
  const DialogItemTemplate items[] = {
      {GRIDCTRL_CLASSNAME, "", 100, {5, 5, 150, 80}, WS_TABSTOP | WS_BORDER},
      {"BUTTON", "OK", IDOK, {5, 90, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
  };
  const DialogTemplate dialogTemplate = {0, "Gitter", {0, 0, 170, 110},
                                         WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, "MS Shell Dlg", 8,
                                         items};
  class GridDialog : public CDialog {
   public:
    LoggingGrid grid;
    // DDX_Control ties the control with ID 100 from the template to the LoggingGrid member, so its
    // hooks are the logging ones.
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 100, grid); }
  } dialog;
  ASSERT_TRUE(dialog.CreateIndirect(dialogTemplate));
  dialog.grid.SetRowCount(3);
  dialog.grid.SetColumnCount(3);
  dialog.grid.SetFixedRowCount(1);
  dialog.grid.SetFixedColumnCount(1);
  // The grid must hold focus before Tab, so the test clicks inside its client area first.
  vex::ui::test::ClickAt(dialog.grid.m_hWnd, CPoint(100, 30));
  ASSERT_EQ(CWnd::GetFocus(), &dialog.grid);
  vex::ui::test::PressKey(VK_TAB);
  EXPECT_TRUE(dialog.grid.Of("tabout").empty());
  EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(IDOK));
  dialog.DestroyWindow();
  vex::ui::test::ResetDesktop();
}
