// GetSystemTime, GetLocalTime, GetSystemTimeAsFileTime, SystemTimeToFileTime,
// FileTimeToSystemTime, GetTickCount, GetTickCount64, Sleep.
#include "platform/base/systime.h"

#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

using namespace std::chrono;

// File times count 100-nanosecond ticks: 10,000,000 per second and 10,000 per millisecond.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMillisecond = 10'000;
// 1601-01-01 is where Windows counts file times from.
constexpr sys_days kFileTimeEpoch = sys_days{year{1601} / January / 1};

// Joins the two 32-bit halves into one tick count, with the high half above.
uint64_t ToTicks(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FromTicks(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// tm counts years from 1900 and months from 0, while SYSTEMTIME wants the calendar year and months
// 1 to 12. tm_wday already counts from Sunday as 0.
void FillDate(LPSYSTEMTIME out, const tm& fields, long nanoseconds) {
  out->wYear = static_cast<WORD>(fields.tm_year + 1900);
  out->wMonth = static_cast<WORD>(fields.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(fields.tm_wday);
  out->wDay = static_cast<WORD>(fields.tm_mday);
  out->wHour = static_cast<WORD>(fields.tm_hour);
  out->wMinute = static_cast<WORD>(fields.tm_min);
  // A leap second shows as :59, since Windows has no :60.
  out->wSecond = static_cast<WORD>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
  // Milliseconds are truncated, so 999,999,999 ns give 999.
  out->wMilliseconds = static_cast<WORD>(nanoseconds / 1'000'000);
}

timespec Now(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return now;
}

}  // namespace

// Going through a file time yields UTC fields by the same arithmetic FileTimeToSystemTime uses.
void GetSystemTime(LPSYSTEMTIME time) {
  if (time == nullptr) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  FileTimeToSystemTime(&now, time);
}

void GetLocalTime(LPSYSTEMTIME time) {
  if (time == nullptr) return;
  const timespec now = Now(CLOCK_REALTIME);
  tm fields{};
  localtime_r(&now.tv_sec, &fields);
  FillDate(time, fields, now.tv_nsec);
}

void GetSystemTimeAsFileTime(LPFILETIME time) {
  if (time == nullptr) return;
  const timespec now = Now(CLOCK_REALTIME);
  // sys_days{} is 1970-01-01, so this is the seconds from 1601 to 1970. Adding it to the Unix
  // seconds gives seconds since 1601, and tv_nsec / 100 adds the ticks within the second.
  const int64_t epochOffset = duration_cast<seconds>(sys_days{} - kFileTimeEpoch).count();
  FILETIME result = FromTicks(
      static_cast<uint64_t>((now.tv_sec + epochOffset) * kTicksPerSecond + now.tv_nsec / 100));
  *time = result;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  if (systemTime == nullptr || fileTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // date.ok() rejects months outside 1 to 12 and days past the end of the month, such as February
  // 29 of 1900 or 2023.
  const year_month_day date{year{systemTime->wYear}, month{systemTime->wMonth},
                            day{systemTime->wDay}};
  if (!date.ok() || systemTime->wYear < 1601 || systemTime->wYear > 30827 ||
      systemTime->wHour > 23 || systemTime->wMinute > 59 || systemTime->wSecond > 59 ||
      systemTime->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // For example, 1601-01-02 12:00:00.500 is day 1 and 129,600 seconds, which gives
  // 1,296,000,000,000 + 5,000,000 ticks.
  const int64_t days = (sys_days{date} - kFileTimeEpoch).count();
  const int64_t seconds =
      days * 86400 + systemTime->wHour * 3600 + systemTime->wMinute * 60 + systemTime->wSecond;
  *fileTime = FromTicks(static_cast<uint64_t>(seconds * kTicksPerSecond +
                                              systemTime->wMilliseconds * kTicksPerMillisecond));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  // The limit keeps the tick count within int64_t for the signed arithmetic below.
  if (fileTime == nullptr || systemTime == nullptr || ToTicks(*fileTime) > 0x7FFFFFFFFFFFFFFFull) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int64_t ticks = static_cast<int64_t>(ToTicks(*fileTime));
  const int64_t totalSeconds = ticks / kTicksPerSecond;
  // Ticks are never negative here, so plain division and remainder split them into whole days and
  // the second of the day; sys_days then handles leap years.
  const int64_t days = totalSeconds / 86400;
  const int64_t secondOfDay = totalSeconds % 86400;
  const sys_days date = kFileTimeEpoch + sys_days::duration{days};
  const year_month_day ymd{date};
  systemTime->wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
  systemTime->wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
  systemTime->wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
  // c_encoding numbers Sunday 0 through Saturday 6, as wDayOfWeek does.
  systemTime->wDayOfWeek = static_cast<WORD>(weekday{date}.c_encoding());
  systemTime->wHour = static_cast<WORD>(secondOfDay / 3600);
  systemTime->wMinute = static_cast<WORD>(secondOfDay / 60 % 60);
  systemTime->wSecond = static_cast<WORD>(secondOfDay % 60);
  // The ticks left within the second are truncated to milliseconds, so 5,009,999 ticks give 500.
  systemTime->wMilliseconds = static_cast<WORD>(ticks % kTicksPerSecond / kTicksPerMillisecond);
  return TRUE;
}

ULONGLONG GetTickCount64() {
  const timespec now = Now(CLOCK_MONOTONIC);
  // Seconds and whole milliseconds of the monotonic clock, unaffected by changes to the wall
  // clock.
  return static_cast<ULONGLONG>(now.tv_sec) * 1000u +
         static_cast<ULONGLONG>(now.tv_nsec) / 1'000'000u;
}

DWORD GetTickCount() {
  // Keeps the low 32 bits, so the count wraps to 0 every 2^32 milliseconds.
  return static_cast<DWORD>(GetTickCount64());
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  if (milliseconds == INFINITE) {
    // pause returns after each handled signal, so the loop goes back to waiting.
    for (;;) pause();
  }
  // For example, 1500 ms become 1 s and 500,000,000 ns.
  timespec remaining{static_cast<time_t>(milliseconds / 1000),
                     static_cast<long>(milliseconds % 1000) * 1'000'000L};
  // When a signal interrupts it, nanosleep writes the time still to sleep into remaining, so the
  // loop sleeps only for the rest. Any other error ends the sleep early.
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}
