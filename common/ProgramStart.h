// What StartProgram, RunAndWait and CExecProg share: the length limit of the command line and
// the report of a failed start.
#pragma once

#include "platform/shell/processes.h"

// The longest command line the launcher takes; the buffer it was copied into held 260 bytes.
constexpr int kMaxCommandLine = 259;

// FALSE with ERROR_FILENAME_EXCED_RANGE for a longer command line.
BOOL CheckCommandLineLength(LPCTSTR commandLine);

// CreateProcess as the launcher calls it: the command line alone, the caller's environment and
// folder. The caller closes both handles.
BOOL CreateProgramProcess(LPCTSTR commandLine, int showMode, PROCESS_INFORMATION& process);

// The system's text for the last error under "Error" with the information icon; nothing for 0.
void ReportStartFailure();
