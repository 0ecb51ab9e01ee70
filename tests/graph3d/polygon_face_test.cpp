// The faces the control adds for outlines, boxes and outlines with holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "graph3d/DPolyline.h"
#include "graph3d/Drawable.h"
#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/Vistral3DIds.h"
#include "platform/ole/variant.h"

namespace {

using Points = std::vector<float>;

// The display list holds base-class pointers; the dynamic_cast gives null for any element that is
// not a CDPolyline, so callers use it only where the list holds polylines.
const CDPolyline* Element(const CVistral3DCtrl& ctrl, int i) {
  return dynamic_cast<const CDPolyline*>(ctrl.GetDisplayList()[i]);
}

// A face keeps its normal as the last three floats of m_Points. A square's 15 floats are four
// points (12 floats) followed by the normal at 12..14.
Points Normal(const CDPolyline* face) {
  const int n = face->m_Points.GetSize();
  return {face->m_Points[n - 3], face->m_Points[n - 2], face->m_Points[n - 1]};
}

// Copies only GetPointValueCount floats, the points without the trailing normal, so the result
// compares directly with an input outline such as kSquare.
Points StoredPoints(const CDPolyline* face) {
  return Points(face->m_Points.GetData(), face->m_Points.GetData() + face->GetPointValueCount());
}

// Each component is checked to 1e-6, and its index is streamed so a failure names the axis.
void ExpectNormal(const CDPolyline* face, Points expected) {
  const Points normal = Normal(face);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(normal[i], expected[i], 1e-6) << i;
}

// The unit square at z = 0, listed counter-clockwise seen from +z.
const Points kSquare = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
// An L whose corner at (1, 1) is reflex, so unlike kSquare it is not convex.
const Points kLHexagon = {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0};

// storedFloats counts the points and the three floats of the normal: a 4-point face stores 4 * 3 +
// 3 = 15.
struct PolygonCase {
  const char* name;
  Points input;
  int storedFloats;  // 0: nothing is added
  BOOL triangleList;
};

// The L gives 39 = 12 * 3 + 3 floats: 6 - 2 = 4 triangles of 3 vertices as a triangle list. The
// convex square stays one 4-point contour. The mid-edge point (0.5, 0, 0) is dropped as collinear,
// so that case also stores 15. Two points, or points all on one line, leave no face at all.
const PolygonCase kPolygonCases[] = {
    {"square", kSquare, 15, FALSE},
    {"L-hexagon", kLHexagon, 39, TRUE},
    {"square with a mid-edge point", {0, 0, 0, 0.5f, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 15, FALSE},
    {"two points", {0, 0, 0, 1, 0, 0}, 0, FALSE},
    {"all collinear", {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, 0, FALSE},
};

// Every case is drawn into a fresh control, so the display list holds only what this one outline
// produced.
TEST(DrawPolygonPtr, FacesByShape) {
  for (const PolygonCase& c : kPolygonCases) {
    SCOPED_TRACE(c.name);
    CVistral3DCtrl ctrl;
    ctrl.SetUID(7, RGB(1, 2, 3));
    Points input = c.input;
    ctrl.DrawPolygonPtr(static_cast<short>(input.size() / 3), input.data(), TRUE);
    // Outlines that keep fewer than three non-collinear points must add no element at all.
    if (c.storedFloats == 0) {
      EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 0);
      continue;
    }
    ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 1);
    const CDPolyline* face = Element(ctrl, 0);
    EXPECT_EQ(face->m_Points.GetSize(), c.storedFloats);
    EXPECT_EQ(face->m_bTriangleList, c.triangleList);
    EXPECT_TRUE(face->m_bFace);
    EXPECT_TRUE(face->m_bBackFace);
    EXPECT_EQ(face->m_nContours, 1);
    // The contour size counts points and leaves out the normal. For the L it is (39 - 3) / 3 = 12,
    // the vertices of the four triangles.
    EXPECT_EQ(face->m_ContourSizes[0], (c.storedFloats - 3) / 3);
    EXPECT_EQ(face->m_UID, 7);
    EXPECT_EQ(face->m_rgbSelected, RGB(1, 2, 3));
    // Both counter-clockwise inputs give (0, 0, -1), opposite to the right-hand normal of the
    // order they were listed in.
    ExpectNormal(face, {0, 0, -1});
  }
}

// DrawPolygonPtr compacts the caller's array in place. Removing (0.5, 0, 0) shifts the later
// points forward by one, and the last slot keeps its old value, so (0, 1, 0) appears twice at the
// end.
TEST(DrawPolygonPtr, MidEdgePointLeavesTheCallersArray) {
  CVistral3DCtrl ctrl;
  Points input = {0, 0, 0, 0.5f, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  ctrl.DrawPolygonPtr(5, input.data(), FALSE);
  EXPECT_EQ(input, (Points{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0}));
  EXPECT_EQ(StoredPoints(Element(ctrl, 0)), kSquare);
}

// The user system maps user x to (1, 0, 0), y to (0, 0, 1) and z to (0, -1, 0). User point (1, 1,
// 0) lands at (1, 0, 1), and the normal (0, 0, -1) lands at (0, 1, 0).
TEST(DrawPolygonPtr, UserSystemMapsPointsAndNormalButTheBoxTakesOnlyPoints) {
  CVistral3DCtrl ctrl;
  float origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 0, 1}, z[3] = {0, -1, 0};
  ctrl.SetUCSPtr(origin, x, y, z, FALSE);
  Points input = kSquare;
  ctrl.DrawPolygonPtr(4, input.data(), FALSE);
  const CDPolyline* face = Element(ctrl, 0);
  const Points expected = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
  const Points stored = StoredPoints(face);
  ASSERT_EQ(stored.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(stored[i], expected[i], 1e-6) << i;
  ExpectNormal(face, {0, 1, 0});
  // The scene box grows only by the mapped points. Had the normal (0, 1, 0) been added, max y
  // would be 1 instead of 0.
  EXPECT_FLOAT_EQ(ctrl.GetSceneMax()[1], 0.0f);
  EXPECT_FLOAT_EQ(ctrl.GetSceneMax()[2], 1.0f);
}

// The corners are the minimum (0, 0, 0) and the maximum (1, 2, 3) of the box.
TEST(DrawBoxPtr, ShadedSixOutwardQuadsOtherwiseSixPolylines) {
  float corners[6] = {0, 0, 0, 1, 2, 3};
  CVistral3DCtrl shaded;
  shaded.DrawBoxPtr(corners, TRUE, TRUE);
  ASSERT_EQ(shaded.GetDisplayList().GetSize(), 6);
  // Faces come in the order -z, +z, -y, +y, -x, +x, each with its outward normal.
  const Points normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const CDPolyline* face = Element(shaded, i);
    EXPECT_EQ(face->m_Points.GetSize(), 15) << "a quad";
    EXPECT_TRUE(face->m_bBackFace);
    ExpectNormal(face, normals[i]);
  }
  EXPECT_FLOAT_EQ(shaded.GetSceneMax()[2], 3.0f);

  CVistral3DCtrl edges;
  edges.DrawBoxPtr(corners, FALSE, FALSE);
  ASSERT_EQ(edges.GetDisplayList().GetSize(), 6);
  // Without shading, the box is drawn as two closed rings of 5 points (the first point repeated),
  // then four 2-point vertical edges.
  const int sizes[6] = {5, 5, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(Element(edges, i)->m_bFace);
    EXPECT_EQ(Element(edges, i)->m_Points.GetSize(), 3 * sizes[i]) << i;
  }
  // Element 1 is the ring at the top, z = 3, closed by repeating (0, 0, 3).
  const Points upperRing = StoredPoints(Element(edges, 1));
  EXPECT_EQ(upperRing, (Points{0, 0, 3, 1, 0, 3, 1, 2, 3, 0, 2, 3, 0, 0, 3}));
}

// ---- Outlines with holes ------------------------------------------------------------------

struct Contours {
  // sizes counts points per contour, and points concatenates the x, y, z values of all contours in
  // the same order.
  std::vector<LONG> sizes;
  Points points;
};

// Builds the (sizes, points) pair DrawPolygon2Ptr expects from separate contours, keeping each
// contour's order.
Contours Join(const std::vector<Points>& contours) {
  Contours joined;
  for (const Points& c : contours) {
    joined.sizes.push_back(static_cast<LONG>(c.size() / 3));
    joined.points.insert(joined.points.end(), c.begin(), c.end());
  }
  return joined;
}

// Takes its argument by value and overwrites every z, leaving the caller's points unchanged.
Points AtZ(Points points, float z) {
  for (size_t i = 2; i < points.size(); i += 3) points[i] = z;
  return points;
}

// kOuter and kHole are both counter-clockwise seen from +z, and the hole lies strictly inside the
// outer square.
const Points kOuter = {0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0};
const Points kHole = {1, 1, 0, 2, 1, 0, 2, 2, 0, 1, 2, 0};

// A single contour must follow the same path as DrawPolygonPtr, down to splitting the non-convex L
// into a triangle list.
TEST(DrawPolygon2Ptr, OneContourIsAPlainOutline) {
  CVistral3DCtrl ctrl;
  Points plain = kLHexagon, viaContours = kLHexagon;
  ctrl.DrawPolygonPtr(6, plain.data(), FALSE);
  LONG size = 6;
  ctrl.DrawPolygon2Ptr(1, &size, viaContours.data(), FALSE);
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 2);
  EXPECT_EQ(StoredPoints(Element(ctrl, 0)), StoredPoints(Element(ctrl, 1)));
  EXPECT_EQ(Element(ctrl, 1)->m_bTriangleList, TRUE);
}

