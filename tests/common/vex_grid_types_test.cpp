// The extended grid's cell types, typed values, combos and exchange helpers.
#include <functional>

#include "common/GridCellButton.h"
#include "common/VEXGridCellRadio.h"
#include "common/VEXGridCellRich.h"
#include "common/VEXParser.h"
#include "outside/gridctrl/grid_cell_check.h"
#include "outside/gridctrl/grid_cell_combo.h"
#include "vex_grid_fixture.h"

namespace {

using Grid = TestGrid;

// Each case pairs a setup step with its checks, and the loop gives every case a row of its own, so
// a record or cell class left by one case never meets the next; the call text only labels
// failures.
struct TypeCase {
  const char* call;
  std::function<int(Grid&, int row)> act;  // returns what the last SetCellType returned
  std::function<void(Grid&, int row, int returned)> check;
};

// The value each case hands to its check is what the final SetCellType returned. Across the cases
// that is the type the cell holds afterwards: 0 after 7 then 0, 5 after 4 then 5, and 2 when 11
// and then 8 follow a 2, because neither of those replaces the type.
TEST_F(VexGridTest, SetCellTypeKeepsOrReplacesRecordsAndClasses) {
  // Ten rows under one header row leave room for the eight cases; column 1 is free for the cases
  // that need a second cell.
  grid.SetupGrid(10, 2, 1, 0);
  const TypeCase cases[] = {
      {"7, then 0",
       [](Grid& g, int r) {
         // Text goes in before the change to 7, so the checks can see that a formula cell hides it
         // from GetCellString while keeping it, and that going back to 0 drops the formula record
         // and shows the text again.
         g.SetItemText(r, 0, "2*x");
         g.SetCellType(r, 0, 7);
         EXPECT_NE(g.FindInfo(r, 0)->formula, nullptr);
         EXPECT_EQ(g.GetCellString(r, 0), "");
         return g.SetCellType(r, 0, 0);
       },
       [](Grid& g, int r, int returned) {
         EXPECT_EQ(returned, 0);
         EXPECT_EQ(g.FindInfo(r, 0), nullptr);
         EXPECT_EQ(g.GetCellType(r, 0), 0);
         EXPECT_EQ(g.GetCellString(r, 0), "2*x");
       }},
      {"8 and 11",
       [](Grid& g, int r) {
         g.SetCellType(r, 0, 2);
         g.SetCellFormat(r, 0, "%lf", "%.1lf", 10.0);
         // On a fresh cell, 8 returns 0 and, as the check confirms, leaves no record behind.
         EXPECT_EQ(g.SetCellType(r, 1, 8), 0);
         // 11 on a cell of type 2 returns 2, and the following 8 does too; the record keeps the
         // "%.1lf" output format and the factor 10 from the earlier SetCellFormat.
         EXPECT_EQ(g.SetCellType(r, 0, 11), 2);
         return g.SetCellType(r, 0, 8);
       },
       [](Grid& g, int r, int returned) {
         EXPECT_EQ(returned, 2);
         EXPECT_EQ(g.FindInfo(r, 1), nullptr);
         EXPECT_EQ(g.FindInfo(r, 0)->outputFormat, "%.1lf");
         EXPECT_EQ(g.FindInfo(r, 0)->factor, 10.0);
         // This compares the exact runtime class, so a derived cell class would fail here even
         // where a dynamic_cast would pass.
         EXPECT_EQ(g.GetCell(r, 0)->GetRuntimeClass(), RUNTIME_CLASS(CGridCell));
       }},
      {"2, SetCellFormat, 2 again",
       [](Grid& g, int r) {
         g.SetCellType(r, 0, 2);
         g.SetCellFormat(r, 0, "%lf", "%.3lf", 100.0);
         // Repeating type 2 keeps both formats and the factor 100 that SetCellFormat set.
         return g.SetCellType(r, 0, 2);
       },
       [](Grid& g, int r, int returned) {
         EXPECT_EQ(returned, 2);
         EXPECT_EQ(g.FindInfo(r, 0)->inputFormat, "%lf");
         EXPECT_EQ(g.FindInfo(r, 0)->outputFormat, "%.3lf");
         EXPECT_EQ(g.FindInfo(r, 0)->factor, 100.0);
       }},
      {"1 after SetCellFormat",
       [](Grid& g, int r) {
         g.SetCellType(r, 0, 1);
         g.SetCellFormat(r, 0, "%lf", "%.2lf", 1.0);
         // Unlike type 2, a repeated type 1 resets both formats to "%ld" and discards the "%lf"
         // and "%.2lf" set just before.
         return g.SetCellType(r, 0, 1);
       },
       [](Grid& g, int r, int) {
         EXPECT_EQ(g.FindInfo(r, 0)->inputFormat, "%ld");
         EXPECT_EQ(g.FindInfo(r, 0)->outputFormat, "%ld");
       }},
      {"3, background white, 3 again",
       [](Grid& g, int r) {
         g.SetCellType(r, 0, 3);
         // A first change to 3 sets state bit 0x08 and background 0xE0E0E0; the case then
         // overrides both to see whether the repeated 3 puts them back.
         EXPECT_EQ(g.GetItemState(r, 0) & 0x08u, 0x08u);
         EXPECT_EQ(g.GetItemBkColour(r, 0), 0xE0E0E0u);
         g.SetItemBkColour(r, 0, 0xFFFFFF);
         g.SetItemState(r, 0, 0);
         return g.SetCellType(r, 0, 3);
       },
       [](Grid& g, int r, int returned) {
         EXPECT_EQ(returned, 3);
         // After the second SetCellType with an unchanged type, the overridden white background
         // and the cleared bit are both still there.
         EXPECT_EQ(g.GetItemBkColour(r, 0), 0xFFFFFFu);
         EXPECT_EQ(g.GetItemState(r, 0) & 0x08u, 0u);
         EXPECT_NE(dynamic_cast<CGridCellCheck*>(g.GetCell(r, 0)), nullptr);
       }},
      {"6",
       [](Grid& g, int r) {
         // The colour is set before the change so the check can show that 6 resets it to
         // CLR_DEFAULT.
         g.SetItemBkColour(r, 0, 0x123456);
         return g.SetCellType(r, 0, 6);
       },
       [](Grid& g, int r, int returned) {
         EXPECT_EQ(returned, 6);
         EXPECT_EQ(g.GetItemState(r, 0) & 0x08u, 0x08u);
         EXPECT_EQ(g.GetItemFormat(r, 0), 37u);
         EXPECT_EQ(g.GetItemBkColour(r, 0), CLR_DEFAULT);
         EXPECT_NE(dynamic_cast<CGridCellButton*>(g.GetCell(r, 0)), nullptr);
       }},
      {"4, then 5",
       [](Grid& g, int r) {
         g.SetCellType(r, 0, 4);
         // Both list types are CGridCellCombo, hence the static_cast: 4 gives style 2, and
         // switching to 5 leaves a cell with style 3.
         EXPECT_EQ(static_cast<CGridCellCombo*>(g.GetCell(r, 0))->GetStyle(), 2u);
         return g.SetCellType(r, 0, 5);
       },
       [](Grid& g, int r, int returned) {
         EXPECT_EQ(returned, 5);
         EXPECT_EQ(static_cast<CGridCellCombo*>(g.GetCell(r, 0))->GetStyle(), 3u);
       }},
      {"9 and 10",
       [](Grid& g, int r) {
         g.SetCellType(r, 0, 9);
         return g.SetCellType(r, 1, 10);
       },
       [](Grid& g, int r, int returned) {
         EXPECT_EQ(returned, 10);
         EXPECT_NE(dynamic_cast<CVEXGridCellRadio*>(g.GetCell(r, 0)), nullptr);
         // The radio cell gets the same background 0xE0E0E0 as a check cell, while the rich cell
         // next to it is created in column 1.
         EXPECT_EQ(g.GetItemBkColour(r, 0), 0xE0E0E0u);
         EXPECT_NE(dynamic_cast<CVEXGridCellRich*>(g.GetCell(r, 1)), nullptr);
       }},
  };
  // Rows start under the header row, one per case.
  int row = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const int returned = c.act(grid, row);
    c.check(grid, row, returned);
    ++row;
  }
}

