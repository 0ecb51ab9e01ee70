// CheckCommandLineLength, CreateProgramProcess, ReportStartFailure.
#include "common/ProgramStart.h"

#include "platform/base/cstring.h"
#include "platform/base/messagebox.h"
#include "platform/shell/error_messages.h"

BOOL CheckCommandLineLength(LPCTSTR commandLine) {
  // The length is counted in characters of the text. A null command line passes and is left to
  // CreateProcess.
  if (commandLine != nullptr && CString(commandLine).GetLength() > kMaxCommandLine) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return FALSE;
  }
  return TRUE;
}

BOOL CreateProgramProcess(LPCTSTR commandLine, int showMode, PROCESS_INFORMATION& process) {
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  // Without STARTF_USESHOWWINDOW, wShowWindow would be ignored.
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(showMode);
  // The error is cleared first, so ReportStartFailure after a failure stays silent unless a call
  // set a code.
  SetLastError(ERROR_SUCCESS);
  if (!CheckCommandLineLength(commandLine)) return FALSE;
  // CreateProcess may write into its command line, so it gets a writable copy and never the
  // caller's text.
  CString line(commandLine);
  return CreateProcess(nullptr, line.GetBuffer(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                       nullptr, nullptr, &startup, &process);
}

void ReportStartFailure() {
  const DWORD error = GetLastError();
  // A zero code means nothing to show.
  if (error == ERROR_SUCCESS) return;
  LPTSTR message = nullptr;
  const DWORD length =
      FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                    nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                    reinterpret_cast<LPTSTR>(&message), 0, nullptr);
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates message, which LocalFree releases. A
  // code with no system text still shows a box with empty text.
  CString text = length > 0 ? CString(message) : CString();
  if (message != nullptr) LocalFree(message);
  // The system's line end is no part of what a box shows.
  text.TrimRight("\r\n");
  // The box has no owner window.
  MessageBox(nullptr, text, "Error", MB_ICONINFORMATION);
}
