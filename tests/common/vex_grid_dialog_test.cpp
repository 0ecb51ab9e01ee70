// A dialog with a grid laid out like the material property grid: sixteen weighted columns with
// the dimension column hidden, grey read-only names, a check column, number cells with factor
// and format, formula cells and a unit list. Saved as vex_grid_material.png in the test folder.
#include <cstdio>
#include <numeric>

#include "common/VEXParser.h"
#include "platform/base/codepage.h"
#include "vex_grid_fixture.h"

namespace {

using namespace vex::ui::test;

// Control id shared by the template item and the DDX_Control call.
constexpr int kGridId = 1001;

const DialogItemTemplate kItems[] = {
    {GRIDCTRL_CLASSNAME, "", kGridId, {7, 7, 526, 110}, WS_TABSTOP | WS_BORDER},
    {"BUTTON", "OK", IDOK, {483, 123, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
};
const DialogTemplate kDialog = {0, "Materialeigenschaften", {0, 0, 540, 144},
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, "MS Shell Dlg", 8, kItems};

struct Column {
  const char* header;
  int weight;
};

// Weights of the 16 columns in order; index 13 is Dim, which BuildGrid hides.
const Column kColumns[] = {
    {"Kurzname", 15}, {"Name", 50}, {"Typ", 5},   {"Formel", 40}, {"Wert", 20}, {"Wert2", 10},
    {"Wert3", 10},    {"Wert4", 10}, {"Wert5", 10}, {"Wert6", 10},  {"Wert7", 10}, {"Wert8", 10},
    {"Wert9", 10},    {"Dim", 10},   {"Einheit", 8}, {"Knoten", 20},
};

struct Material {
  const char* shortName;
  const char* name;
  bool formula;
  const char* expression;
  double value;
  const char* unit;
};

// Row G carries the formula E/(2*(1+nu)), which the parser evaluates from the variables set in
// BuildGrid.
const Material kRows[] = {
    {"E", "Elastizitätsmodul", false, "", 21000.0, "kN/cm²"},
    {"G", "Schubmodul", true, "E/(2*(1+nu))", 0.0, "kN/cm²"},
    {"nu", "Querdehnzahl", false, "", 0.3, "-"},
    {"gamma", "Wichte", false, "", 78.5, "kN/m³"},
};

class MaterialGrid : public CVEXGridCtrl {
 public:
  CVEXParser parser;

  void BuildGrid() override {
    // The variables are set before any cell, so the formula in row G can evaluate to 21000 / (2 *
    // 1.3) = 8076.92..., shown as 8076.9 with %.1lf.
    parser.SetVariable("Material\\E", "Elastizitätsmodul", "kN/cm²", 21000.0);
    parser.SetVariable("Material\\nu", "Querdehnzahl", "-", 0.3);
    // One header row plus one row per material, 5 in all.
    const int rows = static_cast<int>(std::size(kRows)) + 1;
    SetupGrid(2, 16, 1, 0);
    for (int col = 0; col < 16; ++col) {
      SetHeaderText(0, col, kColumns[col].header);
      SetColumnWeight(col, kColumns[col].weight);
    }
    // Column 13 gets width 0, so its weight of 10 drops out of the layout.
    ShowColumn(13, FALSE, FALSE);
    ShowColumn(15, TRUE, TRUE);
    // The rows come with the material; growing the grid lays the columns out.
    SetNumberOfRows(rows);
    CStringArray units;
    for (const char* unit : {"kN/cm²", "N/mm²", "kN/m³", "-"}) units.Add(unit);
    for (int row = 1; row < rows; ++row) {
      const Material& m = kRows[row - 1];
      SetCellString(row, 0, m.shortName);
      SetCellString(row, 1, m.name);
      SetCellReadOnly(row, 0, TRUE);
      SetCellReadOnly(row, 1, TRUE);
      SetCellTypeAndFormat(row, 2, ctCheck, "");
      SetCheck(row, 2, m.formula);
      SetCellTypeAndFormat(row, 3, ctFormula, "%.1lf");
      CDouble value(m.value, &parser);
      // Formula rows replace the number with the expression text.
      if (m.formula) value = CString(m.expression);
      SetCellCDouble(row, 3, value);
      SetCellTypeAndFormat(row, 4, ctDouble, "");
      // The value column shows N/mm² for a value kept in kN/cm².
      SetCellFormat(row, 4, "%lf", "%.2lf", 10.0);
      SetCellDouble(row, 4, m.value);
      for (int col = 5; col <= 12; ++col) SetCellTypeAndFormat(row, col, ctDouble, "%lg");
      SetCellTypeAndFormat(row, 14, ctComboList, "");
      SetComboOptions(row, 14, units);
      SetComboText(row, 14, m.unit);
      SetCellString(row, 15, "Stahl");
    }
  }
};

class MaterialDialog : public CDialog {
 public:
  MaterialGrid grid;

  // CDialog::OnInitDialog runs DoDataExchange, which attaches grid to the control with kGridId, so
  // BuildGrid works on a live window.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    grid.BuildGrid();
    return TRUE;
  }
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kGridId, grid); }
};

