// CRTFGrid: cell texts, the calls that write a table, the text form, set-up and ownership.
#include "section_generator/RTFGrid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "outside/rubrel/rubrel.h"
#include "platform/base/restrict_alarm.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Cell = std::unique_ptr<CRTFGrid::CGridEntry>;

// Clears the rubrel call log, lets the cell write itself and returns the one logged call, or "<n
// calls>" when it made none or several, so a single string compare checks both the text and the
// call count.
std::string Written(const CRTFGrid::CGridEntry& cell) {
  rubrel::ClearRtfCallLog();
  cell.WriteRTF();
  const std::vector<std::string> log = rubrel::RtfCallLog();
  VEX_RESTRICT_ALARM_OFF
  return log.size() == 1 ? log[0] : "<" + std::to_string(log.size()) + " calls>";
  VEX_RESTRICT_ALARM_ON
}

// Wraps the cell in an owning pointer so a case table can hold cells of different kinds and free
// them at the end of the test.
Cell Text(LPCTSTR text, int flags) {
  return std::make_unique<CRTFGrid::CGridString>(text, flags);
}
// With flags left at 0 no alignment word is written, e.g. Number(0.005, "", TRUE, 2) gives
// "5.00·10{\super -3}".
Cell Number(double value, LPCTSTR unit, BOOL scientific, int decimals, int flags = 0) {
  return std::make_unique<CRTFGrid::CGridDouble>(value, unit, scientific, decimals, flags);
}

// The cases show the flag bits: 1 writes \ql, 2 \qc, 4 \qr, 8 \b, 16 \i, and 32 writes no control
// word; with both 1 and 2 set only \qc appears.
TEST(RTFGridCellTest, WrittenText) {
  struct Case {
    Cell cell;
    std::string rtf;
  };
  // Scientific form is expected for 0.005, 0.001 and -12345 but not for 0.01, 0.5, 50 or 100. For
  // 0.001 the expected text has mantissa 10.00 and exponent -4. Magnitudes of about 1e-13 and
  // 5e-13 are expected as "0.00", with no minus sign for -5e-13.
  Case cases[] = {
      {Text("A", 2 | 8), "\\qc \\b A"},
      {Text("A", 4 | 16), "\\qr \\i A"},
      {Text("A", 1 | 2), "\\qc A"},
      {Text("A", 1 | 8 | 16), "\\ql \\b \\i A"},
      {Text("A", 32), "A"},
      {Text("a{b}\\c", 1), "\\ql a\\{b\\}\\\\c"},
      {std::make_unique<CRTFGrid::CGridInt>(42, 4, "x"), "\\qr 42"},
      {std::make_unique<CRTFGrid::CGridInt>(-2147483647 - 1, 0, ""), "-2147483648"},
      {Number(78.1, "cm", FALSE, 2, 4), "\\qr 78.10 cm"},
      {Number(5e-13, "cm", FALSE, 2, 4), "\\qr 0.00 cm"},
      {Number(-5e-13, "cm", FALSE, 2, 4), "\\qr 0.00 cm"},
      {Number(78.1, "", FALSE, 1, 0), "78.1"},
      {Number(2.5, "{m}", FALSE, 1, 0), "2.5 \\{m\\}"},
      {Number(1e5, "kN", TRUE, 2, 4),
       "1.00\xB7"
       "10{\\super 5} kN"},
      {Number(0.005, "", TRUE, 2),
       "5.00\xB7"
       "10{\\super -3}"},
      {Number(50, "", TRUE, 2, 4), "50.00"},
      {Number(100, "", TRUE, 2), "100.00"},
      {Number(0.01, "", TRUE, 2), "0.01"},
      {Number(0.001, "", TRUE, 2),
       "10.00\xB7"
       "10{\\super -4}"},
      {Number(0, "", TRUE, 2), "0.00"},
      {Number(1e-13, "cm", TRUE, 2, 4), "0.00 cm"},
      {Number(-12345, "kN", TRUE, 2),
       "-1.23\xB7"
       "10{\\super 4} kN"},
      {Number(-0.5, "", TRUE, 2), "-0.50"},
      {Number(INFINITY, "", TRUE, 2), "inf"},
      {Number(NAN, "", TRUE, 2), "nan"},
  };
  // Every cell is expected to make exactly one rubrel call. The RTF text is streamed with a
  // failure so the case can be identified.
  for (const Case& c : cases) EXPECT_EQ(Written(*c.cell), "vx_rtf_write(" + c.rtf + ")") << c.rtf;
}

