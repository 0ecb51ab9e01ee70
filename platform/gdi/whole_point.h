// Narrowing a point cut from a line to whole coordinates without leaving the line: rounding a
// cut point on either side of the picture would shift the line there by up to half a pixel.
#pragma once

#include <cstdint>

#include "platform/gdi/figure_clip.h"

namespace gdi {

// Where a cosmetic pen's dash pattern, period pixels long, stands: phase pixels into it at a.
struct DashPhase {
  int64_t period = 1;
  int64_t phase = 0;
};

// The point p, cut from the line through a and b, as a whole point: the whole point on that line
// next to p inside the box when there is one no further than reach from p (a and b lying on the
// grid of half pixels), otherwise p rounded. With dashes and a whole, only the whole points where
// the pattern, running on from a along the longer axis, starts again count, where there are such.
POINT WholePointOnLine(Vertex p, Vertex a, Vertex b, const Box& box, double reach,
                       DashPhase dashes = {});

}  // namespace gdi
