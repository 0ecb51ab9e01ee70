// The material editor's dialog in the test's process on a virtual X display, with its controls
// and its grid's scroll bar as the screen shows them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display_fixture.h"
#include "material_editor/FenuGrid.h"
#include "material_editor/FenuHandler.h"
#include "material_editor/QuarnelDlg.h"
#include "outside/vxfenu/vxfenu.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

class QuarnelDialogX11Test : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    const std::string shipped = VEX_ROOT_DIR;
    for (const char* name : {"material.xml", "userMaterial.xml"})
      WriteBytes(m_env.root() + "/" + name, ReadBytes(shipped + "/" + name));
    VXFENU_SetPathsForTest(PathFromLinux(m_env.root() + "/material.xml"),
                           PathFromLinux(m_env.root() + "/userMaterial.xml"));
    m_handler = std::make_unique<CFenuHandler>(PathFromLinux(m_env.root()));
    m_dialog = std::make_unique<CQuarnelDlg>(*m_handler, nullptr);
  }
  void TearDown() override {
    m_dialog.reset();
    m_handler.reset();
    VXFENU_SetPathsForTest(nullptr, nullptr);
    DisplayTest::TearDown();
  }

  CFenuGrid& Grid() const {
    return *static_cast<CFenuGrid*>(
        CWnd::FromHandlePermanent(m_dialog->GetDlgItem(CQuarnelDlg::IDC_GRID)->m_hWnd));
  }
  int FocusRow() const { return Grid().GetFocusCell().row; }
  // The screen point at the middle of a grid cell.
  CPoint CellOnScreen(int row, int col) const {
    CRect rect;
    Grid().GetCellRect(row, col, &rect);
    Grid().ClientToScreen(&rect);
    return rect.CenterPoint();
  }
  CString Category() const {
    CString text;
    m_dialog->GetDlgItem(CQuarnelDlg::IDC_KAT)->GetWindowText(text);
    return text;
  }
  SCROLLINFO VerticalBar() const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    Grid().GetScrollInfo(SB_VERT, &info, SIF_ALL);
    return info;
  }
  // The grid's vertical bar on the screen.
  CRect BarOnScreen() const { return VerticalBarOnScreen(Grid().m_hWnd); }
  // The bar's track and thumb as a screenshot of the dialog shows them.
  bool LookAtBar(ThumbOnScreen* thumb) const { return LookAtVerticalBar(Grid().m_hWnd, thumb); }

  TempEnvironment m_env;
  std::unique_ptr<CFenuHandler> m_handler;
  std::unique_ptr<CQuarnelDlg> m_dialog;
};
