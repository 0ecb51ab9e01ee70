// The property grids: entries laid out as cells, the exchange with the bound variables, and the
// section edit dialog told of every finished edit and changed choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/VEXParser.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/control_test_api.h"
#include "platform/ui/test_api.h"
#include "section_generator/DlgEdit.h"
#include "section_generator/PropertyGrid.h"
#include "section_generator/SimpleGrid.h"

namespace {

using namespace vex::ui::test;

// Builds the choice list that the Add*Row and Set*Row calls take, keeping the texts in the order
// given; an empty initializer list gives an empty array.
CStringArray Choices(std::initializer_list<LPCTSTR> texts) {
  CStringArray array;
  for (LPCTSTR text : texts) array.Add(text);
  return array;
}

// Fixture that hosts any grid type in a visible popup parent, so that the clicks and keys of the
// test API reach real windows. The desktop is reset before and after each test, so no window left
// by one test can take the input of the next.
template <class Grid>
class GridInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDesktop();
    // A failing ASSERT in SetUp makes gtest skip the test body. The grid's rectangle lies inside
    // the parent's 500 by 400 rectangle, so every cell can be clicked.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Querschnitt", WS_POPUP | WS_VISIBLE,
                                CRect(0, 0, 500, 400), nullptr, 0));
    ASSERT_TRUE(grid.Create(CRect(10, 10, 490, 390), &parent, 1005));
  }
  void TearDown() override {
    // The grid is destroyed before the parent that owns it as a child window; the second
    // ResetDesktop then clears whatever the test opened.
    grid.DestroyWindow();
    parent.DestroyWindow();
    ResetDesktop();
  }

  // Gives a point inside a cell, in the coordinates GetCellRect reports, for the click helpers.
  // EXPECT rather than ASSERT lets a missing cell fail the test while the helper still returns a
  // point.
  CPoint Centre(int row, int col) {
    CRect rect;
    EXPECT_TRUE(grid.GetCellRect(row, col, &rect));
    return rect.CenterPoint();
  }
  // Selects the cell by a click, opens its editor through OnEditCell as for the F2 key, clears the
  // old text with Delete, types and commits with Return. If no editor opens, the ASSERT returns
  // from the helper before any keys are sent, though the test itself goes on.
  void Type(int row, int col, LPCTSTR text) {
    ClickAt(grid.m_hWnd, Centre(row, col));
    grid.OnEditCell(row, col, CPoint(-1, -1), VK_F2);
    ASSERT_NE(grid.GetEditorWnd(), nullptr);
    PressKey(VK_DELETE);
    TypeText(text);
    PressKey(VK_RETURN);
  }
  // Opens the cell's editor by a double click, unlike Type, and picks the combo item by its index
  // through the test API.
  void Choose(int row, int col, int index) {
    DoubleClickAt(grid.m_hWnd, Centre(row, col));
    ASSERT_NE(grid.GetEditorWnd(), nullptr);
    EXPECT_TRUE(ChooseComboItem(grid.GetEditorWnd()->m_hWnd, index));
  }

  CWnd parent;
  Grid grid;
};

// Test subclass that reads CSimpleGrid's protected state: the weight of each column, the group
// titles and how many choice-list slots hold a list. Weight uses at(), so asking for a column past
// the weights throws instead of reading beyond them.
class WeighedGrid : public CSimpleGrid {
 public:
  int Weight(int col) const { return m_columnWeights.at(static_cast<size_t>(col)); }
  CString GroupTitle(int col) const { return m_groupTitles[col]; }
  int ChoiceLists() const {
    int count = 0;
    // Counts only non-null slots, so a list that was freed must also leave a null slot for the
    // count to drop.
    for (INT_PTR i = 0; i < m_choices.GetSize(); ++i) count += m_choices[i] != nullptr;
    return count;
  }
};

using SimpleGrid = GridInWindow<WeighedGrid>;

