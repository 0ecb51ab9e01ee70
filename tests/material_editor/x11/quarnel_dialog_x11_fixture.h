// The material editor's dialog in the test's process on a virtual X display: its controls on
// the screen, and where a scroll bar's thumb shows in a screenshot.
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

// A window's own vertical bar on the screen: the strip right of its client area.
inline CRect VerticalBarOnScreen(HWND hwnd) {
  CRect client;
  GetClientRect(hwnd, &client);
  ClientToScreen(hwnd, &client.TopLeft());
  ClientToScreen(hwnd, &client.BottomRight());
  return CRect(client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL),
               client.bottom);
}

// Where the bar's thumb is on the screen: the rows of the bar's middle column, between the
// arrows, that do not show the track's colour.
struct ThumbOnScreen {
  bool trackShown = false;  // any pixel of the track's colour: a bar is drawn there at all
  int first = -1;           // the thumb's rows, from the track's start
  int last = -1;
  int track = 0;  // the track's length
};

inline ThumbOnScreen FindThumb(const Screenshot& shot, CPoint windowOrigin, const CRect& bar) {
  ThumbOnScreen thumb;
  const int arrow = bar.Width();
  const int x = bar.CenterPoint().x - windowOrigin.x;
  const int top = bar.top + arrow - windowOrigin.y;
  thumb.track = bar.Height() - 2 * arrow;
  const uint32_t trackColour = [] {
    const COLORREF c = GetSysColor(COLOR_SCROLLBAR);
    return static_cast<uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
  }();
  for (int i = 0; i < thumb.track; ++i) {
    if (shot.At(x, top + i) == trackColour) {
      thumb.trackShown = true;
      continue;
    }
    if (thumb.first < 0) thumb.first = i;
    thumb.last = i;
  }
  return thumb;
}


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
  bool LookAtBar(ThumbOnScreen* thumb) const {
    Screenshot picture;
    if (!TakeScreenshotOf(m_dialog->m_hWnd, &picture)) return false;
    CRect window;
    m_dialog->GetWindowRect(&window);
    *thumb = FindThumb(picture, window.TopLeft(), BarOnScreen());
    return true;
  }

  TempEnvironment m_env;
  std::unique_ptr<CFenuHandler> m_handler;
  std::unique_ptr<CQuarnelDlg> m_dialog;
};
