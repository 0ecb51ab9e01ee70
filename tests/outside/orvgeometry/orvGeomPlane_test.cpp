/*
 * Checks three parts of orvGeomPlane: how getCS derives an in-plane frame from the normal, how
 * intersectWith finds where a line meets the plane, and how setToPlaneToWorld and translation
 * build matrices from it. The frame has the plane's point as origin and the unit normal as z. Its
 * x axis is a helper axis crossed with the normal and normalised, and y = z × x. perpVector on the
 * normal returns that same x axis.
 */
#include "outside/orvgeometry/orvGeomPlane.h"

#include <gtest/gtest.h>

#include <cmath>

#include "outside/orvgeometry/orvGeomMatrix3d.h"

namespace {

// Compares each component within 1e-12 and tags any failure with what.
void ExpectVector(const orvGeomVector3d& v, double x, double y, double z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-12) << what;
  EXPECT_NEAR(v.y, y, 1e-12) << what;
  EXPECT_NEAR(v.z, z, 1e-12) << what;
}

}  // namespace

TEST(orvGeomPlane, CoordinateSystemFollowsTheArbitraryAxisRule) {
  const double s = 1.0 / std::sqrt(2.0);
  struct Case {
    orvGeomVector3d normal;
    orvGeomVector3d x;  // expected in-plane x axis
  } cases[] = {
      {{0, 0, 1}, {1, 0, 0}},            // (0,1,0) x z
      {{0, 0, -3}, {-1, 0, 0}},          // length does not matter, sign does
      {{0.01, 0, 1}, {1, 0, -0.01}},     // within 1/64 of the z axis: still the y helper
      {{0.02, 0, 1}, {0, 1, 0}},         // beyond it: the z helper
      {{1, 0, 0}, {0, 1, 0}},
      {{0, 2, 0}, {-1, 0, 0}},
      {{1, 1, 0}, {-s, s, 0}},
  };
  // Worked: for normal (0,2,0) the z helper gives (0,0,1) × (0,1,0) = (-1,0,0); for (0.01,0,1) the
  // y helper gives (0,1,0) × (0.01,0,1) = (1,0,-0.01), and for (0.02,0,1) the z helper gives
  // (0,0.02,0), normalised to (0,1,0).
  for (const Case& c : cases) {
    orvGeomPoint3d origin;
    orvGeomVector3d x, y, z;
    orvGeomPlane(orvGeomPoint3d(1, 2, 3), c.normal).getCS(origin, x, y, z);
    orvGeomVector3d expectedX = c.x;
    // The expected x is normalised here because rows such as (1,0,-0.01) are written unnormalised.
    expectedX.normalize();
    ExpectVector(x, expectedX.x, expectedX.y, expectedX.z, "x axis");
    orvGeomVector3d unitNormal = c.normal;
    unitNormal.normalize();
    ExpectVector(z, unitNormal.x, unitNormal.y, unitNormal.z, "z is the unit normal");
    const orvGeomVector3d zx = z.crossProduct(x);
    ExpectVector(y, zx.x, zx.y, zx.z, "y = z x x");
    EXPECT_NEAR(x.dotProduct(z), 0.0, 1e-12);
    EXPECT_NEAR(y.length(), 1.0, 1e-12);
    EXPECT_EQ(origin.x, 1);
    EXPECT_EQ(origin.y, 2);
    EXPECT_EQ(origin.z, 3);
    // perpVector is called on the raw normal, not the unit one, and must still give the unit x
    // axis.
    const orvGeomVector3d perp = c.normal.perpVector();
    ExpectVector(perp, x.x, x.y, x.z, "perpVector is the plane's x axis");
  }
  ExpectVector(orvGeomVector3d().perpVector(), 0, 0, 0, "a zero vector has no perpendicular");
}

