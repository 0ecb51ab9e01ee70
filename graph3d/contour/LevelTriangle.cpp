#include "graph3d/contour/LevelTriangle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Class positions this close to each other make a flat triangle.
const double kFlat = 0.001;
// A range narrower than this has no classes.
const double kNoRange = 1e-9;
// Beyond this snap distance (in class steps) a chain of close vertex values could reach from one
// class limit to the next.
const double kMaxSnap = 0.2;

const double kNotALimit = std::numeric_limits<double>::quiet_NaN();

// Up to this many levels a search goes through them all; beyond it through the levels by value.
const int kLinearLevels = 8;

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
  m_sortKeys.clear();
  m_sorted.clear();
  m_sortedStale = FALSE;
  m_byValue.clear();
  m_byValueStale = FALSE;
  m_limitLevels.clear();
  m_levels.clear();
  m_limits.clear();
  for (int i = 0; i < m_levelCount; ++i) m_points[static_cast<size_t>(i)].clear();
  m_levelCount = 0;
}

// The latest level met wins among several matches. Adding needs a difference below the
// tolerance, reading accepts one equal to it.
int CLevelTriangle::FindLevel(double level, BOOL inclusive) const {
  if (m_levelCount > kLinearLevels) return FindLevelIndexed(level, inclusive);
  for (int i = m_levelCount - 1; i >= 0; --i) {
    double diff = std::fabs(m_levels[static_cast<size_t>(i)] - level);
    if (inclusive ? diff <= m_eps : diff < m_eps) return i;
  }
  return -1;
}

// The same answer as the search through all levels. A level that is not finite is never within
// the tolerance of anything, so it stays out of the index. The window is wider than the
// tolerance by the rounding of its bounds; the exact test decides inside it.
int CLevelTriangle::FindLevelIndexed(double level, BOOL inclusive) const {
  if (!std::isfinite(level)) return -1;
  if (m_byValueStale) {
    m_byValue.clear();
    for (int i = 0; i < m_levelCount; ++i) {
      const double value = m_levels[static_cast<size_t>(i)];
      if (std::isfinite(value)) m_byValue.emplace_back(value, i);
    }
    std::sort(m_byValue.begin(), m_byValue.end());
    m_byValueStale = FALSE;
  }
  const double window = 2 * m_eps + 4 * std::numeric_limits<double>::epsilon() * std::fabs(level);
  auto it = std::lower_bound(m_byValue.begin(), m_byValue.end(), std::make_pair(level - window, -1));
  int found = -1;
  for (; it != m_byValue.end() && it->first <= level + window; ++it) {
    const double diff = std::fabs(it->first - level);
    if ((inclusive ? diff <= m_eps : diff < m_eps) && it->second > found) found = it->second;
  }
  return found;
}

int CLevelTriangle::NewLevel(double sortKey, double level, double limit) {
  const int index = m_levelCount++;
  m_levels.push_back(level);
  m_limits.push_back(limit);
  if (m_points.size() < m_levels.size()) m_points.emplace_back();
  m_sortKeys.push_back(sortKey);
  m_sortedStale = TRUE;
  m_byValueStale = TRUE;
  return index;
}

void CLevelTriangle::AddPoint(int index, double x, double y, double level) {
  std::vector<double>& points = m_points[static_cast<size_t>(index)];
  points.push_back(x);
  points.push_back(y);
  points.push_back(level);
}

void CLevelTriangle::AddLevelPoint(double sortKey, double x, double y, double level) {
  int found = FindLevel(level, FALSE);
  if (found < 0) found = NewLevel(sortKey, level, kNotALimit);
  AddPoint(found, x, y, level);
}

// Each sort key goes before the first one greater than it, so equal keys keep the order they
// were met in. Without NaN that is a stable sort; with one the order depends on when each key
// came, and is built key by key as they came.
void CLevelTriangle::GetLevels(CArray<double>& levels) const {
  if (m_sortedStale) {
    m_sorted.clear();
    if (std::none_of(m_sortKeys.begin(), m_sortKeys.end(), [](double v) { return std::isnan(v); })) {
      m_sorted = m_sortKeys;
      std::stable_sort(m_sorted.begin(), m_sorted.end());
    } else {
      for (double key : m_sortKeys)
        m_sorted.insert(std::find_if(m_sorted.begin(), m_sorted.end(), [&](double v) { return v > key; }), key);
    }
    m_sortedStale = FALSE;
  }
  levels.RemoveAll();
  for (double level : m_sorted) levels.Add(level);
}

