// The material editor's dialog in this process on a virtual X display, played by xdotool: the
// keyboard after the system menu, and the grid's own scroll bar as the screen shows it.
#include <gtest/gtest.h>

#include <string>

#include "display_fixture.h"
#include "material_editor/FenuGrid.h"
#include "material_editor/FenuHandler.h"
#include "material_editor/QuarnelDlg.h"
#include "outside/vxfenu/vxfenu.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using vex::ui::X11WindowOf;

// Whether the system menu shows: it opens below the caption, at the client area's corner.
bool IsMenuShown(HWND dialog) {
  CPoint corner(8, 8);
  ClientToScreen(dialog, &corner);
  const HWND under = WindowFromPoint(corner);
  char name[16] = {};
  return under != nullptr && GetClassName(under, name, sizeof name) > 0 &&
         CString(name) == "#32768";
}

CString CaptionOf(HWND hwnd) {
  char text[256] = {};
  if (hwnd != nullptr) GetWindowText(hwnd, text, sizeof text);
  return text;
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
  // The grid's vertical bar on the screen: the strip right of its client area.
  CRect BarOnScreen() const {
    CRect client;
    Grid().GetClientRect(&client);
    Grid().ClientToScreen(&client);
    return CRect(client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL),
                 client.bottom);
  }

  TempEnvironment m_env;
  std::unique_ptr<CFenuHandler> m_handler;
  std::unique_ptr<CQuarnelDlg> m_dialog;
};

TEST_F(QuarnelDialogX11Test, KeysStillMoveTheFocusCellAfterTheSystemMenu) {
  int firstRow = -1;
  CQuarnelDlg& dialog = *m_dialog;
  auto keys = [](std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    RunXTool(args);
  };
  PersonSteps steps;
  steps
      .Then(
          "the dialog shows", [] {}, [&] { return X11WindowOf(dialog.m_hWnd) != 0; })
      .Then(
          "a click puts the focus on a cell", [&] { RunXTool(ClickArgs(CellOnScreen(2, 4))); },
          [&] {
            firstRow = FocusRow();
            return ::GetFocus() == Grid().m_hWnd && firstRow == 2;
          })
      .Then(
          "Down Down moves it",
          [&] {
            keys({"key", "Down", "Down"});
          },
          [&] { return FocusRow() == firstRow + 2; })
      // Alt is held while Space opens the menu and let go while the menu runs, as a person does.
      .Then(
          "Alt+Space opens the system menu",
          [&] {
            keys({"keydown", "alt", "key", "space"});
          },
          [&] { return IsMenuShown(dialog.m_hWnd); })
      .Then(
          "Escape closes it after Alt is let go",
          [&] {
            keys({"keyup", "alt", "key", "Escape"});
          },
          [&] { return !IsMenuShown(dialog.m_hWnd); })
      .Then(
          "Down Down moves the focus cell again",
          [&] {
            keys({"key", "Down", "Down"});
          },
          [&] { return FocusRow() == firstRow + 4; })
      .Then(
          "Up and Enter in the system menu choose its last item, the about box",
          [&] {
            keys({"keydown", "alt", "key", "space"});
            keys({"keyup", "alt", "key", "Up", "Return"});
          },
          [&] { return CaptionOf(::GetActiveWindow()) == "Info über Quarnel"; })
      .Then(
          "Enter closes the about box",
          [&] {
            keys({"key", "Return"});
          },
          [&] { return ::GetActiveWindow() == dialog.m_hWnd; })
      // The grid enters at its first cell when the focus comes back from another window.
      .Then(
          "Down moves the focus cell",
          [&] {
            firstRow = FocusRow();
            keys({"key", "Down"});
          },
          [&] { return FocusRow() == firstRow + 1; })
      .Then(
          "Escape closes the dialog",
          [&] {
            keys({"key", "Escape"});
          },
          [] { return false; });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(steps.Failed(), "");
}

