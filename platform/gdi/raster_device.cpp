// The raster back end: draws into a bitmap's pixels through a Cairo image surface. Lines and
// fills are not anti-aliased, so one-pixel lines stay crisp and pixel tests are exact; text is.
// One-pixel lines, raster operations other than copy, gradients and the focus frame go
// straight to the pixels (raster_pixels.cpp) where Windows' own rules decide.
#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "platform/gdi/arc_outline.h"
#include "platform/gdi/device.h"
#include "platform/gdi/figure_clip.h"
#include "platform/gdi/font_engine.h"
#include "platform/gdi/raster_pixels.h"

namespace gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

cairo_font_face_t* FontFace(const FontInstance& font) {
  static auto* faces = new std::map<std::pair<std::string, int>, cairo_font_face_t*>;
  auto key = std::make_pair(font.file, font.faceIndex);
  auto it = faces->find(key);
  if (it != faces->end()) return it->second;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(font.file.c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, font.faceIndex);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  (*faces)[key] = face;
  return face;
}

// The 8x8 hatch patterns, aligned to the device origin as on Windows.
bool HatchPixel(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 4;
    case HS_VERTICAL: return x == 4;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 4 || y == 4;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
  }
}

class RasterDevice : public Device {
 public:
  ~RasterDevice() override { Release(); }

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

  BOOL PolyPolygon(DeviceContext& dc, const POINT* points, const INT* counts, int polygons) override {
    if (!Begin(dc)) return FALSE;
    if (!dc.Brush().IsNull()) {
      RECT box = BoundsOf(dc, points, counts, polygons);
      const Box reach = ReachBox(dc);
      WithRop(dc, box, [&](cairo_t* cr) {
        const POINT* p = points;
        for (int i = 0; i < polygons; ++i) {
          std::vector<Vertex> ring;
          for (int k = 0; k < counts[i]; ++k) {
            POINT d = dc.ToDevice(p[k]);
            ring.push_back(Vertex{double(d.x), double(d.y)});
          }
          if (!std::all_of(ring.begin(), ring.end(), [&](Vertex v) { return reach.Holds(v); }))
            ring = ClipRing(ring, reach);
          for (size_t k = 0; k < ring.size(); ++k)
            (k == 0 ? cairo_move_to : cairo_line_to)(cr, ring[k].x, ring[k].y);
          cairo_close_path(cr);
          p += counts[i];
        }
        cairo_set_fill_rule(cr, dc.state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        FillWithBrush(dc, cr, dc.Brush());
      });
    }
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
      Stroke(dc, p, counts[i], true);
      p += counts[i];
    }
    return End(dc);
  }

  BOOL Rectangle(DeviceContext& dc, const RECT& logical) override {
    if (!Begin(dc)) return FALSE;
    RECT r = Normalized(dc.ToDevice(logical));
    bool nullPen = dc.Pen().Style() == PS_NULL;
    if (!dc.Brush().IsNull()) {
      // Windows fills to right - 1 and bottom - 1 and leaves one more out without a pen.
      int cut = nullPen ? 1 : 0;
      WithRop(dc, r, [&](cairo_t* cr) {
        RectangleWithin(dc, cr, r.left, r.top, static_cast<double>(r.right) - cut,
                        static_cast<double>(r.bottom) - cut);
        FillWithBrush(dc, cr, dc.Brush());
      });
    }
    if (!nullPen && r.right > r.left && r.bottom > r.top) {
      POINT frame[4] = {dc.ToLogical(POINT{r.left, r.top}), dc.ToLogical(POINT{r.right - 1, r.top}),
                        dc.ToLogical(POINT{r.right - 1, r.bottom - 1}), dc.ToLogical(POINT{r.left, r.bottom - 1})};
      Stroke(dc, frame, 4, true);
    }
    return End(dc);
  }

