// The triangulation on the coordinates hosts send: outlines turned and tilted in space, rounded
// to float, scaled, listed from any vertex, with collinear and repeated points and bridged holes.
// The triangles are checked in a plane of the test's own making: their count, their areas
// against the outline's, that each lies inside and runs the outline's way, and that no two
// overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "graph3d/DPolyline.h"
#include "graph3d/Drawable.h"
#include "graph3d/PolyTriPlane.h"
#include "graph3d/PolygonGeometry.h"
#include "graph3d/Vistral3DCtrl.h"
#include "tests/graph3d/outline_cases.h"

namespace {

using Points = std::vector<float>;

struct P2 {
  double x, y;
};

// The outline's plane: its area vector (the sum of the corners' cross products seen from the
// first point) as normal, any two axes square to it.
struct Plane {
  double origin[3], u[3], v[3];
  P2 At(const float* p) const {
    const double d[3] = {p[0] - origin[0], p[1] - origin[1], p[2] - origin[2]};
    return {d[0] * u[0] + d[1] * u[1] + d[2] * u[2], d[0] * v[0] + d[1] * v[1] + d[2] * v[2]};
  }
};

Plane PlaneOf(const Points& outline) {
  const int n = static_cast<int>(outline.size() / 3);
  Plane plane{{outline[0], outline[1], outline[2]}, {}, {}};
  double normal[3] = {0, 0, 0};
  for (int i = 1; i + 1 < n; ++i) {
    double a[3], b[3];
    for (int c = 0; c < 3; ++c) {
      a[c] = outline[3 * i + c] - plane.origin[c];
      b[c] = outline[3 * i + 3 + c] - plane.origin[c];
    }
    normal[0] += a[1] * b[2] - a[2] * b[1];
    normal[1] += a[2] * b[0] - a[0] * b[2];
    normal[2] += a[0] * b[1] - a[1] * b[0];
  }
  const double length =
      std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  // Any unit vector square to the normal will do; take the cross product with the axis the
  // normal is least along.
  int axis = 0;
  for (int c = 1; c < 3; ++c)
    if (std::fabs(normal[c]) < std::fabs(normal[axis])) axis = c;
  double e[3] = {0, 0, 0};
  e[axis] = 1;
  double w[3];
  for (int c = 0; c < 3; ++c) w[c] = normal[c] / length;
  double u[3] = {e[1] * w[2] - e[2] * w[1], e[2] * w[0] - e[0] * w[2], e[0] * w[1] - e[1] * w[0]};
  const double uLength = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  for (int c = 0; c < 3; ++c) plane.u[c] = u[c] / uLength;
  plane.v[0] = w[1] * plane.u[2] - w[2] * plane.u[1];
  plane.v[1] = w[2] * plane.u[0] - w[0] * plane.u[2];
  plane.v[2] = w[0] * plane.u[1] - w[1] * plane.u[0];
  return plane;
}

double Cross(P2 o, P2 a, P2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

struct Tri {
  P2 p[3];
  double lo[2], hi[2];
  double SignedArea() const { return Cross(p[0], p[1], p[2]) / 2; }
};

// Separating axes over both triangles' edges: the interiors overlap when no edge separates
// them by more than tolerance.
bool InteriorsOverlap(const Tri& s, const Tri& t, double tolerance) {
  for (const Tri* owner : {&s, &t}) {
    for (int e = 0; e < 3; ++e) {
      const P2 a = owner->p[e], b = owner->p[(e + 1) % 3];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      if (length == 0) continue;
      double sLo = 1e300, sHi = -1e300, tLo = 1e300, tHi = -1e300;
      for (int k = 0; k < 3; ++k) {
        const double ds = Cross(a, b, s.p[k]) / length, dt = Cross(a, b, t.p[k]) / length;
        sLo = std::min(sLo, ds);
        sHi = std::max(sHi, ds);
        tLo = std::min(tLo, dt);
        tHi = std::max(tHi, dt);
      }
      if (sHi <= tLo + tolerance || tHi <= sLo + tolerance) return false;
    }
  }
  return true;
}

bool InsideOutline(const std::vector<P2>& outline, P2 q) {
  bool inside = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const P2 a = outline[i], b = outline[j];
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

struct Expectation {
  int fewestTriangles, mostTriangles;
  // Whether each triangle is checked to lie inside and every pair not to overlap; the area and
  // the direction of every triangle are always checked.
  bool thorough;
};

// triangles: nine floats each, in the outline's coordinates.
void ExpectCoverage(const Points& outline, const Points& triangles, const Expectation& expected) {
  const int count = static_cast<int>(triangles.size() / 9);
  EXPECT_GE(count, expected.fewestTriangles);
  EXPECT_LE(count, expected.mostTriangles);
  if (count == 0) return;

  const Plane plane = PlaneOf(outline);
  std::vector<P2> ring;
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (size_t i = 0; i < outline.size(); i += 3) {
    ring.push_back(plane.At(&outline[i]));
    lo[0] = std::min(lo[0], ring.back().x);
    lo[1] = std::min(lo[1], ring.back().y);
    hi[0] = std::max(hi[0], ring.back().x);
    hi[1] = std::max(hi[1], ring.back().y);
  }
  double area = 0;
  for (size_t i = 0; i < ring.size(); ++i)
    area += Cross({0, 0}, ring[i], ring[(i + 1) % ring.size()]) / 2;
  ASSERT_GT(area, 0) << "the plane's normal follows the outline";
  const double extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
  // The outline is known only to the float spacing of its largest coordinate, and the plane
  // copy the triangulation works on is rounded to float as well: slivers and overlaps no
  // thicker than a few of those spacings are the rounding's, not faults.
  double largest = extent;
  for (float c : outline) largest = std::max(largest, std::fabs(static_cast<double>(c)));
  const double grain = 4 * FLT_EPSILON * largest;
  const double noise = grain * extent;

  std::vector<Tri> tris(count);
  double summed = 0;
  int outside = 0, inverted = 0;
  for (int t = 0; t < count; ++t) {
    Tri& tri = tris[t];
    for (int k = 0; k < 3; ++k) tri.p[k] = plane.At(&triangles[9 * t + 3 * k]);
    tri.lo[0] = std::min({tri.p[0].x, tri.p[1].x, tri.p[2].x});
    tri.hi[0] = std::max({tri.p[0].x, tri.p[1].x, tri.p[2].x});
    tri.lo[1] = std::min({tri.p[0].y, tri.p[1].y, tri.p[2].y});
    tri.hi[1] = std::max({tri.p[0].y, tri.p[1].y, tri.p[2].y});
    const double a = tri.SignedArea();
    summed += std::fabs(a);
    // Slivers of rounding may lean either way and lie along a bridge; anything larger runs as
    // the outline does and has its centre inside.
    if (a < -noise) ++inverted;
    if (expected.thorough && a > noise) {
      const P2 centre = {(tri.p[0].x + tri.p[1].x + tri.p[2].x) / 3,
                         (tri.p[0].y + tri.p[1].y + tri.p[2].y) / 3};
      if (!InsideOutline(ring, centre)) ++outside;
    }
  }
  EXPECT_NEAR(summed / area, 1.0, 1e-6) << "triangles cover " << summed << " of " << area;
  EXPECT_EQ(inverted, 0) << "triangles running against the outline";
  EXPECT_EQ(outside, 0) << "triangles outside the outline";
  if (!expected.thorough) return;

  // Pairs whose boxes meet, found by a sweep along x; slivers of rounding may double a sliver
  // of the outline that the rounding folded over.
  std::vector<int> order;
  for (int t = 0; t < count; ++t)
    if (std::fabs(tris[t].SignedArea()) > noise) order.push_back(t);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return tris[a].lo[0] < tris[b].lo[0]; });
  int overlaps = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const Tri& s = tris[order[i]];
    for (size_t j = i + 1; j < order.size() && tris[order[j]].lo[0] < s.hi[0]; ++j) {
      const Tri& t = tris[order[j]];
      if (t.lo[1] >= s.hi[1] || s.lo[1] >= t.hi[1]) continue;
      if (InteriorsOverlap(s, t, grain)) ++overlaps;
    }
  }
  EXPECT_EQ(overlaps, 0) << "pairs of overlapping triangles";
}