// The expected kinds are 1 for text, 2 for int and 3 for double. A double's display text uses
// fixed decimals and its unit even when scientific is set, so 1e5 shows as "100000.00 kN". Its
// sort text is the bare value, unrounded and without a unit: 0.5 at 0 decimals displays "0" but
// sorts as "0.5".
TEST(RTFGridCellTest, KindsDisplayAndSortTexts) {
  struct Case {
    Cell cell;
    int kind;
    std::string display;
    std::string sort;
  };
  Case cases[] = {
      {Text("a{b}", 8), 1, "a{b}", "a{b}"},
      {std::make_unique<CRTFGrid::CGridInt>(42, 4, "x"), 2, "42", "42"},
      {Number(78.1, "cm", FALSE, 2), 3, "78.10 cm", "78.1"},
      {Number(1e5, "kN", TRUE, 2), 3, "100000.00 kN", "100000"},
      {Number(0.5, "", FALSE, 0), 3, "0", "0.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.cell->GetKind(), c.kind) << c.display;
    CString display;
    c.cell->GetDisplayText(display);
    EXPECT_EQ(display.str(), c.display);
    EXPECT_EQ(c.cell->GetSortText().str(), c.sort);
  }
}

// The base entry makes no write call, leaves the caller's display string as it was, and gives an
// empty sort text.
TEST(RTFGridCellTest, PlainEntryWritesNothing) {
  const CRTFGrid::CGridEntry entry(4);
  EXPECT_EQ(Written(entry), "<0 calls>");
  CString display("kept");
  entry.GetDisplayText(display);
  EXPECT_EQ(display, "kept");
  EXPECT_TRUE(entry.GetSortText().IsEmpty());
}

// Three columns of widths 10, 20, 10 in a total width of 16, the middle one hidden.
class RTFGridTableTest : public ::testing::Test {
 protected:
  // Init gives every column width 10. Column 1 becomes 20 wide but hidden, so its width affects
  // only the unshared case.
  void SetUp() override {
    grid.Init(2, 3, 16);
    grid.SetColWidth(1, 20);
    grid.SetColVisible(1, FALSE);
  }
  std::vector<std::string> Calls() {
    rubrel::ClearRtfCallLog();
    grid.WriteRTF();
    return rubrel::RtfCallLog();
  }
  CRTFGrid grid;
};

// The visible columns 0 and 2 sum to 20, so sharing scales each to 10·16/20 = 8. Without sharing
// the scale uses all 40 columns' width: 10·16/40 = 4. When every width is 0, the table is not
// written at all.
TEST_F(RTFGridTableTest, WidthsShareTheTotal) {
  grid.SetString(0, 0, "A", 0);
  grid.SetString(0, 2, "B", 0);
  grid.SetRowVisible(1, FALSE);
  EXPECT_THAT(Calls(), ElementsAre("vx_rtf_table(2, {8, 8})", "vx_rtf_row(0)", "vx_rtf_write(A)",
                                   "vx_rtf_write(B)", "vx_rtf_table_end()"));
  grid.bShareWidth = 0;
  EXPECT_EQ(Calls().front(), "vx_rtf_table(2, {4, 4})");
  for (int col = 0; col < 3; ++col) grid.SetColWidth(col, 0);
  EXPECT_THAT(Calls(), IsEmpty());
}

// A row call is expected just before the first existing cell in a visible column, and its argument
// follows that cell's flag 32: H gives 1, B gives 0. Row 2's empty column 0 is written before
// vx_rtf_row(0). Row 3 has no cells, so it gives two empty writes and no row call.
TEST_F(RTFGridTableTest, RowsBeginAtTheirFirstExistingCell) {
  grid.AddRow();
  grid.AddRow();
  grid.SetString(0, 0, "H", 32);
  grid.SetString(0, 1, "hidden", 0);
  grid.SetString(0, 2, "I", 0);
  grid.SetString(1, 0, "x", 0);
  grid.SetRowVisible(1, FALSE);
  grid.SetString(2, 1, "hidden", 32);
  grid.SetString(2, 2, "B", 0);
  // row 3 has no cells
  EXPECT_THAT(Calls(),
              ElementsAre("vx_rtf_table(2, {8, 8})", "vx_rtf_row(1)", "vx_rtf_write(H)",
                          "vx_rtf_write(I)", "vx_rtf_write()", "vx_rtf_row(0)", "vx_rtf_write(B)",
                          "vx_rtf_write()", "vx_rtf_write()", "vx_rtf_table_end()"));
}

// The text form keeps hidden columns but drops hidden rows. It separates cells with tabs, leaves
// missing cells empty and appends after the existing text.
TEST_F(RTFGridTableTest, TextHasEveryColumnOfTheVisibleRows) {
  grid.AddRow();
  grid.SetString(0, 0, "A", 0);
  grid.SetString(0, 2, "B", 0);
  grid.SetString(1, 1, "gone", 0);
  grid.SetRowVisible(1, FALSE);
  grid.SetInt(2, 0, 7, 0, "");
  grid.SetString(2, 1, "hidden column", 0);
  grid.SetDouble(2, 2, 1.5, "m", TRUE, 1, 0);
  CString text("before\n");
  grid.AppendText(text);
  EXPECT_EQ(text, "before\nA\t\tB\n7\thidden column\t1.5 m\n");
}

// A cell that counts its deletions.
int g_deleted = 0;
// Each destruction bumps g_deleted, which tests reset first, so they can see when the grid deletes
// a cell.
class CountedCell : public CRTFGrid::CGridEntry {
 public:
  ~CountedCell() override { ++g_deleted; }
};

// AddRow returns the new row's index, and the new row is visible with empty cells.
TEST(RTFGridSetUpTest, InitGivesEmptyVisibleCellsOfWidth10) {
  CRTFGrid grid;
  EXPECT_EQ(grid.bShareWidth, 1);
  EXPECT_EQ(grid.GetRowCount(), 0);
  grid.Init(2, 3, 16);
  EXPECT_EQ(grid.GetRowCount(), 2);
  EXPECT_EQ(grid.GetColCount(), 3);
  EXPECT_EQ(grid.GetTotalWidth(), 16);
  for (int col = 0; col < 3; ++col) {
    EXPECT_EQ(grid.GetColWidth(col), 10);
    EXPECT_TRUE(grid.IsColVisible(col));
    for (int row = 0; row < 2; ++row) EXPECT_EQ(grid.GetCell(row, col), nullptr);
  }
  EXPECT_TRUE(grid.IsRowVisible(0) && grid.IsRowVisible(1));
  EXPECT_EQ(grid.AddRow(), 2);
  EXPECT_TRUE(grid.IsRowVisible(2));
  EXPECT_EQ(grid.GetCell(2, 2), nullptr);
}

// SetCell outside the table deletes the cell it was given, one for each of the four positions. The
// other out-of-range calls change nothing, so the text stays two empty rows of three columns.
TEST(RTFGridSetUpTest, CallsOutsideTheTableAreIgnored) {
  CRTFGrid grid;
  grid.Init(2, 3, 16);
  const std::pair<int, int> outside[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 3}};
  g_deleted = 0;
  for (auto [row, col] : outside) {
    grid.SetCell(row, col, new CountedCell);
    grid.SetString(row, col, "x", 0);
    grid.SetCellFlags(row, col, 4);
  }
  EXPECT_EQ(g_deleted, 4);
  grid.SetColWidth(3, 99);
  grid.SetColWidth(-1, 99);
  grid.SetColVisible(3, FALSE);
  grid.SetRowVisible(2, FALSE);
  grid.SetColFlags(3, 4);
  grid.SetRowFlags(-1, 4);
  CString text;
  grid.AppendText(text);
  EXPECT_EQ(text, "\t\t\n\t\t\n");
}

