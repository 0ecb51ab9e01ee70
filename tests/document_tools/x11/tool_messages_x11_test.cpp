// Every question and message the document tools show, on a virtual X display: each comes up
// uncovered with the X focus, over the status window where that shows, and is answered by
// Return, Escape or a click as its buttons allow; the tool ends afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "display_fixture.h"
#include "document_tools/frmMain.h"
#include "outside/word/recording_word.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using vex::ui::X11WindowOf;

class ToolMessagesX11Test : public ModalDisplayTest {
 protected:
  TempEnvironment m_env;
};

TEST_F(ToolMessagesX11Test, EachQuestionAndMessageIsUncoveredAndAnsweredByKeysOrAClick) {
  enum class Setup { Preface, FailingCall, NoOffice };
  struct Case {
    const char* name;
    ToolKind tool;
    Setup setup;
    const char* keys;  // nullptr: a click on the box's button answer
    int answer;
  };
  const Case cases[] = {
      // A Yes/No question has no way out but its buttons.
      {"preface question, Escape leaves it up, then Return", ToolKind::Tessel, Setup::Preface,
       "Escape Return", IDYES},
      {"preface question, click on Nein", ToolKind::Tessel, Setup::Preface, nullptr, IDNO},
      {"office error, Return", ToolKind::Tessel, Setup::FailingCall, "Return", IDOK},
      {"office error, Escape", ToolKind::Quiver, Setup::FailingCall, "Escape", IDOK},
      {"office error, click", ToolKind::Marrow, Setup::FailingCall, nullptr, IDOK},
      {"no office for the PDF, Return", ToolKind::Marrow, Setup::NoOffice, "Return", IDOK},
      {"no office for the PDF, Escape", ToolKind::Marrow, Setup::NoOffice, "Escape", IDOK},
      {"no office for the PDF, click", ToolKind::Marrow, Setup::NoOffice, nullptr, IDOK},
  };
  const std::string rtf = m_env.root() + "/Pos1.rtf";
  WriteBytes(rtf, "{\\rtf1 }");
  const std::string preface = m_env.root() + "/Vortext zu 'Pos1'.doc";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(preface.c_str());
    if (c.setup == Setup::Preface) WriteBytes(preface, "Vortext");
    m_shown->Clear();
    word::RecordingWord office;
    if (c.setup == Setup::FailingCall) office.FailCall(3);
    if (c.setup == Setup::NoOffice) {
      office.SetNoOfficeRunning();
      office.SetCreationFailures(100);
    }
    frmMain form(ToolStart{c.tool, ToolName(c.tool), {rtf}, PathFromLinux(m_env.root())}, office);
    PersonSteps steps;
    steps
        .Then(
            "the box shows uncovered with the focus", [] {},
            [&] { return UpAndFocused(0) && CoveredPixels(Shown(0)) == 0; })
        .Then(
            "the person answers",
            [&] {
              if (c.keys != nullptr) {
                RunXTool({"sh", "-c", std::string("xdotool key ") + c.keys});
              } else {
                CRect button;
                GetWindowRect(GetDlgItem(Shown(0), c.answer), &button);
                RunXTool(ClickArgs(button.CenterPoint()));
              }
            },
            [] { return false; });
    form.Form_Load();
    // The status window's end asks the process to quit; the next case's box would take it.
    MSG quit;
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    EXPECT_EQ(steps.Failed(), "") << "shown " << m_shown->size();
    EXPECT_EQ(m_shown->size(), 1u);
    if (c.setup == Setup::Preface) {
      const auto& log = office.Log();
      EXPECT_EQ(std::any_of(log.begin(), log.end(),
                            [](const std::string& line) {
                              return line.rfind("Selection.InsertFile(", 0) == 0 &&
                                     line.find("Vortext") != std::string::npos;
                            }),
                c.answer == IDYES);
    }
    EXPECT_TRUE(form.Unloaded());
  }
}

}  // namespace
