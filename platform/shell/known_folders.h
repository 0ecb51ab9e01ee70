// SHGetFolderPath and the shell folder identifiers the system asks for.
#pragma once

#include "platform/base/cstring.h"

#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_PROGRAM_FILESX86 0x002a
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0

#ifndef S_OK
#define S_OK (static_cast<HRESULT>(0))
#endif
#ifndef E_FAIL
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#endif

// Where each folder lies, in inside form: APPDATA is $VEX_APPDATA (else $XDG_CONFIG_HOME or
// ~/.config), LOCAL_APPDATA $VEX_LOCAL_APPDATA (else $XDG_DATA_HOME or ~/.local/share),
// COMMON_APPDATA $VEX_COMMON_APPDATA (unset: the first of $XDG_DATA_DIRS or /usr/local/share;
// set but empty: unknown), COMMON_DOCUMENTS $VEX_DOCUMENTS (else $XDG_DOCUMENTS_DIR or
// ~/Documents), PROGRAM_FILESX86 the folder above the program's folder's parent. Empty for any
// other identifier.
VEX_EXPORT CString ShellFolderPath(int csidl);

// path takes MAX_PATH characters; a longer folder fails with E_FAIL, so callers that must not be
// cut use ShellFolderPath. CSIDL_FLAG_CREATE creates the folder when missing.
VEX_EXPORT HRESULT SHGetFolderPath(HWND owner, int csidl, HANDLE token, DWORD flags, LPTSTR path);

// Says in one message box (standard error without a display) which of the running program's
// folders it cannot reach: the root folder above the program's folder, the data folders and the
// documents folder, where their Linux names hold characters outside Windows-1252 (or a
// backslash). Every path inside is Windows-1252 text, so such a folder is never found and nothing
// is saved there. Nothing is shown when all can be reached. Called by a program's start.
VEX_EXPORT void ReportUnreachableProgramFolders();
