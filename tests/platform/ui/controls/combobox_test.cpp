#include "controls_fixture.h"

using namespace vex::ui::test;

namespace {

constexpr int kComboId = 201;

class ComboTest : public ControlsTest {
 protected:
  void Make(DWORD style, std::initializer_list<const char*> items) {
    ASSERT_TRUE(parent.CreateTop());
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | style,
                             CRect(10, 10, 160, 200), &parent, kComboId));
    for (const char* item : items) combo.AddString(item);
    parent.log.clear();
  }
  int Count(WORD code) const {
    int count = 0;
    for (const std::string& entry : parent.Of(kComboId)) count += entry == std::to_string(code);
    return count;
  }
  NotifyLog parent;
  CComboBox combo;
};

TEST_F(ComboTest, TemplateHeightBecomesTheDroppedListAndTheFieldKeepsOneLine) {
  Make(CBS_DROPDOWNLIST, {"S235", "S355"});
  CRect field;
  combo.GetWindowRect(&field);
  EXPECT_LT(field.Height(), 40);
  CRect dropped;
  combo.GetDroppedControlRect(&dropped);
  EXPECT_EQ(dropped.Height(), 190);
}

TEST_F(ComboTest, TypingTheFirstLetterSelectsTheMatchingItemsInTurn) {
  Make(CBS_DROPDOWNLIST, {"Beton", "Stahl", "Holz", "Stahlbeton"});
  Click(combo);  // drops the list
  Click(combo);  // and closes it again
  parent.log.clear();
  TypeText("s");
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(ControlText(combo), "Stahl");
  TypeText("s");
  EXPECT_EQ(combo.GetCurSel(), 3);
  TypeText("h");
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(Count(CBN_SELCHANGE), 3);
  // No item starts with the letter: nothing changes and nothing is reported.
  TypeText("x");
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(Count(CBN_SELCHANGE), 3);
}

TEST_F(ComboTest, SelChangeArrivesOncePerChangeAndNotForTheSameItem) {
  Make(CBS_DROPDOWNLIST, {"C20/25", "C25/30", "C30/37"});
  ASSERT_TRUE(ChooseComboItem(combo, 1));
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(Count(CBN_SELCHANGE), 1);
  ASSERT_TRUE(ChooseComboItem(combo, 1));
  EXPECT_EQ(Count(CBN_SELCHANGE), 1);
  // The drop and close notifications come in Windows' order around the choice.
  std::vector<std::string> expected = {std::to_string(CBN_DROPDOWN), std::to_string(CBN_SELENDOK),
                                       std::to_string(CBN_CLOSEUP)};
  const std::vector<std::string> entries = parent.Of(kComboId);
  ASSERT_GE(entries.size(), 3u);
  const std::vector<std::string> last(entries.end() - 3, entries.end());
  EXPECT_EQ(last, expected);
  // Setting the selection from code reports nothing.
  combo.SetCurSel(2);
  EXPECT_EQ(Count(CBN_SELCHANGE), 1);
}

TEST_F(ComboTest, ArrowKeysMoveTheSelectionAndEscapeClosesTheList) {
  Make(CBS_DROPDOWNLIST, {"a", "b", "c"});
  combo.SetFocus();
  PressKey(VK_DOWN);
  PressKey(VK_DOWN);
  EXPECT_EQ(combo.GetCurSel(), 1);
  PressKey(VK_F4);
  EXPECT_TRUE(combo.GetDroppedState());
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(combo.GetDroppedState());
  EXPECT_EQ(Count(CBN_SELENDCANCEL), 1);
}

