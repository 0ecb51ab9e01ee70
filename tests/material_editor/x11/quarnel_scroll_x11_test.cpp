// The material editor's dialog on a virtual X display, scrolled as a person scrolls with
// xdotool: the grid's bar by a click into its track and by dragging its thumb, and the object
// list of a user database with 500 objects by its own bar and the wheel.
#include <algorithm>
#include <string>

#include "quarnel_dialog_x11_fixture.h"

namespace {

using vex::ui::X11WindowOf;

// Builds a command line for RunXTool by putting "xdotool" in front of the given words, so
// Xdotool({"key", "Escape"}) gives {"xdotool", "key", "Escape"}.
std::vector<std::string> Xdotool(std::initializer_list<std::string> args) {
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), args);
  return command;
}

// Turns pixel coordinates into the text arguments that xdotool takes.
std::string Str(int value) {
  return std::to_string(value);
}

// Three arrow clicks leave nPos at 3. A click into the track above the thumb then pages up, and
// because a page is longer than three rows, the position stops at 0 rather than going below it.
TEST_F(QuarnelDialogX11Test, ClickAboveTheGridsThumbAFewRowsDownGoesToTheTop) {
  CQuarnelDlg& dialog = *m_dialog;
  ThumbOnScreen scrolled;
  ThumbOnScreen atTop;
  UINT page = 0;
  int topRow = -1;
  // The width of a vertical bar, which is also the height of its square arrow buttons. It is used
  // to hit the centre of the lower arrow and the first track pixel below the upper arrow.
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  PersonSteps steps;
  steps
      .Then(
          "the dialog shows Beton with its bar", [] {},
          [&] {
            // The step waits until the dialog has an X window, shows the Beton category and its
            // grid has a vertical bar. Any click before that would miss.
            return X11WindowOf(dialog.m_hWnd) != 0 && Category() == "Beton" &&
                   (Grid().GetStyle() & WS_VSCROLL) != 0;
          })
      .Then(
          "three clicks on the lower arrow scroll three rows down",
          [&] {
            const CRect bar = BarOnScreen();
            // The centre of the lower arrow: half an arrow above the bar's bottom edge.
            const CPoint lower(bar.CenterPoint().x, bar.bottom - arrow / 2);
            for (int i = 0; i < 3; ++i) RunXTool(ClickArgs(lower));
          },
          [&] {
            // The page length is kept so the test can show later that the three rows above were
            // less than one page.
            page = VerticalBar().nPage;
            // Each arrow click scrolls one row, so three clicks must give position 3. The thumb's
            // place on screen is recorded for the check on scrolled.first.
            return VerticalBar().nPos == 3 && LookAtBar(&scrolled);
          })
      .Then(
          "a click on the track just above the thumb",
          [&] {
            const CRect bar = BarOnScreen();
            // bar.top + arrow + 1 is the first track pixel below the upper arrow. With the thumb
            // already moved down, this pixel lies in the track above it.
            RunXTool(ClickArgs(CPoint(bar.CenterPoint().x, bar.top + arrow + 1)));
          },
          [&] {
            // GetTopRow counts the fixed header rows, so they are subtracted. A result of 0 means
            // the first data row is shown at the top.
            topRow = Grid().GetTopRow() - Grid().GetFixedRowCount();
            // The page-up must land exactly on 0, and the thumb must be drawn at the start of the
            // track.
            return VerticalBar().nPos == 0 && LookAtBar(&atTop) && atTop.first == 0;
          })
      .Then(
          "Escape closes the dialog", [&] { RunXTool(Xdotool({"key", "Escape"})); },
          [] { return false; });
  // Escape ends the modal loop with IDCANCEL. Failed() is empty only when every step's check held.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(steps.Failed(), "");
  // Fewer than a page of rows lay above, and the click was above the thumb.
  EXPECT_GT(page, 3u);
  // The thumb had moved more than one pixel down after scrolling, so the track click at arrow + 1
  // really landed above it.
  EXPECT_GT(scrolled.first, 1);
  EXPECT_EQ(atTop.first, 0);
  EXPECT_EQ(topRow, 0);
}

