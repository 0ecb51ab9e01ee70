// Topology of the wall lines: clusters of ends become nodes, T-joints split the line they touch.
#include "outside/zornal/wall_graph.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zornal {

namespace {

// The larger of the bounding box's width and height over every line end, e.g. ends spanning x
// 0..30 and y 0..20 give 30 and a join tolerance of 3e-5. With no lines it is 0, so only exactly
// coinciding ends would join.
double Extent(const std::vector<WLine>& lines) {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const WLine& l : lines) {
    minX = std::min({minX, l.x1, l.x2});
    maxX = std::max({maxX, l.x1, l.x2});
    minY = std::min({minY, l.y1, l.y2});
    maxY = std::max({maxY, l.y1, l.y2});
  }
  return lines.empty() ? 0 : std::max(maxX - minX, maxY - minY);
}

int FindRoot(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// A line counts as a link when it is flagged excenter or when its mean thickness is not above
// zero, e.g. d1 = 4 and d2 = -4 give mean 0 and make a link.
bool IsLink(const WLine& l) {
  return l.excenter != 0 || !((l.d1 + l.d2) / 2 > 0);
}

// A split of a line at parameter s (0..length) at a node.
struct Split {
  double s;
  int node;
};

}  // namespace

WallGraph BuildWallGraph(const std::vector<WLine>& lines) {
  WallGraph graph;
  const double tolerance = graph.tolerance = 1e-6 * Extent(lines);

  // Ends 2i and 2i+1 of line i, clustered by distance.
  const int endCount = static_cast<int>(lines.size()) * 2;
  auto endPoint = [&](int end) {
    const WLine& l = lines[end / 2];
    return end % 2 == 0 ? Vec2{l.x1, l.y1} : Vec2{l.x2, l.y2};
  };
  std::vector<int> parent(endCount);
  std::iota(parent.begin(), parent.end(), 0);
  // Every pair of ends is compared. Joins chain, so two ends farther apart than the tolerance
  // still share a node when a third end lies within the tolerance of both.
  for (int i = 0; i < endCount; ++i) {
    for (int j = i + 1; j < endCount; ++j) {
      if (Length(endPoint(i) - endPoint(j)) <= tolerance) {
        parent[FindRoot(parent, j)] = FindRoot(parent, i);
      }
    }
  }
  // Nodes are numbered in the order their first end appears. Each node sits at its cluster root's
  // end point, not at the cluster's mean.
  std::vector<int> nodeOfEnd(endCount, -1), nodeOfRoot(endCount, -1);
  for (int i = 0; i < endCount; ++i) {
    const int root = FindRoot(parent, i);
    if (nodeOfRoot[root] < 0) {
      nodeOfRoot[root] = static_cast<int>(graph.nodes.size());
      graph.nodes.push_back(endPoint(root));
    }
    nodeOfEnd[i] = nodeOfRoot[root];
  }

  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const WLine& l = lines[i];
    const int n1 = nodeOfEnd[2 * i], n2 = nodeOfEnd[2 * i + 1];
    // Both ends fell into one cluster, so the line has no length and gives no piece.
    if (n1 == n2) continue;
    const Vec2 p1 = graph.nodes[n1], p2 = graph.nodes[n2];
    const double length = Length(p2 - p1);
    const Vec2 u = (p2 - p1) * (1.0 / length);

    std::vector<Split> splits{{0, n1}, {length, n2}};
    // Any other node that lies strictly inside the line splits it. It must be more than the
    // tolerance from both ends along the line and within the tolerance across it. For example, on
    // a line of length 20, a node at s = 8 with an offset of 1e-7 splits it into pieces 0..8 and
    // 8..20.
    for (int n = 0; n < static_cast<int>(graph.nodes.size()); ++n) {
      if (n == n1 || n == n2) continue;
      const Vec2 d = graph.nodes[n] - p1;
      const double s = Dot(d, u);
      if (s > tolerance && s < length - tolerance && std::abs(Cross(u, d)) <= tolerance) {
        splits.push_back({s, n});
      }
    }
    std::sort(splits.begin(), splits.end(),
              [](const Split& a, const Split& b) { return a.s < b.s; });

    const bool link = IsLink(l);
    for (size_t k = 0; k + 1 < splits.size(); ++k) {
      WallEdge e;
      e.from = splits[k].node;
      e.to = splits[k + 1].node;
      // Two splits can resolve to the same node after sorting; such a piece would have no length.
      if (e.from == e.to) continue;
      // Thickness is interpolated linearly along the whole line at each piece end. tMean stays the
      // mean of the whole line, not of the piece.
      auto thickness = [&](double s) { return link ? 0 : l.d1 + (l.d2 - l.d1) * s / length; };
      e.tFrom = thickness(splits[k].s);
      e.tTo = thickness(splits[k + 1].s);
      e.tMean = link ? 0 : (l.d1 + l.d2) / 2;
      e.link = link;
      e.line = i;
      // Radii go only to piece ends that are ends of the original line. Joints that split the line
      // get none.
      if (k == 0 && !link) {
        e.radiusFrom[0] = l.r11;
        e.radiusFrom[1] = l.r21;
      }
      if (k + 2 == splits.size() && !link) {
        e.radiusTo[0] = l.r12;
        e.radiusTo[1] = l.r22;
      }
      graph.edges.push_back(e);
    }
  }
  return graph;
}

}  // namespace zornal
