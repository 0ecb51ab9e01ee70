// The updater programs the host starts from the update server.
#pragma once

#include "platform/base/cstring.h"

// The text shown when an updater could not be fetched or is not the file the list announces.
extern const char kUpdaterDownloadError[];

// Downloads serverPath (below the server address, starting with "/") into
// "<targetFile>.download", and puts it over targetFile, executable, only when the server's
// version list has an "updater" entry for the file name of serverPath and the file has the
// entry's size and SHA-256. Any failure removes the download and leaves targetFile alone.
BOOL DownloadCheckedUpdater(LPCTSTR serverPath, LPCTSTR targetFile);

// "<root>\<relative>" with one backslash between.
CString InstallationPath(LPCTSTR relative);