TEST_F(QuarnelDialogX11Test, TheGridsThumbFollowsThePointerWhileDragged) {
  CQuarnelDlg& dialog = *m_dialog;
  ThumbOnScreen before;
  ThumbOnScreen held;
  ThumbOnScreen atEnd;
  CCellID focus;
  CCellID focusAfter;
  int topRowAfter = -1;
  int limit = 0;
  int heldPos = 0;
  PersonSteps steps;
  steps
      .Then(
          "the dialog shows Beton with its bar at the top", [] {},
          [&] {
            if (X11WindowOf(dialog.m_hWnd) == 0 || Category() != "Beton") return false;
            // The highest position the bar can reach: nMax - nPage + 1. For example, nMax 99 and
            // nPage 20 give 80.
            limit = VerticalBar().nMax - static_cast<int>(VerticalBar().nPage) + 1;
            // The focus cell is kept so the test can show at the end that dragging the thumb left
            // it unchanged.
            focus = Grid().GetFocusCell();
            return (Grid().GetStyle() & WS_VSCROLL) != 0 && LookAtBar(&before) &&
                   before.first == 0;
          })
      .Then(
          "the thumb is pressed and moved down a little, the button held",
          [&] {
            const CRect bar = BarOnScreen();
            const int x = bar.CenterPoint().x;
            // Skips the upper arrow (its height equals the bar's width) and the thumb's offset
            // into the track, then goes 2 pixels further so the press lands inside the thumb.
            const int grab = bar.top + bar.Width() + before.first + 2;
            // The button is pressed and held, and the pointer moves down about half of the free
            // track below the thumb. There is no mouseup, so the next check sees the drag in
            // progress.
            RunXTool(Xdotool({"mousemove", Str(x), Str(grab), "mousedown", "1", "mousemove",
                              Str(x), Str(grab + (before.track - before.last) / 2)}));
          },
          [&] {
            // While the button is held, the position must lie strictly between 0 and limit and the
            // grid must hold the mouse capture. heldPos feeds the final proportion check: with a
            // track of 200, a thumb of 40, heldPos 40 and limit 80, held.first should be about 80.
            heldPos = VerticalBar().nPos;
            return heldPos > 0 && heldPos < limit && ::GetCapture() == Grid().m_hWnd &&
                   LookAtBar(&held) && held.first > 0;
          })
      .Then(
          "the pointer goes on past the bar's end and the button is let go",
          [&] {
            const CRect bar = BarOnScreen();
            // The pointer goes 40 pixels past the bar's bottom before the button is released. The
            // position must be clamped to limit, not run beyond it.
            RunXTool(Xdotool({"mousemove", Str(bar.CenterPoint().x), Str(bar.bottom + 40),
                              "mouseup", "1"}));
          },
          [&] {
            topRowAfter = Grid().GetTopRow() - Grid().GetFixedRowCount();
            focusAfter = Grid().GetFocusCell();
            // After the release the capture is gone, the bar stands at limit and the thumb's last
            // pixel is the track's last pixel.
            return VerticalBar().nPos == limit && ::GetCapture() == nullptr && LookAtBar(&atEnd) &&
                   atEnd.last == atEnd.track - 1;
          })
      .Then(
          "Escape closes the dialog", [&] { RunXTool(Xdotool({"key", "Escape"})); },
          [] { return false; });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(steps.Failed(), "");
  // The first row shown is the one the bar says, and the drag left the cells alone.
  EXPECT_EQ(topRowAfter, limit);
  // The drag only scrolled the grid; it did not move the focus cell.
  EXPECT_EQ(focusAfter, focus);
  // Held half way, the thumb showed half way: its share of the track is the position's.
  EXPECT_NEAR(held.first, (held.track - (held.last - held.first + 1)) * heldPos / limit, 2);
}