// The grid opens the focus cell's menu from the keyboard, at the cell's middle. The editor's
// grid has no items of its own; the row items every grid can take stand in.
TEST_F(QuarnelDialogX11Test, KeyboardOpensTheFocusCellsMenuAtItsMiddle) {
  CQuarnelDlg& dialog = *m_dialog;
  CPoint cell;
  PersonSteps steps;
  steps
      .Then(
          "the dialog shows", [] {}, [&] { return X11WindowOf(dialog.m_hWnd) != 0; })
      .Then(
          "a click puts the focus on a cell",
          [&] {
            Grid().AddRowMenuItems(-1);
            cell = CellOnScreen(2, 4);
            RunXTool(ClickArgs(cell));
          },
          [&] { return ::GetFocus() == Grid().m_hWnd && FocusRow() == 2; });
  AddContextMenuByKeys(steps, [&] { return cell; });
  steps.Then(
      "Escape closes the dialog", [] { RunXTool({"xdotool", "key", "Escape"}); },
      [] { return false; });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(steps.Failed(), "");
}

// Where the bar's thumb is on the screen: the rows of the bar's middle column, between the
// arrows, that do not show the track's colour.
struct ThumbOnScreen {
  bool trackShown = false;  // any pixel of the track's colour: a bar is drawn there at all
  int first = -1;           // the thumb's rows, from the track's start
  int last = -1;
  int track = 0;  // the track's length
};

ThumbOnScreen FindThumb(const Screenshot& shot, CPoint windowOrigin, const CRect& bar) {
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

TEST_F(QuarnelDialogX11Test, GridScrollBarIsDrawnWhereItsPositionSays) {
  CQuarnelDlg& dialog = *m_dialog;
  auto shot = [&](Screenshot* picture) { return TakeScreenshotOf(dialog.m_hWnd, picture); };
  CRect window;
  ThumbOnScreen atTop;
  ThumbOnScreen atEnd;
  SCROLLINFO info{};
  auto look = [&](ThumbOnScreen* thumb) {
    Screenshot picture;
    if (!shot(&picture)) return false;
    dialog.GetWindowRect(&window);
    *thumb = FindThumb(picture, window.TopLeft(), BarOnScreen());
    return true;
  };
  auto category = [&] {
    CRect rect;
    dialog.GetDlgItem(CQuarnelDlg::IDC_KAT)->GetWindowRect(&rect);
    return rect.CenterPoint();
  };
  PersonSteps steps;
  steps
      .Then(
          "the dialog shows Beton with its bar", [] {},
          [&] { return X11WindowOf(dialog.m_hWnd) != 0 && Category() == "Beton"; })
      // Stahl's object has fewer rows than fit, so its grid has no bar and uses the strip.
      .Then(
          "Stahl is chosen",
          [&] {
            RunXTool(ClickArgs(category()));
            RunXTool({"xdotool", "key", "Down", "Return"});
          },
          [&] { return Category() == "Stahl" && (Grid().GetStyle() & WS_VSCROLL) == 0; })
      .Then(
          "Beton is chosen again",
          [&] {
            RunXTool(ClickArgs(category()));
            RunXTool({"xdotool", "key", "Up", "Return"});
          },
          [&] {
            return Category() == "Beton" && (Grid().GetStyle() & WS_VSCROLL) != 0 && look(&atTop);
          })
      .Then(
          "a click on the track below the thumb pages down to the last row",
          [&] {
            const CRect bar = BarOnScreen();
            RunXTool(ClickArgs(CPoint(bar.CenterPoint().x, bar.bottom - bar.Width() - 3)));
          },
          [&] {
            info = VerticalBar();
            return info.nPos == info.nMax - static_cast<int>(info.nPage) + 1 && look(&atEnd);
          })
      .Then(
          "Escape closes the dialog",
          [&] {
            RunXTool({"xdotool", "key", "Escape"});
          },
          [] { return false; });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(steps.Failed(), "");

  ASSERT_GT(info.nMax + 1, static_cast<int>(info.nPage));
  // The thumb's share of the track is the page's share of the rows, within the rounding.
  const int expectedLength = atTop.track * static_cast<int>(info.nPage) / (info.nMax + 1);
  EXPECT_TRUE(atTop.trackShown) << "no bar drawn after Beton came back";
  EXPECT_EQ(atTop.first, 0);
  EXPECT_NEAR(atTop.last - atTop.first + 1, expectedLength, 2);
  EXPECT_TRUE(atEnd.trackShown);
  EXPECT_EQ(atEnd.last, atEnd.track - 1) << "the thumb is not at the end of the track";
  EXPECT_NEAR(atEnd.last - atEnd.first + 1, expectedLength, 2);
}

}  // namespace