TEST(orvGeomPlane, IntersectWithLine) {
  // The plane is z = 2; its normal of length 4 shows that the hit does not depend on the normal's
  // length.
  const orvGeomPlane plane(orvGeomPoint3d(0, 0, 2), orvGeomVector3d(0, 0, 4));
  struct Case {
    orvGeomPoint3d origin;
    orvGeomVector3d direction;
    bool hits;
    orvGeomPoint3d at;
  } cases[] = {
      {{1, 1, 0}, {0, 0, 1}, true, {1, 1, 2}},
      {{1, 1, 5}, {0, 0, 1}, true, {1, 1, 2}},     // behind the line's point
      {{0, 0, 0}, {1, 0, 1}, true, {2, 0, 2}},     // oblique
      {{0, 0, 0}, {1, 0, 0}, false, {}},           // parallel beside the plane
      {{0, 0, 2}, {0, 1, 0}, false, {}},           // lying in it
      {{0, 0, 0}, {1, 0, 1e-12}, false, {}},       // parallel within the tolerance
      {{0, 0, 0}, {0, 0, 0}, false, {}},           // no direction
  };
  // Worked: from (0,0,0) along (1,0,1) the plane z = 2 is reached at parameter 2, giving (2,0,2);
  // a direction parallel or nearly parallel to the plane, or a zero one, gives no hit.
  for (const Case& c : cases) {
    // Seeded with -7 so that a failed intersection can be seen to leave the result as it was.
    orvGeomPoint3d result(-7, -7, -7);
    const bool hits = plane.intersectWith(orvGeomLine3d().set(c.origin, c.direction), result);
    ASSERT_EQ(hits, c.hits) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    if (hits) {
      EXPECT_NEAR(result.distanceTo(c.at), 0.0, 1e-12);
    } else {
      EXPECT_EQ(result.x, -7) << "result untouched on failure";
    }
  }
  orvGeomPoint3d result;
  // A plane with a zero normal meets no line, even one straight along z.
  EXPECT_FALSE(orvGeomPlane(orvGeomPoint3d(), orvGeomVector3d())
                   .intersectWith(orvGeomLine3d().set(orvGeomPoint3d(), orvGeomVector3d(0, 0, 1)),
                                  result));
}

TEST(orvGeomMatrix3d, PlaneToWorldAndTranslation) {
  const orvGeomPlane plane(orvGeomPoint3d(1, 2, 3), orvGeomVector3d(0, 0, 2));
  orvGeomMatrix3d toWorld;
  // Uses the getCS frame of this plane: origin (1,2,3), x (1,0,0), y (0,1,0) and unit normal
  // (0,0,1).
  toWorld.setToPlaneToWorld(plane);
  orvGeomPoint3d p(1, 0, 0);
  p.transformBy(toWorld);
  EXPECT_NEAR(p.distanceTo(orvGeomPoint3d(2, 2, 3)), 0.0, 1e-12);
  orvGeomPoint3d q(0, 1, 1);  // y axis = z x x = (0,1,0), normal unit length
  q.transformBy(toWorld);
  // Worked: (0,1,1) goes to (1,2,3) + (0,1,0) + (0,0,1) = (1,3,4), so the normal of length 2 was
  // scaled to 1.
  EXPECT_NEAR(q.distanceTo(orvGeomPoint3d(1, 3, 4)), 0.0, 1e-12);

  // Shift from the left: the frame first, then the world shift.
  const orvGeomMatrix3d shifted = orvGeomMatrix3d::translation(orvGeomVector3d(0, 0, 0.5)) * toWorld;
  orvGeomPoint3d r(1, 0, 0);
  r.transformBy(shifted);
  // (1,0,0) reaches (2,2,3) through the frame, then the 0.5 shift in z gives (2,2,3.5).
  EXPECT_NEAR(r.distanceTo(orvGeomPoint3d(2, 2, 3.5)), 0.0, 1e-12);
  orvGeomVector3d v(1, 2, 3);
  v.transformBy(orvGeomMatrix3d::translation(orvGeomVector3d(5, 5, 5)));
  ExpectVector(v, 1, 2, 3, "a direction ignores the shift");
}
