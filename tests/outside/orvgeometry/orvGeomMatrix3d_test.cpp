#include "outside/orvgeometry/orvGeomMatrix3d.h"

#include <gtest/gtest.h>

#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

namespace {

orvGeomMatrix3d System(double ox, double oy, double oz, orvGeomVector3d x, orvGeomVector3d y,
                       orvGeomVector3d z) {
  orvGeomMatrix3d m;
  m.setCoordSystem(orvGeomPoint3d(ox, oy, oz), x, y, z);
  return m;
}

}  // namespace

TEST(OrvGeomMatrix3d, CoordSystemMapsLocalPoints) {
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
  zero.normalize();
  EXPECT_EQ(zero.x, 0.0);
  EXPECT_EQ(zero.y, 0.0);
  EXPECT_EQ(zero.z, 0.0);
}
