// CreateProcess, WaitForSingleObject, GetExitCodeProcess, CloseHandle, EnumThreadWindows, and
// CreateDetachedProcess for programs nobody waits for.
#pragma once

#include "platform/base/show_commands.h"
#include "platform/shell/files.h"

#define STARTF_USESHOWWINDOW 0x00000001u
#define NORMAL_PRIORITY_CLASS 0x00000020u
#define STILL_ACTIVE 259u
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

struct STARTUPINFO {
  DWORD cb;
  LPTSTR lpReserved;
  LPTSTR lpDesktop;
  LPTSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
typedef STARTUPINFO* LPSTARTUPINFO;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;  // the process id: the main thread has no id of its own to us
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

typedef BOOL (*WNDENUMPROC)(HWND window, LPARAM data);

// The command line is split by the Windows rules: the program token honours quotes only; in the
// arguments a quote toggles quoting, 2n backslashes before a quote give n backslashes and 2n+1
// give n and a literal quote. A bare program name is looked for in the calling program's folder,
// then the current folder, then PATH. Only the program token becomes a Linux path; the arguments
// keep their backslashes and go out in UTF-8. The program starts through posix_spawn with no
// descriptor above 2 inherited, whatever inheritHandles says; the show mode has no meaning here.
// A different environment block is not offered (ERROR_NOT_SUPPORTED). Failure codes: 2 missing
// program, 3 missing folder, 5 no permission, 8 no memory, 193 not a program.
VEX_EXPORT BOOL CreateProcess(LPCTSTR applicationName, LPTSTR commandLine,
                              LPSECURITY_ATTRIBUTES processAttributes,
                              LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                              DWORD creationFlags, LPVOID environment, LPCTSTR currentDirectory,
                              LPSTARTUPINFO startupInfo, LPPROCESS_INFORMATION processInformation);

// Starts a command line as CreateProcess does, through a short-lived intermediate process, so
// the program is never our child and needs no reaping; we wait only for the intermediate, which
// reports whether the start succeeded. No signal handler is installed: we live in a host's process.
VEX_EXPORT BOOL CreateDetachedProcess(LPCTSTR commandLine, LPCTSTR currentDirectory);

// Process and thread handles only. Waits poll waitpid; a child killed by signal n ends with the
// exit code 128 + n.
VEX_EXPORT DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
VEX_EXPORT BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// A child still running when its last handle closes is reaped by a later process call.
VEX_EXPORT BOOL CloseHandle(HANDLE handle);

// No window of another process is visible here, so nothing is enumerated and the result is FALSE.
VEX_EXPORT BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC callback, LPARAM data);
