// The application object, module states and string resources.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

// The table is registered at static initialisation for the module that holds kStrings, which the
// tests below treat as the program's instance.
const StringTableEntry kStrings[] = {{103, "Fortschritt"}, {104, "Größe"}};
const StringTableRegistration kStringRegistration(kStrings);

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("Testprogramm") {}
};

// Constructing a CWinApp makes it the application. The instance handle is the module that holds
// kStrings, and the resource handle is that same module.
TEST(AppTest, ApplicationObjectIsTheProgramsApp) {
  TestApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(AfxGetInstanceHandle(), AfxModuleOf(&kStrings));
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
  EXPECT_STREQ(app.m_pszAppName, "Testprogramm");
  EXPECT_EQ(app.LoadStandardCursor(IDC_SIZEALL), ::LoadCursor(nullptr, IDC_SIZEALL));
}

TEST(AppTest, ManagingAnotherStateSwitchesAndRestores) {
  TestApp app;
  // A module that is not this program: the library this test links.
  AFX_MODULE_STATE* library = AfxModuleStateOf(AfxModuleOf(reinterpret_cast<const void*>(&::SendMessage)));
  ASSERT_NE(library, AfxGetAppModuleState());
  {
    // AFX_MANAGE_STATE switches to the library's state for the rest of the block. There the
    // library has no application and its own instance handle, and the block's end restores the
    // program's state.
    AFX_MANAGE_STATE(library);
    EXPECT_EQ(AfxGetModuleState(), library);
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxGetInstanceHandle(), AfxModuleOf(reinterpret_cast<const void*>(&::SendMessage)));
  }
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(AfxGetStaticModuleState(), AfxGetAppModuleState());
}

// Each handle survives a round trip through a 32-bit LONG. A value of 0 maps to null.
TEST(AppTest, ModuleHandlesSurviveThirtyTwoBits) {
  const HINSTANCE program = AfxModuleOf(&kStrings);
  const HINSTANCE library = AfxModuleOf(reinterpret_cast<const void*>(&::SendMessage));
  for (HINSTANCE module : {program, library})
    EXPECT_EQ(AfxModuleFromLong(static_cast<LONG>(reinterpret_cast<uintptr_t>(module))), module);
  EXPECT_EQ(AfxModuleFromLong(0), nullptr);
  // Module handles are page-aligned load addresses: an odd value names none.
  EXPECT_EQ(AfxModuleFromLong(static_cast<LONG>(reinterpret_cast<uintptr_t>(program)) + 1),
            nullptr);
}

TEST(AppTest, StringsLoadFromTheirModule) {
  char buffer[5];
  // A 5-byte buffer holds 4 characters and the terminator, so the 5-character string is cut and
  // the call returns 4.
  EXPECT_EQ(LoadString(AfxGetInstanceHandle(), 104, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "Größ");
  // An unknown id returns 0 and leaves the buffer empty.
  EXPECT_EQ(LoadString(AfxGetInstanceHandle(), 999, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  CString text;
  EXPECT_TRUE(AfxLoadString(103, text));
  EXPECT_EQ(text, "Fortschritt");
  // A failed AfxLoadString also empties the CString it was given.
  EXPECT_FALSE(AfxLoadString(999, text));
  EXPECT_TRUE(text.IsEmpty());
}

// The main window's loop ends when it posts its quit, or when nothing can come any more.
class QuittingApp : public CWinApp {
 public:
  // The window is created and made the main window. WM_CLOSE is posted before the quit with code
  // 3, and Run's result comes from ExitInstance.
  BOOL InitInstance() override {
    m_window.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
    m_pMainWnd = &m_window;
    ::PostMessage(m_window, WM_CLOSE, 0, 0);
    PostQuitMessage(3);
    return TRUE;
  }
  int ExitInstance() override {
    exitedWith = CWinApp::ExitInstance();
    return exitedWith;
  }
  CWnd m_window;
  int exitedWith = -1;
};

TEST(AppTest, RunEndsAtQuitWithItsCode) {
  // ResetDesktop clears windows left by earlier tests before this one makes its own.
  vex::ui::test::ResetDesktop();
  QuittingApp app;
  char name[] = "prog";
  char param[] = "KAT=Stahl mit Blank";
  char* argv[] = {name, param, nullptr};
  // The parameter contains blanks, so it is quoted when joined into m_lpCmdLine.
  EXPECT_EQ(AfxWinMain(2, argv), 3);
  EXPECT_EQ(app.exitedWith, 3);
  EXPECT_STREQ(app.m_lpCmdLine, "\"KAT=Stahl mit Blank\"");
  EXPECT_EQ(app.m_window.m_hWnd, nullptr);  // WM_CLOSE came first and destroyed it
}

class RecordingLine : public CCommandLineInfo {
 public:
  // A flag is prefixed with "flag:" and the last parameter ends with "." so that both markers can
  // be compared.
  void ParseParam(LPCTSTR param, BOOL flag, BOOL last) override {
    params.push_back(std::string(flag ? "flag:" : "") + param + (last ? "." : ""));
  }
  std::vector<std::string> params;
};

TEST(AppTest, CommandLineParametersKeepTheirBlanks) {
  QuittingApp app;
  char name[] = "prog";
  char first[] = "kat=Beton C20";
  char second[] = "/vexmode";
  char* argv[] = {name, first, second, nullptr};
  AfxWinMain(3, argv);
  RecordingLine line;
  app.ParseCommandLine(line);
  // The blank stays inside the first parameter. "/vexmode" loses its slash, becomes a flag and is
  // marked as the last parameter.
  EXPECT_EQ(line.params, std::vector<std::string>({"kat=Beton C20", "flag:vexmode."}));
  // The run leaves its main window behind, so the desktop is reset for later tests.
  vex::ui::test::ResetDesktop();
}

}  // namespace

namespace {

// A module's resources go when it does: a lookup afterwards finds nothing instead of reading the
// freed strings and template of the unloaded module.
TEST(AppTest, ResourcesLeaveWithTheirRegistration) {
  const HINSTANCE module = AfxModuleOf(&kStrings);
  const StringTableEntry strings[] = {{9101, "vorübergehend"}};
  const DialogItemTemplate items[] = {{"STATIC", "x", -1, {0, 0, 10, 8}, SS_LEFT}};
  const DialogTemplate dialog = {9102, "Kurz", {0, 0, 50, 20}, WS_POPUP, 0, nullptr, 0, items};
  char buffer[32];
  {
    // Both registrations last only until the block ends, and their destructors remove what they
    // registered.
    const StringTableRegistration stringRegistration(strings);
    const DialogTemplateRegistration dialogRegistration(dialog);
    // "vorübergehend" has 13 characters, so 13 are copied into the 32-byte buffer.
    EXPECT_EQ(LoadString(module, 9101, buffer, sizeof buffer), 13);
    EXPECT_EQ(FindDialogTemplate(module, 9102), &dialog);
  }
  EXPECT_EQ(LoadString(module, 9101, buffer, sizeof buffer), 0);
  EXPECT_EQ(FindDialogTemplate(module, 9102), nullptr);
  // The program's own table keeps id 104, the 5-character "Größe", after the temporary table is
  // gone.
  EXPECT_EQ(LoadString(module, 104, buffer, sizeof buffer), 5) << "other tables stay";
}

}  // namespace
