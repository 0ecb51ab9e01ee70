/*
 * Builds the frame a section is placed in. PathFrame takes the plane's coordinate system and puts
 * its z on the given normal. TwistedFrame turns a frame's x and y about its z by an angle in
 * degrees, keeping the origin and z.
 */
#include "graph3d/PathFrame.h"

#include <cmath>

#include "outside/orvgeometry/orvGeomPlane.h"

namespace {

// The angle conversion the containers' twists were always measured with.
const double kPi = 3.1415927;

orvGeomVector3d Column(const orvGeomMatrix3d& m, int c) {
  return orvGeomVector3d(m.entry[0][c], m.entry[1][c], m.entry[2][c]);
}

}  // namespace

orvGeomMatrix3d PathFrame(const orvGeomPoint3d& origin, const orvGeomVector3d& normal) {
  orvGeomPoint3d planeOrigin;
  orvGeomVector3d xAxis, yAxis, zAxis;
  orvGeomPlane(origin, normal).getCS(planeOrigin, xAxis, yAxis, zAxis);
  // Using the normal itself rather than getCS's z makes z follow the sign of the normal as it was
  // passed.
  zAxis = normal;
  xAxis.normalize();
  yAxis.normalize();
  zAxis.normalize();
  orvGeomMatrix3d frame;
  frame.setCoordSystem(planeOrigin, xAxis, yAxis, zAxis);
  return frame;
}

orvGeomMatrix3d TwistedFrame(const orvGeomMatrix3d& frame, double degrees) {
  const double angle = degrees * kPi / 180.0;
  const double quarter = 90.0 * kPi / 180.0;
  // At 0 degrees the new axes are the frame's own x and y; at 90 degrees x takes the old y and y
  // the old negative x.
  orvGeomVector3d xAxis(std::cos(angle), std::sin(angle), 0.0);
  orvGeomVector3d yAxis(std::cos(angle + quarter), std::sin(angle + quarter), 0.0);
  xAxis.transformBy(frame).normalize();
  yAxis.transformBy(frame).normalize();
  // The origin is read from the fourth column; z is taken from the third column unchanged.
  const orvGeomPoint3d origin(frame.entry[0][3], frame.entry[1][3], frame.entry[2][3]);
  orvGeomMatrix3d twisted;
  twisted.setCoordSystem(origin, xAxis, yAxis, Column(frame, 2));
  return twisted;
}