BOOL CLevelTriangle::GetLevelLimit(double level, double& limit) const {
  int found = FindLevel(level, TRUE);
  if (found < 0 || std::isnan(m_limits[static_cast<size_t>(found)])) return FALSE;
  limit = m_limits[static_cast<size_t>(found)];
  return TRUE;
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

  // A value that is not finite has no place between the limits: its triangle is only its vertices.
  if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) {
    for (const auto& v : m_vertex) AddLevelPoint(v[2], v[0], v[1], v[2]);
    return;
  }
  SplitAtLevels(c);
}

// Twice the level tolerance, so that two levels Split keeps apart are never within the tolerance
// of each other when they are read back: 1e-6 class steps unless the tolerance's lower bound
// makes it more.
double CLevelTriangle::SnapDistance() const {
  double snap = 2 * m_eps / std::fabs((m_max - m_min) / m_classes);
  return snap <= kMaxSnap ? snap : kMaxSnap;
}

// Sorted by class position, neighbouring vertices within the snap distance share a level, and so
// do two vertices within it of the same class limit, which the level then lies on. One rule
// decides both, so a vertex is never near enough to a limit to keep its crossings off the edges
// and still too far to carry that limit's line itself.
void CLevelTriangle::GroupVertices(const double* c, int* group, VertexGroup* groups) const {
  const double snap = SnapDistance();
  double limit[3];
  BOOL onLimit[3];
  for (int i = 0; i < 3; ++i) {
    limit[i] = std::nearbyint(c[i]);
    onLimit[i] = std::fabs(c[i] - limit[i]) <= snap;
  }
  int order[3] = {0, 1, 2};
  if (c[order[1]] < c[order[0]]) std::swap(order[0], order[1]);
  if (c[order[2]] < c[order[1]]) std::swap(order[1], order[2]);
  if (c[order[1]] < c[order[0]]) std::swap(order[0], order[1]);
  int count = 0;
  group[order[0]] = 0;
  for (int s = 1; s < 3; ++s) {
    const int a = order[s - 1], b = order[s];
    const BOOL sameLimit = onLimit[a] && onLimit[b] && limit[a] == limit[b];
    group[b] = (c[b] - c[a] <= snap || sameLimit) ? group[a] : ++count;
  }
  for (int g = 0; g < 3; ++g) groups[g] = VertexGroup();
  for (int i = 0; i < 3; ++i) {
    if (!onLimit[i]) continue;
    groups[group[i]].onLimit = TRUE;
    groups[group[i]].limit = limit[i];
  }
}

// Every level other than the lowest and the highest vertex value crosses the triangle, with one
// point on each of two edges, so neighbouring levels bound the band between them completely.
void CLevelTriangle::SplitAtLevels(const double* c) {
  int group[3];
  VertexGroup groups[3];
  GroupVertices(c, group, groups);
  // Vertices first, so that a group keeps the value of its first vertex as its level.
  for (int i = 0; i < 3; ++i) {
    VertexGroup& g = groups[group[i]];
    const double* v = m_vertex[i];
    if (g.level < 0) g.level = NewLevel(v[2], v[2], g.onLimit ? g.limit : kNotALimit);
    AddPoint(g.level, v[0], v[1], v[2]);
  }
  IndexLimits(c);
  AddEdgePoints(0, 1, 2, c, group, groups);
  AddEdgePoints(1, 2, 0, c, group, groups);
  AddEdgePoints(2, 0, 1, c, group, groups);
}

void CLevelTriangle::AddEdgePoint(int i, int j, double position, double ci, double d, int level,
                                  double value) {
  const double* pi = m_vertex[i];
  const double* pj = m_vertex[j];
  double x = pi[0] + (pj[0] - pi[0]) * (position - ci) / d;
  double y = pi[1] + (pj[1] - pi[1]) * (position - ci) / d;
  AddPoint(level, x, y, value);
}