// In a three-row grid, row 3 is one past the end and -1 is before the start. Both calls return 0
// and create no record.
TEST_F(VexGridTest, SetCellTypeOutsideTheGridMakesNoRecord) {
  grid.SetupGrid(3, 2, 1, 0);
  EXPECT_EQ(grid.SetCellType(3, 0, 7), 0);
  EXPECT_EQ(grid.SetCellType(-1, 0, 2), 0);
  EXPECT_EQ(grid.FindInfo(3, 0), nullptr);
  EXPECT_EQ(grid.FindInfo(-1, 0), nullptr);
}

// One number cell per case: text is the expected display and read is the expected typed value,
// cast to int for type 1 cells.
struct NumberCase {
  const char* what;
  int type;
  const char* outputFormat;  // through SetCellTypeAndFormat; NULL: SetCellType only
  std::function<void(Grid&, int row)> act;
  const char* text;
  double read;
};

// The eight cases take rows 1 to 8 of a single-column grid.
TEST_F(VexGridTest, NumberCellsShowAndReadThroughFormatAndFactor) {
  grid.SetupGrid(12, 1, 1, 0);
  const NumberCase cases[] = {
      {"factor 100",
       2, nullptr,
       [](Grid& g, int r) {
         g.SetCellFormat(r, 0, "%lf", "%.3lf", 100.0);
         // The 0.5 is stored as the value and shown multiplied by the factor: 0.5 × 100 through
         // "%.3lf" gives "50.000", while GetCellDouble still reads 0.5. The call returns 0.0 on
         // this fresh cell.
         EXPECT_EQ(g.SetCellDouble(r, 0, 0.5), 0.0);
       },
       "50.000", 0.5},
      {"decimal comma", 2, nullptr, [](Grid& g, int r) { g.SetItemText(r, 0, "1,5"); }, "1,5", 1.5},
      {"no number", 2, nullptr, [](Grid& g, int r) { g.SetItemText(r, 0, "abc"); }, "abc", 0.0},
      {"unit %", 2, "%.2lf [%]", [](Grid& g, int r) { g.SetCellDouble(r, 0, 2.5); }, "2.50 [%]", 2.5},
      {"no floating conversion", 2, "%s", [](Grid& g, int r) { g.SetCellDouble(r, 0, 2.5); },
       "2.5", 2.5},
      {"int cell with a floating format", 1, "%.2lf",
       [](Grid& g, int r) { g.SetCellInt(r, 0, 7); }, "7", 7.0},
      {"int cell with a comma", 1, nullptr, [](Grid& g, int r) { g.SetItemText(r, 0, "12,7"); },
       "12,7", 12.0},
      {"int cell, no number", 1, nullptr, [](Grid& g, int r) { g.SetItemText(r, 0, "x"); }, "x",
       0.0},
  };
  int row = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetCellTypeAndFormat is used only when a case names an output format; the other cases keep
    // the format that SetCellType gives.
    if (c.outputFormat != nullptr)
      grid.SetCellTypeAndFormat(row, 0, c.type, c.outputFormat);
    else
      grid.SetCellType(row, 0, c.type);
    // The decimal comma, unit and "%s" cases show that text is shown as typed or formatted, while
    // reading converts it: "1,5" reads 1.5, "abc" and "x" read 0, and "12,7" in an int cell reads
    // 12.
    c.act(grid, row);
    EXPECT_EQ(grid.GetItemText(row, 0), c.text);
    // Int cells are compared through GetCellInt, so read is cast first: 12.0 becomes 12.
    if (c.type == 1)
      EXPECT_EQ(grid.GetCellInt(row, 0), static_cast<int>(c.read));
    else
      EXPECT_DOUBLE_EQ(grid.GetCellDouble(row, 0), c.read);
    // Typed cells hide their text from the string getter, and other kinds read as neutral.
    EXPECT_EQ(grid.GetCellString(row, 0), "");
    // The getter of the other kind gives 0 in every case, GetCellDouble on an int cell and
    // GetCellInt on a double cell.
    EXPECT_EQ(c.type == 1 ? grid.GetCellDouble(row, 0) : grid.GetCellInt(row, 0), 0);
    ++row;
  }
  // Row 6 is the int case with "%.2lf", the last one set up through SetCellTypeAndFormat.
  EXPECT_EQ(grid.GetItemFormat(6, 0), 0x8825u);  // centred by SetCellTypeAndFormat
}

