// The raster back end's blits: a source's pixels copied or stretched onto the surface with a
// raster operation.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/raster_device.h"

namespace gdi {

BOOL RasterDevice::Blit(DeviceContext& dc, BlitCall, const RECT& dest, const PixelView& source,
                        const RECT& srcRect, DWORD rop) {
  if (!Begin(dc)) return FALSE;
  // A copy within one surface reads from a snapshot, so overlapping areas come out right.
  std::vector<uint32_t> snapshot;
  PixelView view = source;
  if (view.pixels == m_pixels.data) {
    cairo_surface_flush(m_surface);
    snapshot.assign(view.pixels, view.pixels + static_cast<size_t>(view.stride) * view.height);
    view.pixels = snapshot.data();
  }
  RECT d = dc.ToDevice(dest);
  const Affine& a = dc.state.outer;
  double x0 = a.X(d.left), y0 = a.Y(d.top), x1 = a.X(d.right), y1 = a.Y(d.bottom);
  int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
  if (sw == 0 || sh == 0 || x0 == x1 || y0 == y1) return End(dc);

  cairo_surface_t* image = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(view.pixels)), CAIRO_FORMAT_RGB24,
      view.width, view.height, view.stride * 4);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
  cairo_matrix_t m;  // pattern space (source pixels) from target pixels
  cairo_matrix_init(&m, sw / (x1 - x0), 0, 0, sh / (y1 - y0), 0, 0);
  m.x0 = srcRect.left - x0 * m.xx;
  m.y0 = srcRect.top - y0 * m.yy;
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(
      pattern, dc.state.stretchMode == HALFTONE ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  // The pattern keeps the whole stretch; the rectangle Cairo fills ends at reach, past which its
  // path coordinates would wrap and land the fill elsewhere.
  const RECT& clip = m_pixels.clipBox;
  auto held = [](double v, double low, double high) { return Round(std::clamp(v, low, high)); };
  const double left = clip.left - kReach, right = clip.right + kReach;
  const double top = clip.top - kReach, bottom = clip.bottom + kReach;
  RECT box{held(std::min(x0, x1), left, right), held(std::min(y0, y1), top, bottom),
           held(std::max(x0, x1), left, right), held(std::max(y0, y1), top, bottom)};

  // Cairo steps a stretch in 16.16 fixed point: a source pixel stretched over hundreds strays
  // from its place, over millions it loses its neighbours. Such a stretch is sampled pixel by
  // pixel in double instead.
  const bool large = std::abs(x1 - x0) > kLargeStretch * std::abs(sw) ||
                     std::abs(y1 - y0) > kLargeStretch * std::abs(sh);
  if (large && dc.state.stretchMode != HALFTONE) {
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(image);
    DirectAccess([&] { StretchPixels(m_pixels, box, x0, y0, x1, y1, view, srcRect, rop); });
    return End(dc);
  }

  if (rop == SRCCOPY) {
    cairo_identity_matrix(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_set_source(m_cr, pattern);
    cairo_fill(m_cr);
  } else {
    RECT clipped;
    if (::IntersectRect(&clipped, &box, &m_pixels.clipBox)) {
      int w = clipped.right - clipped.left, h = clipped.bottom - clipped.top;
      cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
      cairo_t* cr = cairo_create(scratch);
      cairo_translate(cr, -clipped.left, -clipped.top);
      cairo_set_source(cr, pattern);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_flush(scratch);
      const auto* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(scratch));
      int stride = cairo_image_surface_get_stride(scratch) / 4;
      DirectAccess([&] {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            int px = clipped.left + x, py = clipped.top + y;
            if (!m_pixels.Visible(px, py)) continue;
            uint32_t& t = m_pixels.At(px, py);
            t = ApplyBlitRop(rop, src[y * stride + x], t);
          }
      });
      cairo_surface_destroy(scratch);
    }
  }
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(image);
  return End(dc);
}

}  // namespace gdi
