// A box or the end of a dialog that comes while a person is in the middle of something (a combo
// list dropped, a scroll thumb held), on a virtual X display: what was going on ends, the
// pointer is free, and the box or the windows left take the person's clicks and keys.
#include <functional>
#include <optional>
#include <string>

#include "display_fixture.h"
#include "example/example_dialog.h"
#include "platform/base/messagebox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

namespace {

using vex::ui::X11WindowOf;

constexpr int kNotes = 1010;
constexpr UINT_PTR kAskTimer = 1;
constexpr UINT_PTR kEndTimer = 2;

// The example dialog with a long multi-line edit beside it, whose timers ask a question or end
// the dialog, as a program's own timers may while a person works.
class BusyDialog : public ExampleDialog {
 public:
  int m_answer = 0;

 protected:
  BOOL OnInitDialog() override {
    ExampleDialog::OnInitDialog();
    CRect rect;
    GetClientRect(&rect);
    SetWindowPos(nullptr, 0, 0, rect.Width() + 200, rect.Height() + 60,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CString text;
    for (int i = 0; i < 200; ++i) text += CString("Zeile ") + std::to_string(i).c_str() + "\r\n";
    m_notes.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
                   CRect(rect.right + 10, 10, rect.right + 190, rect.bottom + 40), this, kNotes);
    m_notes.SetWindowText(text);
    // Long enough for the dropped list to have a bar of its own.
    for (int i = 0; i < 40; ++i)
      SendDlgItemMessage(
          kSteel, CB_ADDSTRING, 0,
          reinterpret_cast<LPARAM>((CString("S ") + std::to_string(i).c_str()).GetString()));
    return TRUE;
  }
  afx_msg void OnTimer(UINT_PTR id) {
    KillTimer(id);
    if (id == kAskTimer)
      m_answer = MessageBox("Soll die Position gespeichert werden?", "VX-PYLON", MB_YESNO);
    else if (id == kEndTimer)
      EndDialog(IDABORT);
  }
  DECLARE_MESSAGE_MAP()

 private:
  CEdit m_notes;
};

BEGIN_MESSAGE_MAP(BusyDialog, ExampleDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

class InterruptedInputX11Test : public ModalDisplayTest {
 protected:
  HWND Dialog() const { return Shown(0); }
  HWND Control(int id) const { return GetDlgItem(Dialog(), id); }
  bool Dropped() const {
    return SendMessage(Control(ExampleDialog::kSteel), CB_GETDROPPEDSTATE, 0, 0) != 0;
  }
  // Drops the steel list with a click on its field.
  void DropSteel(PersonSteps& steps) const {
    steps.Then(
        "a click drops the steel list",
        [this] { RunXTool(ClickArgs(CentreOf(Dialog(), ExampleDialog::kSteel))); },
        [this] { return Dropped() && GetCapture() != nullptr; });
  }
  // The dropped steel list's own window, NULL while none shows.
  HWND SteelList() const {
    CRect dropped;
    SendMessage(Control(ExampleDialog::kSteel), CB_GETDROPPEDCONTROLRECT, 0,
                reinterpret_cast<LPARAM>(&dropped));
    return Dropped() ? WindowFromPoint(CPoint(dropped.left + 5, dropped.bottom - 5)) : nullptr;
  }
  // Presses the thumb of window's own bar and drags it a little, the button kept down.
  static void HoldThumb(PersonSteps& steps, std::function<HWND()> window) {
    steps.Then(
        "a thumb is held and dragged",
        [window] {
          const CRect bar = VerticalBarOnScreen(window());
          const int x = bar.CenterPoint().x;
          const int y = bar.top + bar.Width() + 4;
          RunXTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1",
                    "mousemove", std::to_string(x), std::to_string(y + 20)});
        },
        [window] {
          SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
          return GetCapture() == window() && GetScrollInfo(window(), SB_VERT, &info) &&
                 info.nTrackPos > 0;
        });
  }
  enum class Busy { ListDropped, ThumbHeld, ListThumbHeld };
  // The steps that wait for the dialog and put it in the middle of what busy says.
  void StartBusy(PersonSteps& steps, Busy busy) const {
    steps.Then(
        "the dialog shows", [] {}, [this] { return UpAndFocused(0); });
    if (busy != Busy::ThumbHeld) DropSteel(steps);
    if (busy == Busy::ThumbHeld) HoldThumb(steps, [this] { return Control(kNotes); });
    if (busy == Busy::ListThumbHeld) HoldThumb(steps, [this] { return SteelList(); });
  }
};

void Key(const char* name) {
  RunXTool({"xdotool", "key", name});
}

