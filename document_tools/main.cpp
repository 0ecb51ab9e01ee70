// The program of one tool; VEX_TOOL_KIND says which.
#include <cstdio>

#include "document_tools/frmMain.h"
#include "platform/base/codepage.h"
#include "platform/shell/file_paths.h"
#include "platform/ui/presenter_choice.h"

#ifndef VEX_TOOL_KIND
#error "VEX_TOOL_KIND must name the tool, for example ToolKind::Tessel"
#endif

namespace {

CString ProgramFileName() {
  char path[4096];
  const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
  // A length that fills the whole buffer may be cut short, so then the path is taken as empty
  // rather than truncated.
  const CString program(path, length < sizeof path ? static_cast<int>(length) : 0);
  // ReverseFind gives -1 when there is no backslash, so Mid(0) returns the whole path.
  return program.Mid(program.ReverseFind('\\') + 1);
}

CString CurrentFolder() {
  char folder[4096];
  const DWORD length = GetCurrentDirectory(sizeof folder, folder);
  // Zero means failure and a length not below the buffer size means the buffer was too small; both
  // fall back to the root backslash.
  return length > 0 && length < sizeof folder ? CString(folder, static_cast<int>(length))
                                              : CString("\\");
}

CString TextOf(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

class CToolApp : public CWinApp {
 public:
  CToolApp() : CWinApp(ToolName(VEX_TOOL_KIND)) {}

  BOOL InitInstance() override {
    ToolStart start;
    start.kind = VEX_TOOL_KIND;
    start.programFileName = ProgramFileName();
    // Skips argv[0], the program itself, so arguments holds only what was passed after it.
    start.arguments.assign(AfxGetArgs() + 1, AfxGetArgs() + AfxGetArgCount());
    start.currentFolder = CurrentFolder();
    m_automation = word::OfficeAutomation();
    m_form = std::make_unique<frmMain>(start, *m_automation);
    m_form->Form_Load();
    // Returning FALSE when the form has unloaded ends the application without a message loop;
    // otherwise the form becomes the main window and stays up showing the usage text.
    if (m_form->Unloaded()) return FALSE;
    m_pMainWnd = m_form.get();
    return TRUE;
  }

  int ExitInstance() override {
    // Nobody could see the window and close it: say what it shows where someone can read it.
    if (m_form && !m_form->Unloaded() && m_form->GetSafeHwnd() != nullptr) {
      fprintf(stderr, "%s\n%s\n", Cp1252ToUtf8(TextOf(m_form->lblMoment).str()).c_str(),
              Cp1252ToUtf8(TextOf(m_form->lblStarte).str()).c_str());
    }
    // The main window pointer is cleared before the form is destroyed, and the form goes before
    // the automation it refers to.
    m_pMainWnd = nullptr;
    m_form.reset();
    m_automation.reset();
    return CWinApp::ExitInstance();
  }

 private:
  std::unique_ptr<word::Automation> m_automation;
  std::unique_ptr<frmMain> m_form;
};

CToolApp theApp;

}  // namespace

int main(int argc, char** argv) {
  // The tools run from scripts on servers too; a display only shows their status window.
  vex::ui::SetProgramDisplayNeed(vex::ui::DisplayNeed::Optional);
  return AfxWinMain(argc, argv);
}
