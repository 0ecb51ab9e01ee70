// The raster back end's surface: binding it to a context's bitmap, its clip, the reach Cairo's
// coordinates allow, and the calls that go straight to the pixels.
#include "platform/gdi/raster_device.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace gdi {

// Release destroys the Cairo context and surface only; the pixel buffer belongs to the bitmap, and
// Cairo never frees data handed to cairo_image_surface_create_for_data.
RasterDevice::~RasterDevice() {
  Release();
}

void RasterDevice::SetColor(cairo_t* cr, COLORREF c) {
  // COLORREF keeps red in its low byte, and each channel is scaled from 0..255 to Cairo's 0..1, so
  // 0x0000FF gives the source (1, 0, 0), pure red.
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// ---- The surface --------------------------------------------------------------------------

bool RasterDevice::Begin(DeviceContext& dc) {
  BitmapObject* bitmap = dc.Bitmap();
  // With no bitmap, or one without pixels, nothing can be drawn: drawing calls return failure, and
  // WithinReach treats this as within reach.
  if (!bitmap || bitmap->pixels.empty()) return false;
  // A DIB's pixels are pulled into the bitmap's buffer before Cairo draws there; End pushes them
  // back.
  if (bitmap->isDib) bitmap->PullFromDib();
  // The surface is rebuilt only when the buffer moved or the size changed, so the Cairo context
  // and its clip carry over from one call to the next.
  if (bitmap->Data() != m_pixels.data || bitmap->width != m_pixels.width ||
      bitmap->height != m_pixels.height) {
    Release();
    // Cairo draws straight into the bitmap's buffer as 32-bit RGB24 pixels with rows packed: the
    // stride is width * 4 bytes here and width pixels in m_pixels.
    m_surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bitmap->Data()), CAIRO_FORMAT_RGB24, bitmap->width,
        bitmap->height, bitmap->width * 4);
    m_cr = cairo_create(m_surface);
    // No anti-aliasing: each pixel is covered or not, which matches the direct paths and lets
    // WithRop treat alpha as coverage.
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    m_pixels.data = bitmap->Data();
    m_pixels.width = bitmap->width;
    m_pixels.height = bitmap->height;
    m_pixels.stride = bitmap->width;
    m_stamp = 0;
  }
  // The clip is rebuilt only when the context's clip stamp differs from the one last applied.
  if (m_stamp != dc.clipStamp) {
    Region clip = dc.PixelClip();
    // The rectangles drive Visible's exact test, and the bounding box bounds every pixel loop.
    m_pixels.clip = clip.Rects();
    m_pixels.clipBox = clip.Box();
    // The main context's clip has no offset; WithRop applies the same clip to its scratch surface,
    // shifted to that surface's origin.
    ApplyClip(m_cr, 0, 0);
    m_stamp = dc.clipStamp;
  }
  // Kept for End, which pushes a DIB's pixels back from it.
  m_bitmap = bitmap;
  return true;
}

BOOL RasterDevice::End(DeviceContext&) {
  if (m_bitmap && m_bitmap->isDib) {
    // Pending Cairo drawing must reach the buffer before it is copied into the DIB.
    cairo_surface_flush(m_surface);
    m_bitmap->PushToDib();
  }
  return TRUE;
}

void RasterDevice::Release() {
  if (m_cr) cairo_destroy(m_cr);
  if (m_surface) cairo_surface_destroy(m_surface);
  m_cr = nullptr;
  m_surface = nullptr;
  // Clearing the data pointer makes the next Begin see a changed buffer and build a new surface.
  m_pixels.data = nullptr;
}

void RasterDevice::ApplyClip(cairo_t* cr, int dx, int dy) {
  // The identity matrix makes the clip rectangles pixel positions, not device units, and the
  // previous clip is dropped before the new one is built.
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  for (const RECT& r : m_pixels.clip)
    cairo_rectangle(cr, r.left - dx, r.top - dy, r.right - r.left, r.bottom - r.top);
  // An empty clip region still gets a path, one of zero area, so cairo_clip leaves nothing
  // drawable.
  if (m_pixels.clip.empty()) cairo_rectangle(cr, 0, 0, 0, 0);
  cairo_clip(cr);
}

