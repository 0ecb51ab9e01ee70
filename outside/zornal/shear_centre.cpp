// The shear flow of a unit shear force, and the point its moment puts the force through.
//
// Each wall piece carries the mean thickness of its line. The section is cut open to a spanning
// tree, where the shear flow at any point is the first moment of the part beyond it; a single cell
// gets the constant flow that makes its twist vanish. The two flow patterns, of first moments of
// x and of y, span every bending shear flow; their resultants and moments give the shear centre
// without fixing any sign convention.
#include "outside/zornal/shear_centre.h"

#include <cmath>
#include <numeric>
#include <vector>

namespace zornal {

namespace {

struct Forest {
  std::vector<int> parentEdge;  // per node, -1 for a root or a node without pieces
  std::vector<int> order;       // nodes, each after its parent
  std::vector<int> cellCuts;    // pieces of area left out of the tree: one per independent cell
  std::vector<bool> inTree;
  int components = 0;
};

int FindRoot(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// Pieces of area join first, so a cycle that needs a link is cut at the link and is no cell.
Forest SpanningForest(const WallGraph& g) {
  Forest f;
  const int nodeCount = static_cast<int>(g.nodes.size());
  const int edgeCount = static_cast<int>(g.edges.size());
  f.inTree.assign(edgeCount, false);
  std::vector<int> set(nodeCount);
  std::iota(set.begin(), set.end(), 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < edgeCount; ++i) {
      const WallEdge& e = g.edges[i];
      if (e.link != (pass == 1)) continue;
      const int a = FindRoot(set, e.from), b = FindRoot(set, e.to);
      if (a != b) {
        set[b] = a;
        f.inTree[i] = true;
      } else if (!e.link) {
        f.cellCuts.push_back(i);
      }
    }
  }

  std::vector<std::vector<int>> incident(nodeCount);
  for (int i = 0; i < edgeCount; ++i) {
    if (!f.inTree[i]) continue;
    incident[g.edges[i].from].push_back(i);
    incident[g.edges[i].to].push_back(i);
  }
  std::vector<bool> used(nodeCount, false);
  f.parentEdge.assign(nodeCount, -1);
  for (const WallEdge& start : g.edges) {
    if (used[start.from]) continue;
    ++f.components;
    used[start.from] = true;
    const size_t first = f.order.size();
    f.order.push_back(start.from);
    for (size_t k = first; k < f.order.size(); ++k) {
      const int n = f.order[k];
      for (int i : incident[n]) {
        const int other = g.edges[i].from == n ? g.edges[i].to : g.edges[i].from;
        if (used[other]) continue;
        used[other] = true;
        f.parentEdge[other] = i;
        f.order.push_back(other);
      }
    }
  }
  return f;
}

int ParentNode(const WallGraph& g, const Forest& f, int node) {
  const WallEdge& e = g.edges[f.parentEdge[node]];
  return e.from == node ? e.to : e.from;
}

// Pieces of the cell closed by the cut piece, each with +1 where the walk round the cell runs
// from its from to its to node.
std::vector<std::pair<int, int>> CellWalk(const WallGraph& g, const Forest& f, int cut) {
  const WallEdge& c = g.edges[cut];
  std::vector<int> depth(g.nodes.size(), 0);
  for (int n : f.order) depth[n] = f.parentEdge[n] < 0 ? 0 : depth[ParentNode(g, f, n)] + 1;
  // Up from the cut's to node and from its from node until the paths meet.
  std::vector<std::pair<int, int>> up, down;
  int a = c.to, b = c.from;
  while (a != b) {
    if (depth[a] >= depth[b]) {
      const int e = f.parentEdge[a];
      up.push_back({e, g.edges[e].from == a ? 1 : -1});
      a = ParentNode(g, f, a);
    } else {
      const int e = f.parentEdge[b];
      down.push_back({e, g.edges[e].to == b ? 1 : -1});
      b = ParentNode(g, f, b);
    }
  }
  std::vector<std::pair<int, int>> walk(up);
  walk.insert(walk.end(), down.rbegin(), down.rend());
  walk.push_back({cut, 1});
  return walk;
}

// Integral of the shear flow over each piece for the load pattern g = t * (p - centroid)[axis].
std::vector<double> FlowIntegrals(const WallGraph& g, const Forest& f, Vec2 centroid, int axis) {
  const int edgeCount = static_cast<int>(g.edges.size());
  std::vector<double> consumed(edgeCount), start(edgeCount), flow(edgeCount);
  auto component = [axis](Vec2 v) { return axis == 0 ? v.x : v.y; };
  for (int i = 0; i < edgeCount; ++i) {
    const WallEdge& e = g.edges[i];
    const double length = g.EdgeLength(e);
    const double c0 = component(g.From(e) - centroid);
    const double du = component(g.To(e) - g.From(e)) / length;
    consumed[i] = e.tMean * (c0 * length + du * length * length / 2);
  }
  // What each node's subtree consumes; a cut piece hangs free at its to end.
  std::vector<double> beyond(g.nodes.size(), 0.0);
  for (int i = 0; i < edgeCount; ++i) {
    if (!f.inTree[i]) beyond[g.edges[i].from] += g.edges[i].link ? 0 : consumed[i];
  }
  for (auto it = f.order.rbegin(); it != f.order.rend(); ++it) {
    if (f.parentEdge[*it] >= 0) {
      beyond[ParentNode(g, f, *it)] += beyond[*it] + consumed[f.parentEdge[*it]];
    }
  }
  for (int i = 0; i < edgeCount; ++i) {
    const WallEdge& e = g.edges[i];
    if (!f.inTree[i]) {
      start[i] = e.link ? 0 : consumed[i];
    } else if (f.parentEdge[e.to] == i) {
      start[i] = beyond[e.to] + consumed[i];
    } else {
      start[i] = -beyond[e.from];
    }
    const double length = g.EdgeLength(e);
    const double c0 = component(g.From(e) - centroid);
    const double du = component(g.To(e) - g.From(e)) / length;
    flow[i] = start[i] * length -
              e.tMean * (c0 * length * length / 2 + du * length * length * length / 6);
  }
  return flow;
}

// Adds the constant flow that leaves the cell without twist.
void CloseCell(const WallGraph& g, const std::vector<std::pair<int, int>>& walk,
               std::vector<double>& flow) {
  double open = 0, flexibility = 0;
  for (auto [e, sense] : walk) {
    const double length = g.EdgeLength(g.edges[e]);
    open += sense * flow[e] / g.edges[e].tMean;
    flexibility += length / g.edges[e].tMean;
  }
  const double q0 = -open / flexibility;
  for (auto [e, sense] : walk) flow[e] += sense * q0 * g.EdgeLength(g.edges[e]);
}

struct Resultant {
  Vec2 force;
  double moment = 0;  // about the centroid
};

Resultant ResultantOf(const WallGraph& g, const std::vector<double>& flow, Vec2 centroid) {
  Resultant r;
  for (size_t i = 0; i < g.edges.size(); ++i) {
    const WallEdge& e = g.edges[i];
    const Vec2 u = (g.To(e) - g.From(e)) * (1.0 / g.EdgeLength(e));
    r.force = r.force + u * flow[i];
    r.moment += Cross(g.From(e) - centroid, u) * flow[i];
  }
  return r;
}

}  // namespace

ShearCentre ComputeShearCentre(const WallGraph& g) {
  ShearCentre result;
  double area = 0;
  Vec2 firstMoment;
  for (const WallEdge& e : g.edges) {
    const double a = e.tMean * g.EdgeLength(e);
    area += a;
    firstMoment = firstMoment + (g.From(e) + g.To(e)) * (a / 2);
  }
  if (!(area > 0)) return result;
  const Vec2 centroid = firstMoment * (1.0 / area);

  const Forest forest = SpanningForest(g);
  if (forest.components != 1 || forest.cellCuts.size() > 1) return result;

  Resultant pattern[2];
  for (int axis = 0; axis < 2; ++axis) {
    std::vector<double> flow = FlowIntegrals(g, forest, centroid, axis);
    if (!forest.cellCuts.empty()) CloseCell(g, CellWalk(g, forest, forest.cellCuts[0]), flow);
    pattern[axis] = ResultantOf(g, flow, centroid);
  }
  const Vec2 fx = pattern[0].force, fy = pattern[1].force;
  const double det = Cross(fx, fy);
  const double scale = Length(fx) + Length(fy);
  if (!(std::abs(det) > 1e-12 * scale * scale)) {
    result.outcome = ShearCentre::Outcome::Collinear;
    return result;
  }
  // Weights of the two patterns whose flows add up to a unit force along x, and along y.
  const double xa = fy.y / det, xb = -fx.y / det;
  const double ya = -fy.x / det, yb = fx.x / det;
  const double momentX = xa * pattern[0].moment + xb * pattern[1].moment;
  const double momentY = ya * pattern[0].moment + yb * pattern[1].moment;
  result.outcome = ShearCentre::Outcome::Found;
  result.point = {centroid.x + momentY, centroid.y - momentX};
  return result;
}

}  // namespace zornal