// What TriangulatePolygon stores, without the normal. The caller's array loses its collinear
// points; outline becomes what is left, count its number of points.
Points TriangulateThroughControl(Points& outline, int& count) {
  Points cleaned = outline;
  count = static_cast<int>(cleaned.size() / 3);
  RemoveCollinearPoints(&count, cleaned.data());
  CVistral3DCtrl ctrl;
  const long stored =
      ctrl.TriangulatePolygon(static_cast<LONG>(outline.size() / 3), outline.data());
  std::vector<float> out(stored > 0 ? stored : 0);
  ctrl.GetTriangulatedPolygon(out.data());
  EXPECT_EQ(outline, cleaned);
  outline.resize(3 * count);
  return Points(out.begin(), out.begin() + std::max<long>(0, stored - 3));
}

// The triangles of the face DrawPolygonPtr makes of a non-convex outline, without the normal.
// The caller's array loses its collinear points; outline becomes what is left.
Points FaceTriangles(Points& outline) {
  Points cleaned = outline;
  int n = static_cast<int>(cleaned.size() / 3);
  RemoveCollinearPoints(&n, cleaned.data());
  CVistral3DCtrl ctrl;
  ctrl.DrawPolygonPtr(static_cast<short>(outline.size() / 3), outline.data(), FALSE);
  EXPECT_EQ(outline, cleaned);
  outline.resize(3 * n);
  if (ctrl.GetDisplayList().GetSize() != 1) {
    ADD_FAILURE() << "no face";
    return {};
  }
  const auto* face = dynamic_cast<const CDPolyline*>(ctrl.GetDisplayList()[0]);
  EXPECT_TRUE(face->m_bTriangleList);
  return Points(face->m_Points.GetData(), face->m_Points.GetData() + face->GetPointValueCount());
}

