#include "graph3d/contour/LevelCurve.h"

#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "graph3d/contour/GeometricMap.h"
#include "graph3d/contour/LevelTriangle.h"
#include "platform/base/carray.h"

namespace {

// Ends closer than this in x and in y are one point.
const double kJoin = 0.0001;
// A level whose class position is this close to a whole number is a class limit.
const double kOnLimit = 1e-6;

using CLine2D = CLevelCurve::CLine2D;
using CPoint2D = CLevelCurve::CPoint2D;

BOOL Near(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kJoin && std::fabs(y1 - y2) < kJoin;
}

// The working data of one computation: every segment and isolated point by level, and the
// segment ends in a point map. The map's ids are indexes into m_segments.
class ContourPieces {
 public:
  ContourPieces(int nTriangles, const double* triangles) {
    double minX = 1e10, minY = 1e10, maxX = -1e10, maxY = -1e10;
    for (int t = 0; t < nTriangles; ++t) {
      for (int v = 0; v < 3; ++v) {
        const double* vertex = triangles + 9 * static_cast<size_t>(t) + 3 * v;
        minX = std::fmin(minX, vertex[0]);
        maxX = std::fmax(maxX, vertex[0]);
        minY = std::fmin(minY, vertex[1]);
        maxY = std::fmax(maxY, vertex[1]);
      }
    }
    m_ends.InitGrid(minX, minY, maxX, maxY, 100, 100);
  }

  // Segments and points are kept under the class limit found for them, not under the value the
  // triangle holds: that is a vertex's own value when the vertex lies on the limit within the
  // level tolerance, and would never be found again by the exact limit.
  void Collect(int nTriangles, const double* triangles, double min, double max, int classes) {
    CLevelTriangle triangle;
    CArray<double> levels;
    CArray<double> points;
    for (int t = 0; t < nTriangles; ++t) {
      triangle.ResetLevels();
      triangle.SetRange(min, max, classes);
      triangle.CopyFrom(triangles + 9 * static_cast<size_t>(t));
      triangle.Split();
      triangle.GetLevels(levels);
      for (int l = 0; l < levels.GetSize(); ++l) {
        double c = triangle.ValueToClass(levels[l]);
        double n = CLevelTriangle::FloorTol(c);
        if (!(std::fabs(c - n) < kOnLimit)) continue;
        if (!triangle.GetLevelPoints(levels[l], points)) continue;
        double key = ((max - min) / classes) * n + min;
        if (points.GetSize() == 6) {
          AddSegment(key, CLine2D{points[0], points[3], points[1], points[4]});
        } else if (points.GetSize() == 3) {
          m_pointsByLevel[key].push_back(CPoint2D{points[0], points[1]});
        }
      }
    }
  }

  const std::vector<CPoint2D>* PointsOf(double level) const {
    auto found = m_pointsByLevel.find(level);
    return found == m_pointsByLevel.end() ? nullptr : &found->second;
  }
  const std::vector<int>* SegmentsOf(double level) const {
    auto found = m_segmentsByLevel.find(level);
    return found == m_segmentsByLevel.end() ? nullptr : &found->second;
  }

  BOOL OnSegmentEnd(const CPoint2D& point) {
    return m_ends.FindNear(point.x, point.y, m_candidates);
  }

  BOOL IsUsed(int s) const { return m_used[static_cast<size_t>(s)]; }

  // Starts at segment s and joins unused segments of any level at either end until none fits.
  std::deque<CPoint2D> Polyline(int s) {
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
  void AddSegment(double level, const CLine2D& segment) {
    int id = static_cast<int>(m_segments.size());
    m_segments.push_back(segment);
    m_used.push_back(0);
    m_segmentsByLevel[level].push_back(id);
    m_ends.InsertPoint(segment.x1, segment.y1, id);
    m_ends.InsertPoint(segment.x2, segment.y2, id);
  }

  // The segments near the line's end, then those near its start, without s and the used ones.
  void FindCandidates(int s, const std::deque<CPoint2D>& line) {
    m_ends.FindNear(line.back().x, line.back().y, m_candidates);
    m_ends.FindNear(line.front().x, line.front().y, m_nearStart);
    m_candidates.Append(m_nearStart);
    int kept = 0;
    for (int k = 0; k < m_candidates.GetSize(); ++k) {
      int q = m_candidates[k];
      if (q != s && !IsUsed(q)) m_candidates[kept++] = q;
    }
    m_candidates.SetSize(kept);
  }

  static BOOL Join(const CLine2D& q, std::deque<CPoint2D>& line) {
    CPoint2D start = line.front();
    CPoint2D end = line.back();
    if (Near(q.x1, q.y1, start.x, start.y)) {
      line.push_front(CPoint2D{q.x2, q.y2});
    } else if (Near(q.x2, q.y2, start.x, start.y)) {
      line.push_front(CPoint2D{q.x1, q.y1});
    } else if (Near(q.x1, q.y1, end.x, end.y)) {
      line.push_back(CPoint2D{q.x2, q.y2});
    } else if (Near(q.x2, q.y2, end.x, end.y)) {
      line.push_back(CPoint2D{q.x1, q.y1});
    } else {
      return FALSE;
    }
    return TRUE;
  }

  std::vector<CLine2D> m_segments;
  std::vector<char> m_used;
  // Keyed by the exact limit value; 0.0 and -0.0 hash alike.
  std::unordered_map<double, std::vector<int>> m_segmentsByLevel;
  std::unordered_map<double, std::vector<CPoint2D>> m_pointsByLevel;
  CGeometricMap m_ends;
  CArray<int, int> m_candidates;
  CArray<int, int> m_nearStart;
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
  pieces.Collect(nTriangles, triangles, min, max, classes);

  for (int i = 0; i <= classes; ++i) {
    double level = ((max - min) / classes) * i + min;
    if (const std::vector<CPoint2D>* points = pieces.PointsOf(level)) {
      for (const CPoint2D& point : *points) {
        if (!pieces.OnSegmentEnd(point)) OnPoint(point.x, point.y, level);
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
