// The extended grid's editing of number and formula cells, and its context menu.
#include <functional>

#include "common/VEXParser.h"
#include "menu_text.h"
#include "platform/ui/control_test_api.h"
#include "vex_grid_fixture.h"

namespace {

using namespace vex::ui::test;

// Fixture for editing tests. It defines two parser variables, b = 3 cm and h = 1 cm, and sets up a
// grid of 4 rows and 3 columns. The formula cases below depend on these values: b*2 shows 6 and
// b*h shows 3.
class VexGridEditTest : public VexGridTest {
 protected:
  void SetUp() override {
    VexGridTest::SetUp();
    parser.SetVariable("Profil\\h", "Höhe", "cm", 1.0);
    parser.SetVariable("Profil\\b", "Breite", "cm", 3.0);
    grid.SetupGrid(4, 3, 1, 0);
  }

 public:
  // Opens the cell's editor, replaces its text and ends the edit as a focus loss would.
  void Edit(int row, int col, LPCTSTR text) {
    // F2 opens the editor with the cell's current text. Delete then removes all of it, so the cell
    // ends with only the typed text. The AVariableGoesIntoTheRunningEdit test shows this: "1" is
    // gone once "b*" is typed.
    grid.OnEditCell(row, col, CPoint(-1, -1), VK_F2);
    // Stops this case if no editor opened, for example on a read-only cell. The streamed
    // coordinates name the cell.
    ASSERT_NE(grid.Editor(), nullptr) << Cell(row, col);
    PressKey(VK_DELETE);
    TypeText(text);
    grid.EndEditing();
  }
  // A formula cell bound to the parser and holding text.
  void MakeFormula(int row, int col, LPCTSTR text) {
    // Type 7 is the formula type in these tests; the log reads "changed 1,1 7". Assigning a
    // CString to a CDouble that carries the parser makes it hold an expression rather than a
    // number.
    grid.SetCellType(row, col, 7);
    CDouble value(0.0, &parser);
    value = CString(text);
    grid.SetCellCDouble(row, col, value);
  }

  // The menu lists this parser's variables for formula cells bound to it, and the formula cells
  // evaluate against it.
  CVEXParser parser;
};

// One table row: how cell (1,1) is prepared, the text typed, the text the cell shows afterwards,
// and the underline flag its font must have. An underline of 1 marks an expression and 0 a plain
// number.
struct EndCase {
  const char* what;
  std::function<void(VexGridEditTest&)> make;  // makes cell (1, 1)
  const char* typed;
  const char* text;
  int underline;  // -1: not looked at
};

TEST_F(VexGridEditTest, EndingAnEditRewritesNumbersAndFormulas) {
  const EndCase cases[] = {
      {"double, decimal comma", [](VexGridEditTest& t) { t.grid.SetCellTypeAndFormat(1, 1, 2, "%.2lf"); },
       "2,5", "2.50", -1},
      {"double, no number", [](VexGridEditTest& t) { t.grid.SetCellType(1, 1, 2); }, "abc", "abc", -1},
      {"formula, expression", [](VexGridEditTest& t) { t.MakeFormula(1, 1, "7"); }, "b*2", "6", 1},
      {"formula, emptied", [](VexGridEditTest& t) { t.MakeFormula(1, 1, "b*5"); }, "", "", -1},
      {"formula, decimal comma", [](VexGridEditTest& t) { t.MakeFormula(1, 1, "b"); }, "2,5", "2.5", 0},
  };
  // Each case checks a different path. "2,5" with %.2lf reads the comma as a point and shows
  // "2.50". Text that is no number stays as typed. "b*2" evaluates to 3*2 = 6.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Resets type, font and text, so an underline or type left by one case cannot leak into the
    // next.
    grid.SetCellType(1, 1, 0);
    grid.SetItemFont(1, 1, nullptr);
    grid.SetItemText(1, 1, "");
    c.make(*this);
    // Cleared after preparation so only the hooks fired by the edit itself are compared.
    grid.log.clear();
    Edit(1, 1, c.typed);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.GetItemText(1, 1), c.text);
    // substr(12) drops "changed 1,1 " (12 characters) and keeps the type. For a formula cell the
    // expected log is therefore {"begin 1,1 7", "changed 1,1 7"}, with begin logged on opening and
    // changed on ending.
    const std::string changed = "changed 1,1 " + std::to_string(grid.GetCellType(1, 1));
    EXPECT_EQ(grid.log, (std::vector<std::string>{"begin 1,1 " + changed.substr(12), changed}));
    if (c.underline >= 0) {
      EXPECT_EQ(grid.GetItemFont(1, 1)->lfUnderline, c.underline);
    }
  }
  // The last formula, emptied, holds the plain number 0.
  MakeFormula(2, 1, "b*5");
  Edit(2, 1, "");
  // This runs outside the loop because later cases overwrite cell (1,1). Reading the value back
  // shows the emptied expression became a number, not empty text.
  const CDouble emptied = grid.GetCellCDouble(2, 1);
  EXPECT_TRUE(emptied.m_bIsNumber);
  EXPECT_EQ(emptied.m_dValue, 0.0);
}