  BOOL Ellipse(DeviceContext& dc, const RECT& logical) override {
    if (!WithinReach(dc, logical)) return FarCurve(dc, Figure(OutlineKind::Ellipse, logical, POINT{}, POINT{}));
    return Shape(dc, logical, [](cairo_t* cr, double inset) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
      cairo_close_path(cr);
      (void)inset;
    });
  }

  BOOL ArcShape(DeviceContext& dc, ArcKind kind, const RECT& logical, POINT start, POINT end) override {
    if (!WithinReach(dc, logical)) {
      const OutlineKind outline =
          kind == ArcKind::Arc ? OutlineKind::Arc : kind == ArcKind::Pie ? OutlineKind::Pie : OutlineKind::Chord;
      return FarCurve(dc, Figure(outline, logical, start, end));
    }
    if (!Begin(dc)) return FALSE;
    // The end points' rays are taken from the centre of the box as drawn.
    const Box box = HeldBox(dc, Normalized(dc.ToDevice(logical)));
    POINT s = dc.ToDevice(start), e = dc.ToDevice(end);
    double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    double rx = (box.right - box.left) / 2, ry = (box.bottom - box.top) / 2;
    if (rx <= 0 || ry <= 0) return FALSE;
    double a1 = std::atan2((s.y - cy) / ry, (s.x - cx) / rx);
    double a2 = std::atan2((e.y - cy) / ry, (e.x - cx) / rx);
    bool counterClockwise = dc.state.arcDirection == AD_COUNTERCLOCKWISE;
    // Counter-clockwise on the screen (y down) runs towards smaller angles.
    if (counterClockwise) {
      while (a2 >= a1) a2 -= 2 * kPi;
    } else {
      while (a2 <= a1) a2 += 2 * kPi;
    }
    auto path = [=](cairo_t* cr, double) {
      cairo_new_sub_path(cr);
      if (kind == ArcKind::Pie) cairo_move_to(cr, 0, 0);
      (counterClockwise ? cairo_arc_negative : cairo_arc)(cr, 0, 0, 1, a1, a2);
      if (kind != ArcKind::Arc) cairo_close_path(cr);
    };
    if (kind == ArcKind::Arc) return Shape(dc, logical, path, false);
    return Shape(dc, logical, path);
  }

  BOOL FillRect(DeviceContext& dc, const RECT& logical, HBRUSH handle) override {
    BrushObject* brush = FindBrush(handle);
    if (!brush || !Begin(dc)) return FALSE;
    RECT r = dc.ToDevice(logical);
    if (r.right <= r.left || r.bottom <= r.top) return End(dc);
    PrepareCairo(dc, m_cr);
    RectangleWithin(dc, m_cr, r.left, r.top, r.right, r.bottom);
    FillWithBrush(dc, m_cr, *brush);
    return End(dc);
  }

  BOOL PatBlt(DeviceContext& dc, const RECT& logical, DWORD rop) override {
    int rop2;
    switch (rop) {
      case PATCOPY: rop2 = R2_COPYPEN; break;
      case PATINVERT: rop2 = R2_XORPEN; break;
      case DSTINVERT: rop2 = R2_NOT; break;
      case BLACKNESS: rop2 = R2_BLACK; break;
      case WHITENESS: rop2 = R2_WHITE; break;
      default: Fixme("PatBlt: raster operation not supported"); return FALSE;
    }
    if (!Begin(dc)) return FALSE;
    RECT r = Normalized(dc.ToDevice(logical));
    int saved = std::exchange(dc.state.rop2, rop2);
    WithRop(dc, r, [&](cairo_t* cr) {
      RectangleWithin(dc, cr, r.left, r.top, r.right, r.bottom);
      FillWithBrush(dc, cr, dc.Brush());
    });
    dc.state.rop2 = saved;
    return End(dc);
  }

  BOOL FocusRect(DeviceContext& dc, const RECT& logical) override {
    if (!Begin(dc)) return FALSE;
    RECT d = dc.ToDevice(logical);
    const Affine& a = dc.state.outer;
    RECT p{Round(a.X(d.left)), Round(a.Y(d.top)), Round(a.X(d.right)), Round(a.Y(d.bottom))};
    DirectAccess([&] { InvertDottedFrame(m_pixels, p); });
    return End(dc);
  }

  COLORREF SetPixel(DeviceContext& dc, int x, int y, COLORREF color) override {
    if (!Begin(dc)) return CLR_INVALID;
    POINT p = PixelOf(dc, POINT{x, y});
    if (!m_pixels.Visible(p.x, p.y)) {
      End(dc);
      return CLR_INVALID;
    }
    DirectAccess([&] { m_pixels.At(p.x, p.y) = ToPixel(color); });
    End(dc);
    return color & 0xFFFFFFu;
  }

  COLORREF GetPixel(DeviceContext& dc, int x, int y) override {
    if (!Begin(dc)) return CLR_INVALID;
    POINT p = PixelOf(dc, POINT{x, y});
    COLORREF result = CLR_INVALID;
    if (m_pixels.Visible(p.x, p.y)) {
      cairo_surface_flush(m_surface);
      result = ToColorRef(m_pixels.At(p.x, p.y));
    }
    End(dc);
    return result;
  }

  BOOL TextOut(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::string_view text,
               const std::vector<int>& advances, bool) override;
  BOOL GradientFill(DeviceContext& dc, const TRIVERTEX* vertices, ULONG vertexCount, const ULONG* indices,
                    ULONG meshCount, ULONG mode) override;
  BOOL Blit(DeviceContext& dc, BlitCall call, const RECT& dest, const PixelView& source, const RECT& srcRect,
            DWORD rop) override;

 private:
  static int Round(double v) { return PixelPosition(std::round(v)); }
  static RECT Normalized(RECT r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
  }

  POINT PixelOf(DeviceContext& dc, POINT logical) const {
    POINT d = dc.ToDevice(logical);
    return POINT{Round(dc.state.outer.X(d.x)), Round(dc.state.outer.Y(d.y))};
  }

  // Binds the surface to the context's bitmap and brings the clip up to date.
  bool Begin(DeviceContext& dc) {
    BitmapObject* bitmap = dc.Bitmap();
    if (!bitmap || bitmap->pixels.empty()) return false;
    if (bitmap->isDib) bitmap->PullFromDib();
    if (bitmap->Data() != m_pixels.data || bitmap->width != m_pixels.width || bitmap->height != m_pixels.height) {
      Release();
      m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->Data()),
                                                      CAIRO_FORMAT_RGB24, bitmap->width, bitmap->height,
                                                      bitmap->width * 4);
      m_cr = cairo_create(m_surface);
      cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
      m_pixels.data = bitmap->Data();
      m_pixels.width = bitmap->width;
      m_pixels.height = bitmap->height;
      m_pixels.stride = bitmap->width;
      m_stamp = 0;
    }
    if (m_stamp != dc.clipStamp) {
      Region clip = dc.PixelClip();
      m_pixels.clip = clip.Rects();
      m_pixels.clipBox = clip.Box();
      ApplyClip(m_cr, 0, 0);
      m_stamp = dc.clipStamp;
    }
    m_bitmap = bitmap;
    return true;
  }

  BOOL End(DeviceContext&) {
    if (m_bitmap && m_bitmap->isDib) {
      cairo_surface_flush(m_surface);
      m_bitmap->PushToDib();
    }
    return TRUE;
  }

  void Release() {
    if (m_cr) cairo_destroy(m_cr);
    if (m_surface) cairo_surface_destroy(m_surface);
    m_cr = nullptr;
    m_surface = nullptr;
    m_pixels.data = nullptr;
  }

  void ApplyClip(cairo_t* cr, int dx, int dy) {
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    for (const RECT& r : m_pixels.clip)
      cairo_rectangle(cr, r.left - dx, r.top - dy, r.right - r.left, r.bottom - r.top);
    if (m_pixels.clip.empty()) cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
  }

  // Device units in, pixels out.
  void PrepareCairo(DeviceContext& dc, cairo_t* cr, int dx = 0, int dy = 0) {
    const Affine& a = dc.state.outer;
    cairo_matrix_t m;
    cairo_matrix_init(&m, a.sx, 0, 0, a.sy, a.tx - dx, a.ty - dy);
    cairo_set_matrix(cr, &m);
    cairo_new_path(cr);
  }

  template <typename F>
  void DirectAccess(F&& draw) {
    cairo_surface_flush(m_surface);
    draw();
    cairo_surface_mark_dirty(m_surface);
  }

  // Draws with the context's raster operation: straight onto the surface for R2_COPYPEN,
  // otherwise onto a scratch surface whose covered pixels are then combined with the target.
  template <typename Draw>
  void WithRop(DeviceContext& dc, const RECT& deviceBox, Draw&& draw) {
    int rop = dc.state.rop2;
    if (rop == R2_NOP) return;
    if (rop == R2_COPYPEN) {
      PrepareCairo(dc, m_cr);
      draw(m_cr);
      return;
    }
    const Affine& a = dc.state.outer;
    double pad = std::max(2.0, dc.Pen().log.lopnWidth.x * std::abs(a.sx) + 2);
    RECT box{PixelPosition(std::floor(std::min(a.X(deviceBox.left), a.X(deviceBox.right)) - pad)),
             PixelPosition(std::floor(std::min(a.Y(deviceBox.top), a.Y(deviceBox.bottom)) - pad)),
             PixelPosition(std::ceil(std::max(a.X(deviceBox.left), a.X(deviceBox.right)) + pad)),
             PixelPosition(std::ceil(std::max(a.Y(deviceBox.top), a.Y(deviceBox.bottom)) + pad))};
    if (!::IntersectRect(&box, &box, &m_pixels.clipBox)) return;
    int w = box.right - box.left, h = box.bottom - box.top;
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(scratch);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    ApplyClip(cr, box.left, box.top);
    PrepareCairo(dc, cr, box.left, box.top);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(scratch);
    const auto* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(scratch));
    int srcStride = cairo_image_surface_get_stride(scratch) / 4;
    DirectAccess([&] {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint32_t s = src[y * srcStride + x];
          if ((s >> 24) < 128) continue;
          uint32_t& d = m_pixels.At(box.left + x, box.top + y);
          d = ApplyRop2(rop, s & 0xFFFFFFu, d);
        }
    });
    cairo_surface_destroy(scratch);
  }

  void FillWithBrush(DeviceContext& dc, cairo_t* cr, const BrushObject& brush) {
    if (brush.IsNull()) {
      cairo_new_path(cr);
      return;
    }
    if (brush.log.lbStyle != BS_HATCHED) {
      SetColor(cr, brush.log.lbColor);
      cairo_fill(cr);
      return;
    }
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(tile));
    int stride = cairo_image_surface_get_stride(tile) / 4;
    uint32_t line = 0xFF000000u | ToPixel(brush.log.lbColor);
    uint32_t back = dc.state.bkMode == OPAQUE ? 0xFF000000u | ToPixel(dc.state.bkColor) : 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) data[y * stride + x] = HatchPixel(static_cast<int>(brush.log.lbHatch), x, y) ? line : back;
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
  }

  RECT BoundsOf(DeviceContext& dc, const POINT* points, const INT* counts, int polygons) {
    int total = 0;
    for (int i = 0; i < polygons; ++i) total += counts[i];
    RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < total; ++i) {
      POINT d = dc.ToDevice(points[i]);
      box.left = std::min(box.left, d.x);
      box.top = std::min(box.top, d.y);
      box.right = std::max(box.right, d.x == INT32_MAX ? d.x : d.x + 1);
      box.bottom = std::max(box.bottom, d.y == INT32_MAX ? d.y : d.y + 1);
    }
    return box;
  }

  // The outline of a figure with the context's pen. Cosmetic pens on an unscaled surface go
  // pixel by pixel with the dash pattern running on across corners; wide pens are stroked.
  BOOL Stroke(DeviceContext& dc, const POINT* points, int count, bool closed) {
    const PenObject& pen = dc.Pen();
    int style = pen.EffectiveStyle();
    if (style == PS_NULL || count < 2) return TRUE;
    if (!Begin(dc)) return FALSE;
    const Affine& a = dc.state.outer;
    uint32_t color = ToPixel(pen.log.lopnColor);
    if (pen.log.lopnWidth.x <= 1 && a.IsIntegralTranslation()) {
      LineStyle dashes = MakeLineStyle(style, dc.state.bkMode == OPAQUE, ToPixel(dc.state.bkColor));
      const auto ox = static_cast<int64_t>(a.tx), oy = static_cast<int64_t>(a.ty);
      DirectAccess([&] {
        int segments = closed ? count : count - 1;
        for (int i = 0; i < segments; ++i) {
          POINT p = dc.ToDevice(points[i]);
          POINT q = dc.ToDevice(points[(i + 1) % count]);
          DrawCosmeticLine(m_pixels, p.x + ox, p.y + oy, q.x + ox, q.y + oy, color, dc.state.rop2, dashes);
        }
      });
      return End(dc);
    }
    RECT box = BoundsOf(dc, points, &count, 1);
    std::vector<Vertex> line;
    for (int i = 0; i < count; ++i) {
      POINT d = dc.ToDevice(points[i]);
      line.push_back(Vertex{d.x + 0.5, d.y + 0.5});
    }
    const Box reach = ReachBox(dc);
    WithRop(dc, box, [&](cairo_t* cr) {
      if (std::all_of(line.begin(), line.end(), [&](Vertex v) { return reach.Holds(v); })) {
        for (size_t i = 0; i < line.size(); ++i)
          (i == 0 ? cairo_move_to : cairo_line_to)(cr, line[i].x, line[i].y);
        if (closed) cairo_close_path(cr);
        StrokeWithPen(dc, cr);
        return;
      }
      // Each segment's part within reach on its own, its dashes where the whole line has them.
      double along = 0;
      const size_t segments = closed ? line.size() : line.size() - 1;
      for (size_t i = 0; i < segments; ++i) {
        Vertex from = line[i], to = line[(i + 1) % line.size()];
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const Vertex start = from;
        if (ClipSegment(from, to, reach)) {
          cairo_move_to(cr, from.x, from.y);
          cairo_line_to(cr, to.x, to.y);
          StrokeWithPen(dc, cr, along + std::hypot(from.x - start.x, from.y - start.y));
        }
        along += length;
      }
    });
    return End(dc);
  }

  // Cairo keeps path coordinates in 24.8 fixed point, so they wrap beyond about 8 million
  // pixels. A figure reaching further than this many pixels past the clip (a hostile metafile,
  // a view zoomed far in) is cut to that box, in device units, before Cairo sees it; what shows
  // inside the clip stays as it was.
  static constexpr double kReach = 1 << 20;
  // Target pixels per source pixel past which a stretch is sampled without Cairo.
  static constexpr double kLargeStretch = 64;
  // Pixels of the largest glyph drawn.
  static constexpr double kLargestGlyph = 1 << 15;

  Box ReachBox(const DeviceContext& dc) const { return AroundClip(dc, kReach); }

  // The clip widened by margin pixels, in device units.
  Box AroundClip(const DeviceContext& dc, double margin) const {
    const Affine& a = dc.state.outer;
    const RECT& clip = m_pixels.clipBox;
    const double far = std::numeric_limits<double>::infinity();
    Box box{-far, -far, far, far};
    // Device units from pixels; a scale of nearly nothing keeps every device position near.
    if (std::abs(a.sx) > 1e-9) {
      const double l = (clip.left - margin - a.tx) / a.sx, r = (clip.right + margin - a.tx) / a.sx;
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

  // The pen's width in device units; a pen wider than reach covers all the clip anyway.
  double PenWidth(const DeviceContext& dc) const {
    const Affine& a = dc.state.outer;
    const double widest = kReach / std::max({1e-9, std::abs(a.sx), std::abs(a.sy)});
    return std::min<double>(std::max<LONG>(1, dc.Pen().log.lopnWidth.x), widest);
  }

  bool WithinReach(DeviceContext& dc, const RECT& logical) {
    if (!Begin(dc)) return true;
    const RECT r = dc.ToDevice(logical);
    const Box reach = ReachBox(dc);
    return reach.Holds(Vertex{double(r.left), double(r.top)}) && reach.Holds(Vertex{double(r.right), double(r.bottom)});
  }

  BOOL FarCurve(DeviceContext& dc, const ArcFigure& logical) override;

  static ArcFigure Figure(OutlineKind kind, const RECT& r, POINT start, POINT end) {
    return ArcFigure{kind, Box{double(r.left), double(r.top), double(r.right), double(r.bottom)},
                     Vertex{double(start.x), double(start.y)}, Vertex{double(end.x), double(end.y)}, true};
  }

  // The box of an ellipse or arc in device units, held within reach: a figure past it comes out
  // of shape far outside, but within Cairo's range.
  Box HeldBox(const DeviceContext& dc, const RECT& r) const {
    const Box reach = ReachBox(dc);
    return Box{std::clamp<double>(r.left, reach.left, reach.right),
               std::clamp<double>(r.top, reach.top, reach.bottom),
               std::clamp<double>(r.right, reach.left, reach.right),
               std::clamp<double>(r.bottom, reach.top, reach.bottom)};
  }

  // A rectangle path in device units, cut to the reach box.
  void RectangleWithin(const DeviceContext& dc, cairo_t* cr, double left, double top, double right,
                       double bottom) {
    const Box reach = ReachBox(dc);
    left = std::clamp(left, reach.left, reach.right);
    right = std::clamp(right, reach.left, reach.right);
    top = std::clamp(top, reach.top, reach.bottom);
    bottom = std::clamp(bottom, reach.top, reach.bottom);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
  }

  // dashOffset: how far into its dash pattern the path starts.
  void StrokeWithPen(DeviceContext& dc, cairo_t* cr, double dashOffset = 0) {
    static const double dash[] = {18, 6};
    static const double dot[] = {3, 3};
    static const double dashDot[] = {9, 6, 3, 6};
    static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const PenObject& pen = dc.Pen();
    switch (pen.EffectiveStyle()) {
      case PS_DASH: cairo_set_dash(cr, dash, 2, dashOffset); break;
      case PS_DOT: cairo_set_dash(cr, dot, 2, dashOffset); break;
      case PS_DASHDOT: cairo_set_dash(cr, dashDot, 4, dashOffset); break;
      case PS_DASHDOTDOT: cairo_set_dash(cr, dashDotDot, 6, dashOffset); break;
      default: cairo_set_dash(cr, nullptr, 0, 0); break;
    }
    cairo_set_line_width(cr, PenWidth(dc));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, pen.log.lopnColor);
    cairo_stroke(cr);
  }

  // Ellipses and arcs: the path is built on the unit circle scaled to the bounding box; the
  // fill covers the pixels whose centres lie inside, the outline runs half a pixel further in.
  BOOL Shape(DeviceContext& dc, const RECT& logical, const std::function<void(cairo_t*, double)>& unitPath,
             bool fill = true) {
    if (!Begin(dc)) return FALSE;
    RECT r = Normalized(dc.ToDevice(logical));
    const Box box = HeldBox(dc, r);
    double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    double rx = (box.right - box.left) / 2, ry = (box.bottom - box.top) / 2;
    if (rx <= 0 || ry <= 0) return End(dc);
    auto build = [&](cairo_t* cr, double inset) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, std::max(0.01, rx - inset), std::max(0.01, ry - inset));
      unitPath(cr, inset);
      cairo_restore(cr);
    };
    if (fill && !dc.Brush().IsNull()) {
      WithRop(dc, r, [&](cairo_t* cr) {
        build(cr, 0);
        FillWithBrush(dc, cr, dc.Brush());
      });
    }
    if (dc.Pen().EffectiveStyle() != PS_NULL) {
      WithRop(dc, r, [&](cairo_t* cr) {
        build(cr, PenWidth(dc) / 2.0);
        StrokeWithPen(dc, cr);
      });
    }
    return End(dc);
  }

  cairo_surface_t* m_surface = nullptr;
  cairo_t* m_cr = nullptr;
  PixelTarget m_pixels;
  BitmapObject* m_bitmap = nullptr;
  unsigned m_stamp = 0;
};