TEST_F(VexGridTest, FormulaCellsShowTheirValueAndUnderlineExpressions) {
  grid.SetupGrid(4, 2, 1, 0);
  CVEXParser parser;
  // The variable is registered under a folder but used in formulas by its short name b.
  parser.SetVariable("Profil\\b", "Breite", "cm", 5.0);
  grid.SetCellType(1, 0, 7);
  grid.SetCellType(2, 0, 7);
  CDouble expression(0.0, &parser);
  expression = CString("b/2");
  // The expression is bound to the parser, so the cell shows 5 / 2 = 2.5 and underlines it; the
  // plain 3 in row 2 is shown without underline.
  grid.SetCellCDouble(1, 0, expression);
  grid.SetCellCDouble(2, 0, CDouble(3.0));

  EXPECT_EQ(grid.GetItemText(1, 0), "2.5");
  EXPECT_EQ(grid.GetItemFont(1, 0)->lfUnderline, 1);
  EXPECT_EQ(grid.GetItemText(2, 0), "3");
  EXPECT_EQ(grid.GetItemFont(2, 0)->lfUnderline, 0);

  // The copy keeps the text and its parser, so a later change of b shows through it.
  CDouble copy = grid.GetCellCDouble(1, 0);
  EXPECT_FALSE(copy.m_bIsNumber);
  EXPECT_EQ(copy.m_strText, "b/2");
  EXPECT_EQ(copy.m_pParser, &parser);
  parser.SetVariable("Profil\\b", "Breite", "cm", 8.0);
  EXPECT_EQ(copy.GetValue(), 4.0);

  // A number replacing the expression takes the underline away again.
  const CDouble previous = grid.SetCellCDouble(1, 0, CDouble(1.5));
  // SetCellCDouble returns the value it replaced, the expression "b/2".
  EXPECT_EQ(CDouble(previous).m_strText, "b/2");
  EXPECT_EQ(grid.GetItemFont(1, 0)->lfUnderline, 0);
  EXPECT_TRUE(grid.GetCellCDouble(3, 0).m_bIsNumber);  // not a formula cell: plain 0
  EXPECT_FALSE(grid.IsCellEmpty(1, 0));
  // Clearing the text makes the formula cell empty, while row 3, never written and not a formula
  // cell, is still reported as not empty.
  grid.SetItemText(1, 0, "");
  EXPECT_TRUE(grid.IsCellEmpty(1, 0));
  EXPECT_FALSE(grid.IsCellEmpty(3, 0));
}

