// Pixel-exact drawing for the raster back end: one-pixel lines, raster operations, gradients
// and the focus frame.
#include "platform/gdi/raster_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace gdi {

// Pen and destination are combined bit by bit over all 32 bits before masking. For example,
// R2_XORPEN with pen 0xFF0000 and dest 0x00FF00 gives 0xFFFF00.
uint32_t ApplyRop2(int rop, uint32_t p, uint32_t d) {
  uint32_t r;
  switch (rop) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(d | p); break;
    case R2_MASKNOTPEN: r = d & ~p; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = d ^ p; break;
    case R2_NOTMASKPEN: r = ~(d & p); break;
    case R2_MASKPEN: r = d & p; break;
    case R2_NOTXORPEN: r = ~(d ^ p); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = d | ~p; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_MERGEPEN: r = d | p; break;
    case R2_WHITE: r = 0xFFFFFFu; break;
    // R2_COPYPEN, and any value not listed, yields the pen.
    default: r = p; break;
  }
  // The NOT cases set the top byte, and the mask clears it again.
  return r & 0xFFFFFFu;
}

// The dash lengths of Windows' cosmetic pens, in pixels.
LineStyle MakeLineStyle(int penStyle, bool opaque, uint32_t background) {
  // Runs alternate on and off, starting with on: PS_DASH is 18 pixels on, then 6 off.
  static const int dash[] = {18, 6};
  static const int dot[] = {3, 3};
  static const int dashDot[] = {9, 6, 3, 6};
  static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
  LineStyle style;
  switch (penStyle) {
    case PS_DASH: style.dashes = dash; style.count = 2; break;
    case PS_DOT: style.dashes = dot; style.count = 2; break;
    case PS_DASHDOT: style.dashes = dashDot; style.count = 4; break;
    case PS_DASHDOTDOT: style.dashes = dashDotDot; style.count = 6; break;
    default: break;
  }
  // The phase starts at the beginning of the first run; other styles leave dashes null, which
  // callers treat as solid.
  if (style.dashes) style.left = style.dashes[0];
  style.gapsOpaque = opaque;
  style.gapColor = background;
  return style;
}

namespace {

// Moves a dash pattern on by steps pixels, as drawing them would.
void AdvanceStyle(LineStyle& style, int64_t steps) {
  // A solid pen, or no steps, leaves the phase unchanged.
  if (style.dashes == nullptr || steps <= 0) return;
  int64_t period = 0;
  for (int i = 0; i < style.count; ++i) period += style.dashes[i];
  // Whole periods change nothing, so only the remainder is walked: with PS_DASH's period of 24, 50
  // steps walk just 2.
  steps %= period;
  while (steps > 0) {
    // This consumes the rest of the current run and moves to the next run, wrapping the index. For
    // example, with left 1 and 2 steps, the run ends, index 1 starts with 6, and 5 remain.
    const int64_t take = std::min<int64_t>(steps, style.left);
    style.left -= static_cast<int>(take);
    steps -= take;
    if (style.left == 0) {
      style.index = (style.index + 1) % style.count;
      style.left = style.dashes[style.index];
    }
  }
}

// Rounds up; the divisor is positive.
int64_t DivideUp(__int128 numerator, int64_t divisor) {
  __int128 quotient = numerator / divisor;
  // Division truncates towards zero; that is already the ceiling for a negative numerator, so only
  // positive ones with a remainder are bumped.
  if (numerator > 0 && numerator % divisor != 0) ++quotient;
  return static_cast<int64_t>(quotient);
}

}  // namespace

