// Cutting lines and polygons to a box: on seeded random figures with points
// near and astronomically far, what lies inside the box is kept exactly as it was, nothing more.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/gdi/figure_clip.h"

namespace {

using gdi::Box;
using gdi::Vertex;

const Box kBox{-100, -50, 900, 650};

// Near the box, far out, or out of any device's range.
double Coordinate(std::mt19937_64& rng, double low, double high) {
  std::uniform_real_distribution<double> unit(0, 1);
  const double u = unit(rng);
  if (u < 0.5) return low - 200 + (high - low + 400) * unit(rng);
  const double reach = std::pow(10.0, 3 + 12 * unit(rng));
  return (unit(rng) < 0.5 ? -reach : reach) + (low + high) / 2;
}

Vertex RandomPoint(std::mt19937_64& rng) {
  return {Coordinate(rng, kBox.left, kBox.right), Coordinate(rng, kBox.top, kBox.bottom)};
}

Vertex InsideBox(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> x(kBox.left, kBox.right), y(kBox.top, kBox.bottom);
  return {x(rng), y(rng)};
}

// Which side of the line a-b p lies on, times the length of a-b; measured from the end nearer
// to p, so a far end costs no precision near the box.
double Side(const Vertex& a, const Vertex& b, const Vertex& p) {
  const Vertex& from =
      std::hypot(p.x - a.x, p.y - a.y) <= std::hypot(p.x - b.x, p.y - b.y) ? a : b;
  return (b.x - a.x) * (p.y - from.y) - (b.y - a.y) * (p.x - from.x);
}

// Winding number of the closed ring about p.
int Winding(const std::vector<Vertex>& ring, const Vertex& p) {
  int winding = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vertex& a = ring[i];
    const Vertex& b = ring[(i + 1) % ring.size()];
    const double side = Side(a, b, p);
    if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
    if (a.y > p.y && b.y <= p.y && side < 0) --winding;
  }
  return winding;
}

// Whether p lies within a hair of the segment's line, where rounding may decide. The hair
// grows with the distance to the nearer end, as the rounding does.
bool NearLine(const Vertex& a, const Vertex& b, const Vertex& p) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  if (length == 0) return false;
  const double reach =
      std::fmin(std::hypot(p.x - a.x, p.y - a.y), std::hypot(p.x - b.x, p.y - b.y));
  return std::fabs(Side(a, b, p)) / length < 1e-9 + reach * 1e-13;
}

}  // namespace

// Self-crossing figures too: each point inside the box keeps its winding number, so the fill is
// the same under either fill rule, and the cut figure never leaves the box.
TEST(FigureClip, PolygonsKeepTheirFillInsideTheBox) {
  std::mt19937_64 rng(20240611);
  int compared = 0;
  for (int figure = 0; figure < 2000; ++figure) {
    std::vector<Vertex> ring(3 + rng() % 10);
    for (Vertex& p : ring) p = RandomPoint(rng);
    const std::vector<Vertex> cut = gdi::ClipRing(ring, kBox);
    for (const Vertex& p : cut)
      ASSERT_TRUE(p.x >= kBox.left && p.x <= kBox.right && p.y >= kBox.top && p.y <= kBox.bottom)
          << figure << ": " << p.x << "," << p.y;
    for (int k = 0; k < 40; ++k) {
      const Vertex p = InsideBox(rng);
      bool near = false;
      for (size_t i = 0; i < ring.size() && !near; ++i)
        near = NearLine(ring[i], ring[(i + 1) % ring.size()], p);
      if (near) continue;
      ASSERT_EQ(Winding(cut, p), Winding(ring, p)) << figure << " at " << p.x << "," << p.y;
      ++compared;
    }
  }
  EXPECT_GT(compared, 70000);
}

TEST(FigureClip, PolygonsInsideStayAsTheyAre) {
  const std::vector<Vertex> ring{{0, 0}, {899.5, 3}, {-99.25, 649.75}, {400, 300}};
  const std::vector<Vertex> cut = gdi::ClipRing(ring, kBox);
  ASSERT_EQ(cut.size(), ring.size());
  for (size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(cut[i].x, ring[i].x) << i;
    EXPECT_EQ(cut[i].y, ring[i].y) << i;
  }
  EXPECT_TRUE(gdi::ClipRing({{1e9, 1e9}, {2e9, 1e9}, {2e9, 2e9}}, kBox).empty());
}

// The cut segment is the part of the segment inside the box: every point of the segment that
// lies inside lies on the cut one, and the cut one lies inside.
TEST(FigureClip, SegmentsKeepExactlyTheirPartInsideTheBox) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> along(0, 1);
  int kept = 0, dropped = 0;
  for (int n = 0; n < 5000; ++n) {
    const Vertex a0 = RandomPoint(rng), b0 = RandomPoint(rng);
    Vertex a = a0, b = b0;
    const bool any = gdi::ClipSegment(a, b, kBox);
    (any ? kept : dropped) += 1;
    if (any) {
      for (const Vertex& p : {a, b})
        ASSERT_TRUE(p.x >= kBox.left - 1e-9 && p.x <= kBox.right + 1e-9 && p.y >= kBox.top - 1e-9 &&
                    p.y <= kBox.bottom + 1e-9)
            << n << ": " << p.x << "," << p.y;
    }
    for (int k = 0; k < 50; ++k) {
      const double t = along(rng);
      const Vertex p{a0.x + (b0.x - a0.x) * t, a0.y + (b0.y - a0.y) * t};
      if (!kBox.Holds(p)) continue;
      // Clear of the box's edges, where rounding may decide.
      if (p.x - kBox.left < 1e-6 || kBox.right - p.x < 1e-6 || p.y - kBox.top < 1e-6 ||
          kBox.bottom - p.y < 1e-6)
        continue;
      ASSERT_TRUE(any) << n;
      // p lies between the cut ends.
      const double dot = (p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y);
      const double squared = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
      EXPECT_GE(dot, -1e-6 * std::sqrt(squared)) << n;
      EXPECT_LE(dot, squared + 1e-6 * std::sqrt(squared)) << n;
    }
  }
  EXPECT_GT(kept, 500);
  EXPECT_GT(dropped, 500);
}

