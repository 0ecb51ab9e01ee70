// A fresh desktop per test, a parent window and an extended grid whose client area is 700 by
// 400 pixels once SetupGrid has taken its border away.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/VEXGridCtrl.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"

// Formats "row,col" for log entries and failure messages; a missing focus cell reads "-1,-1".
inline std::string Cell(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

// Logs the grid's own hooks: "changed r,c type", "begin r,c type", "clicked r,c", "menu r,c id".
class TestGrid : public CVEXGridCtrl {
 public:
  std::vector<int> initRows;
  std::vector<std::string> log;
  std::function<void(int row, int col)> onChanged;

  // Records each row the grid initialises. The layout tests compare these against row count
  // changes.
  void InitRow(int row) override { initRows.push_back(row); }
  void OnValueChanged(int row, int col, int type) override {
    log.push_back("changed " + Cell(row, col) + " " + std::to_string(type));
    if (onChanged) onChanged(row, col);
  }
  void OnBeginEdit(int row, int col, int type) override {
    log.push_back("begin " + Cell(row, col) + " " + std::to_string(type));
    // Forwards to the base after logging, so the grid's own begin-edit handling still runs.
    CVEXGridCtrl::OnBeginEdit(row, col, type);
  }
  void OnCellClicked(int row, int col) override { log.push_back("clicked " + Cell(row, col)); }
  void OnMenuCommand(int row, int col, int id) override {
    log.push_back("menu " + Cell(row, col) + " " + std::to_string(id));
  }

  using CVEXGridCtrl::EnableHeaderGrid;
  using CVEXGridCtrl::FindInfo;
  using CVEXGridCtrl::SetHighlightOnSelection;
  using CVEXGridCtrl::AddLinkedGrid;

  // Fails the test when the cell has no rect. Otherwise returns the centre in client coordinates.
  CPoint Centre(int row, int col) const {
    CRect rect;
    EXPECT_TRUE(GetCellRect(row, col, &rect)) << Cell(row, col);
    return rect.CenterPoint();
  }
  // Null while no edit is running.
  HWND Editor() const { return GetEditorWnd() != nullptr ? GetEditorWnd()->m_hWnd : nullptr; }
};

template <class Grid>
class VexGridTestOf : public ::testing::Test {
 protected:
  // The desktop is reset before and after each test so windows from one test cannot affect the
  // next. The grid's window is 700 by 400 pixels.
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE,
                                CRect(0, 0, 800, 600), nullptr, 0));
    ASSERT_TRUE(grid.Create(CRect(10, 40, 710, 440), &parent, 100));
  }
  void TearDown() override {
    // The grid is destroyed before its parent.
    grid.DestroyWindow();
    parent.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }

 public:
  CWnd parent;
  Grid grid;
};

using VexGridTest = VexGridTestOf<TestGrid>;
