// Filled shapes: Polygon, PolyPolygon, Rectangle, Ellipse, Pie, Chord, FillRect, FrameRect,
// InvertRect, PatBlt, FillRgn, DrawFocusRect, SetPixel, GetPixel.
#include <numeric>

#include "platform/gdi/device.h"

using namespace gdi;

namespace {

// FillRect and friends take a system colour index plus one in place of a brush, as on Windows.
HBRUSH ResolveBrush(HBRUSH brush) {
  // Values from 1 through COLOR_MENUBAR+1 count as a system colour index plus one, so
  // COLOR_WINDOW+1 selects the COLOR_WINDOW brush; any other value passes through and is checked
  // as a real brush.
  auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= COLOR_MENUBAR + 1) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

}  // namespace

BOOL PolyPolygon(HDC handle, const POINT* points, const INT* counts, int polygons) {
  DeviceContext* dc = FindDC(handle);
  // Every polygon needs at least two points; one short polygon fails the whole call before
  // anything is drawn.
  if (!dc || !points || !counts || polygons < 1) return FALSE;
  for (int i = 0; i < polygons; ++i)
    if (counts[i] < 2) return FALSE;
  return dc->device->PolyPolygon(*dc, points, counts, polygons);
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  // The single count is wrapped as a one-element array, so Polygon gets the same checks as
  // PolyPolygon.
  INT counts[1] = {count};
  return PolyPolygon(dc, points, counts, 1);
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  return dc->device->Rectangle(*dc, RECT{left, top, right, bottom});
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  return dc->device->Ellipse(*dc, RECT{left, top, right, bottom});
}

BOOL Pie(HDC handle, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  return dc->device->ArcShape(*dc, ArcKind::Pie, RECT{left, top, right, bottom}, POINT{xStart, yStart}, POINT{xEnd, yEnd});
}

BOOL Chord(HDC handle, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  return dc->device->ArcShape(*dc, ArcKind::Chord, RECT{left, top, right, bottom}, POINT{xStart, yStart}, POINT{xEnd, yEnd});
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = FindDC(handle);
  brush = ResolveBrush(brush);
  // The brush is resolved before FindBrush, so a system colour index is validated as its brush;
  // any failure returns 0.
  if (!dc || !rect || !FindBrush(brush)) return 0;
  return dc->device->FillRect(*dc, *rect, brush);
}

// Windows frames with the brush, one pixel wide, inside the rectangle.
int FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
  DeviceContext* dc = FindDC(handle);
  brush = ResolveBrush(brush);
  if (!dc || !rect || !FindBrush(brush)) return 0;
  const RECT& r = *rect;
  // An empty or inverted rectangle draws nothing but still reports success.
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // The scope lives until the function returns, so all four FillRect calls happen inside the one
  // FrameRect composite.
  CompositeScope scope(*dc, "FrameRect", FormatRect(r));
  // The four strips are one pixel thick along the inner edges. For {0,0,4,3} they are {0,0,4,1},
  // {0,2,4,3}, {0,0,1,3} and {3,0,4,3}, and the corner pixels are filled twice.
  const RECT sides[4] = {{r.left, r.top, r.right, r.top + 1},
                         {r.left, r.bottom - 1, r.right, r.bottom},
                         {r.left, r.top, r.left + 1, r.bottom},
                         {r.right - 1, r.top, r.right, r.bottom}};
  for (const RECT& side : sides) dc->device->FillRect(*dc, side, brush);
  return TRUE;
}

BOOL PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  // Width and height become right and bottom by addition, so negative sizes reach the device as an
  // inverted rectangle.
  return dc->device->PatBlt(*dc, RECT{x, y, x + width, y + height}, rop);
}

BOOL InvertRect(HDC handle, const RECT* rect) {
  if (!rect) return FALSE;
  // DSTINVERT inverts the destination pixels without using any brush.
  return PatBlt(handle, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

BOOL FillRgn(HDC handle, HRGN region, HBRUSH brush) {
  DeviceContext* dc = FindDC(handle);
  RegionObject* object = FindRegion(region);
  brush = ResolveBrush(brush);
  if (!dc || !object || !FindBrush(brush)) return FALSE;
  CompositeScope scope(*dc, "FillRgn", FormatRect(object->region.Box()));
  for (const RECT& r : object->region.Rects()) {
    // Region rectangles pass through ToLogical before FillRect, so the device receives them in the
    // same logical coordinates as any other FillRect call.
    POINT a = dc->ToLogical(POINT{r.left, r.top});
    POINT b = dc->ToLogical(POINT{r.right, r.bottom});
    dc->device->FillRect(*dc, RECT{a.x, a.y, b.x, b.y}, brush);
  }
  return TRUE;
}

BOOL DrawFocusRect(HDC handle, const RECT* rect) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !rect) return FALSE;
  return dc->device->FocusRect(*dc, *rect);
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color) {
  DeviceContext* dc = FindDC(handle);
  // Without a valid DC, both pixel calls return CLR_INVALID instead of a colour.
  if (!dc) return CLR_INVALID;
  return dc->device->SetPixel(*dc, x, y, color);
}

COLORREF GetPixel(HDC handle, int x, int y) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return CLR_INVALID;
  return dc->device->GetPixel(*dc, x, y);
}