TEST_F(VexGridTest, CombosChooseByIndexAndText) {
  grid.SetupGrid(3, 2, 1, 0);
  // Type 5 is one of the list types; the options hold "A" twice.
  grid.SetCellType(1, 0, 5);
  CStringArray options;
  options.Add("A");
  options.Add("B");
  options.Add("A");
  grid.SetComboOptions(1, 0, options);
  grid.SetComboText(1, 0, "A");
  // Choosing by the text "A" lands on index 2, the later of the two equal entries.
  EXPECT_EQ(grid.GetComboIndex(1, 0), 2);

  // SetComboIndex returns the index it replaced. The out-of-range 7 leaves "B" and index 1 in
  // place, and -1 clears the text and the index.
  EXPECT_EQ(grid.SetComboIndex(1, 0, 1), 2);
  EXPECT_EQ(grid.GetComboText(1, 0), "B");
  EXPECT_EQ(grid.SetComboIndex(1, 0, 7), 1);
  EXPECT_EQ(grid.GetComboText(1, 0), "B");
  EXPECT_EQ(grid.SetComboIndex(1, 0, -1), 1);
  EXPECT_EQ(grid.GetItemText(1, 0), "");
  EXPECT_EQ(grid.GetComboIndex(1, 0), -1);

  CStringArray read;
  grid.GetComboOptions(1, 0, read);
  // The options read back include the duplicate, three in all.
  EXPECT_EQ(read.GetSize(), 3);
  grid.SetItemText(1, 1, "A");
  // Column 1 is an untyped cell: the list getters give "" and -1, and SetComboIndex returns -1 and
  // leaves its text "A" alone.
  EXPECT_EQ(grid.GetComboText(1, 1), "");
  EXPECT_EQ(grid.GetComboIndex(1, 1), -1);
  EXPECT_EQ(grid.SetComboIndex(1, 1, 0), -1);
  EXPECT_EQ(grid.GetItemText(1, 1), "A");
}

