// Shear centre by thin-walled centre-line theory, for open branches and a single closed cell.
#pragma once

#include "outside/zornal/vec2.h"
#include "outside/zornal/wall_graph.h"

namespace zornal {

struct ShearCentre {
  enum class Outcome {
    Found,
    Collinear,    // the centre-line moments are singular: the caller takes the centroid
    Undetermined  // unconnected parts or more than one cell
  };
  Outcome outcome = Outcome::Undetermined;
  Vec2 point;
};

ShearCentre ComputeShearCentre(const WallGraph& graph);

}  // namespace zornal
