/*
 * Checks that isOn measures a point's distance to the infinite line through the two given points
 * against the point tolerance, both one passed in and the tight default, and that two coincident
 * points make a line that acts as that one point.
 */
#include "outside/orvgeometry/orvGeomLine3d.h"

#include <gtest/gtest.h>

TEST(orvGeomLine3d, IsOnMeasuresToTheInfiniteLine) {
  orvGeomTol tol;
  tol.setEqualPoint(0.0001);
  const orvGeomLine3d line(orvGeomPoint3d(0, 0, 0), orvGeomPoint3d(1, 1, 0));
  struct Case {
    orvGeomPoint3d point;
    bool on;
  } cases[] = {
      {{0.5, 0.5, 0}, true},
      {{-3, -3, 0}, true},  // beyond the points
      {{5, 5, 0.00005}, true},
      {{5, 5, 0.0002}, false},
      {{1, 0, 0}, false},
  };
  // With the 0.0001 tolerance, a z offset of 0.00005 counts as on the line and 0.0002 does not,
  // even far beyond both defining points.
  for (const Case& c : cases)
    EXPECT_EQ(line.isOn(c.point, tol), c.on) << c.point.x << " " << c.point.z;
  EXPECT_FALSE(line.isOn(orvGeomPoint3d(0.5, 0.5, 1e-6))) << "the default tolerance is tight";
}

TEST(orvGeomLine3d, ThroughCoincidentPointsIsThatPoint) {
  orvGeomTol tol;
  tol.setEqualPoint(0.0001);
  const orvGeomLine3d line(orvGeomPoint3d(2, 2, 2), orvGeomPoint3d(2, 2, 2));
  EXPECT_TRUE(line.isOn(orvGeomPoint3d(2, 2, 2.00005), tol));
  EXPECT_FALSE(line.isOn(orvGeomPoint3d(2, 3, 2), tol));
}
