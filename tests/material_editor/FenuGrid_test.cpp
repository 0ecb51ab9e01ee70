/*
 * Tests the material property grid: the value formatter, which cells can be edited in each mode,
 * the formula check, recomputation of formula chains when a value is typed, which columns are
 * shown, saving back into entries, catalogue translation of names and the absence of a context
 * menu. Each grid test adds entries first; Show then sets the mode, creates the window and loads
 * the entries into cells. Edits go through real clicks and keystrokes, and ExchangeData(TRUE)
 * copies the cells back into the entries. Rows start at 1 under the header, while GetEntry counts
 * from 0, so entry 1 is row 2.
 */
#include "material_editor/FenuGrid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

#include "platform/ui/afxwin.h"
#include "platform/ui/menu.h"
#include "platform/ui/test_api.h"

using namespace vex::ui::test;

// No exponent form is used: 1234567 keeps all seven digits and 2.5e-7 becomes 0.00000025. Trailing
// zeros are dropped, so 12.5 shows as 12.5 and 0 as 0.
TEST(FormatFenuValue, ShowsAboutSixDigitsWithoutTrailingZeros) {
  const struct {
    double value;
    const char* shown;
  } cases[] = {
      {12.5, "12.5"},        {0.001234, "0.001234"},   {0.5, "0.5"},
      {1234567, "1234567"},  {100000, "100000"},       {0, "0"},
      {2.5e-7, "0.00000025"}, {-2.25, "-2.25"},        {-0.001234, "-0.001234"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(FormatFenuValue(c.value), c.shown) << c.value;
  // For NaN only the last three characters are checked, so a sign or prefix before nan is allowed.
  EXPECT_STREQ(FormatFenuValue(std::numeric_limits<double>::quiet_NaN()).Right(3), "nan");
}

namespace {

// The short name doubles as the display name. The value goes into values[0], which the grid shows
// in column 4.
CFenuGrid::Entry Plain(LPCTSTR shortName, LPCTSTR value) {
  CFenuGrid::Entry e;
  e.shortName = shortName;
  e.name = shortName;
  e.values[0] = value;
  return e;
}

// A formula row starts with an empty value and formulaFlag 1, so its value cell stays empty until
// the formula is evaluated.
CFenuGrid::Entry Formula(LPCTSTR shortName, LPCTSTR formula) {
  CFenuGrid::Entry e = Plain(shortName, "");
  e.formula = formula;
  e.formulaFlag = 1;
  return e;
}

class FenuGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDesktop();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "Material", WS_POPUP | WS_VISIBLE,
                                CRect(0, 0, 900, 500), nullptr, 0));
  }
  void TearDown() override {
    if (grid.m_hWnd != nullptr) grid.DestroyWindow();
    parent.DestroyWindow();
    ResetDesktop();
  }

  // The mode setters come before Create and BuildGrid. ExchangeData(FALSE) then moves only the
  // entries added so far into the cells, so entries must be added before Show.
  void Show(int maker, int user) {
    grid.SetMakerMode(maker);
    grid.SetUserObject(user);
    ASSERT_TRUE(grid.Create(CRect(10, 10, 890, 490), &parent, 100));
    grid.BuildGrid();
    grid.ExchangeData(FALSE);
  }

  // The concrete chain: plain fck, formulas that use it and each other.
  void FillConcrete() {
    grid.AddEntry(Plain("fck", "30"));
    grid.AddEntry(Formula("fcm", "fck+8"));
    grid.AddEntry(Formula("fctm", "0.3*fck^(2/3)"));
    grid.AddEntry(Formula("fctk005", "0.7*fctm"));
    // Ecm depends on fcm, which depends on fck, so a change to fck must pass through two levels.
    grid.AddEntry(Formula("Ecm", "22000*(fcm/10)^0.3"));
  }

  // A user object: fck with a second value, and fcm computed from it.
  void ShowPlainWithFurtherValueAndFormula() {
    CFenuGrid::Entry fck = Plain("fck", "30");
    fck.values[1] = "1";
    grid.AddEntry(fck);
    grid.AddEntry(Formula("fcm", "fck+8"));
    Show(0, 1);
  }
  CPoint Centre(int row, int col) {
    CRect rect;
    EXPECT_TRUE(grid.GetCellRect(row, col, &rect));
    return rect.CenterPoint();
  }
  // OnEditCell opens the editor on the clicked cell. Delete empties the old text so the typed text
  // replaces it rather than extending it, and Return commits the edit, after which dependent rows
  // show new values.
  void Type(int row, int col, LPCTSTR text) {
    ClickAt(grid.m_hWnd, Centre(row, col));
    grid.OnEditCell(row, col, CPoint(-1, -1), VK_F2);
    ASSERT_NE(grid.GetEditorWnd(), nullptr) << row << "," << col;
    PressKey(VK_DELETE);
    TypeText(text);
    PressKey(VK_RETURN);
  }
  // Collects the editable columns of one row over all kColumnCount columns, so a whole expected
  // set can be compared at once.
  std::set<int> EditableColumns(int row) {
    std::set<int> cols;
    for (int col = 0; col < CFenuGrid::kColumnCount; ++col)
      if (grid.IsCellEditable(row, col)) cols.insert(col);
    return cols;
  }

  CWnd parent;
  CFenuGrid grid;
};

