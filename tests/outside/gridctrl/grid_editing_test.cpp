// In-place editing: what the editors store, how they end, and where the focus goes after.
#include <cstring>

#include "grid_fixture.h"

using namespace vex::ui::test;

// Typing on a focused cell opens an editor that already holds the typed text. The edit entry ends
// in "nopoint" because a key, not a mouse position, started it. Enter then ends the edit, stores
// the text in the cell, destroys the editor and gives focus back to the grid.
TEST_F(GridTest, TypedTextAndEnterReachOnEndEditCell) {
  Click(2, 1);
  TypeText("2,5");
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(grid.Of("edit"), std::vector<std::string>{"edit 2,1 50 nopoint"});
  PressKey(VK_RETURN);
  EXPECT_EQ(grid.Ends(), std::vector<std::string>{"end 2,1 2,5"});
  EXPECT_EQ(grid.GetItemText(2, 1), "2,5");
  EXPECT_EQ(grid.GetEditorWnd(), nullptr);
  EXPECT_EQ(CWnd::GetFocus(), &grid);
  EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 1));  // key-on-Enter off: Enter stays
}

// F2 opens the editor showing the cell's current text. Escape throws away the typed "x", so
// OnEndEditCell receives the starting text "2,1" and the cell keeps it.
TEST_F(GridTest, EscapeEndsWithTheStartingText) {
  Click(2, 1);
  PressKey(VK_F2);
  const HWND editor = Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(ControlText(editor), "2,1");
  TypeText("x");
  PressKey(VK_ESCAPE);
  EXPECT_EQ(grid.Ends(), std::vector<std::string>{"end 2,1 2,1"});
  EXPECT_EQ(grid.GetItemText(2, 1), "2,1");
  // The handle was saved before Escape, so IsWindow shows that the editor window itself was
  // destroyed.
  EXPECT_FALSE(IsWindow(editor));
}

// A double-click starts the edit with a mouse position, so the entry ends in "point" rather than
// "nopoint".
TEST_F(GridTest, DoubleClickEditsWithTheLeftButtonKey) {
  DoubleClick(3, 2);
  EXPECT_EQ(grid.Of("edit"), std::vector<std::string>{"edit 3,2 1 point"});
  EXPECT_NE(Editor(), nullptr);
}

TEST_F(GridTest, FocusLossEndsTheEditWithTheTypedText) {
  Click(2, 1);
  TypeText("neu");
  // The click takes focus from the editor. The edit ends with what was typed so far, and only then
  // does focus move to (4,2).
  Click(4, 2);
  EXPECT_EQ(grid.Ends(), std::vector<std::string>{"end 2,1 neu"});
  EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 2));
}

TEST_F(GridTest, NoEditorOnAReadOnlyOrEditingCell) {
  grid.SetItemState(2, 1, GCS_READONLY);
  // Marking the cell as already editing gives the loop its second refused case, next to the
  // read-only cell in row 2.
  grid.GetCell(3, 1)->SetEditing(TRUE);
  // Each row gets two start attempts, F2 and the typed "a". LoggingGrid logs before it calls the
  // base class, which opens nothing, so every attempt still leaves an edit entry.
  for (int row : {2, 3}) {
    Click(row, 1);
    PressKey(VK_F2);
    TypeText("a");
    EXPECT_EQ(grid.GetEditorWnd(), nullptr) << row;
  }
  EXPECT_EQ(grid.Of("edit").size(), 4u);  // asked, but refused
}

// With key-on-Enter set to Tab, Enter acts like Tab. The edit ends and OnTabOut is asked. The
// fixture answers FALSE, so the grid moves forward past the read-only (2,2) and the zero-width
// column 3, lands on (2,4) and opens its editor there.
TEST_F(GridTest, EnterWithKeyOnEnterTabOpensTheNextActivatableCell) {
  grid.SetHandleTabKey(TRUE);
  grid.SetKeyOnEnter(VK_TAB);
  grid.SetItemState(2, 2, GCS_READONLY);
  grid.SetColumnWidth(3, 0);
  Click(2, 1);
  TypeText("7");
  // Clearing the log here leaves exactly the entries caused by Enter, in their order.
  grid.log.clear();
  PressKey(VK_RETURN);
  EXPECT_EQ(grid.log, (std::vector<std::string>{"end 2,1 7", "tabout 2,1 forth",
                                                "selected 2,4 focus=2,4 unselected",
                                                "edit 2,4 9 nopoint"}));
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(ControlText(Editor()), "2,4");
  // Shift+Tab in the editor goes back, past the read-only cell and the hidden column.
  grid.log.clear();
  PressKey(VK_TAB, {VK_SHIFT});
  EXPECT_EQ(grid.log, (std::vector<std::string>{"end 2,4 2,4", "tabout 2,4 back",
                                                "selected 2,1 focus=2,1 unselected",
                                                "edit 2,1 9 nopoint"}));
}

