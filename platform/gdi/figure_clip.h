// Cutting figures to a box before the raster back end hands them to Cairo, whose path
// coordinates are 24.8 fixed point and wrap beyond about 8 million pixels.
#pragma once

#include <vector>

namespace gdi {

struct Vertex {
  double x = 0, y = 0;
};

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool Holds(Vertex v) const { return v.x >= left && v.x <= right && v.y >= top && v.y <= bottom; }
};

// A closed ring cut to the box: inside the box it covers, with the same winding, what the ring
// covers there; the cut follows the box's edges.
std::vector<Vertex> ClipRing(const std::vector<Vertex>& ring, const Box& box);

// The part of the segment from a to b inside the box, in place; false when none of it is.
bool ClipSegment(Vertex& a, Vertex& b, const Box& box);

}  // namespace gdi
