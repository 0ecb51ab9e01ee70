/*
 * Checks the conversions between SYSTEMTIME fields and FILETIME tick counts, the current-time
 * readers against the C library, and the millisecond tick counters. Ticks and FileTime split and
 * join the two DWORD halves of a FILETIME, which counts 100-nanosecond ticks since 1601-01-01 UTC.
 * Known dates are converted in both directions, invalid fields must fail with
 * ERROR_INVALID_PARAMETER, and the tick counts are sampled in a tight loop.
 */
#include "platform/base/systime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdlib>
#include <ctime>

namespace {

ULONGLONG Ticks(const FILETIME& time) {
  return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTime(ULONGLONG ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace

// File times of known instants, worked out from the day count since 1601-01-01.
TEST(SystemTime, KnownDatesBothWays) {
  // The Unix epoch is 134774 days after 1601-01-01 (369 years with 89 leap days). That is
  // 11644473600 seconds, or 116444736000000000 ticks at ten million per second.
  const struct {
    SYSTEMTIME time;
    ULONGLONG ticks;
  } cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},                             // a Monday
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},         // Thursday, Unix epoch
      {{2000, 2, 2, 29, 12, 34, 56, 789}, 125963012967890000ull},   // Tuesday, leap day
      {{2024, 12, 2, 31, 23, 59, 59, 999}, 133801631999990000ull},  // Tuesday
      {{30828, 9, 4, 14, 2, 48, 5, 477},
       0x7FFFFFFFFFFFFFFFull - 5807},  // the last one Windows takes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time.wYear);
    FILETIME fileTime{0xDEADBEEF, 0xDEADBEEF};
    // The year-30828 case is checked only from the tick count back to fields; the forward
    // conversion is skipped for it.
    if (c.time.wYear <= 30827) {
      ASSERT_TRUE(SystemTimeToFileTime(&c.time, &fileTime));
      EXPECT_EQ(Ticks(fileTime), c.ticks);
    }
    SYSTEMTIME back;
    // The output is filled with a byte pattern first, so every field must be written by the call
    // to match.
    std::memset(&back, 0xB0, sizeof back);
    // The tick count is rebuilt from the table, so the reverse check runs even when the forward
    // conversion was skipped.
    fileTime = FileTime(c.ticks);
    ASSERT_TRUE(FileTimeToSystemTime(&fileTime, &back));
    EXPECT_EQ(back.wYear, c.time.wYear);
    EXPECT_EQ(back.wMonth, c.time.wMonth);
    EXPECT_EQ(back.wDayOfWeek, c.time.wDayOfWeek);
    EXPECT_EQ(back.wDay, c.time.wDay);
    EXPECT_EQ(back.wHour, c.time.wHour);
    EXPECT_EQ(back.wMinute, c.time.wMinute);
    EXPECT_EQ(back.wSecond, c.time.wSecond);
    EXPECT_EQ(back.wMilliseconds, c.time.wMilliseconds);
  }
}

TEST(SystemTime, OutOfRangeFailsWithInvalidParameter) {
  // Each entry breaks one field: a year before 1601, 29 February in a non-leap year, month 13 or
  // 0, 31 April, day 0, hour 24, minute 60, second 60, or 1000 milliseconds.
  const SYSTEMTIME bad[] = {
      {1600, 12, 0, 31, 0, 0, 0, 0},  {2023, 2, 0, 29, 0, 0, 0, 0}, {2024, 13, 0, 1, 0, 0, 0, 0},
      {2024, 0, 0, 1, 0, 0, 0, 0},    {2024, 4, 0, 31, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0, 0},
      {2024, 1, 0, 1, 24, 0, 0, 0},   {2024, 1, 0, 1, 0, 60, 0, 0}, {2024, 1, 0, 1, 0, 0, 60, 0},
      {2024, 1, 0, 1, 0, 0, 0, 1000},
  };
  for (const auto& time : bad) {
    // A non-zero error code is set first, so the check below proves that the failing call set
    // ERROR_INVALID_PARAMETER itself.
    SetLastError(0xDEADBEEF);
    FILETIME fileTime{1, 2};
    EXPECT_FALSE(SystemTimeToFileTime(&time, &fileTime))
        << time.wYear << "-" << time.wMonth << "-" << time.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // This count has the top bit set, one past the largest signed 64-bit value, and must be
  // rejected.
  const FILETIME tooLate = FileTime(0x8000000000000000ull);
  SYSTEMTIME out;
  SetLastError(0xDEADBEEF);
  EXPECT_FALSE(FileTimeToSystemTime(&tooLate, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SystemTime, NowAgreesWithTheCLibrary) {
  const std::time_t before = std::time(nullptr);
  SYSTEMTIME utc;
  GetSystemTime(&utc);
  FILETIME fileTime;
  GetSystemTimeAsFileTime(&fileTime);
  const std::time_t after = std::time(nullptr);

  const ULONGLONG unixEpoch = 116444736000000000ull;
  // Subtracting the epoch's ticks and dividing by ten million gives whole Unix seconds, comparable
  // with time().
  const ULONGLONG seconds = (Ticks(fileTime) - unixEpoch) / 10000000ull;
  EXPECT_GE(seconds, static_cast<ULONGLONG>(before));
  // time() reads a coarse clock that may trail the precise one by a tick across a second boundary.
  EXPECT_LE(seconds, static_cast<ULONGLONG>(after) + 1);

  FILETIME fromUtc;
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &fromUtc));
  const ULONGLONG utcSeconds = (Ticks(fromUtc) - unixEpoch) / 10000000ull;
  EXPECT_GE(utcSeconds, static_cast<ULONGLONG>(before));
  EXPECT_LE(utcSeconds, static_cast<ULONGLONG>(after) + 1);

  // Local time is the C library's local time; time() reads a coarse clock, so allow one second.
  SYSTEMTIME local;
  const std::time_t now = std::time(nullptr);
  GetLocalTime(&local);
  std::tm fields{};
  // struct tm counts years from 1900 and months from zero, hence the offsets.
  fields.tm_year = local.wYear - 1900;
  fields.tm_mon = local.wMonth - 1;
  fields.tm_mday = local.wDay;
  fields.tm_hour = local.wHour;
  fields.tm_min = local.wMinute;
  fields.tm_sec = local.wSecond;
  // A tm_isdst of -1 lets mktime decide daylight saving itself. mktime also fills tm_wday, which
  // is compared with the day of week below.
  fields.tm_isdst = -1;
  const std::time_t localSeconds = mktime(&fields);
  EXPECT_LE(std::llabs(static_cast<long long>(localSeconds - now)), 1);
  EXPECT_EQ(local.wDayOfWeek, fields.tm_wday);
}

TEST(TickCount, NeverGoesBackAndIsTheLowPartOfTheWideCount) {
  ULONGLONG previous64 = GetTickCount64();
  DWORD previous = GetTickCount();
  for (int i = 0; i < 100000; ++i) {
    const ULONGLONG before = GetTickCount64();
    const DWORD now = GetTickCount();
    const ULONGLONG after = GetTickCount64();
    ASSERT_GE(before, previous64);
    ASSERT_GE(after, before);
    // Differences, as callers take them, so a wrap in between is no step back.
    ASSERT_LT(static_cast<DWORD>(now - previous), 0x80000000u);
    // The 32-bit count taken between two 64-bit readings may advance no more than they did, which
    // holds only if it is their low 32 bits.
    ASSERT_LE(static_cast<DWORD>(now - static_cast<DWORD>(before)), after - before) << "tick " << i;
    previous64 = after;
    previous = now;
  }
}

