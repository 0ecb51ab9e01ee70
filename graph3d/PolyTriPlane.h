// Plane geometry of the triangulation: the basis an outline is seen in, and the orientation of
// three points decided exactly for any double coordinates.
#pragma once

// u and v of unit length, square to each other and to the unit normal w, so that (u, v, w) is
// right-handed; u is the coordinate axis least along w made square to it. For w = (0, 0, 1) they
// are the x and y axes exactly, for w = (0, 0, -1) the x axis and -y.
void PlaneBasis(const double w[3], double u[3], double v[3]);

// +1 when a, b, c turn counter-clockwise, -1 clockwise, 0 when they lie on one line. A rounded
// determinant answers wherever its error bound allows; closer to the line the sum is formed
// without rounding, so a point one unit in the last place off a diagonal is still on the side it
// lies on.
int PlaneOrientation(double ax, double ay, double bx, double by, double cx, double cy);
