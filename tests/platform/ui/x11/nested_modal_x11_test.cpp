// Dialogs that open dialogs and boxes on a virtual X display: each comes over the one before
// with the X focus, and as each closes, the one below gets the activation back with the focus on
// the control a person left it on, so Tab goes on from there.
#include <optional>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "example/example_dialog.h"
#include "platform/base/messagebox.h"

namespace {

using vex::ui::X11WindowOf;

// The example dialog whose Zählen button opens another such dialog over it, down to a given
// depth, and at the last a box that asks.
class AskingDialog : public ExampleDialog {
 public:
  // Each answer goes to answers as it comes, the box's first.
  AskingDialog(int depth, UINT boxType, std::vector<int>* answers, CWnd* parent = nullptr)
      : ExampleDialog(parent), m_depth(depth), m_boxType(boxType), m_answers(answers) {}

 protected:
  afx_msg void OnAsk() {
    if (m_depth > 1) {
      AskingDialog inner(m_depth - 1, m_boxType, m_answers, this);
      m_answers->push_back(static_cast<int>(inner.DoModal()));
    } else {
      m_answers->push_back(
          MessageBox("Soll die Position gespeichert werden?", "VX-PYLON", m_boxType));
    }
  }
  DECLARE_MESSAGE_MAP()

 private:
  int m_depth;
  UINT m_boxType;
  std::vector<int>* m_answers;
};

BEGIN_MESSAGE_MAP(AskingDialog, ExampleDialog)
ON_BN_CLICKED(kCount, OnAsk)
END_MESSAGE_MAP()

class NestedModalX11Test : public ModalDisplayTest {
 protected:
  // The dialog shown depth-th is active again, with the X focus and the focus on control id.
  bool BackWithFocusOn(size_t depth, int id) const {
    const HWND dialog = Shown(depth);
    return IsWindow(dialog) && GetActiveWindow() == dialog &&
           XFocusWindow() == X11WindowOf(dialog) && GetFocus() == GetDlgItem(dialog, id) &&
           CoveredPixels(dialog) == 0;
  }
};

void Key(const char* name) {
  RunXTool({"xdotool", "key", name});
}

// A box from a dialog from a dialog, answered with Return, Escape or a click: each level gets
// its focus back on the button that opened the next and takes Tab and Escape afterwards.
TEST_F(NestedModalX11Test, EachLevelGetsItsFocusBackAndTakesKeysAsTheOneAboveCloses) {
  struct Case {
    const char* name;
    UINT type;
    const char* key;  // nullptr: a click on the box's first button
    int answer;
  };
  const Case cases[] = {
      {"OK box, Return", MB_OK, "Return", IDOK},
      {"OK box, Escape", MB_OK, "Escape", IDOK},
      {"Yes/No box, Return", MB_YESNO | MB_ICONQUESTION, "Return", IDYES},
      {"OK/Cancel box, Escape", MB_OKCANCEL, "Escape", IDCANCEL},
      // A Yes/No box has no way out but its buttons: Escape and Alt+F4 leave it up.
      {"Yes/No box, Escape and Alt+F4, then Return", MB_YESNO, "Escape alt+F4 Return", IDYES},
      {"OK box, Alt+F4", MB_OK, "alt+F4", IDOK},
      {"Yes/No box, click on Ja", MB_YESNO, nullptr, IDYES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_shown->Clear();
    std::vector<int> answers;
    AskingDialog outer(2, c.type, &answers);
    PersonSteps steps;
    auto clickCount = [this](size_t depth) {
      return [this, depth] { RunXTool(ClickArgs(CentreOf(Shown(depth), ExampleDialog::kCount))); };
    };
    steps
        .Then(
            "the outer dialog shows", [] {}, [&] { return UpAndFocused(0); })
        .Then("its Zählen opens the inner dialog", clickCount(0), [&] { return UpAndFocused(1); })
        .Then("the inner's Zählen opens the box", clickCount(1), [&] { return UpAndFocused(2); })
        .Then(
            "the box is answered",
            [&] {
              if (c.key != nullptr)
                RunXTool({"sh", "-c", std::string("xdotool key ") + c.key});
              else
                RunXTool(ClickArgs(CentreOf(Shown(2), c.answer)));
            },
            [&] { return !IsWindow(Shown(2)) && BackWithFocusOn(1, ExampleDialog::kCount); })
        .Then(
            "Tab goes on from the inner's Zählen", [] { Key("Tab"); },
            [&] { return GetFocus() == GetDlgItem(Shown(1), ExampleDialog::kCheck); })
        .Then(
            "Escape closes the inner dialog", [] { Key("Escape"); },
            [&] { return !IsWindow(Shown(1)) && BackWithFocusOn(0, ExampleDialog::kCount); })
        .Then(
            "Tab goes on from the outer's Zählen", [] { Key("Tab"); },
            [&] { return GetFocus() == GetDlgItem(Shown(0), ExampleDialog::kCheck); })
        .Then(
            "Escape closes the outer dialog", [] { Key("Escape"); }, [] { return false; });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_EQ(steps.Failed(), "") << "active " << GetActiveWindow() << ", focus " << GetFocus()
                                  << ", X focus " << XFocusWindow();
    EXPECT_EQ(answers, (std::vector<int>{c.answer, IDCANCEL}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
  }
}

// The X focus given to a dialog a box disables, as a person's Alt+Tab does, brings the box
// forward and leaves its keys with it; focus given to the box itself changes nothing.
TEST_F(NestedModalX11Test, FocusGivenToADisabledDialogBringsItsBoxForward) {
  std::vector<int> answers;
  AskingDialog outer(2, MB_OKCANCEL, &answers);
  auto focus = [](HWND hwnd) {
    RunXTool({"xdotool", "windowfocus", "--sync", std::to_string(X11WindowOf(hwnd))});
  };
  auto boxOnTop = [&] {
    return UpAndFocused(2) && GetActiveWindow() == Shown(2) && CoveredPixels(Shown(2)) == 0;
  };
  PersonSteps steps;
  steps
      .Then(
          "the outer dialog shows", [] {}, [&] { return UpAndFocused(0); })
      .Then(
          "Zählen opens the inner dialog",
          [&] { RunXTool(ClickArgs(CentreOf(Shown(0), ExampleDialog::kCount))); },
          [&] { return UpAndFocused(1); })
      .Then(
          "Zählen opens the box",
          [&] { RunXTool(ClickArgs(CentreOf(Shown(1), ExampleDialog::kCount))); },
          [&] { return UpAndFocused(2); })
      .Then(
          "the outer dialog raised and focused by hand",
          [&] {
            RunXTool({"xdotool", "windowraise", std::to_string(X11WindowOf(Shown(0)))});
            focus(Shown(0));
          },
          boxOnTop)
      .Then(
          "the inner dialog focused by hand", [&] { focus(Shown(1)); }, boxOnTop)
      .Then(
          "the box focused by hand", [&] { focus(Shown(2)); }, boxOnTop)
      .Then(
          "Escape answers the box", [] { Key("Escape"); },
          [&] { return !IsWindow(Shown(2)) && BackWithFocusOn(1, ExampleDialog::kCount); })
      .Then(
          "Escape closes the inner dialog", [] { Key("Escape"); },
          [&] { return !IsWindow(Shown(1)) && BackWithFocusOn(0, ExampleDialog::kCount); })
      .Then(
          "Escape closes the outer dialog", [] { Key("Escape"); }, [] { return false; });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(answers, (std::vector<int>{IDCANCEL, IDCANCEL}));
  EXPECT_EQ(steps.Failed(), "") << "active " << GetActiveWindow() << ", X focus " << XFocusWindow();
}

}  // namespace
