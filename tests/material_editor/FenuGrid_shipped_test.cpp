// The shipped C30/37 in the property grid, once as a standard object and once as a user copy in
// maker mode; each view is left as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "material_editor/FenuGrid.h"
#include "material_editor/FenuObj.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/material_editor/fenu_fixture.h"

using namespace vex::ui::test;

namespace {

// SetUp copies the shipped material.xml from this directory into the fixture's own material.xml.
const std::string kShipped = VEX_ROOT_DIR;

// What the editor's dialog puts into the grid for each property element.
void FillFrom(CFenuGrid& grid, const CFenuObj& object) {
  // GetPropertyElements fills in the element handles. The entries are cleared first, so a second
  // fill does not append to the rows already there.
  CArray<int, int> elements;
  object.GetPropertyElements(elements);
  grid.ClearEntries();
  for (int i = 0; i < elements.GetSize(); ++i)
    grid.AddEntry(CFenuGrid::EntryFromProperty(elements[i]));
}

class FenuGridShippedTest : public FenuTest {
 protected:
  void SetUp() override {
    FenuTest::SetUp();
    ResetDesktop();
    WriteBytes(LinuxPath("material.xml"), ReadBytes(kShipped + "/material.xml"));
    WriteUser("");
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "C30/37", WS_POPUP | WS_VISIBLE,
                                CRect(0, 0, 1000, 420), nullptr, 0));
  }
  void TearDown() override {
    if (grid.m_hWnd != nullptr) grid.DestroyWindow();
    parent.DestroyWindow();
    ResetDesktop();
    FenuTest::TearDown();
  }

  // Maker and user settings are set before Create and BuildGrid, and ExchangeData(FALSE) runs last
  // to move the filled entries into the cells. More than five entries confirms that the shipped
  // C30/37 was found with its properties.
  void ShowC30(int maker, int user) {
    const CFenuObj object = Handler().FindObject("Beton", "Normalbeton", "EC2 NA (DE)", "C30/37");
    grid.SetMakerMode(maker);
    grid.SetUserObject(user);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 1000, 420), &parent, 100));
    grid.BuildGrid();
    FillFrom(grid, object);
    ASSERT_GT(grid.GetEntryCount(), 5);
    grid.ExchangeData(FALSE);
  }
  // Row 0 is the header, so the search starts at row 1. An unknown name records a failure and
  // returns 1, so the caller still reads a real row.
  int RowOf(LPCTSTR shortName) {
    for (int row = 1; row < grid.GetRowCount(); ++row)
      if (grid.GetCellString(row, 0) == shortName) return row;
    ADD_FAILURE() << shortName;
    return 1;
  }
  void Save(const char* name) {
    const std::string path = std::string(VEX_TEST_OUTPUT_DIR) + "/" + name;
    // Writes the parent window, with the grid on it, to VEX_TEST_OUTPUT_DIR under the given name.
    EXPECT_TRUE(SaveWindowAsPng(parent.m_hWnd, path.c_str())) << path;
  }

  CWnd parent;
  CFenuGrid grid;
};

}  // namespace

TEST_F(FenuGridShippedTest, StandardObjectIsReadOnly) {
  ShowC30(0, 0);
  // On a standard object outside maker mode no cell in any row is editable, and column 15 stays
  // hidden.
  for (int row = 1; row < grid.GetRowCount(); ++row)
    for (int col = 0; col < CFenuGrid::kColumnCount; ++col)
      EXPECT_FALSE(grid.IsCellEditable(row, col)) << row << "," << col;
  EXPECT_FALSE(grid.IsColumnVisible(15));
  Save("fenu_grid_c30_standard.png");
}

TEST_F(FenuGridShippedTest, UserCopyRecomputesEveryDependentRow) {
  ShowC30(1, 1);
  EXPECT_TRUE(grid.IsColumnVisible(15));
  Save("fenu_grid_c30_maker.png");

  // Column 4 holds the first value. The expected numbers follow fcm = fck+8, fctk005 =
  // 0.7*0.3*fck^(2/3) and Ecm = 22000*(fcm/10)^0.3: fck 35 gives 43, about 2.24697 and about
  // 34077.1.
  const int fck = RowOf("fck");
  grid.OnEditCell(fck, 4, CPoint(-1, -1), VK_F2);
  ASSERT_NE(grid.GetEditorWnd(), nullptr);
  // Delete clears the old value so that only the typed 35 remains when Return commits it.
  PressKey(VK_DELETE);
  TypeText("35");
  PressKey(VK_RETURN);
  EXPECT_STREQ(grid.GetCellString(RowOf("fcm"), 4), "43");
  EXPECT_STREQ(grid.GetCellString(RowOf("fctk005"), 4), "2.24697");
  EXPECT_STREQ(grid.GetCellString(RowOf("Ecm"), 4), "34077.1");
}