TEST_F(SimpleGrid, HeaderFormulaAndChoiceMakeThreeRowsOfLabelAndValue) {
  CDouble depth(2.5);
  int choice = 0;
  // Each Add*Row returns the index of the new entry, counting from 0 in the order of the calls.
  EXPECT_EQ(grid.AddHeaderRow("Abmessungen"), 0);
  EXPECT_EQ(grid.AddFormulaRow("Höhe", &depth, "%.2lf [cm]"), 1);
  EXPECT_EQ(grid.AddChoiceRow("Art", &choice, Choices({"a", "b", "c"})), 2);
  // The cells stay empty until BuildGrid lays out the entries: one row each, with the label in
  // column 0 and the value in column 1, both at weight 100.
  grid.BuildGrid();

  EXPECT_EQ(grid.GetRowCount(), 3);
  EXPECT_EQ(grid.GetColumnCount(), 2);
  EXPECT_EQ(grid.Weight(0), 100);
  EXPECT_EQ(grid.Weight(1), 100);
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(grid.IsCellReadOnly(row, 0)) << row;
  EXPECT_EQ(grid.GetItemText(0, 0), "Abmessungen");
  EXPECT_EQ(grid.GetItemText(2, 0), "Art");
  // A header has no value, so its value cell stays empty and, as the next check shows, read-only.
  EXPECT_EQ(grid.GetItemText(0, 1), "");
  EXPECT_TRUE(grid.IsCellReadOnly(0, 1));
  EXPECT_FALSE(grid.IsCellReadOnly(1, 1));
  EXPECT_EQ(grid.GetCellType(1, 1), CVEXGridCtrl::ctFormula);
  EXPECT_EQ(grid.GetCellType(2, 1), CVEXGridCtrl::ctComboList);

  // The header label is bold Arial; the rest of the font is that of any other label.
  const LOGFONT header = *grid.GetItemFont(0, 0);
  const LOGFONT plain = *grid.GetItemFont(1, 0);
  EXPECT_STREQ(header.lfFaceName, "Arial");
  EXPECT_EQ(header.lfWeight, 700);
  EXPECT_EQ(header.lfHeight, plain.lfHeight);
  EXPECT_EQ(header.lfItalic, plain.lfItalic);
  EXPECT_NE(plain.lfWeight, 700);

  // Direction 0 moves the variables into the cells: 2.5 formatted with "%.2lf [cm]" gives "2.50
  // [cm]".
  grid.ExchangeData(0);
  EXPECT_EQ(grid.GetItemText(1, 1), "2.50 [cm]");
}

TEST_F(SimpleGrid, ValuesGoToTheCellsAndBackByKind) {
  CVEXParser parser;
  parser.SetVariable("b", "Breite", "cm", 3.0);
  CDouble formula(2.5, &parser);
  int choice = 2;
  double ratio = 0.25;
  CString name = "IPE";
  CString combo = "S235";
  int checked = 1;
  int count = 7;
  grid.AddFormulaRow("Höhe", &formula, "%.2lf [cm]");
  grid.AddChoiceRow("Art", &choice, Choices({"a", "b", "c"}));
  grid.AddDoubleRow("Anteil", &ratio, "%.1lf", 100.0);
  grid.AddTextRow("Name", &name);
  grid.AddComboRow("Stahl", &combo, Choices({"S235", "S355"}));
  grid.AddCheckRow("Gewalzt", &checked);
  grid.AddIntRow("Anzahl", &count);
  grid.BuildGrid();
  // ExchangeData returns 1 when the exchange succeeds. The double row shows its value times the
  // factor: 0.25 times 100.0 with "%.1lf" gives "25.0".
  ASSERT_EQ(grid.ExchangeData(0), 1);
  EXPECT_EQ(grid.GetItemText(2, 1), "25.0");

  // Every variable is overwritten, so a value that is right after direction 1 can only have come
  // back from its cell. The ratio coming back as 0.25 shows that the 25.0 in the cell is divided
  // by the same factor of 100.
  choice = 0;
  ratio = 0.0;
  name.Empty();
  combo.Empty();
  checked = 0;
  count = 0;
  ASSERT_EQ(grid.ExchangeData(1), 1);
  EXPECT_EQ(choice, 2);
  EXPECT_DOUBLE_EQ(ratio, 0.25);
  EXPECT_EQ(name, "IPE");
  EXPECT_EQ(combo, "S235");
  EXPECT_EQ(checked, 1);
  EXPECT_EQ(count, 7);

  // A typed expression reaches the variable as an expression, still bound to its parser.
  Type(0, 1, "b*2");
  EXPECT_EQ(grid.GetItemText(0, 1), "6.00 [cm]");
  grid.ExchangeData(1);
  EXPECT_FALSE(formula.m_bIsNumber);
  EXPECT_EQ(formula.m_strText, "b*2");
  EXPECT_EQ(formula.m_pParser, &parser);
  EXPECT_DOUBLE_EQ(formula.GetValue(), 6.0);
}

