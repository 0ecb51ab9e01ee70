// StartProgram and RunAndWait: another program started by its command line.
#pragma once

#include "platform/base/types.h"

// Command lines are at most 259 characters; a longer one is a failed start with the code 206.
// A failed start shows the system's text for its code under "Error".

// TRUE when the program was started; nothing waits for it, and it is never left as our child.
BOOL StartProgram(LPCTSTR commandLine, int showMode);
// The program's exit code once it has ended; 0 when it could not be started.
DWORD RunAndWait(LPCTSTR commandLine, int showMode);
