// A profile's wall lines with their parameters and group texts, as the tests compare them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"

struct WallLineRecord {
  WLine record;
  int param;
  std::string group;
};

inline std::vector<WallLineRecord> WallLines(int profile) {
  std::vector<WallLineRecord> lines(static_cast<size_t>(ZRN_PRO_GetnWLine(profile)));
  for (size_t i = 0; i < lines.size(); ++i) {
    const int index = static_cast<int>(i);
    EXPECT_EQ(ZRN_PRO_GetWLine(profile, index, &lines[i].record), 1);
    EXPECT_EQ(ZRN_PRO_GetWLineParam(profile, index, &lines[i].param), 1);
    EXPECT_TRUE(zornal::GetWLineGroupForTest(profile, index, lines[i].group));
  }
  return lines;
}

// The largest coordinate of the lines, the scale of their rounding errors.
inline double Extent(const std::vector<WallLineRecord>& lines) {
  double extent = 0;
  for (const WallLineRecord& line : lines) {
    for (double v : {line.record.x1, line.record.y1, line.record.x2, line.record.y2}) {
      extent = std::max(extent, std::fabs(v));
    }
  }
  return extent;
}
