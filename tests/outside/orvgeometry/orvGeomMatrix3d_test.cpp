/*
 * Checks matrices built by setCoordSystem, which take a local point to origin + x·(x axis) + y·(y
 * axis) + z·(z axis). It covers how points and vectors are transformed and which factor of a
 * product acts first. It also checks that inverse undoes even a skewed frame, and that it refuses
 * a singular one without touching its output. Vector normalize and crossProduct are covered on the
 * way.
 */
#include "outside/orvgeometry/orvGeomMatrix3d.h"

#include <gtest/gtest.h>

#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

namespace {

// Returns the matrix by value; the axes need not be unit length or perpendicular, as the skewed
// and flat cases below rely on.
orvGeomMatrix3d System(double ox, double oy, double oz, orvGeomVector3d x, orvGeomVector3d y,
                       orvGeomVector3d z) {
  orvGeomMatrix3d m;
  m.setCoordSystem(orvGeomPoint3d(ox, oy, oz), x, y, z);
  return m;
}

}  // namespace

TEST(OrvGeomMatrix3d, CoordSystemMapsLocalPoints) {
  // Worked: (1,2,3) goes to (10,0,0) + 1·(0,1,0) + 2·(-1,0,0) + 3·(0,0,1) = (8,1,3).
  orvGeomMatrix3d m = System(10, 0, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  orvGeomPoint3d p(1, 2, 3);
  p.transformBy(m);
  EXPECT_DOUBLE_EQ(p.x, 8.0);
  EXPECT_DOUBLE_EQ(p.y, 1.0);
  EXPECT_DOUBLE_EQ(p.z, 3.0);
}

TEST(OrvGeomMatrix3d, ProductAppliesTheRightFactorFirst) {
  orvGeomMatrix3d turn = System(10, 0, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  orvGeomMatrix3d shift = System(1, 0, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  orvGeomPoint3d p(0, 0, 0);
  // turn * shift applies shift first: the origin moves to (1,0,0), then turn takes it to (10,0,0)
  // + (0,1,0) = (10,1,0); the other order gives (10,0,0) + (1,0,0) = (11,0,0).
  p.transformBy(turn * shift);
  EXPECT_DOUBLE_EQ(p.x, 10.0);
  EXPECT_DOUBLE_EQ(p.y, 1.0);
  orvGeomPoint3d q(0, 0, 0);
  q.transformBy(shift * turn);
  EXPECT_DOUBLE_EQ(q.x, 11.0);
  EXPECT_DOUBLE_EQ(q.y, 0.0);
}

TEST(OrvGeomVector3d, Normalize) {
  orvGeomVector3d v(0, 2, 0);
  v.normalize();
  EXPECT_DOUBLE_EQ(v.y, 1.0);
  orvGeomVector3d zero;
  // A zero vector stays all zero after normalize.
  zero.normalize();
  EXPECT_EQ(zero.x, 0.0);
  EXPECT_EQ(zero.y, 0.0);
  EXPECT_EQ(zero.z, 0.0);
}

TEST(OrvGeomMatrix3d, InverseUndoesACoordSystemAndRefusesASingularOne) {
  orvGeomMatrix3d m = System(3, -2, 0, {0, 2, 0}, {-1, 0, 0}, {0, 0, 1});
  orvGeomMatrix3d inv;
  ASSERT_TRUE(m.inverse(inv));
  orvGeomPoint3d p(1.5, -4, 2);
  p.transformBy(m).transformBy(inv);
  EXPECT_NEAR(p.x, 1.5, 1e-12);
  EXPECT_NEAR(p.y, -4.0, 1e-12);
  EXPECT_NEAR(p.z, 2.0, 1e-12);

  // Skewed axes, as the plane frame of a result triangle has them: a transpose would not undo it.
  orvGeomMatrix3d skewed = System(1, 2, 3, {1, 0, 0}, {0.6, 0.8, 0}, {0, 0, 0.8});
  ASSERT_TRUE(skewed.inverse(inv));
  orvGeomPoint3d q(0.25, 0.5, 0);
  q.transformBy(skewed).transformBy(inv);
  EXPECT_NEAR(q.x, 0.25, 1e-12);
  EXPECT_NEAR(q.y, 0.5, 1e-12);
  EXPECT_NEAR(q.z, 0.0, 1e-12);

  orvGeomMatrix3d flat = System(1, 1, 0, {1, 0, 0}, {2, 0, 0}, {0, 0, 1});
  orvGeomMatrix3d untouched;
  untouched.entry[0][3] = 7.0;
  // With parallel x and y axes the matrix is singular, so inverse returns false and leaves the 7
  // placed in the output matrix as it was.
  EXPECT_FALSE(flat.inverse(untouched));
  EXPECT_EQ(untouched.entry[0][3], 7.0);
}

TEST(OrvGeomVector3d, TransformIgnoresTranslationAndCrossFollowsTheRightHand) {
  orvGeomMatrix3d m = System(10, 20, 0, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  orvGeomVector3d v(1, 0, 0);
  // Only the axes act on a vector: (1,0,0) becomes the x axis (0,1,0), and the (10,20,0) origin
  // plays no part.
  v.transformBy(m);
  EXPECT_DOUBLE_EQ(v.x, 0.0);
  EXPECT_DOUBLE_EQ(v.y, 1.0);
  const orvGeomVector3d z = orvGeomVector3d(1, 0, 0).crossProduct({0, 1, 0});
  EXPECT_DOUBLE_EQ(z.z, 1.0);
  EXPECT_DOUBLE_EQ(orvGeomVector3d(1, 0, 0).crossProduct({0, -1, 0}).z, -1.0);
}
