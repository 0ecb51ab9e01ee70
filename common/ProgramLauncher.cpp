// StartProgram, RunAndWait.
#include "common/ProgramLauncher.h"

#include "common/ProgramStart.h"

BOOL StartProgram(LPCTSTR commandLine, int) {
  // The show mode has no meaning for a program started here.
  SetLastError(ERROR_SUCCESS);
  // The last error was cleared above, so a failure that sets no code shows no box.
  if (!CheckCommandLineLength(commandLine) || !CreateDetachedProcess(commandLine, nullptr)) {
    ReportStartFailure();
    return FALSE;
  }
  return TRUE;
}

// showMode becomes the started program's first window show state.
DWORD RunAndWait(LPCTSTR commandLine, int showMode) {
  PROCESS_INFORMATION process{};
  if (!CreateProgramProcess(commandLine, showMode, process)) {
    ReportStartFailure();
    return 0;
  }
  // There is no timeout; a program that never ends blocks the caller here.
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  // Both handles from CreateProcess are the caller's to close.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return exitCode;
}
