#include "graph3d/contour/ValueToColor.h"

#include <algorithm>
#include <cmath>

namespace {

// The class nearest to v, halves rounding up; the top limit shares the colour of the class
// below it. An empty range has one class.
double NearestClass(double min, double max, int classes, double v) {
  if (max == min) return 0;
  double position = std::trunc((v - min) / ((max - min) / classes) + 0.5);
  if (!std::isfinite(position)) return 0;
  if (position >= classes) position = static_cast<double>(classes) - 1;
  return position;
}

COLORREF Ramp(int t) {
  if (t < 64) return RGB(0, 4 * t, 255);
  if (t < 128) return RGB(0, 255, std::min(255, 4 * (128 - t)));
  if (t < 192) return RGB(4 * (t - 128), 255, 0);
  return RGB(255, 4 * (255 - t), 0);
}

}  // namespace

COLORREF ValueToColor(double min, double max, int classes, double value, int colourType) {
  double v = std::min(max, std::max(min, value));
  double cls = NearestClass(min, max, classes, v);
  double top = static_cast<double>(classes) - 1;
  // One class spans no ramp at all: it takes the bottom colour, not 0/0.
  if (colourType != 0) {
    double g = top == 0 ? 64 : 64 - std::trunc((-170.0 / top) * cls);
    int grey = static_cast<int>(std::clamp(g, 0.0, 255.0));
    return RGB(grey, grey, grey);
  }
  double t = top == 0 ? 0 : std::trunc(255.0 / top * cls);
  return Ramp(static_cast<int>(std::clamp(t, 0.0, 255.0)));
}
