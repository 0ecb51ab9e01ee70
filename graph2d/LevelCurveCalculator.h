// CLevelCurveCalculator: contour lines computed without drawing, kept level by level for a
// container to read back. One calculator serves every control of the module.
#pragma once

#include <unordered_map>
#include <vector>

#include "graph3d/contour/LevelCurve.h"

class CLevelCurveCalculator : public CLevelCurve {
 public:
  // A segment that starts where the level's latest polyline ends (closer than the computation's
  // join tolerance in x and in y: 0.0001 on a mesh of unit extent or more) extends it; any other
  // starts a new polyline of two points.
  void OnSegment(double x1, double y1, double x2, double y2, double level) override;
  // An isolated point is a polyline of one point.
  void OnPoint(double x, double y, double level) override;

  void RemoveAll();
  // x, y, x, y, ... of every polyline of the level one after the other, and the point count of
  // each; NULL when the level has no entry. Levels are found by exact equality only.
  const std::vector<double>* GetCoordinates(double level) const;
  const std::vector<int>* GetSizes(double level) const;

 private:
  // Keyed by the exact level: 0.0 and -0.0 are one key, NaN is never found.
  std::unordered_map<double, std::vector<double>> m_Coordinates;
  std::unordered_map<double, std::vector<int>> m_Sizes;
};

// The module's calculator: NULL until the first CreateLevelCurveCalculator and after
// DeleteLevelCurveCalculator. Unloading the module frees it.
CLevelCurveCalculator* GetLevelCurveCalculator();
CLevelCurveCalculator& CreateLevelCurveCalculator();
void DeleteLevelCurveCalculator();