// The shipped user database with 500 more concrete objects, in the norm the dialog opens with.
class QuarnelLongObjectListX11Test : public QuarnelDialogX11Test {
 protected:
  // The number of objects written to the user database. The list must hold more than this once the
  // shipped objects are added.
  static constexpr int kUserObjects = 500;

  // Runs the base setup, then writes the long user database into the environment root. It then
  // builds a new handler and dialog so that they read that file. If the base setup skipped the
  // test, nothing is written.
  void SetUp() override {
    QuarnelDialogX11Test::SetUp();
    if (IsSkipped()) return;
    std::string objects;
    // Each object gets the name "Nutzerbeton i", the priority i + 100 and an fck of 20 + i % 30.
    // For example, i = 31 gives priority 131 and fck 21, so fck values repeat from 20 to 49.
    for (int i = 1; i <= kUserObjects; ++i)
      objects += "<Objekt Name=\"Nutzerbeton " + Str(i) + "\" Prioritaet=\"" + Str(i + 100) +
                 "\"><Eigenschaft Kurzname=\"fck\" Wert01=\"" + Str(20 + i % 30) + "\"/></Objekt>";
    // All 500 objects go under one path: category Beton, subcategory Normalbeton, norm EC2 NA
    // (DE).
    WriteBytes(m_env.root() + "/userMaterial.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Materialdatenbank>"
               "<Kategorie Name=\"Beton\"><Unterkategorie Name=\"Normalbeton\">"
               "<Norm Name=\"EC2 NA (DE)\">" +
                   objects + "</Norm></Unterkategorie></Kategorie></Materialdatenbank>\n");
    // The dialog is dropped before the handler it was built from is replaced.
    m_dialog.reset();
    m_handler = std::make_unique<CFenuHandler>(PathFromLinux(m_env.root()));
    m_dialog = std::make_unique<CQuarnelDlg>(*m_handler, nullptr);
  }

  CComboBox& Objects() const {
    return *static_cast<CComboBox*>(m_dialog->GetDlgItem(CQuarnelDlg::IDC_OBJEKT));
  }
  // CB_GETTOPINDEX gives the index of the first item visible in the dropped list, so scrolling
  // shows up as a change in this number.
  int TopIndex() const { return static_cast<int>(Objects().SendMessage(CB_GETTOPINDEX)); }
  // The dropped list: the window just below the combo's field.
  HWND List() const {
    CRect field;
    Objects().GetWindowRect(&field);
    // Looks 10 pixels below the combo's field. The result counts as the list only while the combo
    // is dropped and the point does not hit the combo itself; otherwise List returns nullptr.
    const HWND under = WindowFromPoint(CPoint(field.left + 10, field.bottom + 10));
    return Objects().GetDroppedState() && under != Objects().m_hWnd ? under : nullptr;
  }
  bool LookAtListBar(ThumbOnScreen* thumb) const {
    // Fails when the list is not dropped, so a check that uses it also confirms the list is still
    // open.
    return List() != nullptr && LookAtVerticalBar(List(), thumb);
  }
  CString ObjectShown() const {
    CString text;
    Objects().GetWindowText(text);
    return text;
  }
};

