// A fresh desktop per test, a parent window, and a grid that logs every hook it gets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/gridctrl/grid_cell_check.h"
#include "outside/gridctrl/grid_cell_combo.h"
#include "outside/gridctrl/grid_ctrl.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/control_test_api.h"

// Formats a cell as "row,col". SetUp uses the same text as each cell's starting content, and every
// log entry uses it too, so an expectation like "end 2,1 2,1" checks the cell and its text at
// once.
inline std::string Cell(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

// A CGridCtrl whose overrides append one text line to log for each hook. The edit and end-edit
// hooks pass on to the base class, so real editing still happens behind the log.
class LoggingGrid : public CGridCtrl {
 public:
  // Entries are appended in call order. Tests clear the vector to look only at what one action
  // caused.
  std::vector<std::string> log;
  CString tipText;
  // Returned by OnTabOut. FALSE lets the grid move the focus itself, as the tab tests show, while
  // TRUE keeps the focus where it is.
  BOOL tabOutAnswer = FALSE;
  // When set, OnEndEditCell calls EndEditing from inside itself, before the base class runs.
  bool endEditingInside = false;

  // The entries that start with prefix.
  std::vector<std::string> Of(const std::string& prefix) const {
    std::vector<std::string> kept;
    for (const auto& entry : log)
      if (entry.rfind(prefix, 0) == 0) kept.push_back(entry);
    return kept;
  }

  // The ends of edits and the list choices, in order.
  std::vector<std::string> Ends() const {
    std::vector<std::string> kept;
    for (const auto& entry : log)
      if (entry.rfind("end ", 0) == 0 || entry.rfind("combo ", 0) == 0) kept.push_back(entry);
    return kept;
  }

  void OnCheckChanged(int row, int col) override { log.push_back("check " + Cell(row, col)); }
  void OnComboSelChanged(int row, int col, int index) override {
    log.push_back("combo " + Cell(row, col) + " " + std::to_string(index) + " text=" +
                  std::string(GetItemText(row, col)));
  }
  // Records the focus cell and whether the selected flag is already set when the hook runs. This
  // lets tests see that focus moves before the cell is marked selected.
  void OnCellSelected(int row, int col) override {
    const CCellID focus = GetFocusCell();
    log.push_back("selected " + Cell(row, col) + " focus=" + Cell(focus.row, focus.col) +
                  ((GetItemState(row, col) & GCS_SELECTED) ? " selected" : " unselected"));
  }
  void OnKeyNavigate(int row, int col, UINT key) override {
    log.push_back("navigate " + Cell(row, col) + " " + std::to_string(key));
  }
  CString GetCellTipText(int row, int col) override {
    log.push_back("tip " + Cell(row, col));
    return tipText;
  }
  BOOL OnTabOut(int row, int col, BOOL backwards) override {
    log.push_back("tabout " + Cell(row, col) + (backwards ? " back" : " forth"));
    return tabOutAnswer;
  }
  // The point equals (-1,-1) when no mouse position started the edit, and the entry then records
  // "nopoint".
  void OnEditCell(int row, int col, CPoint point, UINT key) override {
    log.push_back("edit " + Cell(row, col) + " " + std::to_string(key) +
                  (point == CPoint(-1, -1) ? " nopoint" : " point"));
    CGridCtrl::OnEditCell(row, col, point, key);
  }
  void OnEndEditCell(int row, int col, CString text) override {
    log.push_back("end " + Cell(row, col) + " " + std::string(text));
    if (endEditingInside) EndEditing();
    CGridCtrl::OnEndEditCell(row, col, text);
  }
  // Does not call the base class. It only records which cell the released point falls in.
  void OnRButtonUp(UINT, CPoint point) override {
    const CCellID cell = GetCellFromPt(point);
    log.push_back("rup " + Cell(cell.row, cell.col));
  }
};

class GridTest : public ::testing::Test {
 protected:
  // Each test starts from a reset desktop with an 8 by 5 grid, one fixed row, one fixed column,
  // and every cell holding its own "row,col" text.
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE,
                                CRect(100, 100, 600, 500), nullptr, 0));
    ASSERT_TRUE(grid.Create(CRect(10, 10, 410, 310), &parent, 100));
    grid.SetRowCount(8);
    grid.SetColumnCount(5);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 5; ++col) grid.SetItemText(row, col, CString(Cell(row, col).c_str()));
  }
  void TearDown() override {
    grid.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }

  // EXPECT rather than ASSERT because this helper returns a value. A failed lookup is reported
  // with the cell's name.
  CPoint Centre(int row, int col) const {
    CRect rect;
    EXPECT_TRUE(grid.GetCellRect(row, col, &rect)) << Cell(row, col);
    return rect.CenterPoint();
  }
  void Click(int row, int col) { vex::ui::test::ClickAt(grid.m_hWnd, Centre(row, col)); }
  void DoubleClick(int row, int col) { vex::ui::test::DoubleClickAt(grid.m_hWnd, Centre(row, col)); }
  // Makes (row, col) a list cell of options showing text.
  CGridCellCombo* MakeListCell(int row, int col, std::initializer_list<LPCTSTR> options,
                               LPCTSTR text, DWORD style = CBS_DROPDOWNLIST) {
    // The class is replaced first. The static_cast below depends on the cell now being a
    // CGridCellCombo.
    EXPECT_TRUE(grid.SetCellClass(row, col, RUNTIME_CLASS(CGridCellCombo)));
    auto* combo = static_cast<CGridCellCombo*>(grid.GetCell(row, col));
    CStringArray list;
    for (LPCTSTR option : options) list.Add(option);
    combo->SetOptions(list);
    combo->SetStyle(style);
    grid.SetItemText(row, col, text);
    return combo;
  }
  // Null whenever no edit is open, so tests can compare against nullptr directly.
  HWND Editor() const { return grid.GetEditorWnd() != nullptr ? grid.GetEditorWnd()->m_hWnd : nullptr; }

  CWnd parent;
  LoggingGrid grid;
};
