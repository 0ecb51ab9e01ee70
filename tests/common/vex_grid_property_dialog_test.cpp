// A person at a dialog with a property grid: types a number with a decimal comma, types a
// formula and, with its editor still open, inserts a variable from the context menu, tabs out
// to OK and comes back with Shift+Tab. The dialog hears of every change through the grid's
// hooks. Saved while the menu is open as vex_grid_property.png and vex_grid_property_menu.png.
#include <cstdio>
#include <string>
#include <vector>

#include "common/VEXParser.h"
#include "platform/base/codepage.h"
#include "platform/ui/control_test_api.h"
#include "vex_grid_fixture.h"

namespace {

using namespace vex::ui::test;

constexpr int kGridId = 1001;

const DialogItemTemplate kItems[] = {
    {GRIDCTRL_CLASSNAME, "", kGridId, {7, 7, 226, 80}, WS_TABSTOP | WS_BORDER},
    {"BUTTON", "OK", IDOK, {183, 93, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kDialog = {0, "Querschnittswerte", {0, 0, 240, 114},
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, "MS Shell Dlg", 8, kItems};

class PropertyDialog;

// Parameter, value and unit; the parameters h and b are numbers, A is a formula over them.
class PropertyGrid : public CVEXGridCtrl {
 public:
  PropertyDialog* dialog = nullptr;
  CVEXParser parser;

  void BuildGrid() override {
    SetupGrid(4, 3, 1, 0);
    const char* headers[] = {"Parameter", "Wert", "Einheit"};
    const int weights[] = {30, 50, 20};
    for (int col = 0; col < 3; ++col) {
      SetHeaderText(0, col, headers[col]);
      SetColumnWeight(col, weights[col]);
    }
    const char* names[] = {"h", "b", "A"};
    const char* units[] = {"cm", "cm", "cm²"};
    for (int row = 1; row < 4; ++row) {
      SetCellString(row, 0, names[row - 1]);
      SetCellReadOnly(row, 0, TRUE);
      SetCellString(row, 2, units[row - 1]);
      SetCellReadOnly(row, 2, TRUE);
    }
    SetCellTypeAndFormat(1, 1, ctDouble, "%.2lf");
    SetCellTypeAndFormat(2, 1, ctDouble, "%.2lf");
    SetCellDouble(1, 1, 1.0);
    SetCellDouble(2, 1, 3.0);
    SetCellTypeAndFormat(3, 1, ctFormula, "%lg");
    SetCellCDouble(3, 1, CDouble(0.0, &parser));
    UpdateVariables();
    FitColumnsToWidth();
  }
  void UpdateVariables() {
    parser.SetVariable("Profil\\h", "Höhe", "cm", GetCellDouble(1, 1));
    parser.SetVariable("Profil\\b", "Breite", "cm", GetCellDouble(2, 1));
  }
  void OnValueChanged(int row, int col, int type) override;
};

class PropertyDialog : public CDialog {
 public:
  PropertyGrid grid;
  std::vector<std::string> changes;

  PropertyDialog() { grid.dialog = this; }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    grid.BuildGrid();
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kGridId, grid); }
};

void PropertyGrid::OnValueChanged(int row, int col, int type) {
  dialog->changes.push_back(Cell(row, col) + " " + std::to_string(type) + " " +
                            std::string(GetItemText(row, col)));
  UpdateVariables();
}

CPoint Centre(const CGridCtrl& grid, int row, int col) {
  CRect rect;
  EXPECT_TRUE(grid.GetCellRect(row, col, &rect));
  return rect.CenterPoint();
}

TEST(VexGridPropertyDialog, FormulaWithAVariableFromTheMenuAndTabbingOutAndBack) {
  ResetDesktop();
  const std::string dialogPng = ::testing::TempDir() + "vex_grid_property.png";
  const std::string menuPng = ::testing::TempDir() + "vex_grid_property_menu.png";
  std::remove(dialogPng.c_str());
  std::remove(menuPng.c_str());
  PropertyDialog dialog;
  dialog.InitModalIndirect(kDialog);
  std::string menuText;
  const MenuHook previous = SetMenuHook([&](const MenuHookCall& call) -> UINT {
    EXPECT_TRUE(SaveWindowAsPng(dialog.m_hWnd, PathFromLinux(dialogPng.c_str())));
    EXPECT_TRUE(SaveWindowAsPng(call.window, PathFromLinux(menuPng.c_str())));
    return FindMenuItemByText(call.menu, "Profil\\Höhe\t(h=2.5 cm)");
  });
  ModalScript script;
  script.Then([&](CDialog&) {
    PropertyGrid& grid = dialog.grid;
    HWND ok = ::GetDlgItem(dialog.m_hWnd, IDOK);
    ClickAt(grid.m_hWnd, Centre(grid, 1, 1));
    TypeText("2,5");
    PressKey(VK_RETURN);  // Enter moves on as Tab does, into b's editor
    ASSERT_EQ(grid.GetItemText(1, 1), "2.50");
    PressKey(VK_ESCAPE);

    ClickAt(grid.m_hWnd, Centre(grid, 3, 1));
    TypeText("b*2+");
    ASSERT_NE(grid.GetEditorWnd(), nullptr);
    ClickAt(grid.m_hWnd, Centre(grid, 3, 1), MouseButton::Right);
    ASSERT_NE(grid.GetEditorWnd(), nullptr);
    EXPECT_EQ(ControlText(grid.GetEditorWnd()->m_hWnd), "b*2+h");

    PressKey(VK_TAB);
    EXPECT_EQ(::GetFocus(), ok);
    EXPECT_EQ(grid.GetFocusRow(), -1);
    EXPECT_EQ(grid.GetItemText(3, 1), "8.5");

    PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(::GetFocus(), grid.m_hWnd);
    EXPECT_EQ(grid.GetFocusRow(), 3);
    EXPECT_EQ(grid.GetFocusColumn(), 1);
    ClickControl(dialog.m_hWnd, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  SetMenuHook(previous);

  const CDouble area = dialog.grid.GetCellCDouble(3, 1);
  EXPECT_FALSE(area.m_bIsNumber);
  EXPECT_EQ(area.m_strText, "b*2+h");
  EXPECT_EQ(dialog.grid.GetItemFont(3, 1)->lfUnderline, 1);
  EXPECT_EQ(dialog.changes, (std::vector<std::string>{
                                "1,1 2 2.50",  // typed with a decimal comma
                                "2,1 2 3.00",  // b's editor, left with Escape
                                "3,1 7 0",     // "b*2+" does not evaluate yet
                                "3,1 7 8.5",   // the variable inserted
                                "3,1 7 8.5",   // tabbed out
                            }));
  for (const std::string& png : {dialogPng, menuPng}) {
    FILE* file = std::fopen(png.c_str(), "rb");
    EXPECT_NE(file, nullptr) << png;
    if (file != nullptr) std::fclose(file);
  }
  ResetDesktop();
}

}  // namespace
