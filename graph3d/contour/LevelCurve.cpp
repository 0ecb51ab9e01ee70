#include "graph3d/contour/LevelCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "graph3d/contour/GeometricMap.h"
#include "graph3d/contour/LevelTriangle.h"
#include "platform/base/carray.h"

namespace {

// Ends closer than this in x and in y are one point, on a mesh of unit extent or more.
const double kJoin = 0.0001;
// A mesh gets about this many grid cells per segment end, so a search looks at a few ends
// however many classes cut it.
const double kCellsPerEnd = 0.5;
// At least the grid of a small mesh, and no more than a key can number.
const int kMinCells = 100;
const int kMaxCells = 4096;
// A cell holding more ends than this makes the grid's cells twice the tolerance: ends crowd along
// a few lines when few triangles cross many classes, where cells sized for an even spread would
// hold thousands. Such a grid is mostly empty, and keeps only the cells in use.
const int kCrowdedCell = 16;
// A level of no more segments than this is searched through them for joins instead of through
// the point map, where the ends of thousands of other levels may lie as near.
const size_t kFewSegments = 32;

using CLine2D = CLevelCurve::CLine2D;
using CPoint2D = CLevelCurve::CPoint2D;

// The join tolerance of a mesh: kJoin, shrunk with a mesh smaller than a unit so that it stays a
// small part of a triangle there, and never below the rounding of the coordinates themselves.
double JoinTolerance(double minX, double minY, double maxX, double maxY) {
  const double extent = std::fmax(maxX - minX, maxY - minY);
  if (!(extent > 0) || !std::isfinite(extent)) return kJoin;
  const double magnitude = std::fmax(std::fmax(std::fabs(minX), std::fabs(maxX)),
                                     std::fmax(std::fabs(minY), std::fabs(maxY)));
  return std::fmax(kJoin * std::fmin(1.0, extent),
                   64 * std::numeric_limits<double>::epsilon() * magnitude);
}

// The working data of one computation: every segment and isolated point by level, and the
// segment ends in a point map. The map's ids are indexes into m_segments.
class ContourPieces {
 public:
  ContourPieces(int nTriangles, const double* triangles) {
    for (int t = 0; t < nTriangles; ++t) {
      for (int v = 0; v < 3; ++v) {
        const double* vertex = triangles + 9 * static_cast<size_t>(t) + 3 * v;
        m_minX = std::fmin(m_minX, vertex[0]);
        m_maxX = std::fmax(m_maxX, vertex[0]);
        m_minY = std::fmin(m_minY, vertex[1]);
        m_maxY = std::fmax(m_maxY, vertex[1]);
      }
    }
    m_tolerance = JoinTolerance(m_minX, m_minY, m_maxX, m_maxY);
  }

  double Tolerance() const { return m_tolerance; }

  // Segments and points are kept under the class limit the triangle found them on, not under
  // the value it holds the level by: that is a vertex's own value when the vertex lies on the
  // limit, and would never be found again by the exact limit.
  void Collect(int nTriangles, const double* triangles, double min, double max, int classes) {
    CLevelTriangle triangle;
    CArray<double> levels;
    CArray<double> points;
    for (int t = 0; t < nTriangles; ++t) {
      const double* record = triangles + 9 * static_cast<size_t>(t);
      triangle.ResetLevels();
      triangle.SetRange(min, max, classes);
      triangle.CopyFrom(record);
      triangle.Split();
      triangle.GetLevels(levels);
      for (int l = 0; l < levels.GetSize(); ++l) {
        double limit = 0;
        if (!triangle.GetLevelLimit(levels[l], limit)) continue;
        if (!triangle.GetLevelPoints(levels[l], points)) continue;
        double key = ((max - min) / classes) * limit + min;
        // Ends that are one point make an isolated point: the lines on either side join across
        // it, where a segment this short would be joined by the wrong end or left over.
        if (points.GetSize() == 6 && !Near(points[0], points[1], points[3], points[4])) {
          const CLine2D segment{points[0], points[3], points[1], points[4]};
          AddSegment(key, segment, IsEdge(record, segment));
        } else if (points.GetSize() == 3 || points.GetSize() == 6) {
          m_pointsByLevel[key].push_back(CPoint2D{points[0], points[1]});
        }
      }
    }
    MapSegmentEnds();
    DropRepeatedEdges();
  }