// The walk moves one pixel along the longer axis at every step, so the steps whose pixels can
// lie inside the clip box are known beforehand; the walk starts at the first of them, with the
// position, error term and dash phase it would have had there. A line from far outside (a
// hostile metafile, a view zoomed far in) costs no more than one across the surface.
void DrawCosmeticLine(PixelTarget& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1,
                      uint32_t color, int rop, LineStyle& style) {
  // These are the absolute lengths and step directions along each axis.
  const int64_t dx = x1 > x0 ? x1 - x0 : x0 - x1, dy = y1 > y0 ? y1 - y0 : y0 - y1;
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // When dx equals dy, y is the major axis.
  const bool xMajor = dx > dy;
  // One pixel is drawn per step along the major axis, and the end point is left out, so there are
  // exactly `steps` pixels.
  const int64_t steps = std::max(dx, dy), minor = std::min(dx, dy);
  const int64_t start = xMajor ? x0 : y0, direction = xMajor ? sx : sy;
  const int64_t low = xMajor ? t.clipBox.left : t.clipBox.top,
                high = xMajor ? t.clipBox.right : t.clipBox.bottom;
  // This is the first step whose major coordinate lies in [low, high). Going down, start - i <
  // high needs i >= start - high + 1. For example, start 10, high 5: first 6, position 4.
  const int64_t first =
      std::clamp<int64_t>(direction > 0 ? low - start : start - high + 1, 0, steps);
  // This is one past the last step inside. Going down, start - i >= low needs i <= start - low.
  // The clamp keeps it no lower than first, so a line missing the box runs no steps.
  const int64_t last =
      std::clamp<int64_t>(direction > 0 ? high - start : start - low + 1, first, steps);
  // The dash phase skips the steps that are not walked, so dashes fall where a full walk would put
  // them.
  AdvanceStyle(style, first);
  // Steps taken along the shorter axis before step `first`, and the error term there.
  const int64_t side =
      DivideUp(static_cast<__int128>(first) * minor - steps / 2, std::max<int64_t>(steps, 1));
  // For an x-major line, the error starts at dx/2, loses dy each step and gains dx each minor
  // step; a y-major line starts at -dy/2 and runs the other way, to fit the loop's two tests.
  // __int128 keeps the products of far-away positions from overflowing.
  int64_t error = xMajor ? static_cast<int64_t>(dx / 2 - static_cast<__int128>(first) * dy +
                                                static_cast<__int128>(side) * dx)
                         : static_cast<int64_t>(-(dy / 2 - static_cast<__int128>(first) * dx +
                                                  static_cast<__int128>(side) * dy));
  // This is the position after first steps: first along the major axis and side along the minor
  // one.
  int64_t x = x0 + sx * (xMajor ? first : side), y = y0 + sy * (xMajor ? side : first);
  auto visible = [&] {
    return x >= t.clipBox.left && x < t.clipBox.right && y >= t.clipBox.top && y < t.clipBox.bottom;
  };
  bool solid = style.dashes == nullptr;
  // With one clip rectangle, the box test alone decides visibility, so solid copy lines write
  // pixels directly.
  bool fastPath = solid && rop == R2_COPYPEN && t.clip.size() == 1;
  for (int64_t i = first; i < last; ++i) {
    // Visibility is still tested at each step, because the minor axis can leave the box inside the
    // walked range.
    const bool inside = visible();
    if (fastPath) {
      if (inside) t.At(static_cast<int>(x), static_cast<int>(y)) = color;
    } else if (solid) {
      if (inside) t.Put(static_cast<int>(x), static_cast<int>(y), color, rop);
    } else {
      // Runs with an even index are dashes, and odd ones are gaps.
      bool on = (style.index % 2) == 0;
      if (inside && on)
        t.Put(static_cast<int>(x), static_cast<int>(y), color, rop);
      else if (inside && style.gapsOpaque)
        t.Put(static_cast<int>(x), static_cast<int>(y), style.gapColor, rop);
      // The phase moves on at every step, even outside the clip, so the pattern does not shift
      // where a line is clipped.
      if (--style.left == 0) {
        style.index = (style.index + 1) % style.count;
        style.left = style.dashes[style.index];
      }
    }
    // e2 is taken before both tests, so a diagonal step can move along both axes.
    int64_t e2 = error;
    if (e2 > -dx) {
      error -= dy;
      x += sx;
    }
    if (e2 < dy) {
      error += dx;
      y += sy;
    }
  }
  // Steps past last still move the phase, so the next segment sharing this style continues the
  // pattern.
  AdvanceStyle(style, steps - last);
}

namespace {

uint32_t Mix(const TRIVERTEX* const v[3], const double w[3]) {
  auto channel = [&](COLOR16 TRIVERTEX::*c) {
    double value = w[0] * (v[0]->*c) + w[1] * (v[1]->*c) + w[2] * (v[2]->*c);
    // Each channel is a weighted sum of 16-bit values, clamped and reduced to its top 8 bits:
    // 0xFF00 gives 0xFF.
    return static_cast<uint32_t>(std::clamp(value, 0.0, 65535.0)) >> 8;
  };
  // The channels are packed as 0x00RRGGBB, the surface's pixel layout.
  return (channel(&TRIVERTEX::Red) << 16) | (channel(&TRIVERTEX::Green) << 8) | channel(&TRIVERTEX::Blue);
}

}  // namespace

