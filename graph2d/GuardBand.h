// Cutting lines and polygons to a band around the view before they reach the drawing device.
// Deep in a drawing its points lie far beyond the device's coordinate range, where the device
// loses them; inside the band nothing changes, and the band's edges lie far outside the view,
// so what they add is never seen.
#pragma once

#include <vector>

struct GuardPoint {
  double x;
  double y;
};

struct GuardBox {
  double left;
  double top;
  double right;
  double bottom;
  bool Contains(const GuardPoint& p) const {
    return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
  }
};

// The part of the segment a-b inside the box; false when none is.
bool ClipSegment(GuardPoint& a, GuardPoint& b, const GuardBox& box);

// The polygon cut to the box (empty when nothing of it is inside). The fill inside the box is
// the same for either fill rule: what is cut away is replaced by runs along the box's edges.
std::vector<GuardPoint> ClipPolygon(const std::vector<GuardPoint>& points, const GuardBox& box);
