// The program of one tool; VEX_TOOL_KIND says which.
#include <cstdio>

#include "document_tools/frmMain.h"
#include "platform/base/codepage.h"
#include "platform/shell/file_paths.h"

#ifndef VEX_TOOL_KIND
#error "VEX_TOOL_KIND must name the tool, for example ToolKind::Tessel"
#endif

namespace {

CString ProgramFileName() {
  char path[4096];
  const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
  const CString program(path, length < sizeof path ? static_cast<int>(length) : 0);
  return program.Mid(program.ReverseFind('\\') + 1);
}

CString CurrentFolder() {
  char folder[4096];
  const DWORD length = GetCurrentDirectory(sizeof folder, folder);
  return length > 0 && length < sizeof folder ? CString(folder, static_cast<int>(length)) : CString("\\");
}

// Until the status window can be shown, its texts go to standard error when it stays open.
class TextStatusWindow : public StatusWindow {
 public:
  void Prepare(const CString&, const CString& moment, const CString& starte) override {
    m_moment = moment;
    m_starte = starte;
  }
  void SetMoment(const CString& text) override { m_moment = text; }
  void SetStarte(const CString& text) override { m_starte = text; }
  void Show() override {}
  void Close() override {}
  HWND Handle() const override { return nullptr; }

  void Print() const {
    fprintf(stderr, "%s\n%s\n", Cp1252ToUtf8(m_moment.str()).c_str(), Cp1252ToUtf8(m_starte.str()).c_str());
  }

 private:
  CString m_moment;
  CString m_starte;
};

}  // namespace

int main(int argc, char** argv) {
  ToolStart start;
  start.kind = VEX_TOOL_KIND;
  start.programFileName = ProgramFileName();
  start.arguments.assign(argv + 1, argv + argc);
  start.currentFolder = CurrentFolder();
  const auto automation = word::OfficeAutomation();
  TextStatusWindow window;
  frmMain form(start, window, *automation);
  form.Form_Load();
  if (!form.Closed()) window.Print();
  return 0;
}