TEST_F(SimpleGrid, HorizontalPutsEachEntryInItsOwnColumn) {
  int a = 3, b = 4;
  CString text = "x";
  // With m_horizontal set, the layout is turned: row 0 holds the labels, row 1 the values, and
  // each entry gets its own column.
  grid.m_horizontal = 1;
  grid.m_title = "Maße";
  // With no entries BuildGrid makes no columns, even though a title is set.
  grid.BuildGrid();  // no entries, no column for the title
  EXPECT_EQ(grid.GetColumnCount(), 0);
  grid.AddIntRow("a", &a);
  grid.AddIntRow("b", &b);
  grid.AddTextRow("t", &text);
  grid.BuildGrid();
  grid.ExchangeData(0);
  EXPECT_EQ(grid.GetRowCount(), 2);
  ASSERT_EQ(grid.GetColumnCount(), 3);
  const char* labels[] = {"a", "b", "t"};
  const char* values[] = {"3", "4", "x"};
  for (int col = 0; col < 3; ++col) {
    EXPECT_EQ(grid.Weight(col), 100) << col;
    EXPECT_EQ(grid.GetItemText(0, col), labels[col]) << col;
    EXPECT_TRUE(grid.IsCellReadOnly(0, col)) << col;
    EXPECT_EQ(grid.GetItemText(1, col), values[col]) << col;
  }
  EXPECT_EQ(grid.GetCellType(1, 1), CVEXGridCtrl::ctInt);
  // The title goes only to the group of the first column; the later columns have an empty group
  // title.
  EXPECT_EQ(grid.GroupTitle(0), "Maße");
  EXPECT_EQ(grid.GroupTitle(1), "");
}

TEST_F(SimpleGrid, ButtonShowsItsTextAndGivesNothingBack) {
  CString button = "Profil wählen";
  grid.AddButtonHeaderRow("Abmessungen", &button);
  grid.BuildGrid();
  // Direction 0 puts the bound text on the button. Direction 1 then leaves the variable alone,
  // even after the button text was changed in the grid.
  grid.ExchangeData(0);
  EXPECT_EQ(grid.GetButtonText(0, 1), "Profil wählen");
  grid.SetButtonText(0, 1, "anders");
  grid.ExchangeData(1);
  EXPECT_EQ(button, "Profil wählen");
}

// The edit dialog rebuilds one grid for every section type: a header row where the last type
// had its database button is a plain empty cell, and a button where the last type had a header
// shows its text as any button does, not greyed.
TEST_F(SimpleGrid, RebuildingTurnsAButtonRowIntoAPlainHeaderAndBack) {
  CString pick = "Profilauswahl";
  grid.AddButtonHeaderRow("Abmessungen", &pick);
  grid.BuildGrid();
  ASSERT_EQ(grid.GetCellType(0, 1), CVEXGridCtrl::ctButton);
  // The colour from the first build is kept, so that after a rebuild through a plain header the
  // button can be compared with how it first looked.
  const COLORREF buttonText = grid.GetItemFgColour(0, 1);

  // RemoveAllRows drops the entries but keeps the cells, so BuildGrid has to reset the cell type
  // and the read-only flag of a cell that is reused.
  grid.RemoveAllRows();
  grid.AddHeaderRow("Abmessungen");
  grid.BuildGrid();
  grid.ExchangeData(0);
  EXPECT_EQ(grid.GetCellType(0, 1), CVEXGridCtrl::ctText);
  EXPECT_EQ(grid.GetItemText(0, 1), "");
  EXPECT_TRUE(grid.IsCellReadOnly(0, 1));

  grid.RemoveAllRows();
  grid.AddButtonHeaderRow("Abmessungen", &pick);
  grid.BuildGrid();
  grid.ExchangeData(0);
  EXPECT_EQ(grid.GetCellType(0, 1), CVEXGridCtrl::ctButton);
  EXPECT_EQ(grid.GetButtonText(0, 1), "Profilauswahl");
  EXPECT_EQ(grid.GetItemFgColour(0, 1), buttonText);
}