// Uses EXPECT because ASSERT needs a void function; a failed lookup still returns the rect as it
// stands.
CRect CellRect(const CGridCtrl& grid, int row, int col) {
  CRect rect;
  EXPECT_TRUE(grid.GetCellRect(row, col, &rect)) << row << "," << col;
  return rect;
}

TEST(VexGridDialog, MaterialGridLayout) {
  ResetDesktop();
  const std::string path = ::testing::TempDir() + "vex_grid_material.png";
  // Removed first so the fopen check at the end can only pass on a freshly saved picture.
  std::remove(path.c_str());
  MaterialDialog dialog;
  dialog.InitModalIndirect(kDialog);
  ModalScript script;
  // Runs while the dialog is modal, then ends it with IDOK so DoModal returns.
  script.Then([&](CDialog&) {
    MaterialGrid& grid = dialog.grid;
    UpdateWindow(dialog.m_hWnd);
    CRect client;
    grid.GetClientRect(&client);
    int total = 0;
    for (int col = 0; col < 16; ++col) total += grid.GetColumnWidth(col);
    EXPECT_EQ(total, client.Width());
    EXPECT_EQ(grid.GetColumnWidth(13), 0);
    // 15 : 50 : 40, each rounded on its own.
    const int unit = client.Width();
    // Weights of the visible columns add up to 238: the 248 of all sixteen minus Dim's 10.
    const int weights = 15 + 50 + 5 + 40 + 20 + 8 * 10 + 8 + 20;
    EXPECT_EQ(grid.GetColumnWidth(0), static_cast<int>(15.0 * unit / weights + 0.5));
    EXPECT_EQ(grid.GetColumnWidth(1), static_cast<int>(50.0 * unit / weights + 0.5));
    EXPECT_EQ(grid.GetColumnWidth(3), static_cast<int>(40.0 * unit / weights + 0.5));

    // Grey names, white values.
    const CRect name = CellRect(grid, 1, 1);
    // Read-only name cells are grey E0E0E0, while editable value cells stay white.
    EXPECT_EQ(PixelAt(grid.m_hWnd, CPoint(name.right - 4, name.top + 3)), RGB(0xE0, 0xE0, 0xE0));
    const CRect value = CellRect(grid, 1, 4);
    EXPECT_EQ(PixelAt(grid.m_hWnd, CPoint(value.left + 3, value.top + 3)), RGB(0xFF, 0xFF, 0xFF));
    EXPECT_TRUE(SaveWindowAsPng(dialog.m_hWnd, PathFromLinux(path.c_str())));
    dialog.EndDialog(IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);

  MaterialGrid& grid = dialog.grid;
  // The shown text carries the factor of 10; the stored double does not.
  EXPECT_EQ(grid.GetItemText(1, 4), "210000.00");
  EXPECT_DOUBLE_EQ(grid.GetCellDouble(1, 4), 21000.0);
  EXPECT_EQ(grid.GetItemText(3, 4), "3.00");
  EXPECT_DOUBLE_EQ(grid.GetCellDouble(3, 4), 0.3);
  EXPECT_EQ(grid.GetItemText(2, 3), "8076.9");
  // Formula cells are underlined, and plain number cells in the same column are not.
  EXPECT_EQ(grid.GetItemFont(2, 3)->lfUnderline, 1);
  EXPECT_EQ(grid.GetItemText(1, 3), "21000.0");
  EXPECT_EQ(grid.GetItemFont(1, 3)->lfUnderline, 0);
  EXPECT_EQ(grid.GetCheck(2, 2), 1);
  EXPECT_EQ(grid.GetItemBkColour(2, 2), 0xE0E0E0u);
  // kN/m³ is index 2 in the unit list.
  EXPECT_EQ(grid.GetComboIndex(4, 14), 2);
  EXPECT_FALSE(grid.IsCellEditable(1, 1));
  EXPECT_TRUE(grid.IsCellEditable(1, 4));
  // The picture saved inside the modal loop must exist on disk after the dialog has closed.
  FILE* png = std::fopen(path.c_str(), "rb");
  EXPECT_NE(png, nullptr);
  if (png != nullptr) std::fclose(png);
  ResetDesktop();
}

}  // namespace