// Unlike DrawPolygonPtr, this call leaves the caller's array as given. The counter-clockwise outer
// contour is stored exactly reversed, from (0, 4) to (0, 0). The hole is stored as given. The face
// is not a triangle list, and its normal is +z.
TEST(DrawPolygon2Ptr, OuterRunsClockwiseAndHolesCounterClockwise) {
  CVistral3DCtrl ctrl;
  Contours c = Join({kOuter, kHole});
  const Points callers = c.points;
  ctrl.DrawPolygon2Ptr(2, c.sizes.data(), c.points.data(), TRUE);
  EXPECT_EQ(c.points, callers) << "the caller's points stay";
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 1);
  const CDPolyline* face = Element(ctrl, 0);
  EXPECT_EQ(face->m_nContours, 2);
  EXPECT_FALSE(face->m_bTriangleList);
  EXPECT_TRUE(face->m_bBackFace);
  Points expected = {0, 4, 0, 4, 4, 0, 4, 0, 0, 0, 0, 0};
  expected.insert(expected.end(), kHole.begin(), kHole.end());
  EXPECT_EQ(StoredPoints(face), expected);
  ExpectNormal(face, {0, 0, 1});
}

// cleanedSizes holds the point counts per contour after repeated points are removed.
struct HoleCase {
  const char* name;
  std::vector<Points> contours;
  std::vector<long> cleanedSizes;
};