// Setting the pointer a cell already holds keeps it. Replacing a cell deletes the old one (count
// 1). Init deletes every cell (count 3), and the grid's destructor deletes the last one (count 4).
TEST(RTFGridSetUpTest, CellsAreOwnedByTheGrid) {
  g_deleted = 0;
  {
    CRTFGrid grid;
    grid.Init(1, 2, 10);
    CountedCell* first = new CountedCell;
    grid.SetCell(0, 0, first);
    grid.SetCell(0, 0, first);
    EXPECT_EQ(g_deleted, 0);
    EXPECT_EQ(grid.GetCell(0, 0), first);
    grid.SetCell(0, 0, new CountedCell);
    EXPECT_EQ(g_deleted, 1);
    grid.SetCell(0, 1, new CountedCell);
    grid.Init(1, 1, 10);
    EXPECT_EQ(g_deleted, 3);
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    grid.SetCell(0, 0, new CountedCell);
  }
  EXPECT_EQ(g_deleted, 4);
}

// Column and row flag setters replace the flags rather than adding bits, and they touch only
// existing cells. SetCellFlags on an empty position does not create a cell.
TEST(RTFGridSetUpTest, FlagSettersChangeOnlyExistingCells) {
  CRTFGrid grid;
  grid.Init(2, 2, 10);
  grid.SetString(0, 0, "a", 1);
  grid.SetString(0, 1, "b", 1);
  grid.SetString(1, 1, "c", 1);
  grid.SetColFlags(1, 2);
  EXPECT_EQ(grid.GetCell(0, 0)->GetFlags(), 1);
  EXPECT_EQ(grid.GetCell(0, 1)->GetFlags(), 2);
  EXPECT_EQ(grid.GetCell(1, 1)->GetFlags(), 2);
  grid.SetRowFlags(0, 8);
  EXPECT_EQ(grid.GetCell(0, 0)->GetFlags(), 8);
  EXPECT_EQ(grid.GetCell(0, 1)->GetFlags(), 8);
  EXPECT_EQ(grid.GetCell(1, 1)->GetFlags(), 2);
  grid.SetCellFlags(1, 0, 4);
  grid.SetCellFlags(1, 1, 16);
  EXPECT_EQ(grid.GetCell(1, 0), nullptr);
  EXPECT_EQ(grid.GetCell(1, 1)->GetFlags(), 16);
}