// Adds the inclusive range from..to to the extra columns; Range(4, 15, {0, 1, 2}) is {0, 1, 2, 4,
// ..., 15}.
std::set<int> Range(int from, int to, std::set<int> more = {}) {
  for (int c = from; c <= to; ++c) more.insert(c);
  return more;
}

}  // namespace

TEST_F(FenuGridTest, EditabilityFollowsModeAndFlag) {
  const struct {
    // In maker mode, columns 0 to 2 and 4 to 15 are editable whatever the user flag. Outside maker
    // mode, a user object allows only check column 2 and columns up to 12, and a standard object
    // allows nothing. A formula row swaps column 4 for column 3 in every editable case.
    int maker, user, flag;
    std::set<int> editable;
  } cases[] = {
      {1, 0, 0, Range(4, 15, {0, 1, 2})},
      {1, 1, 0, Range(4, 15, {0, 1, 2})},
      {1, 0, 1, Range(5, 15, {0, 1, 2, 3})},
      {1, 1, 1, Range(5, 15, {0, 1, 2, 3})},
      {0, 1, 0, Range(4, 12, {2})},
      {0, 1, 1, Range(5, 12, {2, 3})},
      {0, 0, 0, {}},
      {0, 0, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "maker " << c.maker << " user " << c.user << " flag " << c.flag);
    // The grid member survives TearDown, so its entries are cleared by hand before SetUp builds a
    // new parent window for the next case.
    TearDown();
    grid.ClearEntries();
    SetUp();
    grid.AddEntry(c.flag ? Formula("a", "1+1") : Plain("a", "1"));
    Show(c.maker, c.user);
    EXPECT_EQ(EditableColumns(1), c.editable);
  }
}

TEST_F(FenuGridTest, CheckSwitchesBetweenFormulaAndValue) {
  grid.AddEntry(Plain("fck", "30"));
  Show(0, 1);
  // A click on check cell 2 toggles it. While it is checked only the formula in column 3 is
  // editable; while it is unchecked only the value in column 4 is.
  ClickAt(grid.m_hWnd, Centre(1, 2));
  ASSERT_EQ(grid.GetCheck(1, 2), 1);
  EXPECT_TRUE(grid.IsCellEditable(1, 3));
  EXPECT_FALSE(grid.IsCellEditable(1, 4));
  ClickAt(grid.m_hWnd, Centre(1, 2));
  ASSERT_EQ(grid.GetCheck(1, 2), 0);
  EXPECT_FALSE(grid.IsCellEditable(1, 3));
  EXPECT_TRUE(grid.IsCellEditable(1, 4));
}

TEST_F(FenuGridTest, StandardObjectCheckDoesNotToggle) {
  grid.AddEntry(Plain("fck", "30"));
  Show(0, 0);
  // On a standard object the click reaches the cell, but the check stays 0.
  ClickAt(grid.m_hWnd, Centre(1, 2));
  EXPECT_EQ(grid.GetCheck(1, 2), 0);
}

