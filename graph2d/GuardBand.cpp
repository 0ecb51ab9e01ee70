#include "graph2d/GuardBand.h"

#include <cstddef>

namespace {

// One side of the box: the points with coordinate axis at most (or, with below, at least)
// limit are inside.
struct Side {
  bool vertical;  // limits x
  bool below;     // inside is at or above the limit
  double limit;

  double Coordinate(const GuardPoint& p) const { return vertical ? p.x : p.y; }
  bool Inside(const GuardPoint& p) const {
    return below ? Coordinate(p) >= limit : Coordinate(p) <= limit;
  }
  // Where the segment from inside to outside meets the side. Measured from the inside point,
  // which lies near the view, so a far outside point costs no precision there.
  GuardPoint Meet(const GuardPoint& inside, const GuardPoint& outside) const {
    const double t = (limit - Coordinate(inside)) / (Coordinate(outside) - Coordinate(inside));
    if (vertical) return {limit, inside.y + (outside.y - inside.y) * t};
    return {inside.x + (outside.x - inside.x) * t, limit};
  }
};

void Sides(const GuardBox& box, Side sides[4]) {
  sides[0] = {true, true, box.left};
  sides[1] = {true, false, box.right};
  sides[2] = {false, true, box.top};
  sides[3] = {false, false, box.bottom};
}

}  // namespace

bool ClipSegment(GuardPoint& a, GuardPoint& b, const GuardBox& box) {
  Side sides[4];
  Sides(box, sides);
  for (const Side& side : sides) {
    const bool aIn = side.Inside(a), bIn = side.Inside(b);
    if (!aIn && !bIn) return false;
    if (!aIn) a = side.Meet(b, a);
    if (!bIn) b = side.Meet(a, b);
  }
  return true;
}

std::vector<GuardPoint> ClipPolygon(const std::vector<GuardPoint>& points, const GuardBox& box) {
  Side sides[4];
  Sides(box, sides);
  std::vector<GuardPoint> in = points, out;
  for (const Side& side : sides) {
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
      const GuardPoint& from = in[i == 0 ? n - 1 : i - 1];
      const GuardPoint& to = in[i];
      const bool fromIn = side.Inside(from), toIn = side.Inside(to);
      if (fromIn != toIn) out.push_back(fromIn ? side.Meet(from, to) : side.Meet(to, from));
      if (toIn) out.push_back(to);
    }
    in.swap(out);
    if (in.empty()) break;
  }
  return in;
}
