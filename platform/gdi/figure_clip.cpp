// ClipRing (Sutherland-Hodgman), ClipSegment, ClipLine, ClipShadedTriangle.
#include "platform/gdi/figure_clip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gdi {

namespace {

// One side of the box: the points with coordinate axis at most (or, with below, at least)
// limit are inside.
struct Side {
  bool vertical;  // limits x
  bool below;     // inside is at or above the limit
  double limit;

  double Coordinate(const Vertex& p) const { return vertical ? p.x : p.y; }
  bool Inside(const Vertex& p) const { return below ? Coordinate(p) >= limit : Coordinate(p) <= limit; }
  // Where the segment from inside to outside meets the side. Measured from the end nearer to
  // the side (mostly the inside one, near the view), so a far end costs no precision there.
  Vertex Meet(const Vertex& inside, const Vertex& outside) const {
    const bool fromInside = std::fabs(Coordinate(inside) - limit) <= std::fabs(Coordinate(outside) - limit);
    const Vertex& from = fromInside ? inside : outside;
    const Vertex& to = fromInside ? outside : inside;
    const double t = (limit - Coordinate(from)) / (Coordinate(to) - Coordinate(from));
    if (vertical) return {limit, from.y + (to.y - from.y) * t};
    return {from.x + (to.x - from.x) * t, limit};
  }
};

void Sides(const Box& box, Side sides[4]) {
  sides[0] = {true, true, box.left};
  sides[1] = {true, false, box.right};
  sides[2] = {false, true, box.top};
  sides[3] = {false, false, box.bottom};
}

}  // namespace

bool ClipSegment(Vertex& a, Vertex& b, const Box& box) {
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

// Each point carries the ring's edge it lies on and the one its way to the next point runs along
// (-1: along the box).
std::vector<Vertex> ClipRing(const std::vector<Vertex>& ring, const Box& box, std::vector<int>* edges) {
  struct Point {
    Vertex at;
    int on, onward;
  };
  Side sides[4];
  Sides(box, sides);
  std::vector<Point> in, out;
  for (size_t i = 0; i < ring.size(); ++i) in.push_back({ring[i], -1, static_cast<int>(i)});
  for (const Side& side : sides) {
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Point& from = in[i == 0 ? n - 1 : i - 1];
      const Point& to = in[i];
      const bool fromIn = side.Inside(from.at), toIn = side.Inside(to.at);
      if (fromIn && !toIn) out.push_back({side.Meet(from.at, to.at), from.onward, -1});
      if (!fromIn && toIn) out.push_back({side.Meet(to.at, from.at), from.onward, from.onward});
      if (toIn) out.push_back(to);
    }
    in.swap(out);
    if (in.empty()) break;
  }
  std::vector<Vertex> result;
  if (edges) edges->clear();
  for (const Point& p : in) {
    result.push_back(p.at);
    if (edges) edges->push_back(p.on);
  }
  return result;
}

std::vector<std::vector<Vertex>> ClipLine(const std::vector<Vertex>& line, const Box& box,
                                          std::vector<size_t>* firsts) {
  std::vector<std::vector<Vertex>> pieces;
  if (firsts) firsts->clear();
  if (line.size() == 1 && box.Holds(line[0])) {
    pieces.push_back(line);
    if (firsts) firsts->push_back(0);
  }
  bool open = false;  // the last piece goes on at the last point
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    Vertex a = line[i], b = line[i + 1];
    if (!ClipSegment(a, b, box)) {
      open = false;
      continue;
    }
    if (!open || !box.Holds(line[i])) {
      pieces.push_back({a});
      if (firsts) firsts->push_back(i);
    }
    pieces.back().push_back(b);
    open = box.Holds(line[i + 1]);
  }
  return pieces;
}

std::vector<ShadedVertex> ClipShadedTriangle(const ShadedVertex corners[3], const Box& box) {
  const std::vector<Vertex> cut = ClipRing({corners[0].at, corners[1].at, corners[2].at}, box);
  const Vertex& o = corners[0].at;
  const double ux = corners[1].at.x - o.x, uy = corners[1].at.y - o.y;
  const double vx = corners[2].at.x - o.x, vy = corners[2].at.y - o.y;
  const double area = ux * vy - uy * vx;
  if (cut.size() < 3 || area == 0 || !std::isfinite(area)) return {};
  std::vector<ShadedVertex> shaded;
  for (const Vertex& p : cut) {
    const double px = p.x - o.x, py = p.y - o.y;
    double w[3];
    w[1] = std::clamp((px * vy - py * vx) / area, 0.0, 1.0);
    w[2] = std::clamp((ux * py - uy * px) / area, 0.0, 1.0);
    w[0] = std::max(0.0, 1 - w[1] - w[2]);
    const double sum = w[0] + w[1] + w[2];
    auto mix = [&](COLOR16 ShadedVertex::*channel) {
      double value = 0;
      for (int k = 0; k < 3; ++k) value += w[k] / sum * (corners[k].*channel);
      return static_cast<COLOR16>(std::clamp(std::lround(value), 0L, 0xFFFFL));
    };
    shaded.push_back(ShadedVertex{p, mix(&ShadedVertex::red), mix(&ShadedVertex::green), mix(&ShadedVertex::blue),
                                  mix(&ShadedVertex::alpha)});
  }
  return shaded;
}

}  // namespace gdi