// Each face must end up facing +z: the outer contour clockwise seen from there.
const HoleCase kHoleCases[] = {
    {"L whose reversed outline has a reflex second corner",
     {{0, 2, 0, 0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0},
      {0.2f, 0.2f, 0, 0.6f, 0.2f, 0, 0.6f, 0.6f, 0, 0.2f, 0.6f, 0}},
     {6, 4}},
    {"repeated closing point and doubled point",
     {{0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 0, 0, 0},
      {1, 1, 0, 2, 1, 0, 2, 1, 0, 2, 2, 0, 1, 2, 0}},
     {4, 4}},
    {"clockwise slab at z = 5",
     {AtZ({0, 0, 0, 0, 4, 0, 4, 4, 0, 4, 0, 0}, 5), AtZ(kHole, 5)},
     {4, 4}},
};

TEST(DrawPolygon2Ptr, CleanedAndFacingUp) {
  for (const HoleCase& h : kHoleCases) {
    SCOPED_TRACE(h.name);
    CVistral3DCtrl ctrl;
    Contours c = Join(h.contours);
    ctrl.DrawPolygon2Ptr(static_cast<LONG>(c.sizes.size()), c.sizes.data(), c.points.data(),
                         FALSE);
    ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 1);
    const CDPolyline* face = Element(ctrl, 0);
    ASSERT_EQ(face->m_ContourSizes.GetSize(), static_cast<int>(h.cleanedSizes.size()));
    for (size_t i = 0; i < h.cleanedSizes.size(); ++i)
      EXPECT_EQ(face->m_ContourSizes[i], h.cleanedSizes[i]);
    const long total = std::accumulate(h.cleanedSizes.begin(), h.cleanedSizes.end(), 0L);
    // m_Points holds every cleaned point once, plus one normal.
    EXPECT_EQ(face->m_Points.GetSize(), 3 * total + 3);
    ExpectNormal(face, {0, 0, 1});
  }
}

