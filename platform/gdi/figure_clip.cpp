// ClipRing (Sutherland-Hodgman), ClipSegment (Liang-Barsky).
#include "platform/gdi/figure_clip.h"

#include <functional>

namespace gdi {

namespace {

// The ring cut at one edge of the box: keep says which side stays, cross finds where an edge
// of the ring meets the box's edge.
std::vector<Vertex> CutAt(const std::vector<Vertex>& ring, const std::function<bool(Vertex)>& keep,
                          const std::function<Vertex(Vertex, Vertex)>& cross) {
  std::vector<Vertex> result;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vertex from = ring[i], to = ring[(i + 1) % ring.size()];
    const bool fromIn = keep(from), toIn = keep(to);
    if (fromIn) result.push_back(from);
    if (fromIn != toIn) result.push_back(cross(from, to));
  }
  return result;
}

Vertex AtX(Vertex a, Vertex b, double x) {
  return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

Vertex AtY(Vertex a, Vertex b, double y) {
  return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

}  // namespace

std::vector<Vertex> ClipRing(const std::vector<Vertex>& ring, const Box& box) {
  std::vector<Vertex> result = ring;
  result = CutAt(
      result, [&](Vertex v) { return v.x >= box.left; },
      [&](Vertex a, Vertex b) { return AtX(a, b, box.left); });
  result = CutAt(
      result, [&](Vertex v) { return v.x <= box.right; },
      [&](Vertex a, Vertex b) { return AtX(a, b, box.right); });
  result = CutAt(
      result, [&](Vertex v) { return v.y >= box.top; },
      [&](Vertex a, Vertex b) { return AtY(a, b, box.top); });
  result = CutAt(
      result, [&](Vertex v) { return v.y <= box.bottom; },
      [&](Vertex a, Vertex b) { return AtY(a, b, box.bottom); });
  return result;
}

bool ClipSegment(Vertex& a, Vertex& b, const Box& box) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  double enter = 0, leave = 1;
  // Each edge as p * t <= q along the segment.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > leave) return false;
      if (t > enter) enter = t;
    } else {
      if (t < enter) return false;
      if (t < leave) leave = t;
    }
  }
  const Vertex start = a;
  a = {start.x + enter * dx, start.y + enter * dy};
  b = {start.x + leave * dx, start.y + leave * dy};
  return true;
}

}  // namespace gdi
