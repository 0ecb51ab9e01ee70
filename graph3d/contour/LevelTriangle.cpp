#include "graph3d/contour/LevelTriangle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Class positions this close to each other make a flat triangle.
const double kFlat = 0.001;
// A range narrower than this has no classes.
const double kNoRange = 1e-9;
// Margin that keeps a crossing off a vertex sitting on a class limit.
const double kOnLimit = 1e-6;
// Edges whose ends differ by less than this in class position cross nothing.
const double kFlatEdge = 0.0001;

}  // namespace

CLevelTriangle::CLevelTriangle() : m_vertex{} {}

double CLevelTriangle::FloorTol(double c) {
  return c >= 0 ? std::trunc(c + 1e-8) : std::trunc(c - 0.99999999);
}

void CLevelTriangle::SetRange(double min, double max, int classes) {
  m_min = min;
  m_max = max;
  m_classes = classes;
  UpdateTolerance();
}

// The tolerance is a fraction of the class step. Taken as it comes it is NaN for no classes on
// an empty range and negative for a reversed one, and then no point would ever merge with or be
// found in its level.
void CLevelTriangle::UpdateTolerance() {
  double eps = std::fabs((m_max - m_min) * 5e-7 / m_classes);
  m_eps = (std::isfinite(eps) && eps >= 1e-12) ? eps : 1e-12;
}

void CLevelTriangle::SetVertex(int i, double x, double y, double value) {
  if (i < 0 || i > 2) return;
  m_vertex[i][0] = x;
  m_vertex[i][1] = y;
  m_vertex[i][2] = value;
}

void CLevelTriangle::SetVertex(int i, const double* vertex) {
  if (i < 0 || i > 2 || vertex == nullptr) return;
  SetVertex(i, vertex[0], vertex[1], vertex[2]);
}

void CLevelTriangle::CopyFrom(const double* vertices) {
  if (vertices == nullptr) return;
  for (int i = 0; i < 3; ++i) SetVertex(i, vertices + 3 * i);
}

double CLevelTriangle::LevelAt(double index) const {
  return ((m_max - m_min) / m_classes) * index + m_min;
}

double CLevelTriangle::LevelValue(int i) const { return LevelAt(i); }

double CLevelTriangle::ValueToClass(double v) const {
  if (m_classes == 0 || !(std::fabs(m_max - m_min) > kNoRange)) return 0;
  return (v - m_min) / ((m_max - m_min) / m_classes);
}