// A line from the view to a point a billion times the view's size away is cut where it leaves
// the box, on the line as seen from the view: the far point's rounding does not carry over.
TEST(FigureClip, CutEndsLieOnTheLineNearTheView) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> angle(0, 6.283185307179586), exponent(9, 15);
  for (int n = 0; n < 2000; ++n) {
    const Vertex near = InsideBox(rng);
    const double a = angle(rng), reach = std::pow(10.0, exponent(rng));
    const Vertex far{near.x + reach * std::cos(a), near.y + reach * std::sin(a)};
    Vertex from = near, to = far;
    ASSERT_TRUE(gdi::ClipSegment(from, to, kBox));
    EXPECT_EQ(from.x, near.x);
    EXPECT_EQ(from.y, near.y);
    // The polygon there and back along the line is cut on it too.
    std::vector<Vertex> cut = gdi::ClipRing({near, far}, kBox);
    cut.push_back(to);
    for (const Vertex& p : cut) {
      const double off = (far.x - near.x) * (p.y - near.y) - (far.y - near.y) * (p.x - near.x);
      EXPECT_LT(std::fabs(off) / reach, 1e-9) << n << ": " << p.x << "," << p.y;
    }
  }
}

// Whether p lies within a millionth of a pixel of the line a-b: a cut from a far point measured
// from another cut point may be off by that much.
bool OnSegmentLine(const Vertex& a, const Vertex& b, const Vertex& p) {
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  return length > 0 && std::fabs(Side(a, b, p)) / length < 1e-6;
}

// Open lines of near and far points: each piece keeps the line's own points inside the box in
// a row, starts and ends on the segments its first index names, and every point of the line
// inside the box (clear of its edges) lies on a piece.
TEST(FigureClip, LinesKeepTheirPiecesInsideTheBox) {
  std::mt19937_64 rng(13);
  std::uniform_real_distribution<double> along(0, 1);
  for (int n = 0; n < 2000; ++n) {
    std::vector<Vertex> line(2 + rng() % 6);
    for (Vertex& p : line) p = rng() % 2 ? InsideBox(rng) : RandomPoint(rng);
    std::vector<size_t> firsts;
    const std::vector<std::vector<Vertex>> pieces = gdi::ClipLine(line, kBox, &firsts);
    ASSERT_EQ(pieces.size(), firsts.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      const std::vector<Vertex>& piece = pieces[i];
      ASSERT_GE(piece.size(), 2u) << n;
      const size_t first = firsts[i], last = first + piece.size() - 2;
      ASSERT_LT(last + 1, line.size()) << n;
      EXPECT_TRUE(OnSegmentLine(line[first], line[first + 1], piece.front())) << n;
      EXPECT_TRUE(OnSegmentLine(line[last], line[last + 1], piece.back())) << n;
      for (size_t k = 1; k + 1 < piece.size(); ++k) {
        EXPECT_EQ(piece[k].x, line[first + k].x) << n;
        EXPECT_EQ(piece[k].y, line[first + k].y) << n;
      }
    }
    for (size_t s = 0; s + 1 < line.size(); ++s) {
      const double t = along(rng);
      const Vertex p{line[s].x + (line[s + 1].x - line[s].x) * t, line[s].y + (line[s + 1].y - line[s].y) * t};
      if (p.x - kBox.left < 1e-6 || kBox.right - p.x < 1e-6 || p.y - kBox.top < 1e-6 || kBox.bottom - p.y < 1e-6)
        continue;
      bool covered = false;
      for (size_t i = 0; i < pieces.size() && !covered; ++i)
        covered = firsts[i] <= s && s <= firsts[i] + pieces[i].size() - 2;
      EXPECT_TRUE(covered) << n << ": segment " << s;
    }
  }
}

// Each point of a cut ring names the ring's edge it was cut from, and lies on that edge's line;
// the ring's own points name none.
TEST(FigureClip, CutPointsNameTheirEdges) {
  std::mt19937_64 rng(17);
  for (int n = 0; n < 2000; ++n) {
    std::vector<Vertex> ring(3 + rng() % 6);
    for (Vertex& p : ring) p = rng() % 2 ? InsideBox(rng) : RandomPoint(rng);
    std::vector<int> edges;
    const std::vector<Vertex> cut = gdi::ClipRing(ring, kBox, &edges);
    ASSERT_EQ(cut.size(), edges.size());
    EXPECT_EQ(cut.size(), gdi::ClipRing(ring, kBox).size());
    for (size_t i = 0; i < cut.size(); ++i) {
      if (edges[i] < 0) continue;
      const auto k = static_cast<size_t>(edges[i]);
      ASSERT_LT(k, ring.size());
      EXPECT_TRUE(OnSegmentLine(ring[k], ring[(k + 1) % ring.size()], cut[i])) << n << ": point " << i;
    }
  }
}