// A hook that ends the same edit again while the first end runs changes nothing.
TEST_F(VexGridEditTest, AnEndInsideTheEndIsIgnored) {
  // "%.1lf" is why 4 is shown as "4.0" and 9 as "9.0".
  grid.SetCellTypeAndFormat(1, 1, 2, "%.1lf");
  // The hook runs inside OnValueChanged, so its OnEndEditCell arrives while the first end is still
  // in progress. The cell keeps 4.0 and the log has only one changed entry.
  grid.onChanged = [this](int row, int col) { grid.OnEndEditCell(row, col, "9"); };
  Edit(1, 1, "4");
  EXPECT_EQ(grid.GetItemText(1, 1), "4.0");
  EXPECT_EQ(grid.log, (std::vector<std::string>{"begin 1,1 2", "changed 1,1 2"}));
  grid.onChanged = nullptr;
  // Without the hook, the same call does take effect. This shows the nested call was dropped only
  // because of when it ran.
  grid.OnEndEditCell(1, 1, "9");
  EXPECT_EQ(grid.GetItemText(1, 1), "9.0");
}

TEST_F(VexGridEditTest, TheNextEditShowsTheExpressionAgain) {
  MakeFormula(1, 1, "2");
  Edit(1, 1, "b*2");
  EXPECT_EQ(grid.GetItemText(1, 1), "6");
  // The cell shows the value 6 but keeps the expression. Reopening the editor therefore offers
  // "b*2", and ending without typing shows 6 again.
  grid.OnEditCell(1, 1, CPoint(-1, -1), VK_F2);
  ASSERT_NE(grid.Editor(), nullptr);
  EXPECT_EQ(ControlText(grid.Editor()), "b*2");
  EXPECT_EQ(grid.GetFocusRow(), 1);
  EXPECT_TRUE(grid.HasFocus());
  grid.EndEditing();
  EXPECT_EQ(grid.GetItemText(1, 1), "6");
}

