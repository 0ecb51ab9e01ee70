// The frame a member's section is placed in, shared by the straight extrusion and the sweeps.
#pragma once

#include "outside/orvgeometry/orvGeomMatrix3d.h"
#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"

// The in-plane axes of the plane through origin with this normal (orvGeomPlane::getCS) and z
// along the normal, all of unit length; the origin is the point. Section coordinates (x, y, 0)
// map through it into the plane.
orvGeomMatrix3d PathFrame(const orvGeomPoint3d& origin, const orvGeomVector3d& normal);

// The frame with x and y turned by degrees about its own z axis: (cos w, sin w, 0) and
// (cos(w + 90), sin(w + 90), 0) mapped through it as vectors and normalised. Origin and z stay.
orvGeomMatrix3d TwistedFrame(const orvGeomMatrix3d& frame, double degrees);
