// Drawing straight into the pixels of a raster surface, where Windows' own rules decide which
// pixels change: one-pixel lines with their styles and end points, raster operations, gradients
// and the dotted focus frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/gdi/gdi.h"

namespace gdi {

// A pixel position from a computed one, held within 2^29 either way (NaN gives 0): figures far
// outside still give positions whose differences fit an int.
inline int PixelPosition(double v) {
  return v != v ? 0 : static_cast<int>(std::clamp(v, -536870912.0, 536870912.0));
}

inline uint32_t ToPixel(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ToColorRef(uint32_t p) {
  return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}
// pen and dest are pixels; the result keeps 24 bits.
uint32_t ApplyRop2(int rop, uint32_t pen, uint32_t dest);

struct PixelTarget {
  uint32_t* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // in pixels
  std::vector<RECT> clip;
  RECT clipBox{0, 0, 0, 0};

  bool Visible(int x, int y) const {
    if (x < clipBox.left || x >= clipBox.right || y < clipBox.top || y >= clipBox.bottom) return false;
    if (clip.size() == 1) return true;
    for (const RECT& r : clip)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  }
  uint32_t& At(int x, int y) { return data[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)]; }
  void Put(int x, int y, uint32_t color, int rop) {
    if (!Visible(x, y)) return;
    uint32_t& pixel = At(x, y);
    pixel = rop == R2_COPYPEN ? color : ApplyRop2(rop, color, pixel);
  }
};

// The dash pattern of a cosmetic pen, carried from one segment of a figure to the next.
struct LineStyle {
  const int* dashes = nullptr;  // on, off, on, off ... pixel counts; none for a solid pen
  int count = 0;
  int index = 0;
  int left = 0;
  bool gapsOpaque = false;  // gaps in the background colour (OPAQUE background mode)
  uint32_t gapColor = 0;
};
LineStyle MakeLineStyle(int penStyle, bool opaque, uint32_t background);

// The end point is not drawn. Positions are pixels, taken wide so that a line between far-apart
// points needs no care from the caller.
void DrawCosmeticLine(PixelTarget& target, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                      uint32_t color, int rop, LineStyle& style);
// xy: three pixel positions; colours from the vertices, 16 bits per channel.
void FillGradientTriangle(PixelTarget& target, const double xy[6], const TRIVERTEX* const vertices[3]);
void FillGradientRect(PixelTarget& target, const RECT& pixels, const TRIVERTEX& first, const TRIVERTEX& second, bool vertical);
// Inverts every other pixel of the rectangle's border.
void InvertDottedFrame(PixelTarget& target, const RECT& pixels);

// A blit's raster operation (SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY; others copy) of
// a source pixel onto a target pixel.
uint32_t ApplyBlitRop(DWORD rop, uint32_t source, uint32_t dest);
// The pixels of source's rectangle stretched from pixel position (x0, y0) to (x1, y1): each
// target pixel of box takes the source pixel under its centre, found in double, the source padded
// with its edge pixels beyond it.
void StretchPixels(PixelTarget& target, const RECT& box, double x0, double y0, double x1, double y1,
                   const PixelView& source, const RECT& rect, DWORD rop);

}  // namespace gdi