TEST_F(VexGridEditTest, BeginningAnEdit) {
  // The " [cm]" suffix is for display only. The editor gets the bare number "2.5", and ending the
  // edit restores the formatted text.
  grid.SetCellTypeAndFormat(1, 0, 2, "%.2lf [cm]");
  grid.SetCellDouble(1, 0, 2.5);
  EXPECT_EQ(grid.GetItemText(1, 0), "2.50 [cm]");
  grid.OnEditCell(1, 0, CPoint(-1, -1), VK_F2);
  ASSERT_NE(grid.Editor(), nullptr);
  EXPECT_EQ(ControlText(grid.Editor()), "2.5");
  grid.EndEditing();
  EXPECT_EQ(grid.GetItemText(1, 0), "2.50 [cm]");

  // Read-only cells open nothing and keep what they show.
  grid.SetCellReadOnly(1, 0, TRUE);
  MakeFormula(3, 0, "b*2");
  grid.SetCellReadOnly(3, 0, TRUE);
  grid.log.clear();
  // Neither F2 nor a typed character opens a read-only cell. The empty log shows that OnBeginEdit
  // never fired.
  grid.OnEditCell(1, 0, CPoint(-1, -1), VK_F2);
  grid.OnEditCell(3, 0, CPoint(-1, -1), 'x');
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.GetItemText(1, 0), "2.50 [cm]");
  EXPECT_EQ(grid.GetItemText(3, 0), "6");
  EXPECT_TRUE(grid.log.empty());
  // Made editable again because the Tab section below starts its edit at (1,0).
  grid.SetCellReadOnly(1, 0, FALSE);

  // Tab opens no list and no rich text; another key does.
  grid.SetCellType(2, 0, 4);
  grid.SetCellType(2, 1, 5);
  grid.SetCellType(2, 2, 10);
  // Tab does not start an edit on types 4, 5 and 10. F2 on type 5 still does.
  for (int col = 0; col < 3; ++col) {
    grid.OnEditCell(2, col, CPoint(-1, -1), VK_TAB);
    EXPECT_FALSE(grid.IsEditing()) << col;
  }
  grid.OnEditCell(2, 1, CPoint(-1, -1), VK_F2);
  EXPECT_TRUE(grid.IsEditing());
  grid.EndEditing();

  // Tab out of an edit moves on without opening the list it lands on.
  grid.SetCellType(1, 1, 5);
  grid.SetCellReadOnly(1, 2, TRUE);
  grid.SelectCell(1, 0);
  grid.OnEditCell(1, 0, CPoint(-1, -1), VK_F2);
  ASSERT_NE(grid.Editor(), nullptr);
  // Tab inside the editor ends the edit and moves focus to column 1. The type 5 cell it lands on
  // stays unopened.
  PressKey(VK_TAB);
  EXPECT_EQ(grid.GetFocusColumn(), 1);
  EXPECT_FALSE(grid.IsEditing());
}

// Registers three items. Kopieren (id 3) is limited to cell (1,1), Einfügen (id 9) has no range,
// and Löschen (id 4) covers rows 2 to 3, columns 0 to 2. The hook records each menu as text and
// returns choice as the picked command.
class VexGridMenuTest : public VexGridEditTest {
 protected:
  void SetUp() override {
    VexGridEditTest::SetUp();
    grid.AddMenuItem(1, 1, 1, 1, "Kopieren", 3);
    grid.AddMenuItem("Einfügen", 9);
    grid.AddMenuItem(2, 0, 3, 2, "Löschen", 4);
    // The previous hook is kept so TearDown can restore it. This lambda uses this fixture's
    // members and must not outlive it.
    previous = SetMenuHook([this](const MenuHookCall& call) -> UINT {
      shown.push_back(MenuText(call.menu));
      return choice;
    });
  }
  void TearDown() override {
    SetMenuHook(previous);
    VexGridEditTest::TearDown();
  }
  // Clicks at the cell's centre in the grid's client coordinates.
  void RightClick(int row, int col) { ClickAt(grid.m_hWnd, grid.Centre(row, col), MouseButton::Right); }

  MenuHook previous;
  std::vector<std::string> shown;
  // 0 picks nothing, as when the menu is dismissed.
  UINT choice = 0;
};

TEST_F(VexGridMenuTest, FormulaCellsOfferTheirItemsAndTheParsersVariables) {
  MakeFormula(1, 1, "a+");
  RightClick(1, 1);
  ASSERT_EQ(shown.size(), 1u);
  // Items read as "name=id", and "-" is a separator. The Profil submenu lists each variable's
  // description and its value with unit, taking ids 10 and 11.
  EXPECT_EQ(shown[0],
            "Kopieren=3,Einfügen=9,-,Profil{Breite\t(b=3 cm)=10,Höhe\t(h=1 cm)=11}");
  EXPECT_EQ(grid.GetHighlightedRow(), 1);
  EXPECT_TRUE(grid.log.empty());  // dismissed: nothing changes
  EXPECT_EQ(CDouble(grid.GetCellCDouble(1, 1)).GetText(), "a+");

  // Cells with neither items nor variables get no menu and no highlight.
  grid.HighlightRow(-1);
  grid.RemoveAllMenuItems();
  RightClick(2, 0);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(grid.GetHighlightedRow(), -1);
}

// One case: the cell's value, the editor text expected after choosing h (id 11), and the shown
// result.
struct InsertCase {
  const char* what;
  std::function<CDouble(CVEXParser&)> value;
  const char* expression;
  const char* text;
};

