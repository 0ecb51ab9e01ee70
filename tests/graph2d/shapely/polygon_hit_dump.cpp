// Answers the filled polygon's hit test for the outlines and points on standard input: a line
// "P n" with n lines "x y", then "Q m" with m lines "x y"; writes one line of 0 and 1 per
// outline. Numbers may be hexadecimal floating point, so they arrive bit for bit.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "graph2d/Drawable.h"

namespace {

bool ReadPoints(const char* tag, std::vector<double>& x, std::vector<double>& y) {
  std::string word;
  int count = 0;
  if (!(std::cin >> word >> count) || word != tag || count < 0) return false;
  x.resize(static_cast<size_t>(count));
  y.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::string sx, sy;
    if (!(std::cin >> sx >> sy)) return false;
    x[static_cast<size_t>(i)] = std::strtod(sx.c_str(), nullptr);
    y[static_cast<size_t>(i)] = std::strtod(sy.c_str(), nullptr);
  }
  return true;
}

}  // namespace

int main() {
  std::vector<double> x, y, qx, qy;
  while (ReadPoints("P", x, y)) {
    if (!ReadPoints("Q", qx, qy)) return 1;
    // One entry answers all the points, as in the control, where the first hit test closes and
    // turns the stored outline for good.
    CVistral2DCtrl::CDFilledPoly poly(x.data(), y.data(), static_cast<int>(x.size()));
    std::string answers;
    for (size_t i = 0; i < qx.size(); ++i) answers += poly.HitTest(qx[i], qy[i]) ? '1' : '0';
    std::printf("%s\n", answers.c_str());
  }
  return 0;
}