// ---- The outlines the faults were seen with ----------------------------------------------

const double kNoOffset[3] = {0, 0, 0};

// Each outline a host was seen to send, in every listing.
template <class Check>
void ForEachListing(Check check) {
  for (const OutlineCase& c : HostOutlines()) {
    SCOPED_TRACE(c.name);
    check(c);
  }
}

// None of these has a collinear corner: the removal before the triangulation keeps every one.
TEST(TriangulationOnHostCoordinates, TriangulatePolygonCoversTheOutline) {
  ForEachListing([](const OutlineCase& c) {
    Points outline = c.points;
    int n = 0;
    const Points triangles = TriangulateThroughControl(outline, n);
    EXPECT_EQ(n - 2, c.fewestTriangles) << "corners taken as collinear";
    ExpectCoverage(outline, triangles, {c.fewestTriangles, c.mostTriangles, true});
    // The corners are the caller's own points, not their round trip through the plane.
    int foreign = 0;
    for (size_t i = 0; i < triangles.size(); i += 3) {
      bool found = false;
      for (size_t k = 0; k < outline.size() && !found; k += 3)
        found = std::equal(outline.begin() + k, outline.begin() + k + 3, triangles.begin() + i);
      foreign += found ? 0 : 1;
    }
    EXPECT_EQ(foreign, 0) << "corners that are no point of the outline";
  });
}

// Non-convex faces take the same triangles.
TEST(TriangulationOnHostCoordinates, DrawPolygonPtrFacesCoverTheOutline) {
  ForEachListing([](const OutlineCase& c) {
    Points outline = c.points;
    const Points triangles = FaceTriangles(outline);
    ExpectCoverage(outline, triangles, {c.fewestTriangles, c.mostTriangles, true});
  });
}

// The triangulation alone keeps every corner, however near a neighbours' line.
TEST(TriangulationOnHostCoordinates, RandomStarOfAHundredThousandVertices) {
  const Points star = Placed(RandomStarXY(100000, 2026), 1, TurnAbout(2, 0), kNoOffset);
  CArray<float, float> triangles;
  TriangulateOutline(100000, star.data(), triangles);
  ExpectCoverage(star, Points(triangles.GetData(), triangles.GetData() + triangles.GetSize()),
                 {99998, 99998, false});
}

// ---- Seeded random outlines --------------------------------------------------------------

