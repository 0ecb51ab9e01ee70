// A person at a dialog with a grid: edits a text, ticks a check cell and picks a list option,
// by mouse and keys only. The dialog is saved as grid_dialog.png in the test folder.
#include <cstdio>

#include "grid_fixture.h"

using namespace vex::ui::test;

namespace {

constexpr int kGridId = 1001;

const DialogItemTemplate kItems[] = {
    {GRIDCTRL_CLASSNAME, "", kGridId, {7, 7, 226, 100}, WS_TABSTOP | WS_BORDER},
    {"BUTTON", "OK", IDOK, {183, 113, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
// A titled popup dialog of 240 by 134 units, holding the grid and an OK button.
const DialogTemplate kDialog = {0, "Materialwerte", {0, 0, 240, 134},
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, "MS Shell Dlg", 8, kItems};

class GridDialog : public CDialog {
 public:
  LoggingGrid grid;

  // The base runs first so the grid is bound before it is filled. The grid has 5 rows and 4
  // columns: row 0 and column 0 are headers, column 2 holds check cells, and column 3 holds
  // drop-list combos with three options, each starting at Beton.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    grid.SetRowCount(5);
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetColumnWidth(0, 60);
    grid.SetItemText(0, 1, "Wert");
    grid.SetItemText(0, 2, "Aktiv");
    grid.SetItemText(0, 3, "Werkstoff");
    CStringArray options;
    options.Add("Beton");
    options.Add("Stahl");
    options.Add("Holz");
    for (int row = 1; row < 5; ++row) {
      grid.SetItemText(row, 0, CString("Zeile ") + CString(std::to_string(row).c_str()));
      grid.SetCellClass(row, 2, RUNTIME_CLASS(CGridCellCheck));
      grid.SetCellClass(row, 3, RUNTIME_CLASS(CGridCellCombo));
      auto* combo = static_cast<CGridCellCombo*>(grid.GetCell(row, 3));
      combo->SetOptions(options);
      combo->SetStyle(CBS_DROPDOWNLIST);
      grid.SetItemText(row, 3, "Beton");
    }
    // Widens the last column so the grid fills its width.
    grid.ExpandLastColumn();
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kGridId, grid); }
};

// The centre of a cell in grid client coordinates, used as a click target.
CPoint CentreOf(const CGridCtrl& grid, int row, int col) {
  CRect rect;
  grid.GetCellRect(row, col, &rect);
  return rect.CenterPoint();
}

}  // namespace

TEST(GridDialogTest, EditTickAndChooseByMouseAndKeys) {
  ResetDesktop();
  const std::string path = ::testing::TempDir() + "grid_dialog.png";
  // The old picture is removed, so the later check finds only the file this run writes.
  std::remove(path.c_str());
  GridDialog dialog;
  dialog.InitModalIndirect(kDialog);
  ModalScript script;
  // The script runs while DoModal below holds the dialog open, and it ends that loop itself with
  // EndDialog.
  script.Then([&](CDialog&) {
    LoggingGrid& grid = dialog.grid;
    ClickAt(grid.m_hWnd, CentreOf(grid, 1, 1));
    // The click opens the text editor in cell 1,1. "2,5" is typed and Return ends the edit.
    TypeText("2,5");
    PressKey(VK_RETURN);

    // Repaints the grid so that cell rectangles reflect the finished edit before the check mark's
    // place is worked out.
    UpdateWindow(grid.m_hWnd);
    CRect cell;
    grid.GetCellRect(2, 2, &cell);
    cell.right -= 1;
    cell.bottom -= 1;
    ClickAt(grid.m_hWnd,
            static_cast<CGridCellCheck*>(grid.GetCell(2, 2))->MarkRect(cell).CenterPoint());

    // A double click opens the combo editor in cell 3,3, where Stahl is chosen from the list.
    DoubleClickAt(grid.m_hWnd, CentreOf(grid, 3, 3));
    ASSERT_NE(grid.GetEditorWnd(), nullptr);
    EXPECT_TRUE(ChooseComboItem(grid.GetEditorWnd()->m_hWnd, "Stahl"));
    // Clicking another cell ends the combo edit and keeps Stahl.
    ClickAt(grid.m_hWnd, CentreOf(grid, 4, 1));

    EXPECT_TRUE(SaveWindowAsPng(dialog.m_hWnd, PathFromLinux(path.c_str())));
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.grid.GetItemText(1, 1), "2,5");
  EXPECT_TRUE(static_cast<CGridCellCheck*>(dialog.grid.GetCell(2, 2))->GetCheck());
  EXPECT_EQ(dialog.grid.GetItemText(3, 3), "Stahl");
  // The grid logged the text edit, the combo edit and then the combo's choice. Index 1 is Stahl,
  // the second option after Beton.
  EXPECT_EQ(dialog.grid.Ends(),
            (std::vector<std::string>{"end 1,1 2,5", "end 3,3 Stahl", "combo 3,3 1 text=Stahl"}));
  EXPECT_EQ(dialog.grid.Of("check"), std::vector<std::string>{"check 2,2"});
  // Opening the file only shows that SaveWindowAsPng wrote it.
  FILE* png = std::fopen(path.c_str(), "rb");
  EXPECT_NE(png, nullptr);
  if (png != nullptr) std::fclose(png);
  ResetDesktop();
}
