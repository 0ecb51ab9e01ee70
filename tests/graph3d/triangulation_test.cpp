// The triangulation a container reads back, and whether the triangles cover outlines exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph3d/PolyTri.h"
#include "graph3d/PolygonGeometry.h"
#include "graph3d/Vistral3DCtrl.h"
#include "tests/graph3d/coverage_shapes.h"

namespace {

using Points = std::vector<float>;

// One row per outline. The count TriangulatePolygon returns is the number of floats it stores:
// nine per triangle plus three for the normal. So one triangle gives 12, two give 21, and zero
// means nothing was stored.
struct TriangulateCase {
  const char* name;
  Points input;
  long expectedCount;
  Points expectedStored;  // empty: only the count is checked
  Points expectedInput;   // the caller's array afterwards; empty: unchanged
};

// The stored normal points against the right-hand rule of the listing. The counter-clockwise
// square in the xy plane gets (0,0,-1), its clockwise listing gets (0,0,1), and the square at x =
// 5 gets (-1,0,0). The pentagon's expectedInput shows the mid-edge point removed in place, with
// the last vertex left repeated behind the new end.
const TriangulateCase kTriangulateCases[] = {
    {"triangle", {0, 0, 0, 1, 0, 0, 0, 1, 0}, 12, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1}, {}},
    {"square",
     {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
     21,
     {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, -1},
     {}},
    {"square clockwise",
     {0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0},
     21,
     {0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1},
     {}},
    {"pentagon with a mid-edge point",
     {0, 0, 0, 0.5f, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0},
     21,
     {},
     {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0}},
    {"three collinear and one", {0, 0, 0, 1, 0, 0, 2, 0, 0, 1, 1, 0}, 12, {}, {}},
    {"all collinear", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 0, {}, {}},
    {"square in the plane x = 5",
     {5, 0, 0, 5, 1, 0, 5, 1, 1, 5, 0, 1},
     21,
     {5, 0, 0, 5, 1, 0, 5, 1, 1, 5, 0, 0, 5, 1, 1, 5, 0, 1, -1, 0, 0},
     {}},
    {"two points", {0, 0, 0, 1, 0, 0}, 0, {}, {}},
};

TEST(TriangulatePolygon, StoresTrianglesAndNormal) {
  for (const TriangulateCase& c : kTriangulateCases) {
    SCOPED_TRACE(c.name);
    CVistral3DCtrl ctrl;
    Points input = c.input;
    // The vertex count is the number of floats divided by three.
    const long count = ctrl.TriangulatePolygon(static_cast<LONG>(input.size() / 3), input.data());
    EXPECT_EQ(count, c.expectedCount);
    // The -99 sentinel fills a buffer larger than any expected count, so every slot
    // GetTriangulatedPolygon wrote stands out.
    std::vector<float> stored(64, -99.0f);
    EXPECT_EQ(ctrl.GetTriangulatedPolygon(stored.data()), count);
    EXPECT_EQ(stored[count], -99.0f) << "wrote past the count";
    // After a failed triangulation not even the first slot may be touched.
    if (count == 0) {
      EXPECT_EQ(stored[0], -99.0f);
    }
    for (size_t i = 0; i < c.expectedStored.size(); ++i)
      EXPECT_NEAR(stored[i], c.expectedStored[i], 1e-6) << i;
    if (!c.expectedInput.empty()) {
      EXPECT_EQ(input, c.expectedInput);
    }
  }
}

TEST(TriangulatePolygon, NothingStoredBeforeTheFirstCallOrAfterAFailedOne) {
  CVistral3DCtrl ctrl;
  float out[4] = {-1, -1, -1, -1};
  EXPECT_EQ(ctrl.GetTriangulatedPolygon(out), 0);
  EXPECT_EQ(out[0], -1);
  Points square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  ASSERT_EQ(ctrl.TriangulatePolygon(4, square.data()), 21);
  Points line = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  // The collinear outline fails, and the failure must also clear the square stored by the call
  // before it.
  EXPECT_EQ(ctrl.TriangulatePolygon(3, line.data()), 0);
  EXPECT_EQ(ctrl.GetTriangulatedPolygon(out), 0);
  EXPECT_EQ(out[0], -1);
}

// The user system's origin (10,0,0) shifts every stored vertex by 10 in x, while the normal, being
// a direction, keeps (0,0,-1).
TEST(TriangulatePolygon, UserSystemMovesTrianglesNotTheNormal) {
  CVistral3DCtrl ctrl;
  float origin[3] = {10, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
  ctrl.SetUCSPtr(origin, x, y, z, FALSE);
  Points square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  ASSERT_EQ(ctrl.TriangulatePolygon(4, square.data()), 21);
  float out[21];
  ctrl.GetTriangulatedPolygon(out);
  const float expected[21] = {10, 0, 0, 11, 0, 0, 11, 1, 0, 10, 0, 0, 11, 1, 0, 10, 1, 0, 0, 0, -1};
  for (int i = 0; i < 21; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

// ---- Coverage: the triangles fill the outline exactly once --------------------------------

double Cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Area is signed and positive for counter-clockwise corners: (0,0),(1,0),(0,1) gives 1 × 1 / 2 =
// 0.5.
struct Tri2 {
  double x[3], y[3];
  double Area() const { return Cross2(x[1] - x[0], y[1] - y[0], x[2] - x[0], y[2] - y[0]) / 2; }
};

// Separating axes over both triangles' edges: interiors overlap when no edge separates them
// by more than the tolerance.
bool InteriorsOverlap(const Tri2& s, const Tri2& t, double tol) {
  for (const Tri2* owner : {&s, &t}) {
    for (int e = 0; e < 3; ++e) {
      const double ex = owner->x[(e + 1) % 3] - owner->x[e];
      const double ey = owner->y[(e + 1) % 3] - owner->y[e];
      const double length = std::hypot(ex, ey);
      // Signed distance of a corner from the edge's line, so both ranges compare in length units.
      auto side = [&](const Tri2& tri, int k) {
        return Cross2(ex, ey, tri.x[k] - owner->x[e], tri.y[k] - owner->y[e]) / length;
      };
      double sMin = 1e300, sMax = -1e300, tMin = 1e300, tMax = -1e300;
      for (int k = 0; k < 3; ++k) {
        sMin = std::min(sMin, side(s, k));
        sMax = std::max(sMax, side(s, k));
        tMin = std::min(tMin, side(t, k));
        tMax = std::max(tMax, side(t, k));
      }
      // Ranges that merely touch within tol count as separated, so neighbours sharing an edge or a
      // corner are not reported as overlapping.
      if (sMax <= tMin + tol || tMax <= sMin + tol) return false;
    }
  }
  return true;
}

bool InsideOutline(const std::vector<double>& xs, const std::vector<double>& ys, double x,
                   double y) {
  bool inside = false;
  const size_t n = xs.size();
  // Even-odd ray cast towards +x. j trails i and starts at the last vertex, so the closing edge is
  // tested too. The first condition keeps only edges that straddle y, which also keeps the divisor
  // nonzero.
  for (size_t i = 0, j = n - 1; i < n; j = i++)
    if ((ys[i] > y) != (ys[j] > y) &&
        x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i])
      inside = !inside;
  return inside;
}

// Checks the stored triangles in the outline's own plane frame: their areas sum to the outline's,
// no two overlap and each lies inside.
void ExpectCovers(const Points& outline) {
  CVistral3DCtrl ctrl;
  Points input = outline;
  const int n = static_cast<int>(input.size() / 3);
  const long count = ctrl.TriangulatePolygon(n, input.data());
  // More than three floats means at least one triangle before the normal.
  ASSERT_GT(count, 3);
  std::vector<float> stored(count);
  ctrl.GetTriangulatedPolygon(stored.data());

  orvGeomMatrix3d frame, toFrame;
  // The frame comes from the first three outline corners; toFrame maps the outline's plane onto z
  // = 0, so x and y alone carry the geometry.
  ASSERT_TRUE(PolygonPlaneFrame(outline.data(), outline.data() + 3, outline.data() + 6, frame,
                                toFrame));
  Points local = outline;
  TransformPoints(toFrame, local.data(), n);
  std::vector<double> xs, ys;
  for (int i = 0; i < n; ++i) {
    xs.push_back(local[3 * i]);
    ys.push_back(local[3 * i + 1]);
  }
  // This is the shoelace sum. Its sign follows the listing direction, hence the absolute value
  // below.
  double outlineArea = 0;
  for (int i = 0; i < n; ++i)
    outlineArea += Cross2(xs[i], ys[i], xs[(i + 1) % n], ys[(i + 1) % n]) / 2;
  outlineArea = std::fabs(outlineArea);

  // The last three floats are the normal, so they are neither transformed nor read as a corner.
  const int triangles = static_cast<int>((count - 3) / 9);
  TransformPoints(toFrame, stored.data(), 3 * triangles);
  std::vector<Tri2> tris(triangles);
  double sum = 0;
  for (int t = 0; t < triangles; ++t) {
    for (int k = 0; k < 3; ++k) {
      tris[t].x[k] = stored[9 * t + 3 * k];
      tris[t].y[k] = stored[9 * t + 3 * k + 1];
    }
    sum += std::fabs(tris[t].Area());
    const double cx = (tris[t].x[0] + tris[t].x[1] + tris[t].x[2]) / 3;
    const double cy = (tris[t].y[0] + tris[t].y[1] + tris[t].y[2]) / 3;
    // Only each triangle's centroid is tested against the outline; the area and overlap checks
    // below cover the rest.
    EXPECT_TRUE(InsideOutline(xs, ys, cx, cy)) << "triangle " << t << " lies outside";
  }
  // The tolerance is relative: an outline of area 4 may differ by 0.0004.
  EXPECT_NEAR(sum, outlineArea, 1e-4 * outlineArea);
  // The overlap tolerance is a length, so it scales with the square root of the area; area 4 gives
  // 2e-6.
  const double tol = 1e-6 * std::sqrt(outlineArea);
  for (int s = 0; s < triangles; ++s)
    for (int t = s + 1; t < triangles; ++t)
      EXPECT_FALSE(InteriorsOverlap(tris[s], tris[t], tol)) << s << " and " << t;
}

// Checked by area and overlap, not by count: a remainder of three collinear corners is dropped
// without a triangle and without losing area.
TEST(TriangulationCoverage, HardOutlines) {
  for (const CoverageShape& shape : CoverageShapes()) {
    SCOPED_TRACE(shape.name);
    ExpectCovers(shape.points);
  }
}

TEST(TriangulationCoverage, EveryListingOfTheLHexagonGivesFourTriangles) {
  const Points l = FromXY(kLHexagonXY);
  for (bool reversed : {false, true}) {
    for (int start = 0; start < 6; ++start) {
      CVistral3DCtrl ctrl;
      Points input = Relisted(l, start, reversed);
      // Six starting corners in two directions make twelve listings. Each must give 4 × 9 + 3 = 39
      // floats, so no start or direction may lose or add a triangle.
      EXPECT_EQ(ctrl.TriangulatePolygon(6, input.data()), 4 * 9 + 3) << start << reversed;
    }
  }
}

// The tilted L's frame copy carries rounding noise in z above 0.0001, which must not decide the
// orientation.
TEST(TriangulationCoverage, TiltedLShowsFrameNoise) {
  const Points l = TiltedL();
  orvGeomMatrix3d frame, toFrame;
  ASSERT_TRUE(PolygonPlaneFrame(l.data(), l.data() + 3, l.data() + 6, frame, toFrame));
  Points local = l;
  TransformPoints(toFrame, local.data(), 6);
  float largestZ = 0;
  for (size_t i = 2; i < local.size(); i += 3) largestZ = std::max(largestZ, std::fabs(local[i]));
  // This asserts the premise: at least one transformed z exceeds 0.0001.
  EXPECT_GT(largestZ, 0.0001f);
}

// ---- The plain routines ------------------------------------------------------------------

TEST(PolygonGeometry, RemoveCollinearPointsKeepsTheTail) {
  // A doubled point and a mid-edge point go; the closing neighbour of the first point counts.
  const float given[] = {0, 0, 0, 1, 0, 0, 1, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0, 0, 1, 0};
  float points[21];
  std::copy(given, given + 21, points);
  int n = 7;
  // Three points go: the doubled (1,0), the mid-edge (1,0) on the bottom edge, and (0,1) on the
  // closing edge from (0,2) back to (0,0). That leaves 4.
  RemoveCollinearPoints(&n, points);
  EXPECT_EQ(n, 4);
  const float expected[] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(points[i], expected[i]) << i;
  for (int i = 12; i < 21; ++i) EXPECT_EQ(points[i], given[i]) << "values behind the new end stay";
}

TEST(PolygonGeometry, SignedAreaInAnyPlane) {
  const float ccw[] = {0, 0, 5, 2, 0, 5, 2, 1, 5, 0, 1, 5};
  // The result is twice the enclosed area: the 2 × 1 rectangle gives 4, and the constant z = 5
  // does not change it.
  EXPECT_FLOAT_EQ(SignedPolygonArea(4, ccw), 4.0f);
  const float cw[] = {0, 0, 5, 0, 1, 5, 2, 1, 5, 2, 0, 5};
  EXPECT_FLOAT_EQ(SignedPolygonArea(4, cw), -4.0f);
  // Tilted outlines are measured in the frame of their outer vertices: positive for a convex one.
  const float tilted[] = {0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 0};
  // The unit square in the plane x = 0 likewise gives 2, twice its area of 1.
  EXPECT_NEAR(SignedPolygonArea(4, tilted), 2.0f, 1e-6);
  const float twoTilted[] = {0, 0, 0, 0, 0, 1};
  // Two corners span no plane, so the call throws.
  EXPECT_THROW(SignedPolygonArea(2, twoTilted), CInvalidArgException);
}

TEST(PolygonGeometry, KeepOuterVerticesDropsReflexCorners) {
  CArray<float, float> points, outer;
  for (float v : FromXY(kLHexagonXY)) points.Add(v);
  KeepOuterVertices(points, outer);
  // The six corners lose the one reflex corner, leaving five corners, which is 15 floats.
  ASSERT_EQ(outer.GetSize(), 15);
  for (int i = 0; i < outer.GetSize(); i += 3)
    EXPECT_FALSE(outer[i] == 1.0f && outer[i + 1] == 1.0f) << "the reflex corner stays";
  // Six floats are only two points, so the call throws.
  points.SetSize(6);
  EXPECT_THROW(KeepOuterVertices(points, outer), CInvalidArgException);
}

// A reporting subclass sees the corners in window order and the index array survives reuse.
struct RecordingTriangulation : CPolyTri {
  // Records the three corner positions of each reported triangle, in the order they are passed.
  void OnTriangle(const float*, int i, int j, int k) override { seen.push_back({i, j, k}); }
  std::vector<std::vector<int>> seen;
};

TEST(PolyTri, ReportsPositionsAndReusesItsIndexArray) {
  const float normal[3] = {0, 0, 1};
  const float square[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
  RecordingTriangulation tri;
  // The count passed includes the repeated closing point, so the four-corner square is called with
  // five.
  EXPECT_EQ(tri.Triangulate(square, normal, 5), 2);
  const Points l = FromXY(kLHexagonXY);
  Points closed = l;
  closed.insert(closed.end(), l.begin(), l.begin() + 3);
  EXPECT_EQ(tri.Triangulate(closed.data(), normal, 7), 4);
  // The square again, after the larger L, must report the same triangles, so nothing from the
  // seven-point run carries over.
  EXPECT_EQ(tri.Triangulate(square, normal, 5), 2);
  // The three runs report 2 + 4 + 2 = 8 triangles, and seen[6] is the first triangle of the third
  // run.
  ASSERT_EQ(tri.seen.size(), 8u);
  EXPECT_EQ(tri.seen[0], (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(tri.seen[1], (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(tri.seen[6], tri.seen[0]);
  // A count of 3 yields no triangle.
  EXPECT_EQ(tri.Triangulate(square, normal, 3), 0);
}

}  // namespace