TEST_F(FenuGridTest, PlainValueRecomputesFormulaChains) {
  FillConcrete();
  Show(0, 1);
  // fck 35 gives fcm 43, fctm 0.3*35^(2/3) ≈ 3.20996, fctk005 0.7*3.20996 ≈ 2.24697 and Ecm
  // 22000*4.3^0.3 ≈ 34077.1.
  Type(1, 4, "35");
  EXPECT_STREQ(grid.GetCellString(2, 4), "43");
  EXPECT_STREQ(grid.GetCellString(3, 4), "3.20996");
  EXPECT_STREQ(grid.GetCellString(4, 4), "2.24697");
  EXPECT_STREQ(grid.GetCellString(5, 4), "34077.1");

  // A new formula for fcm recomputes fcm and the rows built on it: 35+9 = 44 and Ecm 22000*4.4^0.3
  // ≈ 34313.
  Type(2, 3, "fck+9");
  EXPECT_STREQ(grid.GetCellString(2, 4), "44");
  EXPECT_STREQ(grid.GetCellString(5, 4), "34313");

  // The decimal comma is read as a point, so fcm becomes 7.5+9 = 16.5.
  Type(1, 4, "7,5");
  EXPECT_STREQ(grid.GetCellString(2, 4), "16.5");
}

// The rows as loading evaluates them, each after the rows it uses, whatever their order: by hand,
// a = 10 gives z = 11, y = 12, x = 13. A circle is a formula that cannot be evaluated.
TEST_F(FenuGridTest, FormulaRowsFollowTheRowsTheyUse) {
  grid.AddEntry(Plain("a", "1"));
  grid.AddEntry(Formula("x", "y+1"));
  grid.AddEntry(Formula("y", "z+1"));
  grid.AddEntry(Formula("z", "a+1"));
  // p and q use each other. The check below expects p to show 0 and q to show 3+0 = 3, and r still
  // adds x+q = 13+3 = 16.
  grid.AddEntry(Formula("p", "q*a"));
  grid.AddEntry(Formula("q", "3+p"));
  grid.AddEntry(Formula("r", "x+q"));
  Show(0, 1);
  Type(1, 4, "10");
  const char* expected[] = {"10", "13", "12", "11", "0", "3", "16"};
  for (int row = 1; row <= 7; ++row)
    EXPECT_STREQ(grid.GetCellString(row, 4), expected[row - 1]) << row;
  // ExchangeData(TRUE) writes the computed values back; entry 1 is x, shown in row 2.
  grid.ExchangeData(TRUE);
  EXPECT_STREQ(grid.GetEntry(1).values[0], "13");

  // y now reads x+1 while x reads y+1, so both show 0. z lies outside the circle and keeps 11.
  Type(3, 3, "x+1");
  EXPECT_STREQ(grid.GetCellString(2, 4), "0");
  EXPECT_STREQ(grid.GetCellString(3, 4), "0");
  EXPECT_STREQ(grid.GetCellString(4, 4), "11");
}

TEST_F(FenuGridTest, EditOfFurtherValueRecomputesNothing) {
  ShowPlainWithFurtherValueAndFormula();
  // Column 5 holds values[1]. Editing it leaves fcm's cell empty, so only the first value feeds
  // the formulas.
  Type(1, 5, "99");
  EXPECT_STREQ(grid.GetCellString(2, 4), "");
}

TEST_F(FenuGridTest, SaveNormalisesOnlyTheFirstValue) {
  ShowPlainWithFurtherValueAndFormula();
  // Both values are typed with a decimal comma. On save only values[0] is normalised to 7.5;
  // values[1] keeps 1,5.
  Type(1, 4, "7,5");
  Type(1, 5, "1,5");
  ClickAt(grid.m_hWnd, Centre(2, 2));  // the user clears fcm's flag
  ASSERT_EQ(grid.GetCheck(2, 2), 0);
  // ExchangeData(TRUE) returns 1 here. The cleared check saves formulaFlag 0 and drops the formula
  // text.
  EXPECT_EQ(grid.ExchangeData(TRUE), 1);
  EXPECT_STREQ(grid.GetEntry(0).values[0], "7.5");
  EXPECT_STREQ(grid.GetEntry(0).values[1], "1,5");
  EXPECT_EQ(grid.GetEntry(1).formulaFlag, 0);
  EXPECT_STREQ(grid.GetEntry(1).formula, "");
}

