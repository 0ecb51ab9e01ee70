#include <gtest/gtest.h>

#include <limits>

#include "graph3d/contour/ValueToColor.h"

namespace {

struct ColorCase {
  double min, max;
  int classes;
  double value;
  int colourType;
  COLORREF expected;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const ColorCase kCases[] = {
    // five classes on the ramp, at each limit of 0..10
    {0, 10, 5, 0, 0, 0x00FF0000},
    {0, 10, 5, 2, 0, RGB(0, 252, 255)},
    {0, 10, 5, 4, 0, RGB(0, 255, 4)},
    {0, 10, 5, 6, 0, RGB(252, 255, 0)},
    {0, 10, 5, 8, 0, 0x000000FF},
    {0, 10, 5, 10, 0, 0x000000FF},  // the top limit shares the top class
    // half a step above a limit rounds up, a hair less does not
    {0, 10, 5, 3, 0, RGB(0, 255, 4)},
    {0, 10, 5, 2.999, 0, RGB(0, 252, 255)},
    // beyond the range
    {0, 10, 5, -5, 0, 0x00FF0000},
    {0, 10, 5, 50, 0, 0x000000FF},
    {0, 10, 5, kNaN, 0, 0x00FF0000},
    // two classes: the ends of the ramp and of the grey scale
    {0, 10, 2, 2.4, 0, 0x00FF0000},
    {0, 10, 2, 5, 0, 0x000000FF},
    {0, 10, 2, 0, 1, RGB(64, 64, 64)},
    {0, 10, 2, 10, 1, RGB(234, 234, 234)},
    {0, 10, 5, 4, 7, RGB(149, 149, 149)},
    // the cyan-to-green quarter starts at full blue, not past it
    {0, 256, 256, 64, 0, RGB(0, 255, 255)},
    // one class, or no range: the bottom colour
    {0, 10, 1, 10, 0, 0x00FF0000},
    {0, 10, 1, 10, 1, RGB(64, 64, 64)},
    {3, 3, 5, 7, 0, 0x00FF0000},
    {3, 3, 5, 7, 1, RGB(64, 64, 64)},
    {kNaN, 10, 5, 7, 0, 0x00FF0000},
    // no classes on a range: the top colour
    {0, 10, 0, 0, 0, 0x000000FF},
    {0, 10, 0, 0, 1, RGB(234, 234, 234)},
};

TEST(ValueToColor, ClassColours) {
  for (const ColorCase& c : kCases) {
    EXPECT_EQ(c.expected, ValueToColor(c.min, c.max, c.classes, c.value, c.colourType))
        << c.min << ".." << c.max << " in " << c.classes << " classes, value " << c.value << ", type "
        << c.colourType;
  }
}

}  // namespace
