// Which side of a line a point lies on, decided exactly for any double coordinates, so that a
// point on a polygon's edge is found on it however the outline was rotated or scaled.
#pragma once

// +1 when p lies left of the directed line from a to b, -1 when right, 0 when on it: the sign of
// (bx - ax) (py - ay) - (by - ay) (px - ax) as exact arithmetic would give it.
int OrientationSign(double ax, double ay, double bx, double by, double px, double py);
