/*
 * Tests the list box control through a parent window that logs its notifications by control id.
 * Make creates the parent, the list and its items, then clears the log, so only notifications
 * caused by the test's own clicks and keys are counted. Count tallies the list's logged entries
 * that equal a notification code written as decimal text. The tests cover the notify style,
 * sorting against InsertString, extended and multiple selection, keyboard moves and scrolling a
 * long list with its own bar.
 */
#include "controls_fixture.h"

using namespace vex::ui::test;

namespace {

// Control id of the list; the parent's log is read back through it.
constexpr int kListId = 301;

class ListBoxTest : public ControlsTest {
 protected:
  // Must run once per test before list is used; the parent and the list are made here rather than
  // in SetUp, so each test picks its own style.
  void Make(DWORD style, std::initializer_list<const char*> items) {
    ASSERT_TRUE(parent.CreateTop());
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, CRect(10, 10, 210, 200),
                            &parent, kListId));
    for (const char* item : items) list.AddString(item);
    parent.log.clear();
  }
  int Count(WORD code) const {
    int count = 0;
    // Each entry for the list's id is compared with std::to_string(code), so a code counts only
    // where it was logged as that exact decimal text.
    for (const std::string& entry : parent.Of(kListId)) count += entry == std::to_string(code);
    return count;
  }
  NotifyLog parent;
  CListBox list;
};

TEST_F(ListBoxTest, ClickSelectsAndNotifiesOnlyWithNotifyStyle) {
  Make(LBS_NOTIFY, {"a.tvr", "b.tvr", "c.tvr"});
  ASSERT_TRUE(ClickListItem(list, 1));
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(Count(LBN_SELCHANGE), 1);
  AdvanceClock(1000);  // so that the next click is no double click
  ASSERT_TRUE(ClickListItem(list, 1));
  // Clicking the item that is already selected sends no further LBN_SELCHANGE, so the count stays
  // 1.
  EXPECT_EQ(Count(LBN_SELCHANGE), 1);
  AdvanceClock(1000);
  CRect item;
  list.GetItemRect(2, &item);
  // The double click lands on item 2, selects it and logs one LBN_DBLCLK.
  DoubleClickAt(list, item.CenterPoint());
  EXPECT_EQ(Count(LBN_DBLCLK), 1);
  EXPECT_EQ(list.GetCurSel(), 2);
}

TEST_F(ListBoxTest, WithoutNotifyStyleTheParentHearsNothing) {
  Make(0, {"a", "b"});
  ASSERT_TRUE(ClickListItem(list, 0));
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_TRUE(parent.Of(kListId).empty());
}

TEST_F(ListBoxTest, SortedListInsertsInOrderButInsertStringKeepsItsPlace) {
  Make(LBS_SORT, {"Stahl", "alu", "Beton"});
  // LBS_SORT placed the added items in order regardless of case (alu, Beton, Stahl), but
  // InsertString puts zink at index 0 unsorted.
  list.InsertString(0, "zink");
  EXPECT_EQ(Items(list), (std::vector<CString>{"zink", "alu", "Beton", "Stahl"}));
  // Index 9 lies beyond the four items, so the insert fails with LB_ERR; the reads at 178 and the
  // delete at 183 fail the same way for indices past the end.
  EXPECT_EQ(list.InsertString(9, "x"), LB_ERR);
  list.SetItemData(3, 42);
  EXPECT_EQ(list.GetItemData(3), 42u);
  EXPECT_EQ(static_cast<LONG_PTR>(list.GetItemData(8)), LB_ERR);
  CString text;
  list.GetText(1, text);
  EXPECT_EQ(text, "alu");
  // DeleteString returns the count left: 4 − 1 = 3.
  EXPECT_EQ(list.DeleteString(0), 3);
  EXPECT_EQ(list.DeleteString(5), LB_ERR);
}

