// Narrowing a point cut from a line to whole coordinates without leaving the line: rounding a
// cut point on either side of the picture would shift the line there by up to half a pixel.
#pragma once

#include "platform/gdi/figure_clip.h"

namespace gdi {

// The point p, cut from the line through a and b, as a whole point: the whole point on that line
// next to p inside the box when there is one no further than reach from p (a and b lying on the
// grid of half pixels), otherwise p rounded.
POINT WholePointOnLine(Vertex p, Vertex a, Vertex b, const Box& box, double reach);

}  // namespace gdi