TEST_F(VexGridTest, CheckRadioButtonAndRichValues) {
  grid.SetupGrid(2, 5, 1, 0);
  grid.SetCellType(1, 0, 3);
  grid.SetCellType(1, 1, 9);
  grid.SetCellType(1, 2, 6);
  // SetCheck and SetRadio return 0 on these fresh cells.
  EXPECT_EQ(grid.SetCheck(1, 0, 1), 0);
  EXPECT_EQ(grid.GetCheck(1, 0), 1);
  EXPECT_EQ(grid.SetRadio(1, 1, 1), 0);
  EXPECT_EQ(grid.GetRadio(1, 1), 1);
  // Each getter answers only for its own kind: the radio getter on the check cell and the check
  // getter on the radio cell both give 0.
  EXPECT_EQ(grid.GetRadio(1, 0), 0);
  EXPECT_EQ(grid.GetCheck(1, 1), 0);
  grid.SetButtonText(1, 2, "...");
  EXPECT_EQ(grid.GetButtonText(1, 2), "...");
  // Column 3 is no button, so its button text is empty.
  EXPECT_EQ(grid.GetButtonText(1, 3), "");

  // On an untyped cell SetRichText returns "", turns the cell into type 10 and keeps the markup
  // verbatim.
  EXPECT_EQ(grid.SetRichText(1, 3, "x\\super 2\\super0 "), "");
  EXPECT_EQ(grid.GetCellType(1, 3), 10);
  EXPECT_EQ(grid.GetRichText(1, 3), "x\\super 2\\super0 ");
}

// One cell per case. back and text are the expected background and foreground, and editable is the
// expected answer of IsCellEditable, with IsCellReadOnly expected to be its opposite.
struct EnableCase {
  int type;
  bool viaEnable;  // EnableCell(!arg) instead of SetCellReadOnly(arg)
  bool readOnly;
  bool stateBit;
  COLORREF back;
  COLORREF text;
  int disabled;  // -1: the cell has no such switch
  bool editable;
};

// Only check and radio cells have a disabled switch; every other kind maps to -1.
int DisabledSwitch(CGridCell* cell) {
  if (auto* check = dynamic_cast<CGridCellCheck*>(cell)) return check->IsDisabled() ? 1 : 0;
  if (auto* radio = dynamic_cast<CVEXGridCellRadio*>(cell)) return radio->IsDisabled() ? 1 : 0;
  return -1;
}

