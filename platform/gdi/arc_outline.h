// The outline of an ellipse, arc, chord or pie as points in double coordinates, for figures too
// large for the drawing calls' coordinates: the metafile player cuts the outline to its
// coordinate limit along its own lines instead of moving the bounding box.
#pragma once

#include <vector>

#include "platform/gdi/figure_clip.h"

namespace gdi {

enum class OutlineKind { Ellipse, Arc, Chord, Pie };

struct ArcFigure {
  OutlineKind kind = OutlineKind::Ellipse;
  Box bounds;         // the bounding box, any corner order
  Vertex start, end;  // the rays' points (not for an ellipse)
  bool counterClockwise = true;
};

// The outline as the raster back end draws it: angles taken from the centre of the box, the arc
// from the start ray to the end ray in the figure's direction (all of it when the two rays are
// one). A pie starts at the centre. Within near the points lie no further than tolerance from
// the true curve; away from near, steps grow with the distance, so the outline never comes
// nearer to it than the curve does. At most about maxPoints points; empty when the box has no
// width or height or is not finite.
std::vector<Vertex> ArcOutline(const ArcFigure& figure, const Box& near, double tolerance,
                               size_t maxPoints);

}  // namespace gdi
