// Lines and curves: MoveToEx, GetCurrentPositionEx, LineTo, Polyline, Arc.
#include "platform/gdi/device.h"

using namespace gdi;

// The old position is copied out before it is overwritten. The device hears of the move only after
// the state has changed.
BOOL MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  if (previous) *previous = dc->state.current;
  dc->state.current = POINT{x, y};
  dc->device->MovedTo(*dc, x, y);
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC handle, LPPOINT position) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !position) return FALSE;
  *position = dc->state.current;
  return TRUE;
}

// The current position moves to the end point even when the device reports failure, so the next
// LineTo starts from there.
BOOL LineTo(HDC handle, int x, int y) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  BOOL result = dc->device->LineTo(*dc, x, y);
  dc->state.current = POINT{x, y};
  return result;
}

// Fewer than two points is refused before the device is reached. Unlike LineTo, this leaves the
// current position unchanged.
BOOL Polyline(HDC handle, const POINT* points, int count) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !points || count < 2) return FALSE;
  return dc->device->Polyline(*dc, points, count);
}

// The bounding box and both radial points go to the device's shared arc routine, tagged
// ArcKind::Arc.
BOOL Arc(HDC handle, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  return dc->device->ArcShape(*dc, ArcKind::Arc, RECT{left, top, right, bottom}, POINT{xStart, yStart}, POINT{xEnd, yEnd});
}