TEST_F(VexGridTest, ReadOnlyAndEnablingPerCellKind) {
  constexpr COLORREF D = CLR_DEFAULT;
  // Each kind gets four rows, made read-only and editable through each of the two calls. Text and
  // int cells change their background; only EnableCell also sets a foreground, 0x808080 or
  // 0x000000. Check and radio cells keep the state bit and background and move only their switch.
  // Button cells are never editable.
  const EnableCase cases[] = {
      // text
      {0, false, true, true, 0xE0E0E0, D, -1, false},
      {0, false, false, false, 0xFFFFFF, D, -1, true},
      {0, true, true, true, 0xE0E0E0, 0x808080, -1, false},
      {0, true, false, false, 0xFFFFFF, 0x000000, -1, true},
      // int
      {1, false, true, true, 0xE0E0E0, D, -1, false},
      {1, false, false, false, 0xFFFFFF, D, -1, true},
      {1, true, true, true, 0xE0E0E0, 0x808080, -1, false},
      {1, true, false, false, 0xFFFFFF, 0x000000, -1, true},
      // check: only the disabled switch moves
      {3, false, true, true, 0xE0E0E0, D, 1, false},
      {3, false, false, true, 0xE0E0E0, D, 0, true},
      {3, true, true, true, 0xE0E0E0, D, 1, false},
      {3, true, false, true, 0xE0E0E0, D, 0, true},
      // radio
      {9, false, true, true, 0xE0E0E0, D, 1, false},
      {9, false, false, true, 0xE0E0E0, D, 0, true},
      {9, true, true, true, 0xE0E0E0, D, 1, false},
      {9, true, false, true, 0xE0E0E0, D, 0, true},
      // button: always read-only for the text editor, greyed caption when disabled
      {6, false, true, true, D, 0x808080, -1, false},
      {6, false, false, true, D, 0x000000, -1, false},
      {6, true, true, true, D, 0x808080, -1, false},
      {6, true, false, true, D, 0x000000, -1, false},
  };
  // One row per case, plus the header row.
  grid.SetupGrid(static_cast<int>(std::size(cases)) + 1, 1, 1, 0);
  int row = 1;
  for (const auto& c : cases) {
    // The trace names the call as made, for example "type 3 EnableCell(0)" for a check cell being
    // disabled.
    SCOPED_TRACE("type " + std::to_string(c.type) + (c.viaEnable ? " EnableCell(" : " SetCellReadOnly(") +
                 std::to_string(c.viaEnable ? !c.readOnly : c.readOnly) + ")");
    grid.SetCellType(row, 0, c.type);
    // Start from the opposite so each call has something to change.
    grid.SetCellReadOnly(row, 0, !c.readOnly);
    if (c.viaEnable)
      grid.EnableCell(row, 0, !c.readOnly);
    else
      grid.SetCellReadOnly(row, 0, c.readOnly);
    // The bit is read through GCS_READONLY; a check, radio or button cell keeps it set even when
    // made editable.
    EXPECT_EQ((grid.GetItemState(row, 0) & GCS_READONLY) != 0, c.stateBit);
    EXPECT_EQ(grid.GetItemBkColour(row, 0), c.back);
    EXPECT_EQ(grid.GetItemFgColour(row, 0), c.text);
    EXPECT_EQ(DisabledSwitch(grid.GetCell(row, 0)), c.disabled);
    EXPECT_EQ(grid.IsCellEditable(row, 0) != FALSE, c.editable);
    EXPECT_EQ(grid.IsCellReadOnly(row, 0) != FALSE, !c.editable);
    ++row;
  }
}