// Straight to the triangulation both the dispatch method and the faces use, so that every
// corner counts; the peer check runs them through the dispatch method as well.
TEST(TriangulationOnHostCoordinates, RandomOutlinesInAnyPlaneAtAnyScale) {
  for (const OutlineCase& c : RandomOutlineCases(20260, 1000)) {
    SCOPED_TRACE(c.name);
    CArray<float, float> triangles;
    const int count =
        TriangulateOutline(static_cast<int>(c.points.size() / 3), c.points.data(), triangles);
    ASSERT_EQ(9 * count, triangles.GetSize());
    ExpectCoverage(c.points, Points(triangles.GetData(), triangles.GetData() + triangles.GetSize()),
                   {c.fewestTriangles, c.mostTriangles, true});
  }
}

// ---- Removal of collinear points -----------------------------------------------------------

double SegmentDistance(const float* p, const float* a, const float* b) {
  double ab[3], ap[3], along = 0, length2 = 0;
  for (int c = 0; c < 3; ++c) {
    ab[c] = double(b[c]) - a[c];
    ap[c] = double(p[c]) - a[c];
    along += ab[c] * ap[c];
    length2 += ab[c] * ab[c];
  }
  const double t = length2 > 0 ? std::clamp(along / length2, 0.0, 1.0) : 0.0;
  double distance2 = 0;
  for (int c = 0; c < 3; ++c) distance2 += (ap[c] - t * ab[c]) * (ap[c] - t * ab[c]);
  return std::sqrt(distance2);
}

// How far the removal moved the outline: the largest distance of a point it took from the
// segment between the kept points around it. kept must be given with points left out.
double FurthestRemoved(const Points& given, const Points& kept) {
  const size_t n = given.size() / 3, m = kept.size() / 3;
  std::vector<size_t> at;
  for (size_t i = 0; i < n && at.size() < m; ++i)
    if (std::equal(given.begin() + 3 * i, given.begin() + 3 * i + 3, kept.begin() + 3 * at.size()))
      at.push_back(i);
  if (m == 0 || at.size() != m) {
    ADD_FAILURE() << "the points left are not the given ones in their order";
    return 1e300;
  }
  double furthest = 0;
  for (size_t k = 0; k < m; ++k) {
    const size_t from = at[k], to = k + 1 < m ? at[k + 1] : at[0] + n;
    for (size_t i = from + 1; i < to; ++i)
      furthest = std::max(
          furthest, SegmentDistance(&given[3 * (i % n)], &given[3 * from], &given[3 * (to % n)]));
  }
  return furthest;
}

// How far the removal may move an outline: a millionth of its size or, where more, a few units
// in the last place of its largest coordinate.
double RemovalBand(const Points& outline) {
  double largest = 0, lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (size_t i = 0; i < outline.size(); ++i) {
    largest = std::max(largest, std::fabs(static_cast<double>(outline[i])));
    lo[i % 3] = std::min(lo[i % 3], static_cast<double>(outline[i]));
    hi[i % 3] = std::max(hi[i % 3], static_cast<double>(outline[i]));
  }
  const double size = std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]);
  return std::max(1e-6 * size, 8 * FLT_EPSILON * largest);
}

struct RemovalCase {
  std::string name;
  Points outline;
  int kept;      // points left in the caller's array; 0 where only how far they moved is known
  double moved;  // how far from the outline left a point taken may lie
  bool thorough;
  bool face;  // non-convex and short enough to be drawn as a face as well
};