TEST_F(FenuGridTest, ColumnsShownByContentAndMode) {
  grid.AddEntry(Plain("fck", "30"));
  Show(0, 1);
  // Column 4 shows the first value, and column 5 appears only once some entry has values[1].
  // Column 13 stays hidden in both modes tested, and column 15 appears only in maker mode.
  EXPECT_TRUE(grid.IsColumnVisible(4));
  EXPECT_FALSE(grid.IsColumnVisible(5));
  EXPECT_FALSE(grid.IsColumnVisible(13));
  EXPECT_FALSE(grid.IsColumnVisible(15));

  CFenuGrid::Entry e = Plain("fck", "30");
  e.values[1] = "2";
  grid.ClearEntries();
  grid.AddEntry(e);
  // ExchangeData(FALSE) on its own recomputes which columns are shown, without rebuilding the
  // grid.
  grid.ExchangeData(FALSE);
  EXPECT_TRUE(grid.IsColumnVisible(5));
  EXPECT_FALSE(grid.IsColumnVisible(6));
}

TEST_F(FenuGridTest, MakerModeShowsLevelColumn) {
  grid.AddEntry(Plain("fck", "30"));
  Show(1, 0);
  EXPECT_TRUE(grid.IsColumnVisible(15));
  EXPECT_FALSE(grid.IsColumnVisible(13));
}

namespace {

// A catalogue that shows two German texts in English, active for one test.
class FenuGridCatalogueTest : public FenuGridTest {
 protected:
  void SetUp() override {
    FenuGridTest::SetUp();
    // The catalogue is a tab-separated text file with one translation per line: the German text in
    // the fourth field and the shown text in the fifth. VEX_PARLANCE_CATALOGUE points the grid at
    // it.
    path = ::testing::TempDir() + "fenu_grid_catalogue.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("VEX Eingabe\tfenu\tQuarnel\tDruckfestigkeit\tCompressive strength\n"
               "VEX Eingabe\tfenu\tQuarnel\tKurzname\tSymbol\n",
               file);
    std::fclose(file);
    setenv("VEX_PARLANCE_CATALOGUE", path.c_str(), 1);
  }
  void TearDown() override {
    // The variable is unset and the file removed, so the translations apply to this test only.
    unsetenv("VEX_PARLANCE_CATALOGUE");
    std::remove(path.c_str());
    FenuGridTest::TearDown();
  }
  std::string path;
};

}  // namespace

TEST_F(FenuGridCatalogueTest, MakerModeKeepsTheGermanKeyOfAnUntouchedName) {
  CFenuGrid::Entry untouched = Plain("fck", "30");
  untouched.name = "Druckfestigkeit";
  CFenuGrid::Entry edited = Plain("fcm", "38");
  edited.name = "Druckfestigkeit";
  grid.AddEntry(untouched);
  grid.AddEntry(edited);
  Show(1, 0);
  // The header and the name cell show the English texts, while the entries still hold the German
  // name.
  EXPECT_STREQ(grid.GetItemText(0, 0), "Symbol");
  EXPECT_STREQ(grid.GetCellString(1, 1), "Compressive strength");
  // The typed name is saved as typed. The untouched name is saved under its German key, not as the
  // English text it showed.
  Type(2, 1, "Mittlere Festigkeit");
  ASSERT_EQ(grid.ExchangeData(TRUE), 1);
  EXPECT_STREQ(grid.GetEntry(0).name, "Druckfestigkeit");
  EXPECT_STREQ(grid.GetEntry(1).name, "Mittlere Festigkeit");
}

TEST_F(FenuGridTest, RightClickShowsNoMenu) {
  FillConcrete();
  Show(1, 1);
  int menus = 0;
  // The hook counts every menu the grid would open and returns 0 for each. The previous hook is
  // restored before the check, because the lambda refers to a local counter.
  const MenuHook previous = SetMenuHook([&menus](const MenuHookCall&) -> UINT {
    ++menus;
    return 0;
  });
  // Right clicks on the short name, the formula and the value column of a formula row.
  for (int col : {0, 3, 4}) ClickAt(grid.m_hWnd, Centre(2, col), MouseButton::Right);
  SetMenuHook(previous);
  EXPECT_EQ(menus, 0);
}