// A dropped list with more items than fit has its own bar: the wheel, an arrow, the track and
// the thumb scroll it, and a click on an item shown after scrolling chooses that item.
TEST_F(ComboTest, LongDroppedListScrollsByBarAndWheel) {
  Make(CBS_DROPDOWNLIST, {});
  for (int i = 0; i < 500; ++i) combo.AddString(CString("Objekt ") + std::to_string(i).c_str());
  combo.SetCurSel(0);
  ChooseComboItem(combo, 500);  // only drops the list: the item is not shown
  CRect field;
  combo.GetWindowRect(&field);
  const HWND list = WindowFromPoint(CPoint(field.left + 5, field.bottom + 5));
  ASSERT_TRUE(combo.GetDroppedState());
  ASSERT_NE(list, combo.m_hWnd);
  ASSERT_NE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL, 0);
  auto firstShown = [&] { return static_cast<int>(combo.SendMessage(CB_GETTOPINDEX)); };
  CRect client;
  GetClientRect(list, &client);
  const int itemHeight = combo.GetItemHeight(0);
  const int visible = client.Height() / itemHeight;
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  const CPoint onBar(client.right + arrow / 2, 0);
  Wheel(list, client.CenterPoint(), -2);
  EXPECT_EQ(firstShown(), 6);
  ClickAt(list, CPoint(onBar.x, client.bottom - arrow / 2));
  EXPECT_EQ(firstShown(), 7);
  ClickAt(list, CPoint(onBar.x, client.bottom - arrow - 2));  // the track below the thumb
  EXPECT_EQ(firstShown(), 7 + visible);
  Wheel(list, client.CenterPoint(), 10);
  EXPECT_EQ(firstShown(), 0);
  // The thumb dragged to the end of the track shows the last items.
  DragFromTo(list, CPoint(onBar.x, arrow + 3), CPoint(onBar.x, client.bottom + 50),
             vex::ui::test::MouseButton::Left, 3);
  ASSERT_TRUE(combo.GetDroppedState()) << "the bar's press closed the list";
  EXPECT_EQ(firstShown(), 500 - visible);
  ASSERT_TRUE(ChooseComboItem(combo, 498));
  EXPECT_EQ(combo.GetCurSel(), 498);
  // Dropped again, the list shows the chosen item; the keys scroll it along.
  ChooseComboItem(combo, 500);
  EXPECT_LE(firstShown(), 498);
  EXPECT_GT(firstShown() + visible, 498);
  PressKey(VK_HOME);
  EXPECT_EQ(firstShown(), 0);
}

TEST_F(ComboTest, ItemListAnswersAsWindowsDoes) {
  Make(CBS_DROPDOWNLIST | CBS_SORT, {"Stahl", "beton", "Alu"});
  EXPECT_EQ(Items(combo), (std::vector<CString>{"Alu", "beton", "Stahl"}));
  char buffer[32] = "untouched";
  EXPECT_EQ(combo.GetLBText(3, buffer), CB_ERR);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(combo.GetLBTextLen(-1), CB_ERR);
  CString text = "old";
  EXPECT_THROW(combo.GetLBText(7, text), CInvalidArgException);
  EXPECT_EQ(combo.FindString(-1, "BE"), 1);
  EXPECT_EQ(combo.FindStringExact(-1, "be"), CB_ERR);
  EXPECT_EQ(combo.FindStringExact(0, "ALU"), 0);  // the search wraps round
  EXPECT_EQ(combo.SetItemData(2, 4711), TRUE);
  EXPECT_EQ(combo.GetItemData(2), 4711u);
  EXPECT_EQ(combo.SetCurSel(5), CB_ERR);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(combo.SelectString(-1, "st"), 2);
  EXPECT_EQ(ControlText(combo), "Stahl");
  EXPECT_EQ(combo.DeleteString(2), 2);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(ControlText(combo), "");
}

TEST_F(ComboTest, DropDownWithEditReportsEditChangesAndTakesTheChosenText) {
  Make(CBS_DROPDOWN, {"support@example.org", "service@example.org"});
  TypeInto(combo, "abc");
  EXPECT_EQ(ControlText(combo), "abc");
  EXPECT_EQ(Count(CBN_EDITCHANGE), 3);
  EXPECT_EQ(Count(CBN_SELCHANGE), 0);
  ASSERT_TRUE(ChooseComboItem(combo, 1));
  EXPECT_EQ(ControlText(combo), "service@example.org");
  EXPECT_EQ(Count(CBN_EDITCHANGE), 3);  // the combo's own writing is no edit change
  combo.LimitText(3);
  combo.SetWindowText("");
  TypeInto(combo, "12345");
  EXPECT_EQ(ControlText(combo), "123");
}

}  // namespace
