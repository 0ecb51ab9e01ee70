// Walks the faces of the centre-line graph along the strips' sides. Each half-edge is walked on
// its right side, so the material lies on the left: outer boundaries come out counter-clockwise,
// the boundaries of cells clockwise.
#include "outside/zornal/outline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "outside/zornal/outline_union.h"
#include "outside/zornal/vec2.h"

namespace zornal {

namespace {

// Intersections farther from the joint than this many thicknesses are bevelled.
constexpr double kMitreLimit = 4.0;

using Loop = std::vector<ZRN_DRAWPOINT>;

// Half-edge 2e runs along piece e, 2e+1 against it.
struct HalfEdges {
  const WallGraph& g;
  std::vector<std::vector<int>> outgoing;  // per node, sorted by angle

  const WallEdge& Edge(int h) const { return g.edges[h / 2]; }
  bool Forward(int h) const { return h % 2 == 0; }
  int Origin(int h) const { return Forward(h) ? Edge(h).from : Edge(h).to; }
  int Dest(int h) const { return Forward(h) ? Edge(h).to : Edge(h).from; }
  Vec2 Direction(int h) const {
    const Vec2 d = g.nodes[Dest(h)] - g.nodes[Origin(h)];
    return d * (1.0 / Length(d));
  }
  double StartThickness(int h) const { return Forward(h) ? Edge(h).tFrom : Edge(h).tTo; }
  double EndThickness(int h) const { return Forward(h) ? Edge(h).tTo : Edge(h).tFrom; }
  // The right side of a half-edge is side 2 of its piece when it runs along it, else side 1.
  double EndRadius(int h) const { return Forward(h) ? Edge(h).radiusTo[1] : Edge(h).radiusFrom[0]; }
  double StartRadius(int h) const {
    return Forward(h) ? Edge(h).radiusFrom[1] : Edge(h).radiusTo[0];
  }
  Vec2 RightNormal(int h) const {
    const Vec2 d = Direction(h);
    return {d.y, -d.x};
  }
  Vec2 SideStart(int h) const {
    return g.nodes[Origin(h)] + RightNormal(h) * (StartThickness(h) / 2);
  }
  Vec2 SideEnd(int h) const { return g.nodes[Dest(h)] + RightNormal(h) * (EndThickness(h) / 2); }
  Vec2 SideDirection(int h) const {
    const Vec2 d = SideEnd(h) - SideStart(h);
    return d * (1.0 / Length(d));
  }

