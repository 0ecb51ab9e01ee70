// The outline the section drawing fills: one polygon around the plates, arc centres for radii.
#pragma once

#include <vector>

#include "outside/zornal/wall_graph.h"
#include "outside/zornal/zornal.h"

namespace zornal {

// The outer boundary runs counter-clockwise; each cell's inner boundary runs clockwise and is
// joined to it by a zero-width bridge. Links are not drawn.
std::vector<ZRN_DRAWPOINT> BuildOutline(const WallGraph& graph);

}  // namespace zornal