TEST_F(VexGridTest, ExchangeHelpersSkipCellsTheUserCannotChange) {
  grid.SetupGrid(3, 4, 1, 0);
  grid.SetCellType(1, 0, 2);
  grid.SetCellType(1, 1, 3);
  grid.SetCellType(1, 2, 1);
  grid.SetCellType(1, 3, 5);
  grid.SetCellDouble(1, 0, 4.0);
  grid.SetCheck(1, 1, 1);
  grid.SetCellInt(1, 2, 9);

  // A writable double cell takes the value and shows it as "6".
  grid.WriteCellDouble(1, 0, 6.0);
  EXPECT_EQ(grid.GetItemText(1, 0), "6");
  grid.SetCellReadOnly(1, 0, TRUE);
  grid.WriteCellDouble(1, 0, 7.0);
  EXPECT_EQ(grid.GetItemText(1, 0), "");
  // Passing FALSE as the fourth argument writes past the read-only flag and shows "7".
  grid.WriteCellDouble(1, 0, 7.0, FALSE);
  EXPECT_EQ(grid.GetItemText(1, 0), "7");

  grid.SetCellReadOnly(1, 1, TRUE);
  // WriteCheck on a read-only check cell leaves it checked.
  grid.WriteCheck(1, 1, 0);
  EXPECT_EQ(grid.GetCheck(1, 1), 1);

  int value = 5;
  // ReadCellInt stores the cell's 9 in value and returns it. Once the cell is read-only, it leaves
  // value at 5 and returns that, unless FALSE is passed.
  EXPECT_EQ(grid.ReadCellInt(1, 2, value), 9);
  EXPECT_EQ(value, 9);
  grid.SetCellReadOnly(1, 2, TRUE);
  value = 5;
  EXPECT_EQ(grid.ReadCellInt(1, 2, value), 5);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(grid.ReadCellInt(1, 2, value, FALSE), 9);

  // The int comparison reads a check cell as its check, not as a number.
  EXPECT_FALSE(grid.CellDiffers(1, 1, 1, FALSE));
  EXPECT_TRUE(grid.CellDiffers(1, 1, 0, FALSE));
  EXPECT_FALSE(grid.CellDiffers(1, 1, 0, TRUE));  // read-only: the value stands
  // An int cell holding 9 differs from 8.
  EXPECT_TRUE(grid.CellDiffers(1, 2, 8, FALSE));
  CStringArray options;
  options.Add("x");
  options.Add("y");
  grid.SetComboOptions(1, 3, options);
  // WriteComboIndex selects "y", so comparing against index 1 finds no difference.
  grid.WriteComboIndex(1, 3, 1);
  EXPECT_FALSE(grid.CellDiffers(1, 3, 1));
  EXPECT_TRUE(grid.CellDiffers(1, 3, CString("y")));  // a list cell is no string cell
}

TEST_F(VexGridTest, HighlightRowColoursEditableAndReadOnlyCells) {
  // One fixed row and one fixed column. Columns 1 to 5 are editable, read-only, check, radio and
  // button.
  grid.SetupGrid(5, 6, 1, 1);
  for (int row = 1; row < 5; ++row) {
    grid.SetCellReadOnly(row, 1, FALSE);
    grid.SetCellReadOnly(row, 2, TRUE);
    grid.SetCellType(row, 3, 3);
    grid.SetCellType(row, 4, 9);
    grid.SetCellType(row, 5, 6);
  }
  // Highlighting row 3 moves the highlight away from row 2; only the last row is reported.
  grid.HighlightRow(2);
  grid.HighlightRow(3);
  EXPECT_EQ(grid.GetHighlightedRow(), 3);
  // Highlighted editable cells get 0xFFC080, read-only, check and radio cells get 0xC8A078, and
  // the button keeps CLR_DEFAULT. restored lists each column's own background, which row 2 gets
  // back.
  const COLORREF highlighted[] = {0xFFC080, 0xC8A078, 0xC8A078, 0xC8A078, CLR_DEFAULT};
  const COLORREF restored[] = {0xFFFFFF, 0xE0E0E0, 0xE0E0E0, 0xE0E0E0, CLR_DEFAULT};
  for (int col = 1; col < 6; ++col) {
    EXPECT_EQ(grid.GetItemBkColour(3, col), highlighted[col - 1]) << col;
    EXPECT_EQ(grid.GetItemBkColour(2, col), restored[col - 1]) << col;
  }
  EXPECT_EQ(grid.GetItemBkColour(3, 0), CLR_DEFAULT);  // the fixed column stays
  // -1 removes the highlight and restores row 3 in the same way.
  grid.HighlightRow(-1);
  EXPECT_EQ(grid.GetHighlightedRow(), -1);
  for (int col = 1; col < 6; ++col) EXPECT_EQ(grid.GetItemBkColour(3, col), restored[col - 1]) << col;
}

}  // namespace