  const std::vector<CPoint2D>* PointsOf(double level) const {
    auto found = m_pointsByLevel.find(level);
    return found == m_pointsByLevel.end() ? nullptr : &found->second;
  }
  const std::vector<int>* SegmentsOf(double level) const {
    auto found = m_segmentsByLevel.find(level);
    return found == m_segmentsByLevel.end() ? nullptr : &found->second;
  }

  // A point of level i is reported unless a segment end (of any level) or a point of the level
  // already reported lies on it: every triangle around a vertex on a limit holds that vertex as
  // a point of the limit.
  BOOL TakeIsolatedPoint(const CPoint2D& point, int i) {
    if (m_ends.FindNear(point.x, point.y, m_candidates)) return FALSE;
    m_reported.FindNear(point.x, point.y, m_candidates);
    for (int k = 0; k < m_candidates.GetSize(); ++k) {
      if (m_candidates[k] == i) return FALSE;
    }
    m_reported.InsertPoint(point.x, point.y, i);
    return TRUE;
  }

  BOOL IsUsed(int s) const { return m_used[static_cast<size_t>(s)]; }

  // Starts at segment s and joins unused segments of its level at either end until none fits.
  // s is used from here on, so that a later polyline touching it cannot take it a second time.
  std::deque<CPoint2D> Polyline(int s) {
    m_used[static_cast<size_t>(s)] = 1;
    const CLine2D& first = m_segments[static_cast<size_t>(s)];
    std::deque<CPoint2D> line{CPoint2D{first.x1, first.y1}, CPoint2D{first.x2, first.y2}};
    for (;;) {
      FindCandidates(s, line);
      if (m_candidates.IsEmpty()) break;
      BOOL joined = FALSE;
      for (int k = 0; k < m_candidates.GetSize(); ++k) {
        int q = m_candidates[k];
        if (IsUsed(q)) continue;
        if (Join(m_segments[static_cast<size_t>(q)], line)) {
          m_used[static_cast<size_t>(q)] = 1;
          joined = TRUE;
        }
      }
      if (!joined) break;
    }
    return line;
  }

 private:
  void AddSegment(double level, const CLine2D& segment, BOOL onEdge) {
    int id = static_cast<int>(m_segments.size());
    m_segments.push_back(segment);
    m_levelOf.push_back(level);
    m_used.push_back(0);
    m_onEdge.push_back(onEdge ? 1 : 0);
    m_segmentsByLevel[level].push_back(id);
  }

  // Both ends at vertices of the triangle: the level runs along a mesh edge, which the triangle
  // on the edge's other side reports as well.
  static BOOL IsEdge(const double* record, const CLine2D& segment) {
    auto isVertex = [record](double x, double y) {
      for (int v = 0; v < 3; ++v)
        if (record[3 * v] == x && record[3 * v + 1] == y) return true;
      return false;
    };
    return isVertex(segment.x1, segment.y1) && isVertex(segment.x2, segment.y2);
  }

  // The grid is laid once every segment is known, with its cells scaled to their number.
  void MapSegmentEnds() {
    const double width = m_maxX - m_minX;
    const double height = m_maxY - m_minY;
    const double cells = kCellsPerEnd * 2 * static_cast<double>(m_segments.size());
    int nx = kMinCells, ny = kMinCells;
    if (width > 0 && height > 0 && cells > double(kMinCells) * kMinCells) {
      const double side = std::sqrt(width * height / cells);
      nx = static_cast<int>(std::fmin(std::fmax(std::ceil(width / side), kMinCells), kMaxCells));
      ny = static_cast<int>(std::fmin(std::fmax(std::ceil(height / side), kMinCells), kMaxCells));
    }
    m_ends.SetTolerance(m_tolerance);
    MapEnds(nx, ny);
    const int fineX = static_cast<int>(std::fmin(std::ceil(width / (2 * m_tolerance)), kMaxCells));
    const int fineY = static_cast<int>(std::fmin(std::ceil(height / (2 * m_tolerance)), kMaxCells));
    if ((fineX > nx || fineY > ny) && m_ends.LargestCell() > kCrowdedCell)
      MapEnds(std::max(nx, fineX), std::max(ny, fineY));
    m_reported.InitGrid(m_minX, m_minY, m_maxX, m_maxY, kMinCells, kMinCells);
    m_reported.SetTolerance(m_tolerance);
  }

