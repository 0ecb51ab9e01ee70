// Cutting figures to a box in double coordinates, along their own lines, before they are
// narrowed to the 32-bit coordinates of the drawing calls: the raster back end before Cairo
// (whose path coordinates are 24.8 fixed point and wrap beyond about 8 million pixels), the
// metafile player before a far point reaches a context, and the 2D control before a point deep
// in a drawing does. Inside the box nothing changes; the box's edges lie far outside what is
// seen, so what the cut adds there is never seen.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/export.h"
#include "platform/gdi/gdi.h"

namespace gdi {

struct Vertex {
  double x = 0, y = 0;
};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Holds(Vertex v) const { return v.x >= left && v.x <= right && v.y >= top && v.y <= bottom; }
};

// A closed ring cut to the box (empty when nothing of it is inside). The fill inside the box is
// the same for either fill rule: what is cut away is replaced by runs along the box's edges.
// With edges, each point of the result gets the index k of the ring's edge from point k to point
// k + 1 that it was cut from; -1 for the ring's own points and the box's corners.
VEX_EXPORT std::vector<Vertex> ClipRing(const std::vector<Vertex>& ring, const Box& box,
                                        std::vector<int>* edges = nullptr);

// The part of the segment from a to b inside the box, in place; false when none of it is.
VEX_EXPORT bool ClipSegment(Vertex& a, Vertex& b, const Box& box);

// The pieces of an open line inside the box, each as many points as it keeps in a row (a line
// that leaves the box and comes back is two pieces). With firsts, the index k of each piece's
// first segment (from point k to point k + 1): a piece of n points runs along segments k to
// k + n - 2.
VEX_EXPORT std::vector<std::vector<Vertex>> ClipLine(const std::vector<Vertex>& line, const Box& box,
                                                     std::vector<size_t>* firsts = nullptr);

// A point of a cut gradient triangle, with the colour the whole triangle's gradient has there.
struct ShadedVertex {
  Vertex at;
  COLOR16 red = 0, green = 0, blue = 0, alpha = 0;
};

// The triangle cut to the box, each point of its cut outline with the colour the triangle's
// gradient has there (its corners' colours weighted by the point's barycentric coordinates);
// empty when nothing of it is inside or it has no area. Painted as a fan from its first point.
VEX_EXPORT std::vector<ShadedVertex> ClipShadedTriangle(const ShadedVertex corners[3], const Box& box);

}  // namespace gdi