TEST_F(VexGridMenuTest, ChoosingAVariableCompletesOrReplacesTheFormula) {
  // A trailing operator gets h appended. A plain number, 12, is replaced by h. "2*" with the
  // parser attached afterwards becomes "2*h", which shows 2*1 = 2.
  const InsertCase cases[] = {
      {"after an operator",
       [](CVEXParser& p) {
         CDouble d(0.0, &p);
         d = CString("a+");
         return d;
       },
       "a+h", "1"},
      {"after a number", [](CVEXParser& p) { return CDouble(12.0, &p); }, "h", "1"},
      {"an unexamined expression",
       [](CVEXParser& p) {
         CDouble d(CString("2*"));
         d.m_pParser = &p;
         return d;
       },
       "2*h", "2"},
  };
  // 11 is Höhe, the variable h.
  choice = 11;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case leaves an editor open, so the previous one is closed first.
    grid.EndEditing();
    grid.SetCellType(1, 1, 7);
    grid.SetCellCDouble(1, 1, c.value(parser));
    grid.log.clear();
    RightClick(1, 1);
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(ControlText(grid.Editor()), c.expression);
    // Choosing the variable writes the cell first, then opens an editor on the new expression;
    // that is why changed precedes begin here.
    EXPECT_EQ(grid.log, (std::vector<std::string>{"changed 1,1 7", "begin 1,1 7"}));
    const CDouble now = grid.GetCellCDouble(1, 1);  // ends the edit
    // The stored value is the expression, not its result. The underline marks it as such.
    EXPECT_FALSE(now.m_bIsNumber);
    EXPECT_EQ(now.m_strText, c.expression);
    EXPECT_EQ(grid.GetItemText(1, 1), c.text);
    EXPECT_EQ(grid.GetItemFont(1, 1)->lfUnderline, 1);
  }
}

TEST_F(VexGridMenuTest, AVariableGoesIntoTheRunningEdit) {
  MakeFormula(1, 1, "1");
  grid.OnEditCell(1, 1, CPoint(-1, -1), VK_F2);
  PressKey(VK_DELETE);
  // The variable is added to the text in the open editor, giving "b*h", which evaluates to 3*1 =
  // 3.
  TypeText("b*");
  choice = 11;
  RightClick(1, 1);
  ASSERT_TRUE(grid.IsEditing());
  EXPECT_EQ(ControlText(grid.Editor()), "b*h");
  grid.EndEditing();
  EXPECT_EQ(grid.GetItemText(1, 1), "3");
  EXPECT_EQ(grid.GetCellCDouble(1, 1).m_strText, "b*h");
}

TEST_F(VexGridMenuTest, OtherItemsGoToOnMenuCommand) {
  MakeFormula(1, 1, "b");
  choice = 3;
  RightClick(1, 1);
  // An item that is not a variable only reaches OnMenuCommand. The formula b keeps showing 3 and
  // no editor opens.
  EXPECT_EQ(grid.log, std::vector<std::string>{"menu 1,1 3"});
  EXPECT_FALSE(grid.IsEditing());
  EXPECT_EQ(grid.GetItemText(1, 1), "3");

  // Outside the formula cell only the items whose range holds the cell, and no separator.
  choice = 4;
  // At (2,2) Kopieren is out of range. No separator appears because there is no variable submenu
  // to separate.
  RightClick(2, 2);
  EXPECT_EQ(shown.back(), "Einfügen=9,Löschen=4");
  EXPECT_EQ(grid.log.back(), "menu 2,2 4");
  EXPECT_EQ(grid.GetHighlightedRow(), 2);
}

TEST_F(VexGridMenuTest, RowMenuItemsInEveryRowButTheFirst) {
  // Adds five row items with ids 1 to 5. Row 0 gets none, so right-clicking it shows no menu.
  grid.AddRowMenuItems(-1);
  RightClick(2, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0],
            "Zeile löschen=1,Zeile kopieren=2,Zeile einfügen=3,Zeile duplizieren=4,"
            "Leerzeile einfügen=5");
  // "Zeile löschen" is 13 characters. A size of 13 holds only if ö is a single byte in the source
  // encoding.
  EXPECT_EQ(std::string("Zeile löschen").size(), 13u);
  RightClick(0, 1);
  EXPECT_EQ(shown.size(), 1u);
}

