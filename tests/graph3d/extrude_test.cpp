// The profile list and the members built from it: straight, tapering, ending in a point, and
// swept along polylines with mitred joints and twists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graph3d/DPolyline.h"
#include "graph3d/Profile.h"
#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/Vistral3DIds.h"
#include "platform/ole/variant.h"

namespace {

// Expected geometry is worked in double; the control's float coordinates are widened as they are
// read.
struct P3 {
  double x, y, z;
};

using Points = std::vector<float>;

// Casts display-list entry i to CDPolyline; the tests expect only polylines in the list after the
// calls they make.
const CDPolyline* Element(const CVistral3DCtrl& ctrl, int i) {
  return dynamic_cast<const CDPolyline*>(ctrl.GetDisplayList()[i]);
}

// GetPointValueCount counts floats, not points, so the loop steps by three and each triple becomes
// one point.
std::vector<P3> PointsOf(const CDPolyline* e) {
  std::vector<P3> points;
  for (int i = 0; i < e->GetPointValueCount(); i += 3)
    points.push_back({e->m_Points[i], e->m_Points[i + 1], e->m_Points[i + 2]});
  return points;
}

P3 Minus(P3 a, P3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(P3 a, P3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Length(P3 a) {
  return std::sqrt(Dot(a, a));
}
// Right-handed: Cross((1, 0, 0), (0, 1, 0)) is (0, 0, 1).
P3 Cross(P3 a, P3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// p turned by degrees about the unit axis through centre, right-handed.
P3 Turned(P3 p, P3 centre, P3 axis, double degrees) {
  // The offset v from centre becomes v·c + (axis × v)·s + axis·(axis·v)(1 − c). Example: p (1, 0,
  // 0), centre at the origin, axis (0, 0, 1), 90 degrees. Then k is (0, 1, 0), c is 0, s is 1 and
  // along is 0, giving (0, 1, 0). The axis must be of unit length.
  const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  const P3 v = Minus(p, centre), k = Cross(axis, v);
  const double along = Dot(axis, v) * (1 - c);
  return {centre.x + v.x * c + k.x * s + axis.x * along,
          centre.y + v.y * c + k.y * s + axis.y * along,
          centre.z + v.z * c + k.z * s + axis.z * along};
}

// The default tolerance of 1e-5 suits coordinates near 1; callers checking large paths pass a
// scaled one.
void ExpectNear(P3 actual, P3 expected, double tolerance = 1e-5) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// "face 4 z0": kind, point count, and where the points lie along z: one level, both ends
// ("z0-1"), or three points meeting at the apex (0, 0, 1).
std::string Describe(const CDPolyline* e) {
  // The apex test compares against (10, 0, 1), which is the tip (0, 0, 1) after the shift of 10
  // along x that the straight-member test sets. A three-point element with exactly one point there
  // is described as "apex". Otherwise, z values within 1e-6 of each other give a rounded level
  // such as "z0" or "z1", and any wider spread gives "z0-1" whatever its actual ends.
  const std::vector<P3> points = PointsOf(e);
  std::string text = std::string(e->m_bFace ? "face " : "line ") + std::to_string(points.size());
  double low = 1e9, high = -1e9;
  int atApex = 0;
  for (const P3& p : points) {
    low = std::min(low, p.z);
    high = std::max(high, p.z);
    atApex += Length(Minus(p, {10, 0, 1})) < 1e-6 ? 1 : 0;
  }
  if (atApex == 1 && points.size() == 3) return text + " apex";
  if (high - low < 1e-6) return text + " z" + std::to_string(static_cast<int>(std::lround(low)));
  return text + " z0-1";
}

// One description per display-list entry, in list order, so the expectations also fix the order of
// the elements.
std::vector<std::string> DescribeAll(const CVistral3DCtrl& ctrl) {
  std::vector<std::string> all;
  for (int i = 0; i < ctrl.GetDisplayList().GetSize(); ++i)
    all.push_back(Describe(Element(ctrl, i)));
  return all;
}

// Profiles as x, y pairs: the unit square, a right triangle with its corner at the origin, a 2 × 1
// rectangle and a 0.4 × 0.2 one. The square and both rectangles list their corners
// counter-clockwise from the lower left.
float kUnitSquare[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
float kTriangle[6] = {0, 0, 1, 0, 0, 1};
float kRectangle[8] = {-1, -0.5f, 1, -0.5f, 1, 0.5f, -1, 0.5f};
float kSmallRectangle[8] = {-0.2f, -0.1f, 0.2f, -0.1f, 0.2f, 0.1f, -0.2f, 0.1f};

// ---- Profiles -------------------------------------------------------------------------------

TEST(Profiles, NumberedFromOneAndAgainAfterDeleteGraphic) {
  // Numbers start at 1 and count up. After DeleteGraphic the count is 0 and numbering begins at 1
  // again. GetProfile returns null for 0 and for any number beyond the count.
  CVistral3DCtrl ctrl;
  EXPECT_EQ(ctrl.DefineProfilePtr(4, kUnitSquare), 1);
  EXPECT_EQ(ctrl.DefineProfilePtr(3, kTriangle), 2);
  ctrl.DeleteGraphic(FALSE, FALSE, FALSE);
  EXPECT_EQ(ctrl.GetProfileCount(), 0);
  EXPECT_EQ(ctrl.DefineProfilePtr(3, kTriangle), 1);
  EXPECT_EQ(ctrl.GetProfile(1)->GetPointCount(), 3);
  EXPECT_EQ(ctrl.GetProfile(2), nullptr);
  EXPECT_EQ(ctrl.GetProfile(0), nullptr);
}

// Contour sizes are point counts, 4 + 3 = 7 points, so the profile must hold all 14 coordinates in
// the order given.
TEST(Profiles, ContoursKeepTheirSizesAndEveryPoint) {
  CVistral3DCtrl ctrl;
  LONG sizes[2] = {4, 3};
  Points points = {0, 0, 4, 0, 4, 4, 0, 4, 1, 1, 2, 1, 1, 2};
  EXPECT_EQ(ctrl.DefineProfile2Ptr(2, sizes, points.data()), 1);
  const CVistral3DCtrl::CProfile* profile = ctrl.GetProfile(1);
  EXPECT_EQ(profile->m_nContours, 2);
  ASSERT_EQ(profile->m_ContourSizes.GetSize(), 2);
  EXPECT_EQ(profile->m_ContourSizes[0], 4);
  EXPECT_EQ(profile->m_ContourSizes[1], 3);
  EXPECT_EQ(Points(profile->m_Points.GetData(), profile->m_Points.GetData() + 14), points);
  EXPECT_EQ(profile->m_Points.GetSize(), 14);
}

// Refused input still takes a number, so the container's numbering stays in step; the temporary
// profile of a symbol leaves it as it was.
TEST(Profiles, RefusedInputStoresAnEmptyProfile) {
  // A point count of 0 and a contour size of -1 are refused, yet they still take the numbers 1, 2
  // and 3, each with no points. RemoveLastProfile drops the valid profile 4 again, and extruding
  // the empty profile 1 adds nothing.
  CVistral3DCtrl ctrl;
  LONG negative[2] = {4, -1};
  EXPECT_EQ(ctrl.DefineProfilePtr(0, kUnitSquare), 1);
  EXPECT_EQ(ctrl.DefineProfile2Ptr(2, negative, kUnitSquare), 2);
  EXPECT_EQ(ctrl.DefineProfile2Ptr(0, negative, kUnitSquare), 3);
  for (LONG n = 1; n <= 3; ++n) EXPECT_EQ(ctrl.GetProfile(n)->GetPointCount(), 0) << n;
  EXPECT_EQ(ctrl.DefineProfilePtr(4, kUnitSquare), 4);
  ctrl.RemoveLastProfile();
  EXPECT_EQ(ctrl.GetProfileCount(), 3);
  float from[3] = {0, 0, 0}, to[3] = {0, 0, 1};
  ctrl.ExtrudePtr(from, to, 1, 1, 0);
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 0) << "an empty profile has nothing to show";
}

// ---- Straight members -----------------------------------------------------------------------

struct ExtrudeCase {
  const char* name;
  // A negative number on either end selects wire frame; 0 as the second number ends the member in
  // a point.
  LONG profNum1, profNum2;
  float endZ;
  // Expected Describe output for each display-list entry, in order.
  std::vector<std::string> elements;
};

const std::vector<std::string> kNothing;

// Equal profiles give two caps and four side quads. A second number of 0 gives one cap and four
// triangles meeting at the apex. A negative number at either end gives the same six elements as
// lines. Unknown numbers, unequal point counts (4 against 3), 0 as the first number and a member
// of zero length add nothing.
const ExtrudeCase kExtrudeCases[] = {
    {"equal profiles",
     1,
     1,
     1,
     {"face 4 z0", "face 4 z1", "face 4 z0-1", "face 4 z0-1", "face 4 z0-1", "face 4 z0-1"}},
    {"ending in a point",
     1,
     0,
     1,
     {"face 4 z0", "face 3 apex", "face 3 apex", "face 3 apex", "face 3 apex"}},
    {"wire frame by the first number",
     -1,
     1,
     1,
     {"line 4 z0", "line 4 z1", "line 4 z0-1", "line 4 z0-1", "line 4 z0-1", "line 4 z0-1"}},
    {"wire frame by the second number",
     1,
     -1,
     1,
     {"line 4 z0", "line 4 z1", "line 4 z0-1", "line 4 z0-1", "line 4 z0-1", "line 4 z0-1"}},
    {"unknown first profile", 5, 1, 1, kNothing},
    {"unknown second profile", 1, 7, 1, kNothing},
    {"unequal point counts", 1, 2, 1, kNothing},
    {"no profile 0 at the start", 0, 1, 1, kNothing},
    {"point1 = point2", 1, 1, 0, kNothing},
};

// The user system shifts by 10 along x: every point must pass it exactly once.
TEST(ExtrudePtr, ElementsByProfiles) {
  // Profile 1 is the square and profile 2 the triangle in every case, and the user system only
  // shifts by 10 along x. Every point must then lie within half the square's side of x = 10, y =
  // 0. A point left unshifted would sit near x = 0, and one shifted twice near x = 20.
  for (const ExtrudeCase& c : kExtrudeCases) {
    SCOPED_TRACE(c.name);
    CVistral3DCtrl ctrl;
    ctrl.DefineProfilePtr(4, kUnitSquare);
    ctrl.DefineProfilePtr(3, kTriangle);
    float origin[3] = {10, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    ctrl.SetUCSPtr(origin, x, y, z, FALSE);
    // Copied before the call, so that a byte comparison afterwards shows the extrusion left the
    // user system as it was.
    const orvGeomMatrix3d before = ctrl.GetUCS();
    float from[3] = {0, 0, 0}, to[3] = {0, 0, c.endZ};
    ctrl.ExtrudePtr(from, to, c.profNum1, c.profNum2, 0.0f);
    EXPECT_EQ(DescribeAll(ctrl), c.elements);
    for (int i = 0; i < ctrl.GetDisplayList().GetSize(); ++i)
      for (const P3& p : PointsOf(Element(ctrl, i))) {
        EXPECT_NEAR(p.x, 10, 0.5 + 1e-6);
        EXPECT_NEAR(p.y, 0, 0.5 + 1e-6);
      }
    EXPECT_EQ(std::memcmp(before.entry, ctrl.GetUCS().entry, sizeof before.entry), 0);
    EXPECT_FLOAT_EQ(to[2], c.endZ) << "the caller's points stay";
  }
}

// The caps come in the profile's order, so point k of a cap is profile point k placed.
TEST(ExtrudePtr, TaperingCapsTakeEachProfileAtItsEnd) {
  // The square goes at z 0 and the wide square at z 2. Elements 0 and 1 are the caps, and element
  // 2 is the first side.
  CVistral3DCtrl ctrl;
  float wide[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
  ctrl.DefineProfilePtr(4, kUnitSquare);
  ctrl.DefineProfilePtr(4, wide);
  float from[3] = {0, 0, 0}, to[3] = {0, 0, 2};
  ctrl.ExtrudePtr(from, to, 1, 2, 0.0f);
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 6);
  const std::vector<P3> start = PointsOf(Element(ctrl, 0)), end = PointsOf(Element(ctrl, 1));
  for (int k = 0; k < 4; ++k) {
    ExpectNear(start[k], {kUnitSquare[2 * k], kUnitSquare[2 * k + 1], 0});
    ExpectNear(end[k], {wide[2 * k], wide[2 * k + 1], 2});
  }
  // The first side runs from the start's edge 0-1 to the end's edge 1-0.
  const std::vector<P3> side = PointsOf(Element(ctrl, 2));
  ExpectNear(side[0], start[0]);
  ExpectNear(side[1], start[1]);
  ExpectNear(side[2], end[1]);
  ExpectNear(side[3], end[0]);
}

struct TwistCase {
  const char* name;
  P3 end;
};

// Directions along and against z, along x, skew, and just off z, so the in-plane axes chosen for
// the member are tried for several directions.
const TwistCase kTwistCases[] = {
    {"along +z", {0, 0, 1}}, {"along -z", {0, 0, -2}},    {"along +x", {3, 0, 0}},
    {"skew", {1, 2, 3}},     {"nearly +z", {0.01, 0, 1}},
};

// Whatever in-plane axes the frame has, w = 90 turns every cap point a quarter about the axis.
TEST(ExtrudePtr, TwistTurnsTheCapsAboutTheAxis) {
  // The same member is built with and without a twist of 90. Each cap point of the twisted member
  // must be the plain one turned a quarter about the member's axis, through that cap's end point.
  for (const TwistCase& c : kTwistCases) {
    SCOPED_TRACE(c.name);
    CVistral3DCtrl plain, twisted;
    plain.DefineProfilePtr(4, kRectangle);
    twisted.DefineProfilePtr(4, kRectangle);
    float from[3] = {0.5f, 0.25f, 0}, to[3];
    const P3 start{from[0], from[1], from[2]};
    const P3 end{start.x + c.end.x, start.y + c.end.y, start.z + c.end.z};
    to[0] = static_cast<float>(end.x);
    to[1] = static_cast<float>(end.y);
    to[2] = static_cast<float>(end.z);
    plain.ExtrudePtr(from, to, 1, 1, 0.0f);
    twisted.ExtrudePtr(from, to, 1, 1, 90.0f);
    ASSERT_EQ(twisted.GetDisplayList().GetSize(), 6);
    P3 axis = Minus(end, start);
    const double length = Length(axis);
    // Turned needs a unit axis, so the direction is divided by its length; (0, 0, -2) gives (0, 0,
    // -1).
    axis = {axis.x / length, axis.y / length, axis.z / length};
    for (int cap = 0; cap < 2; ++cap) {
      const std::vector<P3> a = PointsOf(Element(plain, cap)), b = PointsOf(Element(twisted, cap));
      ASSERT_EQ(b.size(), 4u);
      for (int k = 0; k < 4; ++k) ExpectNear(b[k], Turned(a[k], cap ? end : start, axis, 90));
    }
  }
}

// Our in-plane axes: along +z the profile's x and y are the world's.
TEST(ExtrudePtr, AlongZLocalXYLandAtXYAndTurnedToMinusYX) {
  // With no twist, point k of the start cap is the profile point (x, y, 0). A twist of 90 turns it
  // right-handed about +z to (-y, x, 0), so (1, -0.5) lands at (0.5, 1, 0).
  for (float w : {0.0f, 90.0f}) {
    CVistral3DCtrl ctrl;
    ctrl.DefineProfilePtr(4, kRectangle);
    float from[3] = {0, 0, 0}, to[3] = {0, 0, 1};
    ctrl.ExtrudePtr(from, to, 1, 1, w);
    const std::vector<P3> cap = PointsOf(Element(ctrl, 0));
    for (int k = 0; k < 4; ++k) {
      const double x = kRectangle[2 * k], y = kRectangle[2 * k + 1];
      ExpectNear(cap[k], w == 0 ? P3{x, y, 0} : P3{-y, x, 0});
    }
  }
}

// An I-section in metres: the caps are triangle lists whose area is the section's.
TEST(ExtrudePtr, MetreProfileCapsHaveTheSectionsArea) {
  const float h = 0.080f, b = 0.046f, tw = 0.0038f, tf = 0.0052f;
  float ipe80[24] = {-b / 2,  -h / 2,      b / 2,   -h / 2,      b / 2,  -h / 2 + tf,
                     tw / 2,  -h / 2 + tf, tw / 2,  h / 2 - tf,  b / 2,  h / 2 - tf,
                     b / 2,   h / 2,       -b / 2,  h / 2,       -b / 2, h / 2 - tf,
                     -tw / 2, h / 2 - tf,  -tw / 2, -h / 2 + tf, -b / 2, -h / 2 + tf};
  // Two flanges of b × tf and the web between them, (h − 2tf) × tw: 0.0004784 + 0.00026448 =
  // 0.00074288 square metres.
  const double area = 2.0 * b * tf + (h - 2.0 * tf) * tw;
  CVistral3DCtrl ctrl;
  ctrl.DefineProfilePtr(12, ipe80);
  float from[3] = {2, 3, 0}, to[3] = {2, 3, 1};
  ctrl.ExtrudePtr(from, to, 1, 1, 0.0f);
  // Twelve profile points give two caps and twelve sides.
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 14);
  // Each cap must be a triangle list. Summing half the cross-product lengths gives the triangles'
  // total area, which matches the section's only if they cover it without overlap. The tolerance
  // is relative, one ten-thousandth of the area.
  for (int cap = 0; cap < 2; ++cap) {
    const CDPolyline* e = Element(ctrl, cap);
    EXPECT_TRUE(e->m_bTriangleList);
    const std::vector<P3> points = PointsOf(e);
    ASSERT_EQ(points.size() % 3, 0u);
    double sum = 0;
    for (size_t t = 0; t < points.size(); t += 3)
      sum += Length(Cross(Minus(points[t + 1], points[t]), Minus(points[t + 2], points[t]))) / 2;
    EXPECT_NEAR(sum, area, area * 1e-4) << cap;
  }
}

// ---- Sweeps ---------------------------------------------------------------------------------

// The triangles of a sweep with twists give the sections: per segment, triangle 2j starts with
// S_j, S_j+1, E_j.
std::vector<std::vector<P3>> SweptSections(const CVistral3DCtrl& ctrl, int perSection) {
  // Elements of any other point count are left out. Each segment contributes 2 × perSection
  // triangles, and triangle 2j supplies section point j at the segment's start (t[0]) and end
  // (t[2]). The first segment also adds its start section, so n path points yield n sections: 16
  // triangles with perSection 4 give 2 segments and 3 sections.
  std::vector<const CDPolyline*> triangles;
  for (int i = 0; i < ctrl.GetDisplayList().GetSize(); ++i)
    if (PointsOf(Element(ctrl, i)).size() == 3) triangles.push_back(Element(ctrl, i));
  std::vector<std::vector<P3>> sections;
  for (size_t seg = 0; seg < triangles.size() / (2 * perSection); ++seg) {
    std::vector<P3> s, e;
    for (int j = 0; j < perSection; ++j) {
      const std::vector<P3> t = PointsOf(triangles[seg * 2 * perSection + 2 * j]);
      s.push_back(t[0]);
      e.push_back(t[2]);
    }
    if (seg == 0) sections.push_back(s);
    sections.push_back(e);
  }
  return sections;
}

// The path (0,0,0) → (1,0,0) → (1,1,0) gives ten faces. Element 0 lies in x = 0 and element 5 in y
// = 1, at the two ends. Quads 1 to 4 end on the corner section, in the plane x + y = 1 that halves
// the right-angle bend at (1, 0, 0).
TEST(ExtrudeAlongPolyPtr, MitredCornerCapsAndQuads) {
  CVistral3DCtrl ctrl;
  ctrl.DefineProfilePtr(4, kUnitSquare);
  float path[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
  ctrl.ExtrudeAlongPolyPtr(3, path, 1, 0.0f);
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 10);
  for (const P3& p : PointsOf(Element(ctrl, 0))) EXPECT_NEAR(p.x, 0, 1e-6);
  for (const P3& p : PointsOf(Element(ctrl, 5))) EXPECT_NEAR(p.y, 1, 1e-6);
  for (int i : {1, 2, 3, 4}) {
    const std::vector<P3> quad = PointsOf(Element(ctrl, i));
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_NEAR(quad[2].x + quad[2].y, 1, 1e-6) << "corner section in x + y = 1";
    EXPECT_NEAR(quad[3].x + quad[3].y, 1, 1e-6);
  }
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Element(ctrl, i)->m_bFace);
}

// Segment directions enter the joint's plane as unit vectors, so a long second leg neither
// tilts the corner nor stretches the section.
TEST(ExtrudeAlongPolyPtr, UnequalLegsKeepTheSectionsSize) {
  // The corner plane is x + y = 1, the same as for legs of length 1. With a second leg of 10, the
  // end cap must lie at y = 10 with sides still 0.2 long, the profile's own.
  CVistral3DCtrl ctrl;
  float small[8] = {-0.1f, -0.1f, 0.1f, -0.1f, 0.1f, 0.1f, -0.1f, 0.1f};
  ctrl.DefineProfilePtr(4, small);
  float path[9] = {0, 0, 0, 1, 0, 0, 1, 10, 0};
  ctrl.ExtrudeAlongPolyPtr(3, path, 1, 0.0f);
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 10);
  for (int i : {1, 2, 3, 4})
    for (int k : {2, 3}) {
      const P3 p = PointsOf(Element(ctrl, i))[k];
      EXPECT_NEAR(p.x + p.y, 1, 1e-6);
    }
  const std::vector<P3> endCap = PointsOf(Element(ctrl, 5));
  ASSERT_EQ(endCap.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(endCap[k].y, 10, 1e-5);
    EXPECT_NEAR(Length(Minus(endCap[(k + 1) % 4], endCap[k])), 0.2, 1e-5) << k;
  }
}

// The two repeats of the origin are dropped in place by moving the distinct points to the front,
// so the first six values read 0, 0, 0, 1, 0, 0. One segment remains and gives six elements, with
// element 1 lying at x = 1.
TEST(ExtrudeAlongPolyPtr, CoincidentPointsLeaveTheCallersArray) {
  CVistral3DCtrl ctrl;
  ctrl.DefineProfilePtr(4, kUnitSquare);
  float path[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
  ctrl.ExtrudeAlongPolyPtr(4, path, 1, 0.0f);
  EXPECT_EQ(Points(path, path + 6), (Points{0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 6);
  for (const P3& p : PointsOf(Element(ctrl, 1))) EXPECT_NEAR(p.x, 1, 1e-6) << "end cap";

  CVistral3DCtrl single;
  single.DefineProfilePtr(4, kUnitSquare);
  // Two points 1e-5 apart in z count as one distinct point, so nothing is drawn.
  float point[6] = {1, 1, 1, 1, 1, 1.00001f};
  single.ExtrudeAlongPolyPtr(2, point, 1, 0.0f);
  EXPECT_EQ(single.GetDisplayList().GetSize(), 0) << "one distinct point";
}

// A negative profile number builds the same ten elements as the face test, each as a four-point
// line instead of a face.
TEST(ExtrudeAlongPolyPtr, NegativeNumberGivesWireFrame) {
  CVistral3DCtrl ctrl;
  ctrl.DefineProfilePtr(4, kUnitSquare);
  float path[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
  ctrl.ExtrudeAlongPolyPtr(3, path, -1, 0.0f);
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(Element(ctrl, i)->m_bFace) << i;
    EXPECT_EQ(PointsOf(Element(ctrl, i)).size(), 4u) << i;
  }
}

// The profile numbers are rewritten in the caller's array as indices, 1 becoming 0. A caller that
// reuses the array must refill it, which is why the twist tests keep a second copy.
TEST(ExtrudeAlongPolyExPtr, NumbersBecomeIndicesInTheCallersArray) {
  CVistral3DCtrl ctrl;
  ctrl.DefineProfilePtr(4, kUnitSquare);
  float path[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  LONG numbers[3] = {1, 1, 1};
  float twists[3] = {0, 0, 0};
  ctrl.ExtrudeAlongPolyExPtr(3, path, numbers, twists);
  EXPECT_EQ(std::vector<LONG>(numbers, numbers + 3), (std::vector<LONG>{0, 0, 0}));
  // A cap each end and two triangles per side and segment.
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 2 + 2 * 8);
}

// Twists act per vertex, and 0 keeps the turn reached so far. So 0, 45, 0, 90 give sections turned
// 0, 45, 45 and 90 about the x axis through each vertex (v, 0, 0), compared with the same sweep
// without twists.
TEST(ExtrudeAlongPolyExPtr, TwistsPerVertexAlongAStraightPath) {
  CVistral3DCtrl plain, twisted;
  plain.DefineProfilePtr(4, kRectangle);
  twisted.DefineProfilePtr(4, kRectangle);
  float path[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
  LONG ones[4] = {1, 1, 1, 1}, ones2[4] = {1, 1, 1, 1};
  float none[4] = {0, 0, 0, 0}, twists[4] = {0, 45, 0, 90};
  plain.ExtrudeAlongPolyExPtr(4, path, ones, none);
  twisted.ExtrudeAlongPolyExPtr(4, path, ones2, twists);
  ASSERT_EQ(twisted.GetDisplayList().GetSize(), 2 + 3 * 8);
  const auto reference = SweptSections(plain, 4), sections = SweptSections(twisted, 4);
  ASSERT_EQ(sections.size(), 4u);
  const double turns[4] = {0, 45, 45, 90};
  for (int v = 0; v < 4; ++v)
    for (int k = 0; k < 4; ++k)
      ExpectNear(sections[v][k], Turned(reference[v][k], {double(v), 0, 0}, {1, 0, 0}, turns[v]));
}

// A segment shorter than the tolerance is left out wherever it lies; the path stays as given
// and both ends still get their caps.
TEST(ExtrudeAlongPolyExPtr, ShortSegmentsAreSkipped) {
  // A segment of 5e-5 comes first, last, or rising in z at the end. The path must come back
  // unchanged, unlike the compaction ExtrudeAlongPolyPtr does. The one kept segment gives two
  // four-point caps and eight triangles, with the start cap at x = 0 and the end cap at x = 1.
  const Points paths[] = {{0, 0, 0, 0.00005f, 0, 0, 1, 0, 0},
                          {0, 0, 0, 1, 0, 0, 1.00005f, 0, 0},
                          {0, 0, 0, 1, 0, 0, 1, 0, 0.00005f}};
  for (const Points& given : paths) {
    CVistral3DCtrl ctrl;
    ctrl.DefineProfilePtr(4, kUnitSquare);
    Points path = given;
    LONG numbers[3] = {1, 1, 1};
    float twists[3] = {0, 0, 0};
    ctrl.ExtrudeAlongPolyExPtr(3, path.data(), numbers, twists);
    EXPECT_EQ(path, given);
    ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 10);
    EXPECT_EQ(PointsOf(Element(ctrl, 0)).size(), 4u);
    EXPECT_EQ(PointsOf(Element(ctrl, 1)).size(), 4u);
    for (const P3& p : PointsOf(Element(ctrl, 0))) EXPECT_NEAR(p.x, path[3 * 0], 1e-4);
    for (const P3& p : PointsOf(Element(ctrl, 1))) EXPECT_NEAR(p.x, 1, 1e-4);
  }
}

// A single negative number, here at the middle vertex, turns all eighteen elements into lines.
TEST(ExtrudeAlongPolyExPtr, OneNegativeNumberGivesWireFrame) {
  CVistral3DCtrl ctrl;
  ctrl.DefineProfilePtr(4, kUnitSquare);
  float path[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
  LONG numbers[3] = {1, -1, 1};
  float twists[3] = {0, 0, 0};
  ctrl.ExtrudeAlongPolyExPtr(3, path, numbers, twists);
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 18);
  for (int i = 0; i < 18; ++i) EXPECT_FALSE(Element(ctrl, i)->m_bFace) << i;
}

// Profiles along the path must match the first one's point count; the last number is unused.
TEST(ExtrudeAlongPolyExPtr, ProfilesAlongThePath) {
  // Profile 2 has three points against profile 1's four, so the first call adds nothing. Profile 3
  // matches, and the unknown 99 in the last slot goes unchecked, giving eighteen elements. An
  // unknown number before the end throws CInvalidArgException and leaves those eighteen in place.
  CVistral3DCtrl ctrl;
  ctrl.DefineProfilePtr(4, kUnitSquare);
  ctrl.DefineProfilePtr(3, kTriangle);
  ctrl.DefineProfilePtr(4, kRectangle);
  float path[9] = {0, 0, 0, 1, 0, 0, 2, 0, 0};
  float twists[3] = {0, 0, 0};
  LONG unequal[3] = {1, 2, 1};
  ctrl.ExtrudeAlongPolyExPtr(3, path, unequal, twists);
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 0);
  LONG lastUnknown[3] = {1, 3, 99};
  ctrl.ExtrudeAlongPolyExPtr(3, path, lastUnknown, twists);
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 18);
  LONG unknown[3] = {1, 99, 1};
  EXPECT_THROW(ctrl.ExtrudeAlongPolyExPtr(3, path, unknown, twists), CInvalidArgException);
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 18) << "checked before anything is added";
}

// At a bend the twist turns the section about the path, in the section's own plane; the turned
// section is carried back along the path into the joint's plane.
TEST(ExtrudeAlongPolyExPtr, TwistAtABendTurnsTheSectionAboutThePath) {
  CVistral3DCtrl plain, twisted;
  plain.DefineProfilePtr(4, kSmallRectangle);
  twisted.DefineProfilePtr(4, kSmallRectangle);
  float path[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
  LONG ones[3] = {1, 1, 1}, ones2[3] = {1, 1, 1};
  float none[3] = {0, 0, 0}, twists[3] = {0, 30, 0};
  plain.ExtrudeAlongPolyExPtr(3, path, ones, none);
  twisted.ExtrudeAlongPolyExPtr(3, path, ones2, twists);
  ASSERT_EQ(plain.GetDisplayList().GetSize(), 18);
  ASSERT_EQ(twisted.GetDisplayList().GetSize(), 18);
  const auto reference = SweptSections(plain, 4), sections = SweptSections(twisted, 4);
  ASSERT_EQ(sections.size(), 3u);
  for (int k = 0; k < 4; ++k) {
    // Turning about the x axis keeps x, so turned.x is still the reference point's own x. The
    // turned point is then moved along x, the first segment's direction, until x + y = 1, the
    // joint's plane. Example: (0.9, 0.1, 0.1) turns to about (0.9, 0.0366, 0.1366) and is expected
    // at (0.9634, 0.0366, 0.1366).
    const P3 turned = Turned(reference[1][k], {1, 0, 0}, {1, 0, 0}, 30);
    ExpectNear(sections[1][k], {1 - turned.y, turned.y, turned.z});
  }
}

// The section as seen along a segment: the points carried along direction into the plane
// through origin square to it.
std::vector<P3> SeenAlong(const std::vector<P3>& section, P3 origin, P3 direction) {
  std::vector<P3> seen;
  for (const P3& p : section) {
    // Subtracting each point's component along direction drops it into the plane through origin
    // square to the segment, so direction must be of unit length. A point already in that plane
    // stays where it is.
    const double along = Dot(Minus(p, origin), direction);
    seen.push_back(
        {p.x - along * direction.x, p.y - along * direction.y, p.z - along * direction.z});
  }
  return seen;
}

P3 Unit(P3 v) {
  const double length = Length(v);
  return {v.x / length, v.y / length, v.z / length};
}

struct SweepCase {
  std::string name;
  std::vector<float> profile;  // x, y pairs
  std::vector<P3> path;
  // One twist per path point, in degrees.
  std::vector<float> twists;
};

// Every segment's section, seen along the segment at either end, is the profile turned by the
// twist so far; the joint sections lie in the planes halving the bends.
void ExpectSectionKept(const SweepCase& c) {
  SCOPED_TRACE(c.name);
  // m profile corners and n path points give two caps plus 2m triangles per segment.
  const int m = static_cast<int>(c.profile.size() / 2), n = static_cast<int>(c.path.size());
  CVistral3DCtrl ctrl;
  std::vector<float> profile = c.profile, path, twists = c.twists;
  ctrl.DefineProfilePtr(m, profile.data());
  for (const P3& p : c.path) path.insert(path.end(), {float(p.x), float(p.y), float(p.z)});
  std::vector<LONG> numbers(n, 1);
  ctrl.ExtrudeAlongPolyExPtr(n, path.data(), numbers.data(), twists.data());
  ASSERT_EQ(ctrl.GetDisplayList().GetSize(), 2 + 2 * m * (n - 1));
  const auto sections = SweptSections(ctrl, m);
  ASSERT_EQ(static_cast<int>(sections.size()), n);

  double size = 0;
  for (const P3& p : c.path)
    size = std::max({size, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  // The tolerance grows with the largest coordinate of the path, so float rounding at scale 1000
  // is allowed for: coordinates up to 500 give 1e-3.
  const double tolerance = 2e-6 * size;
  // twist holds the twist reached so far. A vertex with 0 keeps it, any other value replaces it,
  // and turn is the change over the segment. With twists 0, 90, 90, segment 0 turns 90 and segment
  // 1 turns 0.
  double twist = c.twists[0];
  for (int i = 0; i + 1 < n; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    const P3 a = {path[3 * i], path[3 * i + 1], path[3 * i + 2]};
    const P3 b = {path[3 * i + 3], path[3 * i + 4], path[3 * i + 5]};
    const P3 d = Unit(Minus(b, a));
    const std::vector<P3> start = SeenAlong(sections[i], a, d);
    const std::vector<P3> end = SeenAlong(sections[i + 1], b, d);
    const double turn = c.twists[i + 1] != 0 ? c.twists[i + 1] - twist : 0.0;
    if (c.twists[i + 1] != 0) twist = c.twists[i + 1];
    // Seen along the segment, both ends must keep every distance between profile points, so the
    // section neither stretches nor shears. The end must also be the start carried along b − a and
    // turned by turn about the segment.
    for (int k = 0; k < m; ++k) {
      for (int j = k + 1; j < m; ++j) {
        const double profileDistance = std::hypot(c.profile[2 * j] - c.profile[2 * k],
                                                  c.profile[2 * j + 1] - c.profile[2 * k + 1]);
        EXPECT_NEAR(Length(Minus(start[j], start[k])), profileDistance, tolerance) << k << j;
        EXPECT_NEAR(Length(Minus(end[j], end[k])), profileDistance, tolerance) << k << j;
      }
      const P3 carried = {start[k].x + b.x - a.x, start[k].y + b.y - a.y, start[k].z + b.z - a.z};
      ExpectNear(end[k], Turned(carried, b, d, turn), tolerance);
    }
    // A joint section must lie in the plane through b whose normal is d + e, the plane halving the
    // bend between the two unit directions.
    if (i + 2 < n) {
      const P3 next = {path[3 * i + 6], path[3 * i + 7], path[3 * i + 8]};
      const P3 e = Unit(Minus(next, b));
      const P3 halving = {d.x + e.x, d.y + e.y, d.z + e.z};
      for (const P3& p : sections[i + 1])
        EXPECT_NEAR(Dot(Minus(p, b), Unit(halving)), 0, tolerance);
    }
  }
}

// The end leg leaves the corner at 72 degrees in the x, y plane; the third case bends out of that
// plane.
TEST(ExtrudeAlongPolyExPtr, SquareKeepsItsSizeAfterABendWithATwist) {
  const std::vector<float> square = {-0.1f, -0.1f, 0.1f, -0.1f, 0.1f, 0.1f, -0.1f, 0.1f};
  const double bend = 72 * M_PI / 180;
  const P3 corner = {2, 0, 0}, end = {2 + 2 * std::cos(bend), 2 * std::sin(bend), 0};
  ExpectSectionKept(
      {"72 degree bend, twist 90 at it", square, {{0, 0, 0}, corner, end}, {0, 90, 0}});
  ExpectSectionKept(
      {"72 degree bend, twist 90 at both ends", square, {{0, 0, 0}, corner, end}, {0, 90, 90}});
  ExpectSectionKept({"bend out of plane, twists -60 and 45",
                     square,
                     {{0, 0, 0}, corner, {2, 1, 1.5}, {3, 2, 1.5}},
                     {0, -60, 0, 45}});
}

// Seeded random paths bending up to 150 degrees in any direction, with twists at random joints,
// at scales from 0.01 to 1000 and away from the origin.
TEST(ExtrudeAlongPolyExPtr, SectionKeepsItsShapeAlongRandomPaths) {
  // A fixed seed makes every run draw the same hundred paths, so a failure repeats with the same
  // numbers.
  std::mt19937 random(5122);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  for (int c = 0; c < 100; ++c) {
    SweepCase sweep;
    const double scale = std::pow(10.0, uniform(-2, 3));
    // Profiles have 4 to 8 corners on a circle of radius 0.05 to 0.1 times the scale, each corner
    // at its own random radius.
    const int corners = 4 + static_cast<int>(random() % 5);
    for (int k = 0; k < corners; ++k) {
      const double angle = 2 * M_PI * k / corners, r = uniform(0.5, 1) * 0.1 * scale;
      sweep.profile.insert(sweep.profile.end(),
                           {float(r * std::cos(angle)), float(r * std::sin(angle))});
    }
    P3 point = {uniform(-10, 10) * scale, uniform(-10, 10) * scale, uniform(-10, 10) * scale};
    P3 direction = Unit({uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
    // Paths of 3 to 6 points, each leg 0.5 to 3 times the scale long.
    const int n = 3 + static_cast<int>(random() % 4);
    for (int i = 0; i < n; ++i) {
      sweep.path.push_back(point);
      // About one vertex in three gets twist 0, which keeps the turn reached so far; the others
      // get up to half a turn either way.
      sweep.twists.push_back(random() % 3 == 0 ? 0.0f : float(uniform(-180, 180)));
      // The next direction bends from this one about a random axis square to it.
      const P3 side = Unit(Cross(direction, {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)}));
      // Bends stop at 150 degrees, so d + e in ExpectSectionKept never comes near zero.
      direction = Unit(Turned(direction, {0, 0, 0}, side, uniform(0, 150)));
      const double length = uniform(0.5, 3) * scale;
      point = {point.x + length * direction.x, point.y + length * direction.y,
               point.z + length * direction.z};
    }
    sweep.name = "path " + std::to_string(c) + " at scale " + std::to_string(scale);
    ExpectSectionKept(sweep);
    // Stops after the first failing path, so the output shows one failing path rather than many.
    if (HasFailure()) break;
  }
}

// ---- Through the dispatch interface --------------------------------------------------------

VARIANT Arg(VARTYPE type, void* pointer, LONG value = 0) {
  // For VT_BYREF the variant points at the caller's array. Otherwise value is stored as a float
  // for VT_R4 and as a LONG for the rest, so Arg(VT_R4, nullptr) passes 0.0f.
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  if (type & VT_BYREF)
    v.byref = pointer;
  else if (type == VT_R4)
    v.fltVal = static_cast<float>(value);
  else
    v.lVal = value;
  return v;
}

HRESULT Invoke(CVistral3DCtrl& ctrl, DISPID id, std::vector<VARIANT> args) {
  // IDispatch::Invoke takes the arguments last-first, so the list written in call order is
  // reversed; no named arguments are passed.
  std::reverse(args.begin(), args.end());
  DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  VARIANT result;
  VariantInit(&result);
  return ctrl.GetIDispatch(FALSE)->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result,
                                          nullptr, nullptr);
}

// Profile 2 is unknown, so both sweeps fail with DISP_E_EXCEPTION. The straight member with 2, 2
// returns S_OK but adds nothing. The display list stays empty until a sweep with profile 1 adds
// ten elements.
TEST(ExtrudeDispatch, UnknownProfileFailsTheSweepsButNotTheStraightMember) {
  CVistral3DCtrl ctrl;
  ctrl.DefineProfilePtr(4, kUnitSquare);
  float path[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
  LONG numbers[3] = {1, 2, 1};
  float twists[3] = {0, 0, 0};
  EXPECT_EQ(Invoke(ctrl, vistral3d::kExtrudeAlongPolyPtr,
                   {Arg(VT_I4, nullptr, 3), Arg(VT_BYREF | VT_R4, path), Arg(VT_I4, nullptr, 2),
                    Arg(VT_R4, nullptr)}),
            DISP_E_EXCEPTION);
  EXPECT_EQ(Invoke(ctrl, vistral3d::kExtrudeAlongPolyExPtr,
                   {Arg(VT_I4, nullptr, 3), Arg(VT_BYREF | VT_R4, path),
                    Arg(VT_BYREF | VT_I4, numbers), Arg(VT_BYREF | VT_R4, twists)}),
            DISP_E_EXCEPTION);
  EXPECT_EQ(Invoke(ctrl, vistral3d::kExtrudePtr,
                   {Arg(VT_BYREF | VT_R4, path), Arg(VT_BYREF | VT_R4, path + 3),
                    Arg(VT_I4, nullptr, 2), Arg(VT_I4, nullptr, 2), Arg(VT_R4, nullptr)}),
            S_OK);
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 0);
  EXPECT_EQ(Invoke(ctrl, vistral3d::kExtrudeAlongPolyPtr,
                   {Arg(VT_I4, nullptr, 3), Arg(VT_BYREF | VT_R4, path), Arg(VT_I4, nullptr, 1),
                    Arg(VT_R4, nullptr)}),
            S_OK);
  EXPECT_EQ(ctrl.GetDisplayList().GetSize(), 10);
}

}  // namespace