TEST_F(SimpleGrid, SettersReplaceEntriesAndClearingFreesTheChoiceLists) {
  int index = 1;
  CString text = "frei";
  grid.AddChoiceRow("Art", &index, Choices({"a", "b"}));
  grid.AddComboRow("Stahl", &text, Choices({"S235"}));
  // Both the choice row and the combo row own a list, so the count is 2.
  EXPECT_EQ(grid.ChoiceLists(), 2);

  // Past the last entry nothing changes; a setter of another kind drops the entry's list.
  grid.SetTextRow(2, "Name", &text);
  // Index 2 equals the entry count and -1 lies below 0; both calls are ignored, and the count of
  // entries stays 2.
  grid.SetTextRow(-1, "Name", &text);
  EXPECT_EQ(grid.GetEntryCount(), 2);
  grid.SetTextRow(1, "Name", &text);
  EXPECT_EQ(grid.ChoiceLists(), 1);
  grid.SetChoiceRow(1, "Art 2", &index, Choices({"x", "y", "z"}));
  EXPECT_EQ(grid.ChoiceLists(), 2);
  grid.BuildGrid();
  grid.ExchangeData(0);
  EXPECT_EQ(grid.GetItemText(1, 0), "Art 2");
  // Index 1 bound to the choice row picks the second of "x", "y", "z".
  EXPECT_EQ(grid.GetItemText(1, 1), "y");

  grid.RemoveAllRows();
  EXPECT_EQ(grid.GetEntryCount(), 0);
  // Clearing frees every list along with the entries.
  EXPECT_EQ(grid.ChoiceLists(), 0);
  // The destructor frees what is left (the sanitizer build checks both).
  grid.AddComboRow("Stahl", &text, Choices({"S355"}));
}

// ---------------------------------------------------------------------------------------------
// CPropertyGrid

class CountingDlgEdit : public CDlgEdit {
 public:
  // Records the argument of every refresh and answers 1, so the tests can count when the grid told
  // the dialog and with what.
  int Refresh(int apply) override {
    refreshes.push_back(apply);
    return 1;
  }
  std::vector<int> refreshes;
};

// Before each test the grid holds a formula row (row 0) and a choice row (row 1), built and filled
// from the members below, which it binds by address.
class PropertyGrid : public GridInWindow<CPropertyGrid> {
 protected:
  void SetUp() override {
    GridInWindow<CPropertyGrid>::SetUp();
    grid.AddFormulaRow("Höhe", &height, "%.2lf");
    grid.AddChoiceRow("Art", &choice, Choices({"a", "b", "c"}));
    grid.BuildGrid();
    grid.ExchangeData(0);
  }

  CDouble height{30.0};
  int choice = 0;
  CountingDlgEdit dialog;
};

TEST_F(PropertyGrid, FinishedEditAndChangedChoiceRefreshTheDialog) {
  // The dialog's own grid already points back to it. The fixture's grid, a separate one, has no
  // dialog until it is set on the next line.
  EXPECT_EQ(dialog.m_grid.m_pDlg, &dialog);
  grid.m_pDlg = &dialog;
  Type(0, 1, "35");
  // One finished edit gives exactly one refresh, with 1 as its argument.
  EXPECT_EQ(dialog.refreshes, std::vector<int>{1});

  // Once as a finished edit, once as a changed choice.
  dialog.refreshes.clear();
  Choose(1, 1, 2);
  EXPECT_EQ(dialog.refreshes, (std::vector<int>{1, 1}));
  // The combo in the cell holds the chosen index 2.
  EXPECT_EQ(grid.GetComboIndex(1, 1), 2);
}

TEST_F(PropertyGrid, WithoutADialogNothingIsTold) {
  // The fixture never sets a dialog, so the pointer starts out null.
  ASSERT_EQ(grid.m_pDlg, nullptr);
  Type(0, 1, "35");
  Choose(1, 1, 1);
  // A button click with no dialog must not reach the dialog either.
  grid.OnButtonClicked(0, 1);
  EXPECT_TRUE(dialog.refreshes.empty());
  // The choice is still taken even though no dialog is told of it.
  EXPECT_EQ(grid.GetComboIndex(1, 1), 1);
}

}  // namespace