// The box a timer brings while the list is dropped, a thumb held or the dropped list's own
// thumb held: the list closes, the capture goes, and a click on the box's Nein answers it; the
// dialog then takes the keys again.
TEST_F(InterruptedInputX11Test, BoxThatComesWhileAListIsDroppedOrAThumbHeldTakesTheClick) {
  for (const Busy busy : {Busy::ListDropped, Busy::ThumbHeld, Busy::ListThumbHeld}) {
    SCOPED_TRACE(static_cast<int>(busy));
    m_shown->Clear();
    BusyDialog dialog;
    PersonSteps steps;
    StartBusy(steps, busy);
    steps
        .Then(
            "the timer's box comes up with the focus, nothing else going on",
            [&] { SetTimer(Dialog(), kAskTimer, 0, nullptr); },
            [&] { return UpAndFocused(1) && !Dropped() && GetCapture() == nullptr; })
        .Then(
            "the button is let go over the box and Nein clicked",
            [&] {
              RunXTool({"xdotool", "mouseup", "1"});
              RunXTool(ClickArgs(CentreOf(Shown(1), IDNO)));
            },
            [&] { return !IsWindow(Shown(1)) && GetActiveWindow() == Dialog(); });
    if (busy != Busy::ThumbHeld)
      steps.Then(
          "the focus is back on the closed list, and Down chooses the next steel",
          [] { Key("Down"); },
          [&] {
            const HWND steel = Control(ExampleDialog::kSteel);
            return GetFocus() == steel && !Dropped() && SendMessage(steel, CB_GETCURSEL, 0, 0) == 1;
          });
    steps.Then(
        "Escape closes the dialog", [] { Key("Escape"); }, [] { return false; });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    RunXTool({"xdotool", "mouseup", "1"});  // whatever failed, the next case starts with it up
    EXPECT_EQ(steps.Failed(), "") << "capture " << GetCapture() << ", shown " << m_shown->size();
    EXPECT_EQ(dialog.m_answer, IDNO);
  }
}

// The dialog ends while its list is dropped or a thumb held: nothing of it stays on the
// screen or holds the pointer, and a window below takes the next click.
TEST_F(InterruptedInputX11Test, DialogThatEndsWhileAListIsDroppedOrAThumbHeldLetsThePointerGo) {
  CButton below;
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Unten", WS_POPUP | WS_VISIBLE | WS_BORDER,
                              CRect(600, 500, 800, 600), nullptr, 0));
  ASSERT_TRUE(below.Create("Unten", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 150, 60),
                           &window, 77));
  ASSERT_TRUE(PumpUntil([&] { return IsOnScreen(window.m_hWnd); }));
  for (const Busy busy : {Busy::ListDropped, Busy::ThumbHeld, Busy::ListThumbHeld}) {
    SCOPED_TRACE(static_cast<int>(busy));
    m_shown->Clear();
    BusyDialog dialog;
    PersonSteps steps;
    StartBusy(steps, busy);
    steps.Then(
        "the timer ends the dialog", [&] { SetTimer(Dialog(), kEndTimer, 0, nullptr); },
        [] { return false; });
    EXPECT_EQ(dialog.DoModal(), IDABORT);
    EXPECT_EQ(GetCapture(), nullptr);
    RunXTool({"xdotool", "mouseup", "1"});
    CRect rect;
    below.GetWindowRect(&rect);
    ClickOnScreen(rect.CenterPoint());
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == below.m_hWnd; }));
  }
  window.DestroyWindow();
}

}  // namespace

// A dialog destroyed while its context menu is open takes the menu with it, and the pointer and
// keyboard the menu held are free again.
TEST_F(InterruptedInputX11Test, DialogDestroyedWhileItsMenuIsOpenTakesTheMenuAlong) {
  ExampleDialog dialog;
  ASSERT_TRUE(dialog.CreateModeless());
  dialog.ShowWindow(SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return IsOnScreen(dialog.m_hWnd); }));
  CRect list;
  GetWindowRect(dialog.GetDlgItem(ExampleDialog::kList)->m_hWnd, &list);
  const CPoint corner = list.CenterPoint();
  PersonSteps steps;
  steps
      .Then(
          "a right click opens the menu", [&] { ClickOnScreen(corner, 3); },
          [&] { return PopupMenuAt(corner) != nullptr; })
      .Then(
          "the program destroys the dialog", [&] { dialog.DestroyWindow(); },
          [&] { return PopupMenuAt(corner) == nullptr; });
  EXPECT_TRUE(PumpUntil([&] { return steps.Finished() || !steps.Failed().empty(); }));
  EXPECT_EQ(steps.Failed(), "");
  // Whatever failed, the menu goes, so the test ends.
  RunXTool({"xdotool", "key", "Escape"});
  Settle();
  EXPECT_FALSE(IsWindow(dialog.m_hWnd));
  EXPECT_EQ(dialog.m_commands.size(), 0u);
}
