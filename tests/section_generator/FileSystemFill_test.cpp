// CFileSystem fills combo and list boxes with a listing, in the listing's order.
#include <gtest/gtest.h>

#include "platform/ui/afxwin.h"
#include "section_generator/FileSystem.h"

namespace {

class FillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A visible popup parent is created before each test and destroyed in TearDown, so every box
    // starts without entries.
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300),
                                nullptr, 0));
    // The names are unsorted, of mixed case and one is not ASCII, so the check below sees whether
    // they keep their listing order unchanged.
    list.AddTail("type11.tvr");
    list.AddTail("Type10.tvr");
    list.AddTail("Öffnung.tvr");
  }
  void TearDown() override { parent.DestroyWindow(); }

  CWnd parent;
  CStringList list;
};

TEST_F(FillTest, ComboAndListBoxGetEveryStringInOrder) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 100, 100), &parent, 1));
  CListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD, CRect(0, 100, 100, 200), &parent, 2));
  // An entry added beforehand stays first, so the listing's entries start at index 1 in the combo
  // box.
  combo.AddString("vorher");

  CFileSystem::FillComboBox(&combo, &list);
  CFileSystem::FillListBox(&box, &list);

  const char* expected[] = {"type11.tvr", "Type10.tvr", "Öffnung.tvr"};
  ASSERT_EQ(combo.GetCount(), 4);
  ASSERT_EQ(box.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    CString text;
    combo.GetLBText(i + 1, text);
    EXPECT_EQ(text, expected[i]);
    box.GetText(i, text);
    EXPECT_EQ(text, expected[i]);
  }
}

TEST_F(FillTest, NullBoxOrListDoesNothing) {
  CListBox box;
  ASSERT_TRUE(box.Create(WS_CHILD, CRect(0, 0, 100, 100), &parent, 2));
  // Each null box or list must leave things unchanged, and the box stays empty.
  CFileSystem::FillListBox(&box, nullptr);
  CFileSystem::FillListBox(nullptr, &list);
  CFileSystem::FillComboBox(nullptr, &list);
  EXPECT_EQ(box.GetCount(), 0);
}

}  // namespace