// Clear also restores bShareWidth to 1. After it, with zero columns, AddRow still returns index 0.
TEST(RTFGridSetUpTest, ClearEmptiesEverything) {
  CRTFGrid grid;
  grid.Init(2, 2, 10);
  grid.SetString(1, 1, "x", 0);
  grid.bShareWidth = 0;
  grid.Clear();
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(grid.GetColCount(), 0);
  EXPECT_EQ(grid.GetCell(1, 1), nullptr);
  EXPECT_EQ(grid.bShareWidth, 1);
  CString text;
  grid.AppendText(text);
  EXPECT_TRUE(text.IsEmpty());
  rubrel::ClearRtfCallLog();
  grid.WriteRTF();
  EXPECT_THAT(rubrel::RtfCallLog(), IsEmpty());
  EXPECT_EQ(grid.AddRow(), 0);
}

// Six rows keyed "b", "a", "ab", "10", "9" and one empty cell; column 1 tells the rows apart.
class RTFGridSortTest : public ::testing::Test {
 protected:
  // Row 5 has no key cell. Column 1 holds each row's starting index, so moved rows can be traced.
  void SetUp() override {
    const char* keys[] = {"b", "a", "ab", "10", "9", nullptr};
    grid.Init(6, 2, 10);
    for (int row = 0; row < 6; ++row) {
      if (keys[row] != nullptr) grid.SetString(row, 0, keys[row], 0);
      grid.SetInt(row, 1, row, 0, "");
    }
  }
  // A missing cell contributes an empty string.
  std::vector<std::string> Column(int col) {
    std::vector<std::string> texts;
    for (int row = 0; row < grid.GetRowCount(); ++row) {
      CString text;
      if (const CRTFGrid::CGridEntry* cell = grid.GetCell(row, col)) cell->GetDisplayText(text);
      texts.push_back(text.str());
    }
    return texts;
  }
  CRTFGrid grid;
};