// Pixels whose centres lie inside the triangle (edges included) take the colour interpolated
// at their centre.
void FillGradientTriangle(PixelTarget& t, const double xy[6], const TRIVERTEX* const v[3]) {
  // This is twice the triangle's signed area. Zero means the points are collinear, so nothing is
  // drawn; either winding works, because the weights divide by it.
  double area = (xy[2] - xy[0]) * (xy[5] - xy[1]) - (xy[4] - xy[0]) * (xy[3] - xy[1]);
  if (area == 0) return;
  // The triangle's box is widened to whole pixels and cut to the clip box, so only pixels that can
  // show are tested.
  int left =
      std::max<int>(t.clipBox.left, PixelPosition(std::floor(std::min({xy[0], xy[2], xy[4]}))));
  int right =
      std::min<int>(t.clipBox.right, PixelPosition(std::ceil(std::max({xy[0], xy[2], xy[4]}))));
  int top =
      std::max<int>(t.clipBox.top, PixelPosition(std::floor(std::min({xy[1], xy[3], xy[5]}))));
  int bottom =
      std::min<int>(t.clipBox.bottom, PixelPosition(std::ceil(std::max({xy[1], xy[3], xy[5]}))));
  for (int y = top; y < bottom; ++y) {
    double py = y + 0.5;
    for (int x = left; x < right; ++x) {
      double px = x + 0.5;
      double w[3];
      // These are barycentric weights at the pixel centre: each is the signed area of the
      // sub-triangle opposite a vertex, divided by the whole area.
      w[0] = ((xy[2] - px) * (xy[5] - py) - (xy[4] - px) * (xy[3] - py)) / area;
      w[1] = ((xy[4] - px) * (xy[1] - py) - (xy[0] - px) * (xy[5] - py)) / area;
      w[2] = 1.0 - w[0] - w[1];
      const double eps = -1e-9;
      // The small negative tolerance keeps centres lying exactly on an edge, which rounding might
      // push slightly outside.
      if (w[0] < eps || w[1] < eps || w[2] < eps) continue;
      if (t.Visible(x, y)) t.At(x, y) = Mix(v, w);
    }
  }
}

void FillGradientRect(PixelTarget& t, const RECT& r, const TRIVERTEX& a, const TRIVERTEX& b, bool vertical) {
  int left = std::max<int>(r.left, t.clipBox.left), right = std::min<int>(r.right, t.clipBox.right);
  int top = std::max<int>(r.top, t.clipBox.top), bottom = std::min<int>(r.bottom, t.clipBox.bottom);
  // The span is taken from the unclipped rectangle, so clipping does not change the colours of the
  // pixels that remain.
  const double span =
      vertical ? static_cast<double>(r.bottom) - r.top : static_cast<double>(r.right) - r.left;
  // An empty rectangle, or a reversed one along the gradient's axis, draws nothing.
  if (span <= 0) return;
  // With the third weight zero, Mix becomes a linear blend of a and b.
  const TRIVERTEX* v[3] = {&a, &b, &b};
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      double f =
          (vertical ? static_cast<double>(y) - r.top : static_cast<double>(x) - r.left) / span;
      double w[3] = {1.0 - f, f, 0.0};
      if (t.Visible(x, y)) t.At(x, y) = Mix(v, w);
    }
}

void InvertDottedFrame(PixelTarget& t, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  auto dot = [&](int x, int y) {
    // Pixels are chosen by the parity of x + y, so the dots stay on the pixel grid. R2_NOT ignores
    // the colour passed in.
    if (((x + y) & 1) == 0) t.Put(x, y, 0, R2_NOT);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a frame one row high, the bottom row is the top row; skipping it keeps those pixels from
    // being inverted back.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // The side columns leave out the corner rows the loop above has already done.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

uint32_t ApplyBlitRop(DWORD rop, uint32_t source, uint32_t dest) {
  switch (rop) {
    case SRCPAINT: return (dest | source) & 0xFFFFFFu;
    case SRCAND: return dest & source & 0xFFFFFFu;
    case SRCINVERT: return (dest ^ source) & 0xFFFFFFu;
    case NOTSRCCOPY: return ~source & 0xFFFFFFu;
    default: return source & 0xFFFFFFu;
  }
}

void StretchPixels(PixelTarget& t, const RECT& box, double x0, double y0, double x1, double y1,
                   const PixelView& source, const RECT& rect, DWORD rop) {
  RECT area;
  // Nothing is drawn if the box misses the clip or the source has no pixels.
  if (!::IntersectRect(&area, &box, &t.clipBox) || source.width <= 0 || source.height <= 0) return;
  // These are source pixels per target pixel; a reversed target range gives negative values, which
  // mirror the image.
  const double perX = (rect.right - rect.left) / (x1 - x0), perY = (rect.bottom - rect.top) / (y1 - y0);
  auto sample = [](double at, int size) {
    // The floor of the sample position is clamped, so positions past the source repeat its edge
    // pixels.
    return static_cast<int>(std::clamp(std::floor(at), 0.0, static_cast<double>(size - 1)));
  };
  // Source columns depend only on x, so they are computed once and shared by every row.
  std::vector<int> columns(static_cast<size_t>(area.right - area.left));
  for (int x = area.left; x < area.right; ++x)
    columns[static_cast<size_t>(x - area.left)] = sample(rect.left + (x + 0.5 - x0) * perX, source.width);
  for (int y = area.top; y < area.bottom; ++y) {
    // One source row is chosen for each target row, by the same rule as the columns.
    const uint32_t* row = source.pixels + static_cast<size_t>(sample(rect.top + (y + 0.5 - y0) * perY, source.height)) *
                                              static_cast<size_t>(source.stride);
    for (int x = area.left; x < area.right; ++x) {
      if (!t.Visible(x, y)) continue;
      uint32_t& pixel = t.At(x, y);
      pixel = ApplyBlitRop(rop, row[columns[static_cast<size_t>(x - area.left)]], pixel);
    }
  }
}

}  // namespace gdi