// No contours, or a contour of size 0, throws CInvalidArgException before anything is added to the
// display list.
TEST(DrawPolygon2Ptr, NoContourOrAnEmptyOneIsRefused) {
  CVistral3DCtrl ctrl;
  Contours c = Join({kOuter, kHole});
  EXPECT_THROW(ctrl.DrawPolygon2Ptr(0, c.sizes.data(), c.points.data(), FALSE),
               CInvalidArgException);
  c.sizes[1] = 0;
  EXPECT_THROW(ctrl.DrawPolygon2Ptr(2, c.sizes.data(), c.points.data(), FALSE),
               CInvalidArgException);
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 0);
}

// A convex lattice polygon: one edge per primitive direction, sorted by angle, so no three of
// its corners are collinear and its coordinates stay exact in floats.
Points ConvexLatticePolygon(int corners) {
  // Primitive directions (gcd 1) within [-128, 128]: no two are parallel, so walking them in angle
  // order gives a convex polygon with no three collinear corners.
  std::vector<std::pair<int, int>> directions;
  for (int a = -128; a <= 128; ++a)
    for (int b = -128; b <= 128; ++b)
      if ((a != 0 || b != 0) && std::gcd(a, b) == 1) directions.push_back({a, b});
  // Dropping opposite pairs keeps the edges closing.
  std::sort(directions.begin(), directions.end(), [](auto p, auto q) {
    return std::atan2(p.second, p.first) < std::atan2(q.second, q.first);
  });
  // Every direction's opposite is also in the list. After sorting by angle, the opposite of index
  // i sits at i + half, because adding a half turn preserves the order.
  const size_t half = directions.size() / 2;
  // directions.size() and corners are both even here, so dropping this many opposite pairs leaves
  // exactly corners edges.
  const size_t drop = (directions.size() - corners) / 2;
  std::vector<bool> keep(directions.size(), true);
  for (size_t i = 0; i < drop; ++i) keep[i] = keep[i + half] = false;
  Points points;
  // Each corner is recorded before stepping. At most 40000 * 128 = 5,120,000 stays below 2^24, so
  // every coordinate is exact in a float.
  long x = 0, y = 0;
  for (size_t i = 0; i < directions.size(); ++i) {
    if (!keep[i]) continue;
    points.insert(points.end(), {static_cast<float>(x), static_cast<float>(y), 0.0f});
    x += directions[i].first;
    y += directions[i].second;
  }
  // The kept edges are opposite pairs summing to zero, so the walk ends back at the origin.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  return points;
}