void RasterDevice::PrepareCairo(DeviceContext& dc, cairo_t* cr, int dx, int dy) {
  const Affine& a = dc.state.outer;
  cairo_matrix_t m;
  // The outer transform only scales and translates device units into pixels; subtracting (dx, dy)
  // moves the origin to a scratch surface's corner. For example, with sx 2, tx 10 and dx 50,
  // device x 30 lands on pixel 2 * 30 + 10 - 50 = 20.
  cairo_matrix_init(&m, a.sx, 0, 0, a.sy, a.tx - dx, a.ty - dy);
  cairo_set_matrix(cr, &m);
  // Any path left over from an earlier figure is dropped.
  cairo_new_path(cr);
}

void RasterDevice::FlushSurface() {
  // Called before pixels are touched directly, so drawing Cairo still holds reaches the buffer
  // first.
  cairo_surface_flush(m_surface);
}

void RasterDevice::MarkSurfaceDirty() {
  // Called after direct writes, so Cairo does not keep a stale view of the changed pixels.
  cairo_surface_mark_dirty(m_surface);
}

// ---- Reach --------------------------------------------------------------------------------

Box RasterDevice::AroundClip(const DeviceContext& dc, double margin) const {
  const Affine& a = dc.state.outer;
  const RECT& clip = m_pixels.clipBox;
  // An axis whose scale is almost zero keeps an unbounded box.
  const double far = std::numeric_limits<double>::infinity();
  Box box{-far, -far, far, far};
  // Device units from pixels; a scale of nearly nothing keeps every device position near.
  if (std::abs(a.sx) > 1e-9) {
    // Inverts pixel = sx * device + tx at both widened edges. With clip 0..800, margin 2^20, sx 2
    // and tx 0, this gives l = -524288 and r = 524688.
    const double l = (clip.left - margin - a.tx) / a.sx, r = (clip.right + margin - a.tx) / a.sx;
    // With a negative scale, l lies to the right of r, so min and max restore the order.
    box.left = std::min(l, r);
    box.right = std::max(l, r);
  }
  if (std::abs(a.sy) > 1e-9) {
    const double t = (clip.top - margin - a.ty) / a.sy, b = (clip.bottom + margin - a.ty) / a.sy;
    box.top = std::min(t, b);
    box.bottom = std::max(t, b);
  }
  return box;
}

double RasterDevice::PenWidth(const DeviceContext& dc) const {
  const Affine& a = dc.state.outer;
  // A pen kReach pixels wide already covers the clip, so the width is capped at kReach pixels in
  // device units: with a largest scale of 4, that is 262144.
  const double widest = kReach / std::max({1e-9, std::abs(a.sx), std::abs(a.sy)});
  // A width below 1, a zero cosmetic width included, is drawn as 1 device unit.
  return std::min<double>(std::max<LONG>(1, dc.Pen().log.lopnWidth.x), widest);
}

bool RasterDevice::WithinReach(DeviceContext& dc, const RECT& logical) {
  // Without a surface the figure counts as within reach, so it takes the ordinary path, whose own
  // Begin then fails.
  if (!Begin(dc)) return true;
  const RECT r = dc.ToDevice(logical);
  const Box reach = ReachBox(dc);
  // Both corners must lie inside reach; a box with either corner outside goes to FarCurve instead.
  return reach.Holds(Vertex{double(r.left), double(r.top)}) &&
         reach.Holds(Vertex{double(r.right), double(r.bottom)});
}

Box RasterDevice::HeldBox(const DeviceContext& dc, const RECT& r) const {
  const Box reach = ReachBox(dc);
  // Each edge is clamped into the reach box. Since reach lies kReach pixels beyond the clip on
  // every side, a figure drawn from the held box is deformed only far outside the clip.
  return Box{std::clamp<double>(r.left, reach.left, reach.right),
             std::clamp<double>(r.top, reach.top, reach.bottom),
             std::clamp<double>(r.right, reach.left, reach.right),
             std::clamp<double>(r.bottom, reach.top, reach.bottom)};
}

void RasterDevice::RectangleWithin(const DeviceContext& dc, cairo_t* cr, double left, double top,
                                   double right, double bottom) {
  const Box reach = ReachBox(dc);
  left = std::clamp(left, reach.left, reach.right);
  right = std::clamp(right, reach.left, reach.right);
  top = std::clamp(top, reach.top, reach.bottom);
  bottom = std::clamp(bottom, reach.top, reach.bottom);
  // Edges past reach are moved to it. Reach extends kReach pixels past the clip, so every pixel
  // inside the clip stays covered.
  cairo_rectangle(cr, left, top, right - left, bottom - top);
}

// ---- Straight to the pixels ---------------------------------------------------------------

