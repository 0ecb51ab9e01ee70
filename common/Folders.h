// Where the program and its data lie. Folders come without a trailing backslash; the root folder
// is the one above the program's folder.
#pragma once

#include "platform/base/cstring.h"

CString GetExeFolder();
CString GetExeParentFolder();
CString GetAppDataFolder();
CString GetCommonAppDataFolder();
CString GetCommonDocumentsFolder();
CString GetProgramFilesFolder();
// "<app data>\local\vex", "<common app data>\vex" and "<common app data>\Orvane\Kestrel Gantry",
// each the root folder while it does not exist.
CString GetUserDataFolder();
CString GetCommonDataFolder();
CString GetProductDataFolder();
// "" after a message box when the temporary folder cannot be read.
CString GetTempFolder();
// The root "\" reads "", so "%s\%s" still builds "\name"; "\" when the query fails.
CString GetCurrentFolder();
