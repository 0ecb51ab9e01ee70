// SYSTEMTIME, FILETIME, GetSystemTime, GetLocalTime, GetSystemTimeAsFileTime,
// SystemTimeToFileTime, FileTimeToSystemTime, GetTickCount, GetTickCount64, Sleep.
#pragma once

#include "platform/base/types.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;  // 0 is Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

typedef SYSTEMTIME* LPSYSTEMTIME;
typedef FILETIME* LPFILETIME;

VEX_EXPORT void GetSystemTime(LPSYSTEMTIME time);  // UTC
VEX_EXPORT void GetLocalTime(LPSYSTEMTIME time);
VEX_EXPORT void GetSystemTimeAsFileTime(LPFILETIME time);
// wDayOfWeek is ignored. A field out of range fails with ERROR_INVALID_PARAMETER.
VEX_EXPORT BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
// Fails with ERROR_INVALID_PARAMETER for values past 0x7FFFFFFFFFFFFFFF, as Windows does.
VEX_EXPORT BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);

// Milliseconds since an arbitrary start, from a monotonic clock; the 32-bit count wraps after
// 49.7 days, so callers compare differences, never absolute values.
VEX_EXPORT DWORD GetTickCount();
VEX_EXPORT ULONGLONG GetTickCount64();
// Sleep(0) gives up the rest of the time slice; Sleep(INFINITE) never returns.
VEX_EXPORT void Sleep(DWORD milliseconds);
