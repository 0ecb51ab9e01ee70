/*
 * Checks the four helpers that apply a grid cell's printf-style format to one number. Output uses
 * only the first conversion of the value's kind, prints the rest of the text literally with "%%"
 * as one "%", and falls back to the bare value when no usable conversion is found, so "%s", "%d"
 * and "%999lf" all give "2.5" for a double and "x %" gives just "2". Scanning must match the
 * literal text before the conversion and reports whether a number was read.
 */
#include "common/GridNumberFormat.h"

#include <gtest/gtest.h>

namespace {

struct DoubleOut {
  const char* format;
  double value;
  const char* text;
};

// A unit or a stray conversion in a format never reaches printf as a conversion.
TEST(GridNumberFormat, DoubleThroughItsOneFloatingConversion) {
  // "%.2lf %.3lf" prints "1.00 %.3lf", the second conversion staying text; "%.0lf" turns 2.5 into
  // "2" by printf's own rounding.
  const DoubleOut cases[] = {
      {"%.2lf [%]", 2.5, "2.50 [%]"},       {"%.2lf [%%]", 2.5, "2.50 [%]"},
      {"%.3lf%", 1.0, "1.000%"},            {"%s", 2.5, "2.5"},
      {"%d", 2.5, "2.5"},                   {"", 2.5, "2.5"},
      {"%n", 2.5, "2.5"},                   {"%lg", 1e-5, "1e-05"},
      {"%8.2f|", 3.14159, "    3.14|"},     {"%.2lf %.3lf", 1.0, "1.00 %.3lf"},
      {"%s %.1lf", 1.25, "%s 1.2"},         {"%999lf", 2.5, "2.5"},
      {"%.1e m", 1234.0, "1.2e+03 m"},      {"%+.1f", 2.0, "+2.0"},
      {"x %", 2.0, "2"},                    {"%.0lf", 2.5, "2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatGridDouble(c.format, c.value), c.text) << c.format;
}

struct IntOut {
  const char* format;
  LONG value;
  const char* text;
};

TEST(GridNumberFormat, IntThroughItsOneIntegerConversion) {
  const IntOut cases[] = {
      {"%ld", 7, "7"},          {"%.2lf", 7, "7"},          {"%5ld", 7, "    7"},
      {"Nr. %ld %", 3, "Nr. 3 %"}, {"%s %ld", 3, "%s 3"},   {"%d%%", -4, "-4%"},
      {"%ld", 2147483647, "2147483647"}, {"%ld", -2147483647 - 1, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGridInt(c.format, c.value), c.text) << c.format;
}

struct DoubleIn {
  const char* text;
  const char* format;
  bool read;
  double value;
};

TEST(GridNumberFormat, ScanDoubleMatchesTheTextBeforeTheConversion) {
  // "12345" with "%3lf" reads only three characters, 123; "1e-400" underflows to 0 yet counts as
  // read; "y=3" against "x=%lf" fails at the literal.
  const DoubleIn cases[] = {
      {"2.5", "%lf", true, 2.5},        {" 2.5x", "%lf", true, 2.5},
      {"abc", "%lf", false, -1.0},      {"", "%lf", false, -1.0},
      {"2.50 [%]", "%lf", true, 2.5},   {"x=3", "x=%lf", true, 3.0},
      {"y=3", "x=%lf", false, -1.0},    {"x = 3", "x = %lf", true, 3.0},
      {"-.5", "%lf", true, -0.5},       {"+4", "%lf", true, 4.0},
      {"--4", "%lf", false, -1.0},      {"1e-400", "%lf", true, 0.0},
      {"12345", "%3lf", true, 123.0},   {"7", "%ld", true, 7.0},
      {"2.5", "%s", true, 2.5},         {"1e3", "%lg", true, 1000.0},
  };
  for (const auto& c : cases) {
    // -1 shows whether a failed scan left the value as it was.
    double value = -1.0;
    EXPECT_EQ(ScanGridDouble(c.text, c.format, value) != FALSE, c.read) << c.text << " " << c.format;
    EXPECT_EQ(value, c.value) << c.text << " " << c.format;
  }
}

struct IntIn {
  const char* text;
  const char* format;
  bool read;
  LONG value;
};

// A floating input format on an int cell scans as "%ld": a double never lands in an integer.
TEST(GridNumberFormat, ScanIntFallsBackToTheIntegerDefault) {
  // Text beyond the LONG range is clamped, 99999999999 to 2147483647; "2.9" with a floating format
  // reads 2, since "%ld" stops at the point.
  const IntIn cases[] = {
      {"7", "%ld", true, 7},          {"2.9", "%lf", true, 2},
      {"-5", "%ld", true, -5},        {"+4", "%ld", true, 4},
      {"x", "%ld", false, -1},        {"99999999999", "%ld", true, 2147483647},
      {"-99999999999", "%ld", true, -2147483647 - 1},
      {"Nr. 12", "Nr. %d", true, 12},
  };
  for (const auto& c : cases) {
    LONG value = -1;
    EXPECT_EQ(ScanGridInt(c.text, c.format, value) != FALSE, c.read) << c.text << " " << c.format;
    EXPECT_EQ(value, c.value) << c.text << " " << c.format;
  }
}

}  // namespace
