// ShellExecute.
#pragma once

#include "platform/base/types.h"

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Only the verb "open" (or NULL) is served: file goes, as a Linux path and the only argument, to
// the desktop's opener "xdg-open" found along PATH, which is started detached, so nothing is left
// to reap. An address (a scheme of two or more letters and a colon, or a name starting "www.",
// which goes as "http://www....") is handed on as it is, in UTF-8, and never looked for as a file.
// parameters, directory and show have no use for it. The result is above 32 once the opener has
// started; SE_ERR_NOASSOC for another verb, SE_ERR_FNF for a file that does not exist (nothing is
// started) and when no opener is installed.
VEX_EXPORT HINSTANCE ShellExecute(HWND owner, LPCTSTR verb, LPCTSTR file, LPCTSTR parameters,
                                  LPCTSTR directory, INT show);