TEST_F(ListBoxTest, ExtendedSelectionTakesControlAndShiftClicks) {
  Make(LBS_NOTIFY | LBS_EXTENDEDSEL, {"1", "2", "3", "4", "5"});
  ASSERT_TRUE(ClickListItem(list, 1));
  // Shift extends from the anchor at 1 through 3; Control at 191 toggles 2 off alone; the plain
  // click at 193 drops everything but 4.
  ASSERT_TRUE(ClickListItem(list, 3, {VK_SHIFT}));
  EXPECT_EQ(SelectedIndices(list), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(ClickListItem(list, 2, {VK_CONTROL}));
  EXPECT_EQ(SelectedIndices(list), (std::vector<int>{1, 3}));
  ASSERT_TRUE(ClickListItem(list, 4));
  EXPECT_EQ(SelectedIndices(list), (std::vector<int>{4}));
  EXPECT_EQ(list.GetSelCount(), 1);
  EXPECT_EQ(list.SetCurSel(0), LB_ERR);  // only single-selection lists have a current item
}

TEST_F(ListBoxTest, MultipleSelectionTogglesWithClicksAndSpace) {
  Make(LBS_MULTIPLESEL, {"1", "2", "3"});
  ASSERT_TRUE(ClickListItem(list, 0));
  ASSERT_TRUE(ClickListItem(list, 2));
  ASSERT_TRUE(ClickListItem(list, 0));
  EXPECT_EQ(SelectedIndices(list), (std::vector<int>{2}));
  PressKey(VK_DOWN);  // moves the focus only
  EXPECT_EQ(SelectedIndices(list), (std::vector<int>{2}));
  // The last click left the focus on 0 and Down moved it to 1, so Space toggles 1 on.
  PressKey(VK_SPACE);
  EXPECT_EQ(SelectedIndices(list), (std::vector<int>{1, 2}));
  // Index −1 applies the deselection to every item.
  list.SetSel(-1, FALSE);
  EXPECT_EQ(list.GetSelCount(), 0);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndALetterJumpsToAnItem) {
  Make(LBS_NOTIFY, {"Beton", "Holz", "Stahl", "Stein"});
  list.SetFocus();
  // Nothing is selected yet, so Down selects the first item.
  PressKey(VK_DOWN);
  EXPECT_EQ(list.GetCurSel(), 0);
  PressKey(VK_END);
  EXPECT_EQ(list.GetCurSel(), 3);
  // The search for "s" starts after the current item 3 and wraps round to Stahl at 2; "h" then
  // wraps from 2 to Holz at 1. Each of the four moves logs one LBN_SELCHANGE.
  TypeText("s");
  EXPECT_EQ(list.GetCurSel(), 2);
  TypeText("h");
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(Count(LBN_SELCHANGE), 4);
}

// A long list's own bar: the thumb dragged to the end shows the last item, without choosing
// any item, and a click above the thumb less than a page down goes to the top.
TEST_F(ListBoxTest, ThumbDragAndTrackClickScrollALongList) {
  Make(LBS_NOTIFY | WS_VSCROLL, {});
  for (int i = 0; i < 200; ++i) list.AddString(CString("Profil ") + std::to_string(i).c_str());
  CRect client;
  list.GetClientRect(&client);
  // Number of whole items that fit in the client height.
  const int visible = client.Height() / list.GetItemHeight(0);
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  // The bar lies right of the client area, so x is the middle of its column.
  const int x = client.right + arrow / 2;
  // The drag starts on the thumb just below the up arrow, where the thumb sits at top index 0, and
  // ends below the list, so the top index goes to its end, 200 − visible; with 14 items visible
  // that is 186.
  DragFromTo(list, CPoint(x, arrow + 2), CPoint(x, client.bottom + 30), MouseButton::Left, 5);
  EXPECT_EQ(list.GetTopIndex(), 200 - visible);
  EXPECT_EQ(list.GetScrollPos(SB_VERT), 200 - visible);
  EXPECT_EQ(list.GetCurSel(), LB_ERR);
  EXPECT_EQ(Count(LBN_SELCHANGE), 0);
  list.SetTopIndex(5);
  ASSERT_LT(5, visible);
  // A click just below the up arrow lies above the thumb and pages up; from top index 5, less than
  // a page, it stops at 0.
  ClickAt(list, CPoint(x, arrow + 1));
  EXPECT_EQ(list.GetTopIndex(), 0);
}

}  // namespace
