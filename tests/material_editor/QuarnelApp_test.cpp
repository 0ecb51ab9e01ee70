// The material editor's command line: argv as the program gets it, through the framework's
// parsing and CFenuCmdLineInfo, into the main dialog's modes and preselection.
#include "material_editor/QuarnelApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/test_api.h"
#include "tests/material_editor/fenu_fixture.h"

namespace {

// Takes the command line and runs nothing, so the parameters can be read back.
class ArgvOnlyApp : public CWinApp {
 public:
  // Returning FALSE ends the framework's start-up right after InitInstance, so nothing is shown
  // and no message loop runs.
  BOOL InitInstance() override { return FALSE; }
};

// The defaults are what the dialog must hold when no argument sets a field; each case overrides
// only the fields its arguments set.
struct Expected {
  int maker = 0;
  int edition = 0;
  const char* kat = "";
  const char* ukat = "";
  const char* norm = "";
  const char* objekt = "";
};

struct CommandLineCase {
  std::vector<std::string> argv;  // after the program's name
  Expected expected;
};

class QuarnelAppTest : public FenuTest {
 protected:
  void TearDown() override {
    vex::ui::test::ResetDesktop();
    FenuTest::TearDown();
  }

  // What the dialog gets from argv.
  void Parse(const std::vector<std::string>& args, CQuarnelDlg& dialog) {
    ArgvOnlyApp app;
    // The program name comes first, as in argv, and storage outlives the pointers taken into it
    // below.
    std::vector<std::string> storage = {"Quarnel"};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    // A terminating null after the last argument, as the C argv convention requires.
    argv.push_back(nullptr);
    AfxWinMain(static_cast<int>(storage.size()), argv.data());
    CFenuCmdLineInfo info;
    // ParseCommandLine hands each argument to info; ApplyParameters then copies the collected
    // parameters into the dialog.
    app.ParseCommandLine(info);
    CQuarnelApp::ApplyParameters(info.m_params, dialog);
  }
};

TEST_F(QuarnelAppTest, ParametersSetModesAndPreselection) {
  const std::string duenUtf8 = "objekt=D\xC3\xBCnn";
  const std::string duenCp1252 = "objekt=D\xFCnn";
  // Keywords match in any case and with a leading slash or dash; a value keeps everything after
  // the first '='; a later kat replaces an earlier one; a bare "norm", an unknown key, "vexmodeX"
  // and "kestrel" change nothing. Both byte spellings of the objekt value must end as the same
  // single-byte text.
  const CommandLineCase cases[] = {
      {{"vexmode"}, {.maker = 1}},
      {{"/VEXMODE"}, {.maker = 1}},
      {{"-VexMode"}, {.maker = 1}},
      {{"kestrel64"}, {.edition = 1}},
      {{"KAT=Stahl"}, {.kat = "Stahl"}},
      {{"kat=a=b"}, {.kat = "a=b"}},
      {{"kat=Stahl Beton"}, {.kat = "Stahl Beton"}},
      {{"norm"}, {}},
      {{"farbe=rot"}, {}},
      {{"vexmodeX", "kestrel"}, {}},
      {{"kat=A", "kat=B"}, {.kat = "B"}},
      {{"/ukat=Baustahl", "NORM=EC3 NA (DE)"}, {.ukat = "Baustahl", .norm = "EC3 NA (DE)"}},
      {{duenUtf8}, {.objekt = "D\xFCnn"}},
      {{duenCp1252}, {.objekt = "D\xFCnn"}},
  };
  for (const CommandLineCase& c : cases) {
    std::string shown;
    // The arguments in brackets, such as "[kat=A][kat=B]", so a failure message shows which case
    // failed.
    for (const std::string& arg : c.argv) shown += "[" + arg + "]";
    CQuarnelDlg dialog(Handler(), nullptr);
    Parse(c.argv, dialog);
    EXPECT_EQ(dialog.m_makerMode, c.expected.maker) << shown;
    EXPECT_EQ(dialog.m_editionFlag, c.expected.edition) << shown;
    EXPECT_STREQ(dialog.m_kat, c.expected.kat) << shown;
    EXPECT_STREQ(dialog.m_ukat, c.expected.ukat) << shown;
    EXPECT_STREQ(dialog.m_norm, c.expected.norm) << shown;
    EXPECT_STREQ(dialog.m_objekt, c.expected.objekt) << shown;
  }
}

}  // namespace