  void MapEnds(int nx, int ny) {
    m_ends.InitGrid(m_minX, m_minY, m_maxX, m_maxY, nx, ny);
    for (size_t id = 0; id < m_segments.size(); ++id) {
      const CLine2D& segment = m_segments[id];
      m_ends.InsertPoint(segment.x1, segment.y1, static_cast<int>(id));
      m_ends.InsertPoint(segment.x2, segment.y2, static_cast<int>(id));
    }
  }

  // A segment along a mesh edge comes from the triangles on both sides; the later copy is
  // dropped, so that no segment is drawn twice nor joined back onto its twin.
  void DropRepeatedEdges() {
    for (size_t s = 0; s < m_segments.size(); ++s) {
      if (!m_onEdge[s]) continue;
      const CLine2D& segment = m_segments[s];
      m_ends.FindNear(segment.x1, segment.y1, m_candidates);
      for (int k = 0; k < m_candidates.GetSize(); ++k) {
        const size_t q = static_cast<size_t>(m_candidates[k]);
        if (q >= s || !m_onEdge[q] || m_used[q] || m_levelOf[q] != m_levelOf[s]) continue;
        if (SameEnds(m_segments[q], segment)) {
          m_used[s] = 1;
          break;
        }
      }
    }
  }

  BOOL Near(double x1, double y1, double x2, double y2) const {
    return std::fabs(x1 - x2) < m_tolerance && std::fabs(y1 - y2) < m_tolerance;
  }

  BOOL SameEnds(const CLine2D& a, const CLine2D& b) const {
    return (Near(a.x1, a.y1, b.x1, b.y1) && Near(a.x2, a.y2, b.x2, b.y2)) ||
           (Near(a.x1, a.y1, b.x2, b.y2) && Near(a.x2, a.y2, b.x1, b.y1));
  }

  // The unused segments of s's level near the line's end, then those near its start. Another
  // level's end that happens to lie within the tolerance belongs to another line.
  void FindCandidates(int s, const std::deque<CPoint2D>& line) {
    const double level = m_levelOf[static_cast<size_t>(s)];
    const std::vector<int>& ofLevel = m_segmentsByLevel.find(level)->second;
    if (ofLevel.size() <= kFewSegments) {
      NearEndsOf(ofLevel, line.back(), m_candidates);
      NearEndsOf(ofLevel, line.front(), m_nearStart);
    } else {
      m_ends.FindNear(line.back().x, line.back().y, m_candidates);
      m_ends.FindNear(line.front().x, line.front().y, m_nearStart);
    }
    m_candidates.Append(m_nearStart);
    int kept = 0;
    for (int k = 0; k < m_candidates.GetSize(); ++k) {
      int q = m_candidates[k];
      if (q != s && !IsUsed(q) && m_levelOf[static_cast<size_t>(q)] == level)
        m_candidates[kept++] = q;
    }
    m_candidates.SetSize(kept);
  }

  // The ends among the segments of one level that the point map would find near p, in the
  // order it gives them: by cell, column first, then as they were put in (a segment's first end
  // before its second).
  void NearEndsOf(const std::vector<int>& segments, const CPoint2D& p, CArray<int, int>& ids) {
    m_found.clear();
    for (int q : segments) {
      const CLine2D& segment = m_segments[static_cast<size_t>(q)];
      if (Within(segment.x1, segment.y1, p)) m_found.push_back({m_ends.CellKey(segment.x1, segment.y1), 2L * q, q});
      if (Within(segment.x2, segment.y2, p)) m_found.push_back({m_ends.CellKey(segment.x2, segment.y2), 2L * q + 1, q});
    }
    std::sort(m_found.begin(), m_found.end(), [](const FoundEnd& a, const FoundEnd& b) {
      return a.cell != b.cell ? a.cell < b.cell : a.order < b.order;
    });
    ids.RemoveAll();
    for (const FoundEnd& end : m_found) ids.Add(end.id);
  }

  // The point map's test: strictly within the tolerance in x and in y.
  BOOL Within(double x, double y, const CPoint2D& p) const {
    return std::fabs(x - p.x) < m_tolerance && std::fabs(y - p.y) < m_tolerance;
  }

