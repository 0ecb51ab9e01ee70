// A container's number format applied to one value: one checked floating-point conversion at
// most, anything else shown as given.
#include <gtest/gtest.h>

#include "graph3d/contour/FormatValuePattern.h"

namespace {

struct FormatCase {
  const char* pattern;
  const char* shown;
};

const FormatCase kCases[] = {
    {"%.2f", "5.00"},
    {"%8.3lf", "   5.000"},
    {"%g kN", "5 kN"},
    {"%.1f%%", "5.0%"},
    {"%-6.1e|", "5.0e+00|"},
    {"%+G", "+5"},
    {"kN", "kN"},
    {"100%% ", "100% "},
    {"", ""},
    // Anything else is not used as a format.
    {"%s", "%s"},
    {"%n", "%n"},
    {"%d", "%d"},
    {"%*f", "%*f"},
    {"%Lf", "%Lf"},
    {"%f %f", "%f %f"},
    {"%999f", "%999f"},
    {"%.100f", "%.100f"},
    {"%", "%"},
    {"%%%s", "%%%s"},
    {"%llf", "%llf"},
};

TEST(FormatValuePattern, OneFloatingConversionAtMost) {
  for (const FormatCase& c : kCases)
    EXPECT_EQ(FormatValuePattern(c.pattern, 5.0), c.shown) << c.pattern;
  EXPECT_EQ(FormatValuePattern(nullptr, 5.0), "");
}

}  // namespace