// ---- Curves past reach --------------------------------------------------------------------

// An ellipse, arc, chord or pie whose box reaches past reach is drawn as its outline, cut to
// reach along its own lines: held there, its box would move its centre and turn its rays. The
// outline is fine near the clip only, and the pen's runs half a pen further in, as Shape's.
BOOL RasterDevice::FarCurve(DeviceContext& dc, const ArcFigure& logical) {
  if (!Begin(dc)) return FALSE;
  // Device units, in double: the record's coordinates may lie past what adding the origins in
  // 32 bits could hold.
  const double dx = double(dc.state.viewportOrg.x) - dc.state.windowOrg.x;
  const double dy = double(dc.state.viewportOrg.y) - dc.state.windowOrg.y;
  const Box& b = logical.bounds;
  const Box device{std::min(b.left, b.right) + dx, std::min(b.top, b.bottom) + dy, std::max(b.left, b.right) + dx,
                   std::max(b.top, b.bottom) + dy};
  const OutlineKind kind = logical.kind;
  ArcFigure figure{kind, device, Vertex{logical.start.x + dx, logical.start.y + dy},
                   Vertex{logical.end.x + dx, logical.end.y + dy}, dc.state.arcDirection == AD_COUNTERCLOCKWISE};
  const auto held = [](double v) { return static_cast<LONG>(std::clamp(v, -2e9, 2e9)); };
  const RECT r{held(device.left), held(device.top), held(device.right), held(device.bottom)};
  const Affine& a = dc.state.outer;
  const double tolerance = 0.05 / std::max({1e-9, std::abs(a.sx), std::abs(a.sy)});
  const Box reach = ReachBox(dc), near = AroundClip(dc, 0);
  auto outline = [&](double inset) {
    ArcFigure inner = figure;
    inner.bounds = Box{device.left + inset, device.top + inset, device.right - inset, device.bottom - inset};
    return ArcOutline(inner, near, tolerance, size_t{1} << 17);
  };
  auto path = [](cairo_t* cr, const std::vector<Vertex>& points, bool closed) {
    for (size_t i = 0; i < points.size(); ++i) (i == 0 ? cairo_move_to : cairo_line_to)(cr, points[i].x, points[i].y);
    if (closed && !points.empty()) cairo_close_path(cr);
  };
  if (kind != OutlineKind::Arc && !dc.Brush().IsNull()) {
    const std::vector<Vertex> ring = ClipRing(outline(0), reach);
    WithRop(dc, r, [&](cairo_t* cr) {
      path(cr, ring, true);
      FillWithBrush(dc, cr, dc.Brush());
    });
  }
  if (dc.Pen().EffectiveStyle() != PS_NULL) {
    const std::vector<Vertex> line = outline(PenWidth(dc) / 2.0);
    WithRop(dc, r, [&](cairo_t* cr) {
      if (kind == OutlineKind::Arc) {
        for (const std::vector<Vertex>& piece : ClipLine(line, reach)) path(cr, piece, false);
      } else {
        path(cr, ClipRing(line, reach), true);
      }
      StrokeWithPen(dc, cr);
    });
  }
  return End(dc);
}