TEST_F(QuarnelLongObjectListX11Test, TheDroppedListScrollsByItsBarAndTheWheel) {
  CQuarnelDlg& dialog = *m_dialog;
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  int count = 0;
  int visible = 0;
  int dropTop = -1;
  ThumbOnScreen atStart;
  ThumbOnScreen wheeled;
  ThumbOnScreen atEnd;
  CString last;
  // The bar's screen rectangle is looked up again on every call, because the dropped list window
  // exists only while the combo is open.
  auto listBar = [&] { return VerticalBarOnScreen(List()); };
  PersonSteps steps;
  steps
      .Then(
          "the dialog shows the user's objects in its list", [] {},
          [&] {
            count = Objects().GetCount();
            // More than 500 items means the shipped objects and the 500 user objects are all
            // listed.
            return X11WindowOf(dialog.m_hWnd) != 0 && count > kUserObjects;
          })
      .Then(
          "a click on the object list drops it, with a bar",
          [&] { RunXTool(ClickArgs(CentreOf(dialog.m_hWnd, CQuarnelDlg::IDC_OBJEKT))); },
          [&] {
            const HWND list = List();
            if (list == nullptr || X11WindowOf(list) == 0) return false;
            CRect client;
            GetClientRect(list, &client);
            // The number of whole items that fit in the list, for example a height of 160 with
            // items of 16 gives 10.
            visible = client.Height() / Objects().GetItemHeight(0);
            // The top index right after dropping. Later steps measure the scrolling from this
            // value.
            dropTop = TopIndex();
            // The chosen object is the list's first line, as far as the list reaches.
            return (GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0 &&
                   dropTop == std::min(Objects().GetCurSel(), count - visible) &&
                   LookAtListBar(&atStart) && atStart.first >= 0;
          })
      .Then(
          "two turns of the wheel scroll six items",
          [&] {
            // The pointer rests 60 pixels left of the bar, inside the list. X button 5 is the
            // wheel turned down, and two turns must move the top index by six items, three per
            // turn.
            const CPoint middle(listBar().left - 60, listBar().CenterPoint().y);
            RunXTool(Xdotool({"mousemove", Str(middle.x), Str(middle.y), "click", "5", "click",
                              "5"}));
          },
          [&] {
            return TopIndex() == dropTop + 6 && LookAtListBar(&wheeled) &&
                   wheeled.first > atStart.first;
          })
      .Then(
          "a click on the lower arrow scrolls one more",
          [&] {
            const CRect bar = listBar();
            // One click on the list's lower arrow scrolls a single item, and the list must stay
            // dropped afterwards.
            RunXTool(ClickArgs(CPoint(bar.CenterPoint().x, bar.bottom - arrow / 2)));
          },
          [&] { return TopIndex() == dropTop + 7 && Objects().GetDroppedState(); })
      .Then(
          "the thumb dragged past the end shows the last items",
          [&] {
            const CRect bar = listBar();
            const int x = bar.CenterPoint().x;
            // The grab point is the thumb's place after the wheel, 2 pixels into it. The pointer
            // moves 50 pixels down, then 60 pixels past the bar's end, before the release.
            const int grab = bar.top + arrow + wheeled.first + 2;
            RunXTool(Xdotool({"mousemove", Str(x), Str(grab), "mousedown", "1", "mousemove",
                              Str(x), Str(grab + 50), "mousemove", Str(x), Str(bar.bottom + 60),
                              "mouseup", "1"}));
          },
          [&] {
            // The top index count - visible is the last full page. The thumb's last pixel must
            // reach the end of the track.
            return TopIndex() == count - visible && Objects().GetDroppedState() &&
                   LookAtListBar(&atEnd) && atEnd.last == atEnd.track - 1;
          })
      .Then(
          "a click on the last item chooses it",
          [&] {
            // Reads the last item's text before clicking, so the field can be compared with it
            // afterwards.
            Objects().GetLBText(count - 1, last);
            CRect client;
            GetClientRect(List(), &client);
            // The centre of the list's bottom line. After the drag to the end, that line shows the
            // last item.
            CPoint item(client.CenterPoint().x, client.bottom - Objects().GetItemHeight(0) / 2);
            ClientToScreen(List(), &item);
            // The click position is converted to screen coordinates, because xdotool clicks in
            // screen coordinates.
            RunXTool(ClickArgs(item));
          },
          [&] {
            // The click must close the list, select index count - 1 and show that item's text in
            // the field.
            return !Objects().GetDroppedState() && Objects().GetCurSel() == count - 1 &&
                   ObjectShown() == last;
          })
      .Then(
          "Escape closes the dialog", [&] { RunXTool(Xdotool({"key", "Escape"})); },
          [] { return false; });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(steps.Failed(), "");
  EXPECT_GT(count, visible);
  // The last item is one of the written user objects, whose names start with "Nutzerbeton".
  EXPECT_EQ(last.Left(11), "Nutzerbeton");
}

}  // namespace
