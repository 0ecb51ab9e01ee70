// CTime: a point in time as seconds since 1970-01-01 UTC, what file status records carry.
#pragma once

#include <cstdint>

class CTime {
 public:
  CTime() = default;
  explicit CTime(int64_t time) : m_time(time) {}
  int64_t GetTime() const { return m_time; }
  bool operator==(const CTime& other) const { return m_time == other.m_time; }
  bool operator!=(const CTime& other) const { return m_time != other.m_time; }
  bool operator<(const CTime& other) const { return m_time < other.m_time; }

 private:
  int64_t m_time = 0;
};