// Adds the class-limit crossings of the edge i-j from i towards j, then the point where the
// level of the third vertex n meets the edge, which cuts the triangle into pieces bounded by at
// most two levels. A limit that a vertex group lies on is that group's level: it crosses the
// edge only for the third vertex.
void CLevelTriangle::AddEdgePoints(int i, int j, int n, const double* c, const int* group,
                                   const VertexGroup* groups) {
  if (group[i] == group[j]) return;
  const double ci = c[i];
  const double cj = c[j];
  const double d = cj - ci;
  const VertexGroup& gi = groups[group[i]];
  const VertexGroup& gj = groups[group[j]];
  const VertexGroup& gn = groups[group[n]];
  auto isGroupLimit = [](const VertexGroup& g, double k) { return g.onLimit && g.limit == k; };

  // Limits beyond one class outside the range only cut pieces that take the outside colour
  // anyway; counting them all would never end for a value far off the range.
  const double lowest = std::min(-1.0, m_classes + 1.0);
  const double highest = std::max(-1.0, m_classes + 1.0);
  const double stride = d > 0 ? 1 : -1;
  double k = d > 0 ? std::max(std::floor(ci) + 1, lowest) : std::min(std::ceil(ci) - 1, highest);
  for (; (d > 0 ? k < cj : k > cj) && k >= lowest && k <= highest; k += stride) {
    if (isGroupLimit(gi, k) || isGroupLimit(gj, k)) continue;
    int level = isGroupLimit(gn, k) ? gn.level : LimitLevel(k);
    AddEdgePoint(i, j, k, ci, d, level, LevelAt(k));
  }

  if (group[n] == group[i] || group[n] == group[j]) return;
  const double cn = c[n];
  if (!((cn - ci) * (cn - cj) < 0)) return;
  // A group on a limit far outside the range was passed over above.
  if (gn.onLimit) {
    if (gn.limit < lowest || gn.limit > highest)
      AddEdgePoint(i, j, gn.limit, ci, d, gn.level, LevelAt(gn.limit));
    return;
  }
  AddEdgePoint(i, j, cn, ci, d, gn.level, m_vertex[n][2]);
}

// A slot for every class limit the edges can cross: those strictly between the lowest and the
// highest vertex, no further than one class outside the range (AddEdgePoints). A limit that a
// level already lies on (a vertex group's) keeps the first such level.
void CLevelTriangle::IndexLimits(const double* c) {
  const double lowest = std::min(-1.0, m_classes + 1.0);
  const double highest = std::max(-1.0, m_classes + 1.0);
  const double first = std::max(std::floor(std::min({c[0], c[1], c[2]})) + 1, lowest);
  const double last = std::min(std::ceil(std::max({c[0], c[1], c[2]})) - 1, highest);
  m_firstLimit = first;
  m_limitLevels.assign(last >= first ? static_cast<size_t>(last - first) + 1 : 0, -1);
  for (int l = 0; l < m_levelCount; ++l) {
    int* slot = LimitSlot(m_limits[static_cast<size_t>(l)]);
    if (slot && *slot < 0) *slot = l;
  }
}

int* CLevelTriangle::LimitSlot(double k) {
  const double slot = k - m_firstLimit;
  if (!(slot >= 0 && slot < static_cast<double>(m_limitLevels.size()))) return nullptr;
  return &m_limitLevels[static_cast<size_t>(slot)];
}

// The level of a class limit that no vertex lies on, made when the first edge crosses it.
int CLevelTriangle::LimitLevel(double k) {
  int* slot = LimitSlot(k);
  if (slot && *slot >= 0) return *slot;
  if (!slot) {
    for (int l = 0; l < m_levelCount; ++l) {
      if (m_limits[static_cast<size_t>(l)] == k) return l;
    }
  }
  const double level = LevelAt(k);
  const int made = NewLevel(level, level, k);
  if (slot) *slot = made;
  return made;
}
