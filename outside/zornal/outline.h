// The outline the section drawing fills: one polygon around the plates, arc centres for radii.
#pragma once

#include <vector>

#include "outside/zornal/wall_graph.h"
#include "outside/zornal/zornal.h"

namespace zornal {

struct Outline {
  std::vector<ZRN_DRAWPOINT> points;
  bool filletsFit = true;  // false when a corner's radius needs more side than the corner has
};

// The boundary of each face of the wall lines' graph with its fillets laid, the material on its
// left; filletsFit false when a fillet does not fit its corner.
std::vector<std::vector<ZRN_DRAWPOINT>> WalkFaces(const WallGraph& graph, bool& filletsFit);

// The outer boundary runs counter-clockwise; each cell's inner boundary runs clockwise and is
// joined to it by a zero-width bridge. Plates that overlap beyond their joints are drawn as their
// union. Links are not drawn.
Outline BuildOutline(const WallGraph& graph);

}  // namespace zornal
