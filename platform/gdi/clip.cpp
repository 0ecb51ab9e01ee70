// Clipping: SelectClipRgn, ExtSelectClipRgn, IntersectClipRect, ExcludeClipRect, GetClipBox.
// The clip region is kept in device units, as Windows keeps it.
#include <algorithm>

#include "platform/gdi/device.h"

using namespace gdi;

namespace {

// Swapping corners makes (10, 10, 0, 0) and (0, 0, 10, 10) the same region before they are
// combined.
RECT Normalized(RECT r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// The full device area in device units, used as the left operand whenever no clip is set, since no
// clip means everything is visible.
Region DeviceArea(const DeviceContext& dc) { return Region(dc.DeviceBounds()); }

// With no clip set the whole device counts, so the result is SIMPLEREGION.
int ClipResult(const DeviceContext& dc) {
  if (!dc.state.clip) return SIMPLEREGION;
  return dc.state.clip->Complexity();
}

}  // namespace

// A mode outside RGN_AND to RGN_COPY fails. A null region is accepted only with RGN_COPY, where it
// removes the clip. A non-null handle that names no region fails with any mode.
int ExtSelectClipRgn(HDC handle, HRGN region, int mode) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  RegionObject* object = FindRegion(region);
  if (!object) {
    if (region || mode != RGN_COPY) return ERROR;
    dc->state.clip.reset();
  } else if (mode == RGN_COPY) {
    dc->state.clip = object->region;
  } else {
    Region base = dc->state.clip ? *dc->state.clip : DeviceArea(*dc);
    dc->state.clip = Region::Combine(base, object->region, mode);
  }
  // clipStamp is raised on every clip change here, and also on restore and on a change of target
  // bitmap in dc.cpp.
  ++dc->clipStamp;
  // The back end gets the region object and the mode as the caller passed them, not the combined
  // result.
  dc->device->ClipChanged(*dc, ClipCall::SelectRegion, nullptr, object ? &object->region : nullptr, mode);
  return ClipResult(*dc);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return ERROR;
  RECT logical{left, top, right, bottom};
  // The rectangle is moved into device units before combining, since the clip is stored in device
  // units; the back end still receives the logical rectangle.
  Region rect(Normalized(dc->ToDevice(logical)));
  dc->state.clip = dc->state.clip ? dc->state.clip->Intersect(rect) : rect;
  ++dc->clipStamp;
  dc->device->ClipChanged(*dc, ClipCall::IntersectRect, &logical, nullptr, RGN_AND);
  return ClipResult(*dc);
}

int ExcludeClipRect(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return ERROR;
  RECT logical{left, top, right, bottom};
  // Excluding needs an area to subtract from. With no clip set, the result is the device area
  // minus the rectangle.
  Region base = dc->state.clip ? *dc->state.clip : DeviceArea(*dc);
  dc->state.clip = Region::Combine(base, Region(Normalized(dc->ToDevice(logical))), RGN_DIFF);
  ++dc->clipStamp;
  dc->device->ClipChanged(*dc, ClipCall::ExcludeRect, &logical, nullptr, RGN_DIFF);
  return ClipResult(*dc);
}

int GetClipBox(HDC handle, LPRECT rect) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return ERROR;
  // The box is the device area cut by the clip, mapped back to logical units. Example: a
  // non-surface 100 by 50 device, no clip and viewport origin (10, 0) give (-10, 0, 90, 50).
  Region visible = DeviceArea(*dc);
  if (dc->state.clip) visible = visible.Intersect(*dc->state.clip);
  RECT box = visible.Box();
  POINT a = dc->ToLogical(POINT{box.left, box.top});
  POINT b = dc->ToLogical(POINT{box.right, box.bottom});
  *rect = RECT{a.x, a.y, b.x, b.y};
  // The result is the complexity of the visible area, not of the clip alone.
  return visible.Complexity();
}
