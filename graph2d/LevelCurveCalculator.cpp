/*
 * Collects the contour pieces of a level-curve pass in one process-wide calculator, keyed by the
 * exact level value. OnSegment and OnPoint append flat x, y pairs per level and record each
 * piece's point count. GetCoordinates and GetSizes read them back, with null for a level that has
 * no pieces. Get returns null until Create has run, and Delete drops everything.
 */
#include "graph2d/LevelCurveCalculator.h"

#include <cmath>
#include <memory>

namespace {

// Constant-initialised, so no order of static initialisation can find it unset.
std::unique_ptr<CLevelCurveCalculator> theCalculator;

}  // namespace

CLevelCurveCalculator* GetLevelCurveCalculator() { return theCalculator.get(); }

CLevelCurveCalculator& CreateLevelCurveCalculator() {
  if (theCalculator == nullptr) theCalculator = std::make_unique<CLevelCurveCalculator>();
  return *theCalculator;
}

void DeleteLevelCurveCalculator() { theCalculator.reset(); }

void CLevelCurveCalculator::OnSegment(double x1, double y1, double x2, double y2, double level) {
  std::vector<double>& points = m_Coordinates[level];
  std::vector<int>& sizes = m_Sizes[level];
  const size_t n = points.size();
  const double join = m_joinTolerance;
  // A segment that starts within the join tolerance of the last stored point, in both x and y,
  // adds only its end to the current piece. For example, (0,0)-(1,0) followed by (1,0)-(2,0)
  // stores 0,0,1,0,2,0 with size 3.
  if (n >= 2 && !sizes.empty() && std::fabs(points[n - 2] - x1) < join &&
      std::fabs(points[n - 1] - y1) < join) {
    points.push_back(x2);
    points.push_back(y2);
    ++sizes.back();
    return;
  }
  // Otherwise a new two-point piece starts.
  points.insert(points.end(), {x1, y1, x2, y2});
  sizes.push_back(2);
}

void CLevelCurveCalculator::OnPoint(double x, double y, double level) {
  std::vector<double>& points = m_Coordinates[level];
  points.push_back(x);
  points.push_back(y);
  m_Sizes[level].push_back(1);
}

void CLevelCurveCalculator::RemoveAll() {
  m_Coordinates.clear();
  m_Sizes.clear();
}

const std::vector<double>* CLevelCurveCalculator::GetCoordinates(double level) const {
  auto found = m_Coordinates.find(level);
  return found == m_Coordinates.end() ? nullptr : &found->second;
}

const std::vector<int>* CLevelCurveCalculator::GetSizes(double level) const {
  auto found = m_Sizes.find(level);
  return found == m_Sizes.end() ? nullptr : &found->second;
}
