// The outline of a profile as a polygon: the cross-section library's drawing points with every
// arc centre replaced by points on its arc.
#pragma once

#include <vector>

#include "outside/zornal/zornal.h"

struct OutlinePoint {
  double x;
  double y;
};

// Points of kind -1, 0 and 1 as they are; a centre of kind 2 (-2) between its neighbours gives
// three points at the quarters of the counter-clockwise (clockwise) arc from the previous to the
// next point. Other kinds, and a centre without both neighbours, are left out. The coordinates
// stay the library's (y not negated).
std::vector<OutlinePoint> ExpandOutline(const ZRN_DRAWPOINT* points, int count);
