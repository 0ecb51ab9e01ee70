// Prints our contour polylines for the peer checks: "polyline LEVEL N x y ..." per polyline and
// "point LEVEL x y" per isolated point, LEVEL the index of the level in the given list.
#pragma once

#include <cstdio>
#include <vector>

#include "graph3d/contour/LevelCurve.h"

namespace contour_test {

// With one label per polyline, each label closes the polyline whose segments came before it.
class PolylinePrinter : public CLevelCurve {
 public:
  explicit PolylinePrinter(const std::vector<double>& levels) : m_levels(levels) {}

  void OnPoint(double x, double y, double level) override {
    std::printf("point %d %.17g %.17g\n", LevelIndex(level), x, y);
  }
  void OnSegment(double x1, double y1, double x2, double y2, double) override {
    if (m_points.empty()) m_points = {x1, y1};
    m_points.push_back(x2);
    m_points.push_back(y2);
  }
  void OnLabel(double, double, double, double level) override {
    std::printf("polyline %d %zu", LevelIndex(level), m_points.size() / 2);
    for (double v : m_points) std::printf(" %.17g", v);
    std::printf("\n");
    m_points.clear();
  }

 private:
  int LevelIndex(double level) const {
    for (size_t i = 0; i < m_levels.size(); ++i) {
      if (m_levels[i] == level) return static_cast<int>(i);
    }
    return -1;
  }

  std::vector<double> m_levels;
  std::vector<double> m_points;
};

}  // namespace contour_test