BOOL RasterDevice::FocusRect(DeviceContext& dc, const RECT& logical) {
  if (!Begin(dc)) return FALSE;
  RECT d = dc.ToDevice(logical);
  const Affine& a = dc.state.outer;
  // The device corners are rounded to pixel positions; InvertDottedFrame skips a rectangle that
  // comes out empty or reversed.
  RECT p{Round(a.X(d.left)), Round(a.Y(d.top)), Round(a.X(d.right)), Round(a.Y(d.bottom))};
  DirectAccess([&] { InvertDottedFrame(m_pixels, p); });
  return End(dc);
}

COLORREF RasterDevice::SetPixel(DeviceContext& dc, int x, int y, COLORREF color) {
  if (!Begin(dc)) return CLR_INVALID;
  POINT p = PixelOf(dc, POINT{x, y});
  // A pixel outside the clip is left alone, but the surface is still closed with End before
  // CLR_INVALID is returned.
  if (!m_pixels.Visible(p.x, p.y)) {
    End(dc);
    return CLR_INVALID;
  }
  // ToPixel moves red into bits 16 to 23; DirectAccess flushes the surface before the write and
  // marks it dirty after.
  DirectAccess([&] { m_pixels.At(p.x, p.y) = ToPixel(color); });
  End(dc);
  // The return value is the requested colour with its top byte dropped.
  return color & 0xFFFFFFu;
}

COLORREF RasterDevice::GetPixel(DeviceContext& dc, int x, int y) {
  if (!Begin(dc)) return CLR_INVALID;
  POINT p = PixelOf(dc, POINT{x, y});
  COLORREF result = CLR_INVALID;
  if (m_pixels.Visible(p.x, p.y)) {
    // Pending Cairo drawing must reach the buffer before the pixel is read.
    cairo_surface_flush(m_surface);
    result = ToColorRef(m_pixels.At(p.x, p.y));
  }
  End(dc);
  return result;
}

BOOL RasterDevice::GradientFill(DeviceContext& dc, const TRIVERTEX* vertices, ULONG,
                                const ULONG* indices, ULONG meshCount, ULONG mode) {
  if (!Begin(dc)) return FALSE;
  const Affine& a = dc.state.outer;
  auto pixel = [&](const TRIVERTEX& v, double& px, double& py) {
    // Each vertex goes from logical to device units and then to pixels, kept in double so the
    // triangle test works at pixel centres.
    POINT d = dc.ToDevice(POINT{v.x, v.y});
    px = a.X(d.x);
    py = a.Y(d.y);
  };
  DirectAccess([&] {
    for (ULONG i = 0; i < meshCount; ++i) {
      if (mode == GRADIENT_FILL_TRIANGLE) {
        // Triangle meshes use three indices each and rectangle meshes two; the vertex count is not
        // checked against them.
        const TRIVERTEX* v[3] = {&vertices[indices[3 * i]], &vertices[indices[3 * i + 1]],
                                 &vertices[indices[3 * i + 2]]};
        double xy[6];
        for (int k = 0; k < 3; ++k) pixel(*v[k], xy[2 * k], xy[2 * k + 1]);
        FillGradientTriangle(m_pixels, xy, v);
      } else {
        const TRIVERTEX& first = vertices[indices[2 * i]];
        const TRIVERTEX& second = vertices[indices[2 * i + 1]];
        double x1, y1, x2, y2;
        pixel(first, x1, y1);
        pixel(second, x2, y2);
        // Corners are ordered so the rectangle is never reversed.
        RECT r{Round(std::min(x1, x2)), Round(std::min(y1, y2)), Round(std::max(x1, x2)),
               Round(std::max(y1, y2))};
        // If the first vertex lies right of the second (below it, in vertical mode), the colours
        // are swapped so the ramp still follows the vertices. For example, with x1 = 100 and x2 =
        // 10, r spans 10..100, and the colour runs from second's at 10 to first's at 100.
        bool swapped = mode == GRADIENT_FILL_RECT_V ? y1 > y2 : x1 > x2;
        FillGradientRect(m_pixels, r, swapped ? second : first, swapped ? first : second,
                         mode == GRADIENT_FILL_RECT_V);
      }
    }
  });
  // End pushes the pixels back if the bitmap is a DIB.
  return End(dc);
}

std::unique_ptr<Device> MakeRasterDevice() {
  return std::make_unique<RasterDevice>();
}

}  // namespace gdi
