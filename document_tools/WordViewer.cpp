// StartWordViewer.
#include "document_tools/WordViewer.h"

#include "document_tools/SuiteInfo.h"
#include "platform/shell/processes.h"

void StartWordViewer(const CStrings& files) {
  const CString program = GetCommonFolder() + "\\WordView\\WordView.exe";
  // Quoted, so a common folder with blanks stays one program path.
  CString command = "\"" + program + "\"";
  for (const CString& file : files) {
    CString host = file;
    // Each file is passed in host form with forward slashes and quoted, so blanks in a path keep
    // it one argument.
    host.Replace('\\', '/');
    command += " \"" + host + "\"";
  }
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // The viewer counts as started only when CreateProcess succeeds and reports a non-zero process
  // id; otherwise kWordViewerNotStarted is thrown.
  if (!CreateProcess(program, command.GetBuffer(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                     nullptr, nullptr, &startup, &process) ||
      process.dwProcessId == 0) {
    throw ToolError{kWordViewerNotStarted, "WordView konnte nicht gestartet werden!"};
  }
  // Closing both handles leaves the viewer running without waiting for it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}