int CLevelTriangle::ValueToKey(double v) const {
  double step = (m_max - m_min) / (static_cast<double>(m_classes) * 10000);
  if (step == 0) return 0;
  double key = std::trunc((v - m_min + step / 2) / step);
  // A key an int cannot hold (or NaN) has no meaning; 0 is what an empty step gives too.
  if (!(std::fabs(key) <= std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(key);
}

void CLevelTriangle::ResetLevels() {
  for (auto& vertex : m_vertex) std::fill(std::begin(vertex), std::end(vertex), 0.0);
  m_min = m_max = 0;
  m_classes = 0;
  UpdateTolerance();
  m_sorted.clear();
  m_levels.clear();
  for (int i = 0; i < m_levelCount; ++i) m_points[static_cast<size_t>(i)].clear();
  m_levelCount = 0;
}

// The latest level met wins among several matches. Adding needs a difference below the
// tolerance, reading accepts one equal to it.
int CLevelTriangle::FindLevel(double level, BOOL inclusive) const {
  for (int i = m_levelCount - 1; i >= 0; --i) {
    double diff = std::fabs(m_levels[static_cast<size_t>(i)] - level);
    if (inclusive ? diff <= m_eps : diff < m_eps) return i;
  }
  return -1;
}

void CLevelTriangle::AddLevelPoint(double sortKey, double x, double y, double level) {
  int found = FindLevel(level, FALSE);
  if (found < 0) {
    found = m_levelCount++;
    m_levels.push_back(level);
    if (m_points.size() < m_levels.size()) m_points.emplace_back();
    auto greater = std::find_if(m_sorted.begin(), m_sorted.end(), [&](double v) { return v > sortKey; });
    m_sorted.insert(greater, sortKey);
  }
  std::vector<double>& points = m_points[static_cast<size_t>(found)];
  points.push_back(x);
  points.push_back(y);
  points.push_back(level);
}

void CLevelTriangle::GetLevels(CArray<double>& levels) const {
  levels.RemoveAll();
  for (double level : m_sorted) levels.Add(level);
}

BOOL CLevelTriangle::GetLevelPoints(double level, CArray<double>& points) const {
  int found = FindLevel(level, TRUE);
  if (found < 0) return FALSE;
  const std::vector<double>& source = m_points[static_cast<size_t>(found)];
  points.SetSize(static_cast<int>(source.size()));
  std::copy(source.begin(), source.end(), points.GetData());
  return TRUE;
}

void CLevelTriangle::Split() {
  double c[3];
  for (int i = 0; i < 3; ++i) c[i] = ValueToClass(m_vertex[i][2]);

  if (std::fabs(c[0] - c[1]) < kFlat && std::fabs(c[1] - c[2]) < kFlat) {
    double mean = (m_vertex[0][2] + m_vertex[1][2] + m_vertex[2][2]) / 3;
    for (const auto& v : m_vertex) AddLevelPoint(mean, v[0], v[1], mean);
    return;
  }

  // Below needs a margin, above does not; the band displays rely on exactly this asymmetry.
  double outside = 0;
  BOOL isOutside = FALSE;
  if (c[0] < -kFlat && c[1] < -kFlat && c[2] < -kFlat) {
    outside = -1;
    isOutside = TRUE;
  } else if (c[0] > m_classes && c[1] > m_classes && c[2] > m_classes) {
    outside = static_cast<double>(m_classes) + 1;
    isOutside = TRUE;
  }
  if (isOutside) {
    double level = LevelAt(outside);
    for (const auto& v : m_vertex) AddLevelPoint(level, v[0], v[1], level);
    return;
  }

  // Vertices first, so that a limit through a vertex keeps the vertex's own value.
  for (const auto& v : m_vertex) AddLevelPoint(v[2], v[0], v[1], v[2]);
  AddEdgePoints(0, 1, 2, c);
  AddEdgePoints(1, 2, 0, c);
  AddEdgePoints(2, 0, 1, c);
}

void CLevelTriangle::AddEdgePoint(int i, int j, double position, double ci, double d, double level) {
  const double* pi = m_vertex[i];
  const double* pj = m_vertex[j];
  double x = pi[0] + (pj[0] - pi[0]) * (position - ci) / d;
  double y = pi[1] + (pj[1] - pi[1]) * (position - ci) / d;
  AddLevelPoint(level, x, y, level);
}

// Adds the class-limit crossings of the edge i-j from i towards j, then the point where the
// line through the third vertex n meets the edge, which cuts the triangle into pieces bounded
// by at most two levels.
void CLevelTriangle::AddEdgePoints(int i, int j, int n, const double* c) {
  double ci = c[i];
  double cj = c[j];
  double d = cj - ci;
  // An infinite value would make the crossings endless.
  if (!(std::fabs(d) > kFlatEdge) || !std::isfinite(d)) return;

  // Limits beyond one class outside the range only cut pieces that take the outside colour
  // anyway; counting them all would never end for a value far off the range.
  double lowest = std::min(-1.0, m_classes + 1.0);
  double highest = std::max(-1.0, m_classes + 1.0);
  if (d > 0) {
    for (double k = std::max(FloorTol(ci), lowest); k < cj && k <= highest; k += 1) {
      if (k - ci > kOnLimit && cj - k > kOnLimit) AddEdgePoint(i, j, k, ci, d, LevelAt(k));
    }
  } else {
    for (double k = std::min(FloorTol(ci), highest); k > cj && k >= lowest; k -= 1) {
      if (k - ci < -kOnLimit && cj - k < -kOnLimit) AddEdgePoint(i, j, k, ci, d, LevelAt(k));
    }
  }

  // A third vertex on a limit needs no cut: the limit's crossing on this edge is one. Measured
  // from the nearest whole number, so that a vertex a hair below a limit counts as on it, as one
  // a hair above does; otherwise its level gets a third point and its contour line is lost.
  double cn = c[n];
  if (!(std::fabs(cn - std::nearbyint(cn)) > kOnLimit)) return;
  BOOL inside = d > 0 ? (cn - ci > kOnLimit && cn - cj < -kOnLimit)
                      : (cn - ci < -kOnLimit && cn - cj > kOnLimit);
  if (inside) AddEdgePoint(i, j, cn, ci, d, m_vertex[n][2]);
}
