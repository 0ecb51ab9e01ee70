// The extended grid's rows and columns, proportional widths, the header grid, and the getters'
// handling of a running edit.
#include <vector>

#include "common/VEXGridCellRich.h"
#include "vex_grid_fixture.h"

namespace {

using namespace vex::ui::test;

// Collects every column's width, hidden columns included.
std::vector<int> Widths(const CGridCtrl& grid) {
  std::vector<int> widths;
  for (int col = 0; col < grid.GetColumnCount(); ++col) widths.push_back(grid.GetColumnWidth(col));
  return widths;
}

// One case: column weights, the columns to hide, and the expected widths.
struct FitCase {
  const char* what;
  std::vector<int> weights;
  std::vector<int> hidden;
  std::vector<int> widths;  // empty: unchanged
};

TEST_F(VexGridTest, FitColumnsToWidthSharesTheClientWidthByWeight) {
  // Widths are 700 times each weight over the sum of visible weights. 15, 50 and 5 sum to 70,
  // giving 150, 500 and 50. Hiding column 1 leaves 20, giving 525 and 175. Hiding column 2 leaves
  // 65, so 161.5 and 538.5 end as 162 and 538. Weights of zero give equal shares, 233, 233 and
  // 234. With every column hidden, nothing changes.
  const FitCase cases[] = {
      {"15, 50, 5", {15, 50, 5}, {}, {150, 500, 50}},
      {"column 1 hidden", {15, 50, 5}, {1}, {525, 0, 175}},
      {"last column hidden", {15, 50, 5}, {2}, {162, 538, 0}},
      {"weights summing to 0", {0, 0, 0}, {}, {233, 233, 234}},
      {"all hidden", {15, 50, 5}, {0, 1, 2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grid.SetupGrid(4, 3, 1, 0);
    CRect client;
    grid.GetClientRect(&client);
    ASSERT_EQ(client.Width(), 700);
    for (int col = 0; col < 3; ++col) {
      // Distinct starting widths, 40 to 42, make an unchanged column recognisable.
      grid.SetColumnWidth(col, 40 + col);
      grid.SetColumnWeight(col, c.weights[static_cast<size_t>(col)]);
    }
    for (int col : c.hidden) grid.ShowColumn(col, FALSE, FALSE);
    grid.FitColumnsToWidth();
    EXPECT_EQ(Widths(grid), c.widths.empty() ? std::vector<int>({40, 41, 42}) : c.widths);
  }
}

TEST_F(VexGridTest, ColumnsOutsideTheGridAreIgnoredOrRefused) {
  grid.SetupGrid(2, 3, 1, 0);
  // Weights for columns outside 0 to 2 and hiding column 5 pass silently. A group title for column
  // 3 throws instead.
  grid.SetColumnWeight(3, 10);
  grid.SetColumnWeight(-1, 10);
  grid.ShowColumn(5, FALSE, TRUE);
  EXPECT_FALSE(grid.IsColumnVisible(5));
  EXPECT_TRUE(grid.IsColumnVisible(2));
  EXPECT_THROW(grid.SetColumnGroupTitle(3, "x"), CInvalidArgException);
  grid.ShowColumn(1, FALSE, TRUE);
  EXPECT_FALSE(grid.IsColumnVisible(1));
  EXPECT_EQ(grid.GetColumnWidth(1), 0);
  // With the third argument TRUE, the widths afterwards are the equal split of the zero-weight
  // case.
  grid.ShowColumn(1, TRUE, TRUE);
  EXPECT_EQ(Widths(grid), (std::vector<int>{233, 233, 234}));
}

TEST_F(VexGridTest, FitColumnsWaitsForSetupAndRows) {
  grid.SetRowCount(2);
  grid.SetColumnCount(2);
  grid.SetColumnWidth(0, 30);
  // FitColumnsToWidth changes nothing before SetupGrid, nor after a SetupGrid with no rows.
  grid.FitColumnsToWidth();
  EXPECT_EQ(grid.GetColumnWidth(0), 30);
  grid.SetupGrid(0, 2, 0, 0);
  grid.SetColumnWidth(0, 30);
  grid.FitColumnsToWidth();
  EXPECT_EQ(grid.GetColumnWidth(0), 30);
}

TEST_F(VexGridTest, RowsComeAndGoWithTheirRecords) {
  grid.SetupGrid(5, 2, 1, 0);
  // InitRow runs for rows 1 to 4, not for row 0.
  EXPECT_EQ(grid.initRows, (std::vector<int>{1, 2, 3, 4}));
  for (int row = 1; row < 5; ++row) grid.SetCellType(row, 1, 7);

  grid.initRows.clear();
  // Shrinking initialises nothing and keeps the rows that remain as they were. Growing initialises
  // only the new rows, which start untyped with no info record.
  grid.SetNumberOfRows(3);
  EXPECT_EQ(grid.GetRowCount(), 3);
  EXPECT_TRUE(grid.initRows.empty());
  EXPECT_EQ(grid.GetCellType(2, 1), 7);

  grid.SetNumberOfRows(6);
  EXPECT_EQ(grid.initRows, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(grid.GetCellType(3, 1), 0);
  EXPECT_EQ(grid.GetCellType(4, 1), 0);
  EXPECT_EQ(grid.FindInfo(4, 1), nullptr);

  grid.AddRow();
  EXPECT_EQ(grid.GetRowCount(), 7);
  grid.RemoveLastRow();
  grid.RemoveLastRow();
  EXPECT_EQ(grid.GetRowCount(), 5);
  // AddRow initialised row 6. Removing rows adds no entries.
  EXPECT_EQ(grid.initRows, (std::vector<int>{3, 4, 5, 6}));
}

TEST_F(VexGridTest, ShowRowHidesAndRestoresTheSavedHeight) {
  grid.SetupGrid(4, 2, 1, 0);
  const int height = grid.GetRowHeight(2);
  ASSERT_GT(height, 0);
  // The 4 * height check expects the fixed row to have the same height as the others.
  EXPECT_EQ(grid.TotalRowHeight(), 4 * height);
  grid.ShowRow(2, FALSE);
  // A hidden row has height 0 and drops out of TotalRowHeight. ShowRow(TRUE) restores the saved
  // height. Rows outside 0 to 3 throw.
  EXPECT_EQ(grid.GetRowHeight(2), 0);
  EXPECT_FALSE(grid.IsRowVisible(2));
  EXPECT_FALSE(grid.IsCellVisible(2, 0));
  EXPECT_TRUE(grid.IsCellVisible(1, 0));
  EXPECT_EQ(grid.TotalRowHeight(), 3 * height);
  grid.ShowRow(2, TRUE);
  EXPECT_EQ(grid.GetRowHeight(2), height);
  EXPECT_TRUE(grid.IsCellVisible(2, 0));
  EXPECT_THROW(grid.ShowRow(4, FALSE), CInvalidArgException);
  EXPECT_THROW(grid.ShowRow(-1, TRUE), CInvalidArgException);
}

TEST_F(VexGridTest, GettersEndARunningEditAndReadTheTypedText) {
  grid.SetupGrid(3, 2, 1, 0);
  grid.SetCellType(1, 1, 2);
  grid.OnEditCell(1, 0, CPoint(-1, -1), VK_F2);
  ASSERT_TRUE(grid.IsEditing());
  TypeText("abc");
  // The getter ends the edit and returns the typed text. The typed "2,5" reads as 2.5.
  EXPECT_EQ(grid.GetCellString(1, 0), "abc");
  EXPECT_FALSE(grid.IsEditing());

  grid.OnEditCell(1, 1, CPoint(-1, -1), VK_F2);
  ASSERT_TRUE(grid.IsEditing());
  TypeText("2,5");
  EXPECT_EQ(grid.GetCellDouble(1, 1), 2.5);
  EXPECT_FALSE(grid.IsEditing());
}

TEST_F(VexGridTest, FocusCellIsMinusOneWhenNoneIsValid) {
  grid.SetupGrid(3, 2, 1, 0);
  int row = 0;
  int col = 0;
  // GetFocusCell returns FALSE and sets both outputs to -1 when no cell has focus.
  EXPECT_FALSE(grid.GetFocusCell(row, col));
  EXPECT_EQ(row, -1);
  EXPECT_EQ(col, -1);
  grid.SetFocusCell(2, 1);
  EXPECT_TRUE(grid.GetFocusCell(row, col));
  EXPECT_EQ(grid.GetFocusRow(), 2);
  EXPECT_EQ(grid.GetFocusColumn(), 1);
}

TEST_F(VexGridTest, SymbolAndHeaderTextsSetFontsAndFixedLooks) {
  grid.SetupGrid(3, 3, 1, 0);
  grid.SetCellFont(0, 1, "Arial", TRUE, TRUE, 17, FW_BOLD);
  // The symbol font replaces the face with Symbol and clears bold, italic and underline. It keeps
  // the height of 17 set just before.
  grid.SetSymbolText(0, 1, "a", TRUE);
  const LOGFONT* symbol = grid.GetItemFont(0, 1);
  EXPECT_STREQ(symbol->lfFaceName, "Symbol");
  EXPECT_EQ(symbol->lfWeight, FW_NORMAL);
  EXPECT_EQ(symbol->lfItalic, 0);
  EXPECT_EQ(symbol->lfUnderline, 0);
  EXPECT_EQ(symbol->lfHeight, 17);
  EXPECT_EQ(grid.GetItemFormat(0, 1), 37u);
  EXPECT_EQ(grid.GetItemText(0, 1), "a");

  const LONG defaultHeight = grid.GetItemFont(1, 1)->lfHeight;
  // With FALSE, the face is Verdana at the default height, on this cell only.
  grid.SetSymbolString(1, 1, "b", FALSE);
  EXPECT_STREQ(grid.GetItemFont(1, 1)->lfFaceName, "Verdana");
  EXPECT_EQ(grid.GetItemFont(1, 1)->lfHeight, defaultHeight);
  EXPECT_EQ(grid.GetItemText(1, 1), "b");
  // Only the cell's own font changes.
  EXPECT_STRNE(grid.GetItemFont(1, 2)->lfFaceName, "Verdana");

  grid.SetCellFontStyle(1, 2, TRUE, FALSE, TRUE);
  EXPECT_EQ(grid.GetItemFont(1, 2)->lfWeight, FW_BOLD);
  EXPECT_EQ(grid.GetItemFont(1, 2)->lfUnderline, 1);

  // The header's rich cell takes its colours from the fixed-row default cell and has state bits
  // 0x30 set.
  CGridCell* fixedRow = grid.GetDefaultCell(TRUE, FALSE);
  fixedRow->SetTextClr(0x112233);
  fixedRow->SetBackClr(0x445566);
  grid.SetHeaderRichText(1, 0, "\\greek a\\greek0");
  EXPECT_NE(dynamic_cast<CVEXGridCellRich*>(grid.GetCell(1, 0)), nullptr);
  EXPECT_EQ(grid.GetItemState(1, 0) & 0x30u, 0x30u);
  EXPECT_EQ(grid.GetItemFgColour(1, 0), 0x112233u);
  EXPECT_EQ(grid.GetItemBkColour(1, 0), 0x445566u);
  EXPECT_EQ(grid.GetItemFormat(1, 0), 37u);
  EXPECT_EQ(grid.GetRichText(1, 0), "\\greek a\\greek0");
}

TEST_F(VexGridTest, EnableGridGreysHeadersAndUntypedCells) {
  grid.SetupGrid(3, 3, 1, 0);
  grid.SetCellType(1, 1, 1);
  grid.SetCellType(1, 2, 3);
  // Disabling greys the header text to 0x808080, disables the window, and makes untyped cells
  // read-only while typed cells stay editable.
  grid.EnableGrid(FALSE);
  EXPECT_EQ(grid.GetDefaultCell(TRUE, FALSE)->GetTextClr(), 0x808080u);
  EXPECT_FALSE(grid.IsWindowEnabled());
  EXPECT_FALSE(grid.IsCellEditable(1, 0));
  EXPECT_TRUE(grid.IsCellEditable(1, 1));  // typed cells are the dialog's to switch
  EXPECT_TRUE(grid.IsCellEditable(1, 2));
  grid.EnableGrid(TRUE);
  EXPECT_EQ(grid.GetDefaultCell(TRUE, FALSE)->GetTextClr(), 0x000000u);
  EXPECT_TRUE(grid.IsWindowEnabled());
  EXPECT_TRUE(grid.IsCellEditable(1, 0));

  // From a column: typed cells follow too, and the cells left of it stay read-only.
  grid.EnableGridFrom(1, FALSE);
  EXPECT_FALSE(grid.IsCellEditable(1, 1));
  EXPECT_FALSE(grid.IsCellEditable(1, 2));
  EXPECT_FALSE(grid.IsCellEditable(1, 0));
  EXPECT_TRUE(grid.IsCellEditable(2, 2));
  grid.EnableGridFrom(1, TRUE);
  EXPECT_TRUE(grid.IsCellEditable(1, 1));
  EXPECT_TRUE(grid.IsCellEditable(1, 2));
  EXPECT_FALSE(grid.IsCellEditable(1, 0));

  // EnableColumn changes typed cells only. EnableRow then switches (1,1) back on.
  grid.EnableColumn(1, FALSE);
  EXPECT_FALSE(grid.IsCellEditable(1, 1));
  EXPECT_TRUE(grid.IsCellEditable(2, 1));  // untyped: not the column's business
  grid.EnableRow(1, TRUE);
  EXPECT_TRUE(grid.IsCellEditable(1, 1));
  grid.SetItemText(1, 1, "5");
  grid.EnableCellAndClear(1, 1, FALSE, TRUE);
  EXPECT_EQ(grid.GetItemText(1, 1), "");
}

class GridWithHeader : public TestGrid {
 public:
  // Enabled in the constructor, so before Create makes the window.
  GridWithHeader() { EnableHeaderGrid(TRUE); }
};

TEST(VexGridHeader, GroupTitlesSpanTheirColumnsAboveTheGrid) {
  ResetDesktop();
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600),
                              nullptr, 0));
  GridWithHeader grid;
  ASSERT_TRUE(grid.Create(CRect(10, 40, 710, 440), &parent, 100));
  grid.SetupGrid(4, 4, 1, 0);
  const int fixed = grid.GetRowHeight(0);
  CRect rect;
  grid.GetWindowRect(&rect);
  parent.ScreenToClient(&rect);
  // The grid window gives up fixed + 1 pixels at the top for the header grid. The header's bottom
  // sits 1 pixel above the grid.
  EXPECT_EQ(rect.top, 40 + fixed + 1);
  EXPECT_EQ(rect.bottom, 440);
  EXPECT_EQ(grid.HeaderHeight(), fixed);

  grid.SetColumnGroupTitle(0, "Querschnitt");
  grid.SetColumnGroupTitle(2, "Werte");
  for (int col = 0; col < 4; ++col) grid.SetColumnWeight(col, 1);
  grid.FitColumnsToWidth();
  CGridCtrl& header = grid.HeaderGrid();
  // Titles at columns 0 and 2 make two header columns, spanning grid columns 0 to 1 and 2 to 3.
  ASSERT_EQ(header.GetColumnCount(), 2);
  EXPECT_EQ(header.GetItemText(0, 1), "Werte");
  EXPECT_EQ(header.GetColumnWidth(0), grid.GetColumnWidth(0) + grid.GetColumnWidth(1));
  EXPECT_EQ(header.GetColumnWidth(1), grid.GetColumnWidth(2) + grid.GetColumnWidth(3));
  CRect headerRect;
  header.GetWindowRect(&headerRect);
  parent.ScreenToClient(&headerRect);
  EXPECT_EQ(headerRect.bottom, rect.top - 1);
  // Header columns are addressed by their own index, so 1 is "Werte".
  grid.SetGroupHeaderText(1, "Ergebnisse");
  EXPECT_EQ(header.GetItemText(0, 1), "Ergebnisse");

  grid.ShowWindow(SW_HIDE);
  // The header grid is hidden and shown along with the grid.
  EXPECT_FALSE(header.IsWindowVisible());
  grid.ShowWindow(SW_SHOW);
  EXPECT_TRUE(header.IsWindowVisible());
  ResetDesktop();
}

TEST_F(VexGridTest, WithoutHeaderGridTheHeaderHeightIsZero) {
  grid.SetupGrid(3, 2, 1, 0);
  // Without EnableHeaderGrid there is no header window and no header height.
  EXPECT_EQ(grid.HeaderHeight(), 0);
  EXPECT_EQ(grid.HeaderGrid().m_hWnd, nullptr);
}

}  // namespace