// ---- Text ---------------------------------------------------------------------------------

BOOL RasterDevice::TextOut(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, std::string_view text,
                           const std::vector<int>& advances, bool) {
  if (!Begin(dc)) return FALSE;
  const LOGFONT& log = dc.Font().log;
  const FontInstance& font = GetFontInstance(log);
  TextPlacement place = PlaceText(dc, advances);
  const Affine& a = dc.state.outer;
  PrepareCairo(dc, m_cr);
  if (rect && (options & ETO_OPAQUE)) {
    RECT r = dc.ToDevice(*rect);
    RectangleWithin(dc, m_cr, r.left, r.top, r.right, r.bottom);
    SetColor(m_cr, dc.state.bkColor);
    cairo_fill(m_cr);
  }
  POINT origin = dc.ToDevice(POINT{x, y});
  // A text placed past reach is far outside the clip; along the text, glyphs and lines past
  // reach are left out.
  if (!ReachBox(dc).Holds(Vertex{double(origin.x), double(origin.y)})) return End(dc);
  const double reach = kReach / std::max({1.0, std::abs(a.sx), std::abs(a.sy)});
  auto near = [&](double v) { return std::clamp(v, -reach, reach); };
  auto band = [&](double left, double top, double width, double height) {
    cairo_rectangle(m_cr, near(left), near(top), near(left + width) - near(left),
                    near(top + height) - near(top));
  };
  cairo_save(m_cr);
  if (rect && (options & ETO_CLIPPED)) {
    RECT r = dc.ToDevice(*rect);
    RectangleWithin(dc, m_cr, r.left, r.top, r.right, r.bottom);
    cairo_clip(m_cr);
  }
  cairo_translate(m_cr, origin.x, origin.y);
  cairo_rotate(m_cr, -(log.lfEscapement / 10.0) * kPi / 180.0);
  // Alignment moves the first base-line point relative to the reference point.
  double left = 0;
  UINT horizontal = dc.state.textAlign & (TA_CENTER | TA_RIGHT);
  if (horizontal == TA_CENTER)
    left = -place.width / 2.0;
  else if (horizontal == TA_RIGHT)
    left = -place.width;
  double base = place.metrics.ascent;
  if ((dc.state.textAlign & TA_BASELINE) == TA_BASELINE)
    base = 0;
  else if (dc.state.textAlign & TA_BOTTOM)
    base = -place.metrics.descent;
  if (dc.state.bkMode == OPAQUE && !(options & ETO_OPAQUE)) {
    band(left, base - place.metrics.ascent, place.width, place.metrics.height);
    SetColor(m_cr, dc.state.bkColor);
    cairo_fill(m_cr);
  }
  std::vector<cairo_glyph_t> glyphs;
  double pen = left;
  for (size_t i = 0; i < text.size(); ++i) {
    if (std::abs(pen) <= reach && std::abs(base) <= reach)
      glyphs.push_back(cairo_glyph_t{font.glyphs[static_cast<unsigned char>(text[i])], pen, base});
    pen += advances[i];
  }
  // Glyphs larger than any page (a hostile metafile's font) are left out: Cairo cannot make
  // them and loses memory trying.
  const double em =
      std::max(font.emPixels, font.widthPixels) * std::max(std::abs(a.sx), std::abs(a.sy));
  if (!font.file.empty() && em <= kLargestGlyph) {
    cairo_set_font_face(m_cr, FontFace(font));
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, font.widthPixels, font.emPixels);
    cairo_set_font_matrix(m_cr, &size);
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_cr, fontOptions);
    cairo_font_options_destroy(fontOptions);
    SetColor(m_cr, dc.state.textColor);
    cairo_show_glyphs(m_cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }
  SetColor(m_cr, dc.state.textColor);
  if (log.lfUnderline) {
    band(left, base + place.metrics.underlinePosition, place.width,
         place.metrics.underlineThickness);
    cairo_fill(m_cr);
  }
  if (log.lfStrikeOut) {
    band(left, base - place.metrics.strikeoutPosition, place.width,
         place.metrics.underlineThickness);
    cairo_fill(m_cr);
  }
  cairo_restore(m_cr);
  return End(dc);
}

