// The centre-line graph of a profile's wall lines: joined ends and T-joints.
#pragma once

#include <vector>

#include "outside/zornal/vec2.h"
#include "outside/zornal/zornal.h"

namespace zornal {

// One piece of a wall line between two graph nodes, oriented like its line.
struct WallEdge {
  int from = 0, to = 0;       // nodes
  double tFrom = 0, tTo = 0;  // thickness at either end
  double tMean = 0;           // mean thickness of the whole line
  bool link = false;          // thickness 0 or excenter: no area, not drawn, not part of a cell
  int line = 0;               // index of the wall line
  // Corner radii: [0] side 1 (left), [1] side 2 (right); each at the from and the to end. A piece
  // end inside its line has none.
  double radiusFrom[2] = {0, 0};
  double radiusTo[2] = {0, 0};
};

struct WallGraph {
  std::vector<Vec2> nodes;
  std::vector<WallEdge> edges;
  double tolerance = 0;  // ends closer than this join

  Vec2 From(const WallEdge& e) const { return nodes[e.from]; }
  Vec2 To(const WallEdge& e) const { return nodes[e.to]; }
  double EdgeLength(const WallEdge& e) const { return Length(To(e) - From(e)); }
};

// Ends closer than 1e-6 of the section's extent join; a line end on another line's interior
// splits that line there. Lines of no length are left out.
WallGraph BuildWallGraph(const std::vector<WLine>& lines);

}  // namespace zornal