TEST_F(GridTest, TabOutAnsweringTrueKeepsTheEditClosed) {
  grid.SetHandleTabKey(TRUE);
  grid.tabOutAnswer = TRUE;
  Click(2, 1);
  TypeText("7");
  // Because OnTabOut answered TRUE, Tab ends the edit but the grid neither moves nor opens an
  // editor on (2,2).
  PressKey(VK_TAB);
  EXPECT_EQ(grid.GetEditorWnd(), nullptr);
  EXPECT_TRUE(grid.Of("edit 2,2").empty());
}

TEST_F(GridTest, EndEditingInsideOnEndEditCellDoesNothing) {
  // OnEndEditCell now calls EndEditing while the first end is still running. The nested call must
  // add no second end entry and must not stop the text from being stored.
  grid.endEditingInside = true;
  Click(2, 1);
  TypeText("9");
  PressKey(VK_RETURN);
  EXPECT_EQ(grid.Ends(), std::vector<std::string>{"end 2,1 9"});
  EXPECT_EQ(grid.GetItemText(2, 1), "9");
}

TEST_F(GridTest, EndEditingStoresTheTypedText) {
  Click(2, 1);
  TypeText("abc");
  grid.EndEditing();
  EXPECT_EQ(grid.GetItemText(2, 1), "abc");
  // No editor is open by now, so the second call adds no entry and Ends still holds one.
  grid.EndEditing();
  EXPECT_EQ(grid.Ends().size(), 1u);
}

TEST_F(GridTest, UpAndDownEndTheEditAndMove) {
  Click(3, 1);
  TypeText("x");
  // The arrow key ends the edit with the typed text and then moves focus one row down, to (4,1).
  PressKey(VK_DOWN);
  EXPECT_EQ(grid.Ends(), std::vector<std::string>{"end 3,1 x"});
  EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 1));
}

TEST_F(GridTest, RightButtonReleaseInAnEditorReachesTheGridAtTheEditedCell) {
  MakeListCell(4, 2, {"A", "B"}, "A", CBS_DROPDOWN);
  struct Case {
    int row;
    int col;
  };
  // A plain text cell and a drop-down list cell are both tried. The release point, taken in the
  // editor's own coordinates, must reach the grid so that GetCellFromPt in LoggingGrid resolves it
  // to the cell being edited.
  for (const Case& c : {Case{2, 1}, Case{4, 2}}) {
    grid.log.clear();
    Click(c.row, c.col);
    PressKey(VK_F2);
    const HWND editor = Editor();
    ASSERT_NE(editor, nullptr);
    ClickAt(editor, CPoint(5, 5));  // closes a dropped list, leaving the edit open
    ReleaseAt(editor, CPoint(5, 5), MouseButton::Right);
    EXPECT_EQ(grid.Of("rup"), std::vector<std::string>{"rup " + Cell(c.row, c.col)});
    // Each case ends its edit here so that the next F2 opens a fresh editor.
    grid.EndEditing();
  }
}

TEST_F(GridTest, EditorUsesTheCellFont) {
  LOGFONT font = *grid.GetItemFont(2, 1);
  font.lfHeight = -20;
  std::strcpy(font.lfFaceName, "Arial");
  grid.SetItemFont(2, 1, &font);
  Click(2, 1);
  PressKey(VK_F2);
  ASSERT_NE(Editor(), nullptr);
  LOGFONT used{};
  // WM_GETFONT reads back the font the editor control was given. Its height and face must match
  // what was set on the cell.
  HFONT editorFont = reinterpret_cast<HFONT>(SendMessage(Editor(), WM_GETFONT, 0, 0));
  ASSERT_NE(editorFont, nullptr);
  ::GetObject(editorFont, sizeof(used), &used);
  EXPECT_EQ(used.lfHeight, -20);
  EXPECT_STREQ(used.lfFaceName, "Arial");
}