  // Q's first or second end at the line's start, then at its end; the first of these that
  // holds joins. When both of Q's ends lie at the same end of the line (Q shorter than twice the
  // tolerance), the nearer one joins: the other would draw Q back over itself.
  BOOL Join(const CLine2D& q, std::deque<CPoint2D>& line) const {
    const CPoint2D first{q.x1, q.y1};
    const CPoint2D second{q.x2, q.y2};
    for (int atEnd = 0; atEnd < 2; ++atEnd) {
      const CPoint2D& end = atEnd ? line.back() : line.front();
      const BOOL firstThere = Near(first.x, first.y, end.x, end.y);
      const BOOL secondThere = Near(second.x, second.y, end.x, end.y);
      if (!firstThere && !secondThere) continue;
      const BOOL useFirst =
          firstThere && (!secondThere || Distance(first, end) <= Distance(second, end));
      const CPoint2D& other = useFirst ? second : first;
      if (atEnd)
        line.push_back(other);
      else
        line.push_front(other);
      return TRUE;
    }
    return FALSE;
  }

  static double Distance(const CPoint2D& a, const CPoint2D& b) {
    return std::fmax(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
  }

  double m_minX = 1e10, m_minY = 1e10, m_maxX = -1e10, m_maxY = -1e10;
  double m_tolerance = kJoin;
  // In blocks: one array of a million segments would come fresh from the system each time.
  std::deque<CLine2D> m_segments;
  std::vector<double> m_levelOf;
  std::vector<char> m_used;
  std::vector<char> m_onEdge;
  // Keyed by the exact limit value; 0.0 and -0.0 hash alike.
  std::unordered_map<double, std::vector<int>> m_segmentsByLevel;
  std::unordered_map<double, std::vector<CPoint2D>> m_pointsByLevel;
  CGeometricMap m_ends;
  CGeometricMap m_reported;
  CArray<int, int> m_candidates;
  CArray<int, int> m_nearStart;
  struct FoundEnd {
    uint32_t cell;
    long order;
    int id;
  };
  std::vector<FoundEnd> m_found;
};

}  // namespace

void CLevelCurve::OnPoint(double, double, double) {}

void CLevelCurve::OnSegment(double, double, double, double, double) {}

void CLevelCurve::OnLabel(double, double, double, double) {}

void CLevelCurve::ComputeLevelCurves(int nTriangles, const double* triangles, double min, double max,
                                     int classes, double labelSpacing) {
  m_min = min;
  m_max = max;
  m_classes = classes;
  if (nTriangles <= 0 || classes <= 0 || triangles == nullptr) return;

  ContourPieces pieces(nTriangles, triangles);
  m_joinTolerance = pieces.Tolerance();
  pieces.Collect(nTriangles, triangles, min, max, classes);

  for (int i = 0; i <= classes; ++i) {
    double level = ((max - min) / classes) * i + min;
    if (const std::vector<CPoint2D>* points = pieces.PointsOf(level)) {
      for (const CPoint2D& point : *points) {
        if (pieces.TakeIsolatedPoint(point, i)) OnPoint(point.x, point.y, level);
      }
    }
    if (const std::vector<int>* segments = pieces.SegmentsOf(level)) {
      for (int s : *segments) {
        if (pieces.IsUsed(s)) continue;
        ReportPolyline(pieces.Polyline(s), level, labelSpacing);
      }
    }
  }
}

// Labels go on the first segment and then on the first segment that starts at least the
// spacing after the start of the previous labelled one. Directions pointing left are turned by
// half a turn and anchored at the segment's end, so the text reads left to right.
void CLevelCurve::ReportPolyline(const std::deque<CPoint2D>& points, double level, double labelSpacing) {
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    OnSegment(points[k].x, points[k].y, points[k + 1].x, points[k + 1].y, level);
  }
  double d = labelSpacing;
  for (size_t k = 1; k < points.size(); ++k) {
    double dx = points[k].x - points[k - 1].x;
    double dy = points[k].y - points[k - 1].y;
    double len = std::sqrt(dx * dx + dy * dy);
    if (d >= labelSpacing) {
      double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
      if (angle < 0) angle += 360;
      const CPoint2D* anchor = &points[k - 1];
      if (angle > 135 && angle < 315) {
        angle += 180;
        anchor = &points[k];
      }
      OnLabel(anchor->x, anchor->y, angle, level);
      d = len;
    } else {
      d += len;
    }
  }
}
