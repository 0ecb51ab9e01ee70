// AppendLogLine: one time-stamped line at the end of a log file such as "startup.log".
#pragma once

#include "platform/base/types.h"

// "[dd.mm.yyyy / hh:mm:ss:mmmm] text" in UTC, ended by CR LF, in one write to the file opened
// for appending. A file that cannot be opened loses the line without a report.
void AppendLogLine(LPCTSTR logFile, LPCTSTR text);
