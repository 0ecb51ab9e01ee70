// The raster back end: draws into a bitmap's pixels through a Cairo image surface. Lines and
// fills are not anti-aliased, so one-pixel lines stay crisp and pixel tests are exact; text is.
// One-pixel lines, raster operations other than copy, gradients and the focus frame go
// straight to the pixels (raster_pixels.cpp) where Windows' own rules decide. The surface and
// its clip live in raster_device.cpp, figures with their pens, brushes and raster operations in
// raster_shapes.cpp, text in raster_text.cpp and blits in raster_blit.cpp; only they see Cairo.
#pragma once

#include <cmath>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/arc_outline.h"
#include "platform/gdi/device.h"
#include "platform/gdi/figure_clip.h"
#include "platform/gdi/raster_pixels.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace gdi {

class RasterDevice : public Device {
 public:
  ~RasterDevice() override;

  SIZE Size(const DeviceContext& dc) const override {
    BitmapObject* bitmap = dc.Bitmap();
    return bitmap ? SIZE{bitmap->width, bitmap->height} : SIZE{0, 0};
  }
  BitmapObject* Pixels(DeviceContext& dc) override { return dc.Bitmap(); }

  BOOL LineTo(DeviceContext& dc, int x, int y) override {
    POINT points[2] = {dc.state.current, POINT{x, y}};
    return Stroke(dc, points, 2, false);
  }
  BOOL Polyline(DeviceContext& dc, const POINT* points, int count) override {
    return Stroke(dc, points, count, false);
  }
  BOOL PolyPolygon(DeviceContext& dc, const POINT* points, const INT* counts,
                   int polygons) override;
  BOOL Rectangle(DeviceContext& dc, const RECT& logical) override;
  BOOL Ellipse(DeviceContext& dc, const RECT& logical) override;
  BOOL ArcShape(DeviceContext& dc, ArcKind kind, const RECT& logical, POINT start,
                POINT end) override;
  BOOL FarCurve(DeviceContext& dc, const ArcFigure& logical) override;
  BOOL FillRect(DeviceContext& dc, const RECT& logical, HBRUSH handle) override;
  BOOL PatBlt(DeviceContext& dc, const RECT& logical, DWORD rop) override;

  BOOL FocusRect(DeviceContext& dc, const RECT& logical) override;
  COLORREF SetPixel(DeviceContext& dc, int x, int y, COLORREF color) override;
  COLORREF GetPixel(DeviceContext& dc, int x, int y) override;
  BOOL GradientFill(DeviceContext& dc, const TRIVERTEX* vertices, ULONG vertexCount,
                    const ULONG* indices, ULONG meshCount, ULONG mode) override;

  BOOL TextOut(DeviceContext& dc, int x, int y, UINT options, const RECT* rect,
               std::string_view text, const std::vector<int>& advances, bool) override;

  BOOL Blit(DeviceContext& dc, BlitCall call, const RECT& dest, const PixelView& source,
            const RECT& srcRect, DWORD rop) override;

 private:
  static constexpr double kPi = 3.14159265358979323846;
  // Cairo keeps path coordinates in 24.8 fixed point, so they wrap beyond about 8 million
  // pixels. A figure reaching further than this many pixels past the clip (a hostile metafile,
  // a view zoomed far in) is cut to that box, in device units, before Cairo sees it; what shows
  // inside the clip stays as it was.
  static constexpr double kReach = 1 << 20;
  // Target pixels per source pixel past which a stretch is sampled without Cairo.
  static constexpr double kLargeStretch = 64;
  // Pixels of the largest glyph drawn.
  static constexpr double kLargestGlyph = 1 << 15;

  static int Round(double v) { return PixelPosition(std::round(v)); }
  static RECT Normalized(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
  }
  static void SetColor(cairo_t* cr, COLORREF c);

  POINT PixelOf(DeviceContext& dc, POINT logical) const {
    POINT d = dc.ToDevice(logical);
    return POINT{Round(dc.state.outer.X(d.x)), Round(dc.state.outer.Y(d.y))};
  }

  // Binds the surface to the context's bitmap and brings the clip up to date.
  bool Begin(DeviceContext& dc);
  BOOL End(DeviceContext&);
  void Release();
  void ApplyClip(cairo_t* cr, int dx, int dy);
  // Device units in, pixels out.
  void PrepareCairo(DeviceContext& dc, cairo_t* cr, int dx = 0, int dy = 0);

  template <typename F>
  void DirectAccess(F&& draw) {
    FlushSurface();
    draw();
    MarkSurfaceDirty();
  }
  void FlushSurface();
  void MarkSurfaceDirty();

  // Draws with the context's raster operation: straight onto the surface for R2_COPYPEN,
  // otherwise onto a scratch surface whose covered pixels are then combined with the target.
  // Defined beside the figures, which all draw through it.
  template <typename Draw>
  void WithRop(DeviceContext& dc, const RECT& deviceBox, Draw&& draw);
  void FillWithBrush(DeviceContext& dc, cairo_t* cr, const BrushObject& brush);
  // dashOffset: how far into its dash pattern the path starts.
  void StrokeWithPen(DeviceContext& dc, cairo_t* cr, double dashOffset = 0);

  RECT BoundsOf(DeviceContext& dc, const POINT* points, const INT* counts, int polygons);
  // The outline of a figure with the context's pen. Cosmetic pens on an unscaled surface go
  // pixel by pixel with the dash pattern running on across corners; wide pens are stroked.
  BOOL Stroke(DeviceContext& dc, const POINT* points, int count, bool closed);
  // Ellipses and arcs: the path is built on the unit circle scaled to the bounding box; the
  // fill covers the pixels whose centres lie inside, the outline runs half a pixel further in.
  BOOL Shape(DeviceContext& dc, const RECT& logical,
             const std::function<void(cairo_t*, double)>& unitPath, bool fill = true);

  Box ReachBox(const DeviceContext& dc) const { return AroundClip(dc, kReach); }
  // The clip widened by margin pixels, in device units.
  Box AroundClip(const DeviceContext& dc, double margin) const;
  // The pen's width in device units; a pen wider than reach covers all the clip anyway.
  double PenWidth(const DeviceContext& dc) const;
  bool WithinReach(DeviceContext& dc, const RECT& logical);
  static ArcFigure Figure(OutlineKind kind, const RECT& r, POINT start, POINT end) {
    return ArcFigure{kind, Box{double(r.left), double(r.top), double(r.right), double(r.bottom)},
                     Vertex{double(start.x), double(start.y)}, Vertex{double(end.x), double(end.y)},
                     true};
  }
  // The box of an ellipse or arc in device units, held within reach: a figure past it comes out
  // of shape far outside, but within Cairo's range.
  Box HeldBox(const DeviceContext& dc, const RECT& r) const;
  // A rectangle path in device units, cut to the reach box.
  void RectangleWithin(const DeviceContext& dc, cairo_t* cr, double left, double top, double right,
                       double bottom);

  cairo_surface_t* m_surface = nullptr;
  cairo_t* m_cr = nullptr;
  PixelTarget m_pixels;
  BitmapObject* m_bitmap = nullptr;
  unsigned m_stamp = 0;
};

}  // namespace gdi