std::vector<RemovalCase> RemovalCases() {
  const Rotation tilt = Then(TurnAbout(0, 30), TurnAbout(1, 50));
  const Points star = Placed(RandomStarXY(1000, 2026), 1, TurnAbout(2, 0), kNoOffset);
  const Points bigStar = Placed(RandomStarXY(100000, 2026), 1, TurnAbout(2, 0), kNoOffset);
  const Points ipe = Placed(Ipe300XY(1), 1, TurnAbout(2, 35), kNoOffset);
  const Points tiltedIpe = Placed(Ipe300XY(1), 1, tilt, kNoOffset);
  const Points stairs = Placed(StairXY(12), 0.0001, TurnAbout(2, 35), kNoOffset);
  const int ipeCount = static_cast<int>(ipe.size() / 3);
  std::vector<RemovalCase> cases = {
      {"random star of 1,000 vertices", star, 1000, 0, true, true},
      {"random star of 100,000 vertices", bigStar, 0, RemovalBand(bigStar), false, false},
      {"IPE 300 in metres, fillets in 1-degree steps, turned 35 degrees about z", ipe, ipeCount, 0,
       true, true},
      {"the same tilted 30 degrees about x, then 50 degrees about y", tiltedIpe, ipeCount, 0, true,
       true},
      {"stairs of 12 steps of 0.0001, turned 35 degrees about z", stairs, 26, 0, true, true},
      {"three points on a line and one off it",
       {0, 0, 0, 1, 0, 0, 2, 0, 0, 1, 1, 0},
       3,
       0,
       true,
       false},
      {"a point 0.00005 off the middle of a 100 mm edge, as it always went",
       {0, 0, 0, 50, 0.00005f, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0},
       4,
       0.0001,
       true,
       false},
  };
  // Squares with a point on each edge, placed in double and only then rounded to float: the
  // edge points are off their lines by the rounding alone.
  std::mt19937 random(5120);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  for (int k = 0; k < 40; ++k) {
    std::vector<double> xy;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      const double* p = corners[i];
      const double* q = corners[(i + 1) % 4];
      const double t = uniform(0.1, 0.9);
      xy.insert(xy.end(), {p[0], p[1], p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
    }
    const double scale = std::pow(10.0, uniform(-3, 1.5));
    const Rotation turn = Then(Then(TurnAbout(0, uniform(-90, 90)), TurnAbout(1, uniform(-90, 90))),
                               TurnAbout(2, uniform(0, 360)));
    const double away = 10 * scale;
    const double offset[3] = {uniform(-away, away), uniform(-away, away), uniform(-away, away)};
    const Points square = Placed(xy, scale, turn, offset);
    cases.push_back({"square of side " + std::to_string(scale) + " with a point on each edge",
                     square, 4, RemovalBand(square), true, false});
  }
  return cases;
}

// Only points within the rounding of their neighbours' line or a millionth of the neighbours'
// distance go, never one beyond 0.0001: every corner of small outlines and fine fillets stays,
// and points rounded off an edge still go. The caller's array keeps what is left, and the
// triangles cover it.
TEST(CollinearPointRemoval, TakesPointsOnTheLineAndKeepsEveryCorner) {
  for (const RemovalCase& c : RemovalCases()) {
    SCOPED_TRACE(c.name);
    Points outline = c.outline;
    int n = 0;
    const Points triangles = TriangulateThroughControl(outline, n);
    if (c.kept > 0) {
      EXPECT_EQ(n, c.kept);
    }
    EXPECT_LE(FurthestRemoved(c.outline, outline), c.moved);
    ExpectCoverage(outline, triangles, {n - 2, n - 2, c.thorough});
    if (c.face) {
      Points drawn = c.outline;
      ExpectCoverage(drawn, FaceTriangles(drawn), {n - 2, n - 2, c.thorough});
      EXPECT_EQ(drawn, outline);
    }
  }
}

// ---- The orientation the ears are tested with ----------------------------------------------

TEST(PlaneOrientation, DecidesPointsWithinAUnitInTheLastPlaceOfALine) {
  // c on the line through a and b, then one unit in the last place to either side of it.
  const double a[2] = {0.1, 0.1}, b[2] = {1e4 + 0.3, 1e4 + 0.3};
  const double on = 0.7;
  struct Row {
    double cx, cy;
    int expected;
  } rows[] = {
      {on, on, 0},
      {std::nextafter(on, 0.0), on, 1},
      {std::nextafter(on, 1.0), on, -1},
      {on, std::nextafter(on, 1.0), 1},
      {12.0, 12.0, 0},
      {std::nextafter(12.0, 13.0), 12.0, -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PlaneOrientation(a[0], a[1], b[0], b[1], row.cx, row.cy), row.expected)
        << row.cx << " " << row.cy;
    EXPECT_EQ(PlaneOrientation(b[0], b[1], row.cx, row.cy, a[0], a[1]), row.expected);
    EXPECT_EQ(PlaneOrientation(b[0], b[1], a[0], a[1], row.cx, row.cy), -row.expected);
  }
}

}  // namespace
