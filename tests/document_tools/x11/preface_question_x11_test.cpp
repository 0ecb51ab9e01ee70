// Tessel with a preface beside its document on a virtual X display: the question comes over
// the status window, and a person answers it with Return or a click on "Ja".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "display_fixture.h"
#include "document_tools/frmMain.h"
#include "outside/word/recording_word.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using vex::ui::X11WindowOf;

class PrefaceQuestionX11Test : public DisplayTest {
 protected:
  TempEnvironment m_env;
};

TEST_F(PrefaceQuestionX11Test, QuestionOverTheStatusWindowIsAnsweredWithReturnOrAClick) {
  const std::string rtf = m_env.root() + "/Pos1.rtf";
  WriteBytes(rtf, "{\\rtf1 }");
  WriteBytes(m_env.root() + "/Vortext zu 'Pos1'.doc", "Vortext");
  enum class Answer { Return, ClickYes };
  for (Answer answer : {Answer::Return, Answer::ClickYes}) {
    SCOPED_TRACE(answer == Answer::Return ? "Return" : "click on Ja");
    word::RecordingWord office;
    frmMain form(ToolStart{ToolKind::Tessel, ToolName(ToolKind::Tessel), {rtf},
                           PathFromLinux(m_env.root())},
                 office);
    HWND box = nullptr;
    const ModalHook previous = SetModalHook([&](CDialog& dialog) { box = dialog.m_hWnd; });
    PersonSteps steps;
    steps
        .Then(
            "the question shows over the status window with the focus", [] {},
            [&] {
              return box != nullptr && IsOnScreen(box) && IsOnScreen(form.m_hWnd) &&
                     XFocusWindow() == X11WindowOf(box) && CoveredPixels(box) == 0;
            })
        .Then(
            "the person answers",
            [&] {
              if (answer == Answer::Return) {
                RunXTool({"xdotool", "key", "Return"});
              } else {
                CRect yes;
                GetWindowRect(GetDlgItem(box, IDYES), &yes);
                RunXTool(ClickArgs(yes.CenterPoint()));
              }
            },
            [] { return false; });
    form.Form_Load();
    SetModalHook(previous);
    // The status window's end asks the process to quit; the next case's box would take it
    // instead of the person's answer.
    MSG quit;
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    EXPECT_EQ(steps.Failed(), "");
    const auto& log = office.Log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.rfind("Selection.InsertFile(", 0) == 0;
    })) << "the preface was not inserted";
    EXPECT_TRUE(form.Unloaded());
  }
}

}  // namespace