// The packed key puts "ab|" before "a|", and the empty key last, because "|" is 0x7C.
TEST_F(RTFGridSortTest, SortsByThePackedKey) {
  // Ascending order maps the starting rows 3, 4, 2, 1, 0, 5 to "10", "9", "ab", "a", "b", "" ("10"
  // sorts before "9" as text).
  grid.SortRows(0, 5, 0, 1, TRUE);
  EXPECT_THAT(Column(0), ElementsAre("10", "9", "ab", "a", "b", ""));
  EXPECT_THAT(Column(1), ElementsAre("3", "4", "2", "1", "0", "5"));
  // Descending gives the exact reverse, the empty key first.
  grid.SortRows(0, 5, 0, 1, FALSE);
  EXPECT_THAT(Column(0), ElementsAre("", "b", "a", "ab", "9", "10"));
}

// Rows 0 and 1 share key "a", so their ints 7 and 8 decide the order. Rows 2 to 5 lie outside the
// range and stay put.
TEST_F(RTFGridSortTest, EqualKeysAreOrderedByTheSecondColumn) {
  grid.SetString(0, 0, "a", 0);
  grid.SetInt(0, 1, 7, 0, "");
  grid.SetInt(1, 1, 8, 0, "");
  grid.SortRows(0, 1, 0, 1, FALSE);
  EXPECT_THAT(Column(1), ElementsAre("8", "7", "2", "3", "4", "5"));
  grid.SortRows(0, 1, 0, 1, TRUE);
  EXPECT_THAT(Column(1), ElementsAre("7", "8", "2", "3", "4", "5"));
}

// "x|y" sorts after "b", and its row keeps index 4 in column 1, so the separator inside the text
// does not detach it from its row.
TEST_F(RTFGridSortTest, SortTextWithTheSeparatorFindsItsRow) {
  grid.SetString(4, 0, "x|y", 0);
  grid.SortRows(0, 5, 0, 1, TRUE);
  EXPECT_THAT(Column(0), ElementsAre("10", "ab", "a", "b", "x|y", ""));
  EXPECT_THAT(Column(1), ElementsAre("3", "2", "1", "0", "4", "5"));
}

// Only rows 1 to 3 ("a", "ab", "10") are reordered. Visibility stays with the row position: row 2
// remains hidden although it now holds "ab".
TEST_F(RTFGridSortTest, OnlyTheRangeMovesAndVisibilityStays) {
  grid.SetRowVisible(2, FALSE);
  grid.SortRows(1, 3, 0, 1, TRUE);
  EXPECT_THAT(Column(0), ElementsAre("b", "10", "ab", "a", "9", ""));
  EXPECT_FALSE(grid.IsRowVisible(2));
  EXPECT_TRUE(grid.IsRowVisible(3));
}

// The range -3..99 is clipped to 0..5. Key column 9 leaves the keys empty, so ordering by column 1
// descending gives 5 down to 0. A range with first greater than last, or one starting past the
// last row, moves nothing.
TEST_F(RTFGridSortTest, RangeIsClippedAndMissingKeyColumnsAreEmpty) {
  grid.SortRows(-3, 99, 0, 1, TRUE);
  EXPECT_THAT(Column(0), ElementsAre("10", "9", "ab", "a", "b", ""));
  // Without a key column the rows keep to their numbers as text: 0, 1, ..., 5.
  grid.SortRows(0, 5, 7, -1, TRUE);
  EXPECT_THAT(Column(0), ElementsAre("10", "9", "ab", "a", "b", ""));
  grid.SortRows(0, 5, 9, 1, FALSE);
  EXPECT_THAT(Column(1), ElementsAre("5", "4", "3", "2", "1", "0"));
  grid.SortRows(4, 2, 0, 1, TRUE);
  grid.SortRows(6, 9, 0, 1, TRUE);
  EXPECT_THAT(Column(1), ElementsAre("5", "4", "3", "2", "1", "0"));
}

}  // namespace
