// The frame a section is placed in and its twist.
#include <gtest/gtest.h>

#include <cmath>

#include "graph3d/PathFrame.h"

namespace {

// Returns column c of the 3×4 frame. Columns 0 to 2 hold the x, y and z axes, and column 3 holds
// the origin.
orvGeomVector3d Column(const orvGeomMatrix3d& m, int c) {
  return orvGeomVector3d(m.entry[0][c], m.entry[1][c], m.entry[2][c]);
}

// The default tolerance of 1e-12 suits values that are built by plain arithmetic, with no angle
// conversion.
void ExpectVector(const orvGeomVector3d& v, double x, double y, double z,
                  double tolerance = 1e-12) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}

// Unnormalised directions on both sides of the near-axis limit, and the axes themselves.
const orvGeomVector3d kDirections[] = {{0, 0, 5},     {0, 0, -1},       {3, 0, 0},
                                       {0, -2, 0},    {1, 2, 3},        {0.01, 0, 1},
                                       {0.02, 0, 1},  {0, 1.0 / 64, 1}, {-4, 4, 0.5}};

TEST(PathFrame, RightHandedUnitAxesWithZAlongTheNormal) {
  for (const orvGeomVector3d& d : kDirections) {
    SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
    // Each direction is passed unnormalised, so the frame must normalise it itself.
    const orvGeomMatrix3d frame = PathFrame(orvGeomPoint3d(1, 2, 3), d);
    const orvGeomVector3d x = Column(frame, 0), y = Column(frame, 1), z = Column(frame, 2);
    // Normalises a copy because z is compared with the unit direction; (0,0,5) must give (0,0,1).
    orvGeomVector3d unit = d;
    unit.normalize();
    ExpectVector(z, unit.x, unit.y, unit.z);
    EXPECT_NEAR(x.length(), 1, 1e-12);
    EXPECT_NEAR(x.dotProduct(z), 0, 1e-12);
    // y equal to z × x makes the frame right-handed, given that x is a unit vector perpendicular
    // to z.
    const orvGeomVector3d zx = z.crossProduct(x);
    ExpectVector(y, zx.x, zx.y, zx.z);
    ExpectVector(Column(frame, 3), 1, 2, 3);
  }
}

// For a direction along +z, the frame's x and y axes are the world's own x and y axes.
TEST(PathFrame, AlongZTheWorldAxes) {
  const orvGeomMatrix3d frame = PathFrame(orvGeomPoint3d(), orvGeomVector3d(0, 0, 2));
  ExpectVector(Column(frame, 0), 1, 0, 0);
  ExpectVector(Column(frame, 1), 0, 1, 0);
}

TEST(TwistedFrame, TurnsXAndYAboutZAndKeepsOriginAndZ) {
  const orvGeomMatrix3d frame = PathFrame(orvGeomPoint3d(4, 5, 6), orvGeomVector3d(1, 2, 3));
  const orvGeomVector3d x = Column(frame, 0), y = Column(frame, 1);
  for (double w : {30.0, 90.0, -135.0}) {
    SCOPED_TRACE(w);
    const orvGeomMatrix3d twisted = TwistedFrame(frame, w);
    // Converts the twist w from degrees to radians. At w = 90, c = 0 and s = 1, so the new x is
    // the old y and the new y is the old −x.
    const double c = std::cos(w * M_PI / 180), s = std::sin(w * M_PI / 180);
    // The containers' angle conversion is good to about 1e-7.
    ExpectVector(Column(twisted, 0), c * x.x + s * y.x, c * x.y + s * y.y, c * x.z + s * y.z,
                 1e-6);
    ExpectVector(Column(twisted, 1), c * y.x - s * x.x, c * y.y - s * x.y, c * y.z - s * x.z,
                 1e-6);
    // The twist leaves the z axis and the origin (4,5,6) exactly as they were.
    const orvGeomVector3d z = Column(frame, 2);
    ExpectVector(Column(twisted, 2), z.x, z.y, z.z);
    ExpectVector(Column(twisted, 3), 4, 5, 6);
  }
}

}  // namespace