  // The next half-edge round the face right of h: counter-clockwise after h's twin.
  int Next(int h) const {
    const std::vector<int>& out = outgoing[Dest(h)];
    const auto it = std::find(out.begin(), out.end(), h ^ 1);
    return std::next(it) == out.end() ? out.front() : *std::next(it);
  }
};

HalfEdges MakeHalfEdges(const WallGraph& g) {
  HalfEdges he{g, std::vector<std::vector<int>>(g.nodes.size())};
  for (size_t e = 0; e < g.edges.size(); ++e) {
    if (g.edges[e].link) continue;
    he.outgoing[g.edges[e].from].push_back(static_cast<int>(2 * e));
    he.outgoing[g.edges[e].to].push_back(static_cast<int>(2 * e + 1));
  }
  for (std::vector<int>& out : he.outgoing) {
    std::vector<std::pair<double, int>> keyed;
    for (int h : out) {
      const Vec2 d = he.Direction(h);
      keyed.push_back({std::atan2(d.y, d.x), h});
    }
    std::sort(keyed.begin(), keyed.end());
    for (size_t k = 0; k < out.size(); ++k) out[k] = keyed[k].second;
  }
  return he;
}

void AddPoint(Loop& loop, Vec2 p, int kind = ZRN_POINT_PLAIN) {
  loop.push_back({p.x, p.y, kind, 0});
}

// A corner of a face before its fillet is laid: the fillet needs the corners on either side.
struct Corner {
  Vec2 p;
  Vec2 in, out;  // the directions of the sides that meet there
  double radius = 0;
  double turn = 0;
};

using Corners = std::vector<Corner>;

void AddPoint(Corners& corners, Vec2 p) {
  corners.push_back({p, {}, {}, 0, 0});
}

// A corner, rounded by a tangent arc when it has a radius.
void AddCorner(Corners& corners, Vec2 corner, Vec2 in, Vec2 out, double radius) {
  const double turn = std::atan2(std::abs(Cross(in, out)), Dot(in, out));
  if (!(radius > 0) || turn < 1e-9 || turn > std::numbers::pi - 1e-6) {
    AddPoint(corners, corner);
    return;
  }
  corners.push_back({corner, in, out, radius, turn});
}

// Lays the fillets. A side that runs backwards lies inside plates that overlap beyond their
// joint, so the corners at its ends are buried and get none. False when a fillet does not fit:
// it and its neighbour need more of a side than there is between their corners.
bool LayFillets(Corners& corners, double tolerance, Loop& loop) {
  const size_t n = corners.size();
  const auto prev = [n](size_t i) { return (i + n - 1) % n; };
  std::vector<bool> buried(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (corners[i].radius == 0) continue;
    const Corner& before = corners[prev(i)];
    const Corner& after = corners[(i + 1) % n];
    buried[i] = Dot(corners[i].p - before.p, corners[i].in) < 0 ||
                Dot(after.p - corners[i].p, corners[i].out) < 0;
  }
  std::vector<double> tangent(n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    if (buried[i]) corners[i].radius = 0;
    if (corners[i].radius > 0) tangent[i] = corners[i].radius * std::tan(corners[i].turn / 2);
  }
  bool fit = true;
  for (size_t i = 0; i < n && fit; ++i) {
    const size_t j = prev(i);
    if (tangent[i] == 0 && tangent[j] == 0) continue;
    const Vec2 along = tangent[i] > 0 ? corners[i].in : corners[j].out;
    fit = tangent[i] + tangent[j] <= Dot(corners[i].p - corners[j].p, along) + tolerance;
  }
  for (size_t i = 0; i < n; ++i) {
    const Corner& c = corners[i];
    if (tangent[i] == 0) {
      AddPoint(loop, c.p);
      continue;
    }
    const bool left = Cross(c.in, c.out) > 0;
    const Vec2 t1 = c.p - c.in * tangent[i];
    const Vec2 towardsCentre = left ? LeftNormal(c.in) : LeftNormal(c.in) * -1.0;
    AddPoint(loop, t1);
    AddPoint(loop, t1 + towardsCentre * c.radius, left ? ZRN_POINT_ARC_CCW : ZRN_POINT_ARC_CW);
    AddPoint(loop, c.p + c.out * tangent[i]);
  }
  return fit;
}

// The points where the right sides of h and its successor meet at their common node.
void AddJoint(const HalfEdges& he, int h, int next, Corners& loop) {
  const Vec2 node = he.g.nodes[he.Dest(h)];
  const Vec2 endIn = he.SideEnd(h), startOut = he.SideStart(next);
  const Vec2 dirIn = he.SideDirection(h), dirOut = he.SideDirection(next);
  if (next == (h ^ 1)) {
    // A free end, cut square.
    const Vec2 across = startOut - endIn;
    const double width = Length(across);
    if (!(width > 0)) {
      AddPoint(loop, endIn);
      return;
    }
    const Vec2 cut = across * (1.0 / width);
    AddCorner(loop, endIn, dirIn, cut, he.EndRadius(h));
    AddCorner(loop, startOut, cut, dirOut, he.StartRadius(next));
    return;
  }
  const double cross = Cross(dirIn, dirOut);
  const double thickness = std::max(he.EndThickness(h), he.StartThickness(next));
  if (std::abs(cross) > 1e-12) {
    const double s = Cross(startOut - endIn, dirOut) / cross;
    const Vec2 corner = endIn + dirIn * s;
    if (Length(corner - node) <= kMitreLimit * thickness) {
      AddCorner(loop, corner, dirIn, dirOut, std::max(he.EndRadius(h), he.StartRadius(next)));
      return;
    }
  } else if (Dot(dirIn, dirOut) > 0 && Length(startOut - endIn) <= he.g.tolerance) {
    return;  // straight on along one side: no corner
  }
  AddPoint(loop, endIn);
  AddPoint(loop, startOut);
}

double SignedArea(const Loop& loop) {
  double twice = 0;
  const ZRN_DRAWPOINT* prev = nullptr;
  const ZRN_DRAWPOINT* first = nullptr;
  for (const ZRN_DRAWPOINT& p : loop) {
    if (p.kind != ZRN_POINT_PLAIN) continue;
    if (prev) twice += prev->x * p.y - p.x * prev->y;
    if (!first) first = &p;
    prev = &p;
  }
  if (prev) twice += prev->x * first->y - first->x * prev->y;
  return twice / 2;
}

// Joins a loop into the polygon through its nearest pair of points that are not arc centres.
void Bridge(Loop& polygon, const Loop& loop) {
  size_t bestI = 0, bestJ = 0;
  double best = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < polygon.size(); ++i) {
    if (polygon[i].kind != ZRN_POINT_PLAIN) continue;
    for (size_t j = 0; j < loop.size(); ++j) {
      if (loop[j].kind != ZRN_POINT_PLAIN) continue;
      const double d = std::hypot(polygon[i].x - loop[j].x, polygon[i].y - loop[j].y);
      if (d < best) {
        best = d;
        bestI = i;
        bestJ = j;
      }
    }
  }
  if (best == std::numeric_limits<double>::infinity()) return;
  Loop joined(polygon.begin(), polygon.begin() + bestI + 1);
  joined.insert(joined.end(), loop.begin() + bestJ, loop.end());
  joined.insert(joined.end(), loop.begin(), loop.begin() + bestJ + 1);
  joined.insert(joined.end(), polygon.begin() + bestI, polygon.end());
  polygon.swap(joined);
}

}  // namespace

