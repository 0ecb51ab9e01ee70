// Blits: BitBlt, StretchBlt, StretchDIBits.
#include <algorithm>

#include "platform/gdi/device.h"

using namespace gdi;

namespace {

// Raster operations that read no source are pattern fills.
bool UsesSource(DWORD rop) { return ((rop >> 2) ^ rop) & 0x330000u; }

// Shared by BitBlt and StretchBlt. A raster operation that reads no source becomes a PatBlt on the
// destination, and the source context is never looked up in that case. Otherwise the source's
// pixels go to the destination's back end, with the source rectangle turned into pixel
// coordinates.
BOOL BlitFromDC(HDC dest, BlitCall call, const RECT& destRect, HDC source, RECT srcRect, DWORD rop) {
  DeviceContext* dc = FindDC(dest);
  if (!dc) return FALSE;
  if (!UsesSource(rop)) return dc->device->PatBlt(*dc, destRect, rop);
  RefreshPixelSource(source);
  DeviceContext* src = FindDC(source);
  if (!src) return FALSE;
  BitmapObject* pixels = src->device->Pixels(*src);
  // A source back end that keeps no pixels (Device::Pixels returns null by default) makes the blit
  // fail, and so does an empty bitmap.
  if (!pixels || pixels->pixels.empty()) return FALSE;
  pixels->PullFromDib();
  // The source rectangle is in the source's logical units.
  POINT a = src->ToDevice(POINT{srcRect.left, srcRect.top});
  POINT b = src->ToDevice(POINT{srcRect.right, srcRect.bottom});
  // The outer translation is added after the logical-to-device step. For a surface context created
  // at origin (100, 50) with default origins, source point (0, 0) reads pixel (100, 50) of the
  // shared bitmap.
  a.x += static_cast<LONG>(src->state.outer.tx);
  a.y += static_cast<LONG>(src->state.outer.ty);
  b.x += static_cast<LONG>(src->state.outer.tx);
  b.y += static_cast<LONG>(src->state.outer.ty);
  // The view takes the rows as packed, with a stride equal to the bitmap width in pixels.
  PixelView view{pixels->Data(), pixels->width, pixels->height, pixels->width};
  return dc->device->Blit(*dc, call, destRect, view, RECT{a.x, a.y, b.x, b.y}, rop);
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, DWORD rop) {
  // The source rectangle reuses the destination's width and height, so BitBlt never scales.
  return BlitFromDC(dest, BlitCall::BitBlt, RECT{x, y, x + width, y + height}, source,
                    RECT{xSource, ySource, xSource + width, ySource + height}, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xSource, int ySource, int widthSource,
                int heightSource, DWORD rop) {
  // This takes the same path as BitBlt, but with the source's own extent; the BlitCall tag lets
  // the back end tell the two apart.
  return BlitFromDC(dest, BlitCall::StretchBlt, RECT{x, y, x + width, y + height}, source,
                    RECT{xSource, ySource, xSource + widthSource, ySource + heightSource}, rop);
}

// Only DIB_RGB_COLORS is taken, and any other usage returns 0. The bits are converted into a
// temporary top-down buffer that lives for this call only. The result is the absolute source
// height, counted as scan lines.
int StretchDIBits(HDC handle, int x, int y, int width, int height, int xSource, int ySource, int widthSource,
                  int heightSource, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || usage != DIB_RGB_COLORS) return 0;
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  if (!DibToPixels(info, bits, pixels, w, h)) return 0;
  // The source origin of a bottom-up DIB counts from its lower left corner.
  int top = info->bmiHeader.biHeight > 0 ? h - ySource - heightSource : ySource;
  PixelView view{pixels.data(), w, h, w};
  RECT srcRect{xSource, top, xSource + widthSource, top + heightSource};
  if (!dc->device->Blit(*dc, BlitCall::StretchDIBits, RECT{x, y, x + width, y + height}, view, srcRect, rop)) return 0;
  return std::abs(heightSource);
}