// ---- Gradients ----------------------------------------------------------------------------

BOOL RasterDevice::GradientFill(DeviceContext& dc, const TRIVERTEX* vertices, ULONG, const ULONG* indices,
                                ULONG meshCount, ULONG mode) {
  if (!Begin(dc)) return FALSE;
  const Affine& a = dc.state.outer;
  auto pixel = [&](const TRIVERTEX& v, double& px, double& py) {
    POINT d = dc.ToDevice(POINT{v.x, v.y});
    px = a.X(d.x);
    py = a.Y(d.y);
  };
  DirectAccess([&] {
    for (ULONG i = 0; i < meshCount; ++i) {
      if (mode == GRADIENT_FILL_TRIANGLE) {
        const TRIVERTEX* v[3] = {&vertices[indices[3 * i]], &vertices[indices[3 * i + 1]], &vertices[indices[3 * i + 2]]};
        double xy[6];
        for (int k = 0; k < 3; ++k) pixel(*v[k], xy[2 * k], xy[2 * k + 1]);
        FillGradientTriangle(m_pixels, xy, v);
      } else {
        const TRIVERTEX& first = vertices[indices[2 * i]];
        const TRIVERTEX& second = vertices[indices[2 * i + 1]];
        double x1, y1, x2, y2;
        pixel(first, x1, y1);
        pixel(second, x2, y2);
        RECT r{Round(std::min(x1, x2)), Round(std::min(y1, y2)), Round(std::max(x1, x2)), Round(std::max(y1, y2))};
        bool swapped = mode == GRADIENT_FILL_RECT_V ? y1 > y2 : x1 > x2;
        FillGradientRect(m_pixels, r, swapped ? second : first, swapped ? first : second, mode == GRADIENT_FILL_RECT_V);
      }
    }
  });
  return End(dc);
}

// ---- Blits --------------------------------------------------------------------------------

BOOL RasterDevice::Blit(DeviceContext& dc, BlitCall, const RECT& dest, const PixelView& source, const RECT& srcRect,
                        DWORD rop) {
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
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(view.pixels)), CAIRO_FORMAT_RGB24, view.width,
      view.height, view.stride * 4);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
  cairo_matrix_t m;  // pattern space (source pixels) from target pixels
  cairo_matrix_init(&m, sw / (x1 - x0), 0, 0, sh / (y1 - y0), 0, 0);
  m.x0 = srcRect.left - x0 * m.xx;
  m.y0 = srcRect.top - y0 * m.yy;
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, dc.state.stretchMode == HALFTONE ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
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

}  // namespace

std::unique_ptr<Device> MakeRasterDevice() { return std::make_unique<RasterDevice>(); }

}  // namespace gdi
