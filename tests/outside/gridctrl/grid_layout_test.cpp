// Cell classes, layout, scrolling and painting.
#include "grid_fixture.h"
#include "platform/base/restrict_alarm.h"
#include "platform/gdi/recording.h"

using namespace vex::ui::test;

// The class is swapped to CGridCellCheck and then back to CGridCell. Each swap must keep the
// position, the owning grid, the text, state, format, colours and font.
TEST_F(GridTest, SetCellClassKeepsThePropertiesBothWays) {
  LOGFONT font = *grid.GetItemFont(3, 2);
  font.lfWeight = FW_BOLD;
  grid.SetItemText(3, 2, "Wert");
  grid.SetItemState(3, 2, GCS_READONLY);
  grid.SetItemFormat(3, 2, DT_RIGHT | DT_SINGLELINE);
  grid.SetItemFgColour(3, 2, RGB(1, 2, 3));
  grid.SetItemBkColour(3, 2, RGB(4, 5, 6));
  grid.SetItemFont(3, 2, &font);
  for (CRuntimeClass* cellClass : {RUNTIME_CLASS(CGridCellCheck), RUNTIME_CLASS(CGridCell)}) {
    ASSERT_TRUE(grid.SetCellClass(3, 2, cellClass));
    CGridCell* cell = grid.GetCell(3, 2);
    EXPECT_EQ(cell->GetRuntimeClass(), cellClass);
    EXPECT_EQ(cell->GetRow(), 3);
    EXPECT_EQ(cell->GetColumn(), 2);
    EXPECT_EQ(cell->GetGrid(), &grid);
    EXPECT_EQ(grid.GetItemText(3, 2), "Wert");
    EXPECT_EQ(grid.GetItemState(3, 2), static_cast<UINT>(GCS_READONLY));
    EXPECT_EQ(grid.GetItemFormat(3, 2), static_cast<UINT>(DT_RIGHT | DT_SINGLELINE));
    EXPECT_EQ(grid.GetItemFgColour(3, 2), RGB(1, 2, 3));
    EXPECT_EQ(grid.GetItemBkColour(3, 2), RGB(4, 5, 6));
    EXPECT_EQ(grid.GetItemFont(3, 2)->lfWeight, FW_BOLD);
  }
  // The cell is a CObject, yet CObject itself is refused as a cell class. A row past the 8 rows is
  // refused as well.
  EXPECT_TRUE(grid.GetCell(3, 2)->IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(grid.SetCellClass(3, 2, RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(grid.SetCellClass(8, 2, RUNTIME_CLASS(CGridCell)));
}

// After the table grows to 12 by 7, old and new cells report the row and column they sit at.
// Coordinates outside the table give null or an empty text instead of a cell.
TEST_F(GridTest, CellsKnowTheirPlaceAfterTheTableChanges) {
  grid.SetRowCount(12);
  grid.SetColumnCount(7);
  for (int row : {0, 7, 11})
    for (int col : {0, 4, 6}) {
      EXPECT_EQ(grid.GetCell(row, col)->GetRow(), row);
      EXPECT_EQ(grid.GetCell(row, col)->GetColumn(), col);
    }
  EXPECT_EQ(grid.GetCell(12, 0), nullptr);
  EXPECT_EQ(grid.GetCell(-1, 0), nullptr);
  EXPECT_EQ(grid.GetItemText(20, 20), "");
  EXPECT_EQ(grid.GetItemFont(20, 20), nullptr);
}

// An unset colour reads CLR_DEFAULT. The colour is taken from the matching default cell only when
// painting. The non-fixed default gives the window colour and the two fixed defaults give the
// button face colour, so changing the non-fixed default changes the drawn pixel.
TEST_F(GridTest, DefaultsAreResolvedOnlyWhenDrawing) {
  EXPECT_EQ(grid.GetItemBkColour(2, 2), CLR_DEFAULT);
  EXPECT_EQ(grid.GetDefaultCell(FALSE, FALSE)->GetBackClr(), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(grid.GetDefaultCell(TRUE, FALSE)->GetBackClr(), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(grid.GetDefaultCell(TRUE, TRUE)->GetBackClr(), GetSysColor(COLOR_BTNFACE));
  grid.GetDefaultCell(FALSE, FALSE)->SetBackClr(RGB(0, 128, 0));
  CRect cell;
  grid.GetCellRect(2, 2, &cell);
  EXPECT_EQ(PixelAt(grid.m_hWnd, cell.CenterPoint() + CPoint(0, 6)), RGB(0, 128, 0));
}

// The mark is as wide as the system's horizontal scroll bar arrow and stays within a default row
// less one pixel.
TEST_F(GridTest, ACheckMarkFitsADefaultRow) {
  CGridCellCheck check;
  const CRect row(0, 0, 80, grid.GetDefaultRowHeight() - 1);
  CRect mark = check.MarkRect(row);
  EXPECT_GE(mark.top, row.top);
  EXPECT_LE(mark.bottom, row.bottom);
  EXPECT_EQ(mark.Width(), GetSystemMetrics(SM_CXHSCROLL));
}

// With the last column hidden, ExpandLastColumn still makes all widths add up to the client width,
// so a shown column takes the extra space.
TEST_F(GridTest, ExpandLastColumnFillsTheClientWidth) {
  grid.SetColumnWidth(4, 0);
  grid.ExpandLastColumn();
  CRect client;
  grid.GetClientRect(&client);
  int total = 0;
  for (int col = 0; col < grid.GetColumnCount(); ++col) total += grid.GetColumnWidth(col);
  EXPECT_EQ(total, client.Width());
  EXPECT_EQ(grid.GetColumnWidth(4), 0);  // the hidden column stays hidden
}

// With 40 rows the grid scrolls. EnsureVisible(30,1) brings row 30 fully into the client area and
// scrolls row 2 out, while fixed row 0 stays.
TEST_F(GridTest, AScrolledOutCellIsVisibleOnlyAfterEnsureVisible) {
  grid.SetRowCount(40);
  EXPECT_TRUE(grid.IsCellVisible(2, 1));
  EXPECT_FALSE(grid.IsCellVisible(30, 1));
  grid.EnsureVisible(30, 1);
  EXPECT_TRUE(grid.IsCellVisible(30, 1));
  EXPECT_FALSE(grid.IsCellVisible(2, 1));
  EXPECT_TRUE(grid.IsCellVisible(0, 1));  // fixed rows stay
  CRect cell;
  CRect client;
  grid.GetCellRect(30, 1, &cell);
  grid.GetClientRect(&client);
  EXPECT_LE(cell.bottom, client.bottom);
}

TEST_F(GridTest, ScrollBarAndWheelMoveByWholeRows) {
  grid.SetRowCount(40);
  EXPECT_TRUE(grid.GetStyle() & WS_VSCROLL);
  Click(2, 1);  // the wheel turns the focus window
  // One wheel notch down moves by three whole rows. Scroll position 3 plus one fixed row gives top
  // row 4.
  Wheel(grid.m_hWnd, Centre(2, 1), -1);
  EXPECT_EQ(grid.GetTopRow(), 4);
  EXPECT_EQ(grid.GetScrollPos(SB_VERT), 3);
  // SB_BOTTOM must show row 39 completely and leave a gap of less than two row heights below it.
  // Both conditions follow from the two checks.
  grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  CRect last;
  CRect client;
  ASSERT_TRUE(grid.GetCellRect(39, 1, &last));
  grid.GetClientRect(&client);
  EXPECT_LE(last.bottom, client.bottom);
  EXPECT_GT(last.bottom + grid.GetRowHeight(38), client.bottom - grid.GetRowHeight(38));
  // Keys follow the focus cell into view.
  Click(grid.GetTopRow(), 1);
  PressKey(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
  EXPECT_EQ(grid.GetTopRow(), 1);
}

TEST_F(GridTest, HorizontalScrollingMovesByWholeColumnsAndKeepsTheRow) {
  grid.SetRowCount(40);
  grid.SetColumnCount(20);
  // After one line down and two lines right, the top row is 2 and the left column is 3, which is
  // one fixed column plus position 2.
  grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  EXPECT_EQ(grid.GetLeftColumn(), 3);
  EXPECT_EQ(grid.GetTopRow(), 2);
  EXPECT_EQ(grid.GetScrollPos(SB_HORZ), 2);
  EXPECT_TRUE(grid.IsCellVisible(2, 0));  // fixed columns stay
  EXPECT_FALSE(grid.IsCellVisible(2, 2));
  // SB_TOP on the horizontal bar goes back to position 0, so the left column is 1.
  grid.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  EXPECT_EQ(grid.GetLeftColumn(), 1);
}

// A page that would go past either end stops at that end, for rows and for columns alike.
TEST_F(GridTest, APageClickNearAnEndGoesToThatEnd) {
  grid.SetRowCount(40);
  grid.SetColumnCount(30);
  struct Case {
    UINT message;
    int startPos;
    UINT code;
    bool toEnd;  // false: position 0
  };
  // Negative start positions count back from the limit. Each page step from two steps inside an
  // end must stop exactly at 0 or at the limit, and so must a page step from the end itself.
  const Case cases[] = {
      {WM_VSCROLL, 2, SB_PAGEUP, false},   {WM_VSCROLL, 0, SB_PAGEUP, false},
      {WM_HSCROLL, 2, SB_PAGELEFT, false}, {WM_HSCROLL, 0, SB_PAGELEFT, false},
      {WM_VSCROLL, -2, SB_PAGEDOWN, true}, {WM_HSCROLL, -2, SB_PAGERIGHT, true},
  };
  for (const Case& c : cases) {
    const int bar = c.message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    const int limit = grid.GetScrollLimit(bar);
    ASSERT_GT(limit, 4);
    // For example, a limit of 30 with startPos -2 gives start 28.
    const int start = c.startPos >= 0 ? c.startPos : limit + c.startPos;
    // SB_THUMBPOSITION places the bar at start, and this is checked before the page step.
    grid.SendMessage(c.message, MAKEWPARAM(SB_THUMBPOSITION, start), 0);
    ASSERT_EQ(grid.GetScrollPos(bar), start);
    grid.SendMessage(c.message, MAKEWPARAM(c.code, 0), 0);
    const int expected = c.toEnd ? limit : 0;
    EXPECT_EQ(grid.GetScrollPos(bar), expected) << "bar " << bar << " from " << start;
    // The top row or left column is one past the position, because one row and one column are
    // fixed.
    EXPECT_EQ(bar == SB_VERT ? grid.GetTopRow() : grid.GetLeftColumn(), 1 + expected);
  }
}

TEST_F(GridTest, CheckCellFlagsFollowItsSwitches) {
  ASSERT_TRUE(grid.SetCellClass(2, 2, RUNTIME_CLASS(CGridCellCheck)));
  auto* check = static_cast<CGridCellCheck*>(grid.GetCell(2, 2));
  struct Case {
    BOOL checked;
    BOOL disabled;
    UINT state;
  };
  const Case cases[] = {
      {FALSE, FALSE, DFCS_BUTTONCHECK},
      {TRUE, FALSE, DFCS_BUTTONCHECK | DFCS_CHECKED},
      {FALSE, TRUE, DFCS_BUTTONCHECK | DFCS_INACTIVE},
      {TRUE, TRUE, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
  };
  // Each combination of the two switches must draw the grid with exactly one DrawFrameControl call
  // carrying DFC_BUTTON and the expected state flags.
  for (const Case& c : cases) {
    check->SetCheck(c.checked);
    check->SetDisabled(c.disabled);
    CDC dc;
    // A recording DC keeps each GDI call that OnDraw makes as a text line, which the test then
    // searches.
    dc.Attach(CreateRecordingDC(400, 300));
    grid.OnDraw(&dc);
    std::vector<std::string> frames;
    for (const std::string& call : GdiRecordedCalls(dc))
      if (call.rfind("DrawFrameControl", 0) == 0) frames.push_back(call);
    ASSERT_EQ(frames.size(), 1u);
    VEX_RESTRICT_ALARM_OFF
    const std::string suffix = "," + std::to_string(DFC_BUTTON) + "," + std::to_string(c.state) + ")";
    VEX_RESTRICT_ALARM_ON
    EXPECT_NE(frames[0].find(suffix), std::string::npos) << frames[0];
    ::DeleteDC(dc.Detach());
  }
}

// A zero-width column 2 and a zero-height row 3 draw none of their texts, while (2,1) shows that
// the rest of row 2 is still drawn.
TEST_F(GridTest, PaintingPassesOverHiddenRowsAndColumns) {
  grid.SetColumnWidth(2, 0);
  grid.SetRowHeight(3, 0);
  CDC dc;
  dc.Attach(CreateRecordingDC(400, 300));
  grid.OnDraw(&dc);
  std::string calls;
  for (const std::string& call : GdiRecordedCalls(dc)) calls += call + "\n";
  EXPECT_NE(calls.find("\"2,1\""), std::string::npos);
  EXPECT_EQ(calls.find("\"2,2\""), std::string::npos);
  EXPECT_EQ(calls.find("\"3,1\""), std::string::npos);
  ::DeleteDC(dc.Detach());
}

// A cell that keeps a child window over itself, made afresh at each drawing.
class WindowCell : public CGridCell {
  DECLARE_DYNCREATE(WindowCell)

 public:
  // The child belongs to the cell, so it goes away when the cell is destroyed.
  ~WindowCell() override { child.DestroyWindow(); }
  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase) override {
    CGridCell::Draw(dc, row, col, rect, erase);
    // Each Draw destroys the previous child and creates a new one over the cell rectangle, so a
    // child window is made during every paint.
    child.DestroyWindow();
    child.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, rect, GetGrid(), 0xFFFF);
    return TRUE;
  }
  CWnd child;
};
IMPLEMENT_DYNCREATE(WindowCell, CGridCell)

class CountingGrid : public LoggingGrid {
 public:
  // Counts every OnDraw, then draws as usual.
  void OnDraw(CDC* dc) override {
    ++paints;
    LoggingGrid::OnDraw(dc);
  }
  int paints = 0;
};

// A cell that creates a child window while painting must not cause extra paints. After each
// Invalidate, pumping messages and UpdateWindow together must give exactly one OnDraw, over three
// rounds.
TEST(GridPaintTest, ACellMakingAChildWindowGivesOnePaintPerInvalidate) {
  ResetDesktop();
  {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE,
                                CRect(0, 0, 300, 200), nullptr, 0));
    CountingGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &parent, 1));
    grid.SetRowCount(3);
    grid.SetColumnCount(3);
    ASSERT_TRUE(grid.SetCellClass(1, 1, RUNTIME_CLASS(WindowCell)));
    // The first paint creates the child before counting starts.
    grid.UpdateWindow();
    for (int round = 0; round < 3; ++round) {
      grid.paints = 0;
      grid.Invalidate();
      // Pending messages, including any caused by the new child, are handled before UpdateWindow
      // runs.
      PumpWaitingMessages();
      grid.UpdateWindow();
      EXPECT_EQ(grid.paints, 1) << round;
    }
    grid.DestroyWindow();
  }
  ResetDesktop();
}
