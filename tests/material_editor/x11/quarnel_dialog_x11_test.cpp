// The material editor's dialog in this process on a virtual X display, played by xdotool: the
// keyboard after the system menu, and the grid's own scroll bar as the screen shows it.
#include "quarnel_dialog_x11_fixture.h"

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

TEST_F(QuarnelDialogX11Test, GridScrollBarIsDrawnWhereItsPositionSays) {
  CQuarnelDlg& dialog = *m_dialog;
  ThumbOnScreen atTop;
  ThumbOnScreen atEnd;
  SCROLLINFO info{};
  auto look = [&](ThumbOnScreen* thumb) { return LookAtBar(thumb); };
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