std::vector<std::vector<ZRN_DRAWPOINT>> WalkFaces(const WallGraph& graph, bool& filletsFit) {
  const HalfEdges he = MakeHalfEdges(graph);
  filletsFit = true;
  std::vector<bool> walked(graph.edges.size() * 2, false);
  std::vector<Loop> walks;
  for (size_t e = 0; e < graph.edges.size(); ++e) {
    if (graph.edges[e].link) continue;
    for (int start : {static_cast<int>(2 * e), static_cast<int>(2 * e + 1)}) {
      if (walked[start]) continue;
      Corners corners;
      int h = start;
      do {
        walked[h] = true;
        const int next = he.Next(h);
        AddJoint(he, h, next, corners);
        h = next;
      } while (h != start);
      Loop loop;
      if (!LayFillets(corners, graph.tolerance, loop)) filletsFit = false;
      if (!loop.empty()) walks.push_back(std::move(loop));
    }
  }
  return walks;
}

Outline BuildOutline(const WallGraph& graph) {
  Outline outline;
  std::vector<std::pair<double, Loop>> loops;
  for (Loop& loop : JoinOverlaps(WalkFaces(graph, outline.filletsFit))) {
    const double area = SignedArea(loop);
    loops.push_back({area, std::move(loop)});
  }
  if (loops.empty()) return outline;
  // The largest outer boundary carries the others.
  std::stable_sort(loops.begin(), loops.end(), [](const auto& a, const auto& b) {
    return std::abs(a.first) > std::abs(b.first);
  });
  Loop polygon = std::move(loops.front().second);
  for (size_t k = 1; k < loops.size(); ++k) Bridge(polygon, loops[k].second);
  outline.points = std::move(polygon);
  return outline;
}

}  // namespace zornal