// One convex contour of 40000 points must be stored whole, with no point lost and no split into
// triangles.
TEST(DrawPolygon2Ptr, ALongSingleContourKeepsAllItsPoints) {
  CVistral3DCtrl ctrl;
  Points points = ConvexLatticePolygon(40000);
  ASSERT_EQ(points.size(), 3u * 40000);
  LONG size = 40000;
  ctrl.DrawPolygon2Ptr(1, &size, points.data(), FALSE);
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 1);
  EXPECT_EQ(Element(ctrl, 0)->m_Points.GetSize(), 3 * 40000 + 3);
  EXPECT_FALSE(Element(ctrl, 0)->m_bTriangleList);
}

}  // namespace

// ---- Through the dispatch interface --------------------------------------------------------

namespace dispatch {

// Wraps a 32-bit integer argument as VT_I4.
VARIANT Long(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// The variant only points at the caller's array and does not own it, so the array must outlive the
// Invoke.
template <typename T>
VARIANT ByRef(VARTYPE type, T* pointer) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | type;
  v.byref = pointer;
  return v;
}

// VARIANT_BOOL uses VARIANT_TRUE (-1) for true, not the BOOL value 1.
VARIANT Bool(BOOL value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// Arguments in the caller's order; Invoke takes them reversed.
HRESULT Call(CVistral3DCtrl& ctrl, DISPID id, std::vector<VARIANT> args, VARIANT* result) {
  // DISPPARAMS lists the last argument first.
  std::reverse(args.begin(), args.end());
  // All arguments are positional: there are no named arguments.
  DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  return ctrl.GetIDispatch(FALSE)->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result,
                                          nullptr, nullptr);
}

}  // namespace dispatch

// An argument exception thrown inside the method reaches a dispatch caller as DISP_E_EXCEPTION,
// and nothing is added. With the hole's size restored to 4, the same call succeeds.
TEST(PolygonDispatch, RefusedContoursFailTheCallAndAddNothing) {
  CVistral3DCtrl ctrl;
  Contours c = Join({kOuter, kHole});
  VARIANT result;
  VariantInit(&result);
  using namespace dispatch;
  EXPECT_EQ(Call(ctrl, vistral3d::kDrawPolygon2Ptr,
                 {Long(0), ByRef(VT_I4, c.sizes.data()), ByRef(VT_R4, c.points.data()), Bool(0)},
                 &result),
            DISP_E_EXCEPTION);
  c.sizes[1] = 0;
  EXPECT_EQ(Call(ctrl, vistral3d::kDrawPolygon2Ptr,
                 {Long(2), ByRef(VT_I4, c.sizes.data()), ByRef(VT_R4, c.points.data()), Bool(0)},
                 &result),
            DISP_E_EXCEPTION);
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 0);
  c.sizes[1] = 4;
  EXPECT_EQ(Call(ctrl, vistral3d::kDrawPolygon2Ptr,
                 {Long(2), ByRef(VT_I4, c.sizes.data()), ByRef(VT_R4, c.points.data()), Bool(0)},
                 &result),
            S_OK);
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 1);
}

// Four points give 4 - 2 = 2 triangles of 9 floats, plus the 3-float normal: 21 floats. The same
// count comes back from both calls.
TEST(PolygonDispatch, TriangulateAndReadBack) {
  CVistral3DCtrl ctrl;
  Points square = kSquare;
  std::vector<float> out(21, -1.0f);
  VARIANT result;
  VariantInit(&result);
  using namespace dispatch;
  ASSERT_EQ(Call(ctrl, vistral3d::kTriangulatePolygon, {Long(4), ByRef(VT_R4, square.data())},
                 &result),
            S_OK);
  EXPECT_EQ(result.lVal, 21);
  ASSERT_EQ(Call(ctrl, vistral3d::kGetTriangulatedPolygon, {ByRef(VT_R4, out.data())}, &result),
            S_OK);
  EXPECT_EQ(result.lVal, 21);
  EXPECT_EQ(out[20], -1.0f) << "the stored normal (0, 0, -1)";
}