// Shift+F10 and the menu key open the focus cell's menu at the cell's middle; without a focus
// cell the menu is the one of the grid's corner, there.
TEST_F(VexGridMenuTest, KeyboardOpensTheFocusCellsMenuAtItsMiddle) {
  std::vector<CPoint> at;
  // A second hook also records the position. The fixture's hook it returns is reinstated at the
  // end, so TearDown still restores the original.
  const MenuHook logging = SetMenuHook([&](const MenuHookCall& call) -> UINT {
    shown.push_back(MenuText(call.menu));
    at.push_back(call.position);
    return choice;
  });
  // call.position is in screen coordinates, so the expected client points are converted before
  // comparing.
  auto screen = [&](CPoint client) {
    grid.ClientToScreen(&client);
    return client;
  };
  struct Case {
    const char* name;
    UINT key;
    std::vector<UINT> held;
  };
  const Case keys[] = {{"Shift+F10", VK_F10, {VK_SHIFT}}, {"menu key", VK_APPS, {}}};
  choice = 4;
  for (const Case& c : keys) {
    SCOPED_TRACE(c.name);
    grid.SetFocus();
    grid.SetFocusCell(2, 2);
    grid.log.clear();
    at.clear();
    // The held keys, here Shift, are pressed together with the key.
    if (c.held.empty())
      PressKey(c.key);
    else
      PressKey(c.key, {c.held.front()});
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(CPoint(at[0]), screen(grid.Centre(2, 2)));
    EXPECT_EQ(shown.back(), "Einfügen=9,Löschen=4");
    EXPECT_EQ(grid.log, std::vector<std::string>{"menu 2,2 4"});
  }
  grid.SetFocusCell(-1, -1);
  at.clear();
  PressKey(VK_APPS);
  ASSERT_EQ(at.size(), 1u);
  // With no focus cell, the menu opens at client point (1,1).
  EXPECT_EQ(CPoint(at[0]), screen(CPoint(1, 1)));
  SetMenuHook(logging);
}

TEST_F(VexGridMenuTest, SeparatorItemsAndCheckMarks) {
  grid.RemoveAllMenuItems();
  grid.AddMenuItem("Kopieren", 1);
  grid.AddMenuItem("Separator", 0);
  grid.AddMenuItem("Raster", 2, MF_CHECKED);
  RightClick(2, 0);
  // The item with id 0 is shown as a separator, and MF_CHECKED adds "*".
  EXPECT_EQ(shown.back(), "Kopieren=1,-,Raster=2*");
}

}  // namespace

namespace {

TEST_F(VexGridTest, SelectingACellHighlightsItsRowAndClearsLinkedGrids) {
  TestGrid linked;
  // Placed below the main grid at y 450 to 590 so the two windows do not overlap.
  ASSERT_TRUE(linked.Create(CRect(10, 450, 710, 590), &parent, 101));
  linked.SetupGrid(3, 2, 1, 0);
  linked.SelectCell(2, 1);
  linked.HighlightRow(2);
  grid.SetupGrid(4, 3, 1, 0);
  grid.AddLinkedGrid(&linked);

  grid.SelectCell(1, 2);
  // Selecting in grid removes linked's highlight and focus cell. Row highlighting on selection is
  // off until SetHighlightOnSelection(TRUE).
  EXPECT_EQ(grid.GetHighlightedRow(), -1);  // the switches are off
  EXPECT_EQ(grid.GetFocusRow(), 1);
  EXPECT_EQ(grid.GetSelectedRange(), CCellRange(1, 2, 1, 2));
  EXPECT_EQ(linked.GetHighlightedRow(), -1);
  EXPECT_EQ(linked.GetFocusRow(), -1);

  grid.SetHighlightOnSelection(TRUE);
  grid.SelectCell(3, 0);
  EXPECT_EQ(grid.GetHighlightedRow(), 3);
  EXPECT_EQ(::GetFocus(), grid.m_hWnd);
  linked.DestroyWindow();
}

}  // namespace
