// Modal boxes and dialogs that open while another window of the program is up: they come on
// top, take the X focus and take the clicks, owned or not, as on Windows.
#include <string>

#include "display_fixture.h"
#include "platform/base/messagebox.h"

namespace {

using vex::ui::X11WindowOf;

// A window shown the way a tool shows its status before it works inside one message: shown,
// painted at once, and then no loop until the question comes.
class StatusLikeWindow : public CWnd {
 public:
  void ShowNow() {
    CreateEx(0, nullptr, "Status", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
             CRect(0, 0, 352, 114), nullptr, 0);
    CenterWindow();
    ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
};

class ModalBoxX11Test : public DisplayTest {};

TEST_F(ModalBoxX11Test, BoxOverAWindowPaintedAtOnceTakesFocusKeysAndClicks) {
  enum class Answer { Return, ClickYes, ClickNo };
  struct Case {
    const char* name;
    bool owned;
    Answer answer;
    int expected;
  };
  const Case cases[] = {
      {"unowned, Return", false, Answer::Return, IDYES},
      {"unowned, click on Ja", false, Answer::ClickYes, IDYES},
      {"unowned, click on Nein", false, Answer::ClickNo, IDNO},
      {"owned, Return", true, Answer::Return, IDYES},
      {"owned, click on Ja", true, Answer::ClickYes, IDYES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusLikeWindow status;
    status.ShowNow();
    HWND box = nullptr;
    const ModalHook previous = SetModalHook([&](CDialog& dialog) { box = dialog.m_hWnd; });
    int covered = -1;
    unsigned long focus = 0;
    PersonSteps steps;
    steps
        .Then(
            "the box is on the screen", [] {},
            [&] { return box != nullptr && IsOnScreen(box); })
        .Then(
            "the box has the focus and nothing covers it",
            [&] {},
            [&] {
              focus = XFocusWindow();
              covered = CoveredPixels(box);
              return focus == X11WindowOf(box) && covered == 0;
            })
        .Then(
            "the person answers",
            [&] {
              if (c.answer == Answer::Return)
                RunXTool({"xdotool", "key", "Return"});
              else
                RunXTool(ClickArgs(CentreOf(box, c.answer == Answer::ClickYes ? IDYES : IDNO)));
            },
            [] { return false; });
    const int answer = MessageBox(c.owned ? status.m_hWnd : nullptr,
                                  "Zur Position 'Pos1' existiert ein Vortext.\n"
                                  "Soll er in die Ausgabe eingefügt werden?",
                                  "VX-PYLON", MB_YESNO | MB_ICONQUESTION);
    SetModalHook(previous);
    EXPECT_EQ(steps.Failed(), "") << "focus " << focus << ", box "
                                  << (box != nullptr ? X11WindowOf(box) : 0) << ", covered "
                                  << covered;
    EXPECT_EQ(answer, c.expected);
    status.DestroyWindow();
  }
}

// What the person sees decides where a click goes: a window raised by hand over the box takes
// the click (and the activation, the box being unowned), and the box raised again takes its
// own; a dialog's owner raised by hand over its dialog brings the dialog forward on a click.
TEST_F(ModalBoxX11Test, ClickGoesToTheWindowTheScreenShowsOnTop) {
  StatusLikeWindow status;
  status.ShowNow();
  HWND box = nullptr;
  const ModalHook previous = SetModalHook([&](CDialog& dialog) { box = dialog.m_hWnd; });
  auto raise = [](HWND hwnd) {
    RunXTool({"xdotool", "windowraise", std::to_string(X11WindowOf(hwnd))});
  };
  auto yes = [&] { return CentreOf(box, IDYES); };
  PersonSteps steps;
  steps
      .Then(
          "the box is on the screen", [] {},
          [&] { return box != nullptr && IsOnScreen(box); })
      .Then(
          "the status window raised by hand takes a click where it covers the box",
          [&] {
            raise(status.m_hWnd);
            RunXTool(ClickArgs(yes()));
          },
          [&] { return ::GetActiveWindow() == status.m_hWnd && CoveredPixels(status.m_hWnd) == 0; })
      .Then(
          "the box raised by hand takes the click on Ja",
          [&] {
            raise(box);
            RunXTool(ClickArgs(yes()));
          },
          [] { return false; });
  EXPECT_EQ(MessageBox(nullptr, "Soll er eingefügt werden?", "VX-PYLON", MB_YESNO), IDYES);
  EXPECT_EQ(steps.Failed(), "");

  box = nullptr;
  PersonSteps ownerSteps;
  ownerSteps
      .Then(
          "the owned box is on the screen", [] {},
          [&] { return box != nullptr && IsOnScreen(box); })
      .Then(
          "a click on the owner raised by hand brings the box forward",
          [&] {
            raise(status.m_hWnd);
            RunXTool(ClickArgs(yes()));
          },
          [&] {
            return XFocusWindow() == X11WindowOf(box) && CoveredPixels(box) == 0;
          })
      .Then(
          "Return answers", [] { RunXTool({"xdotool", "key", "Return"}); }, [] { return false; });
  EXPECT_EQ(MessageBox(status.m_hWnd, "Soll er eingefügt werden?", "VX-PYLON", MB_YESNO), IDYES);
  EXPECT_EQ(ownerSteps.Failed(), "");
  SetModalHook(previous);
  status.DestroyWindow();
}

}  // namespace
