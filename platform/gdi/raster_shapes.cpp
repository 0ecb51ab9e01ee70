// The raster back end's figures: lines, polygons, rectangles, ellipses, arcs, chords and pies
// with the context's pen, brush and raster operation, rectangles filled with a brush, and curves
// whose box reaches past what Cairo can hold.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/gdi/raster_device.h"

namespace gdi {

namespace {

// The 8x8 hatch patterns, aligned to the device origin as on Windows.
bool HatchPixel(int hatch, int x, int y) {
  // x and y are positions within the 8-by-8 tile, 0 to 7.
  switch (hatch) {
    case HS_HORIZONTAL:
      return y == 4;
    case HS_VERTICAL:
      return x == 4;
    case HS_FDIAGONAL:
      return x == y;
    case HS_BDIAGONAL:
      return x + y == 7;
    case HS_CROSS:
      return x == 4 || y == 4;
    case HS_DIAGCROSS:
      return x == y || x + y == 7;
    default:
      return false;
  }
}

}  // namespace

// ---- Raster operations, brushes and pens --------------------------------------------------

template <typename Draw>
void RasterDevice::WithRop(DeviceContext& dc, const RECT& deviceBox, Draw&& draw) {
  int rop = dc.state.rop2;
  // R2_NOP leaves every pixel as it was, so nothing is drawn.
  if (rop == R2_NOP) return;
  if (rop == R2_COPYPEN) {
    // Copy draws straight onto the main surface, under its clip.
    PrepareCairo(dc, m_cr);
    draw(m_cr);
    return;
  }
  const Affine& a = dc.state.outer;
  // The pad covers the pen's width in pixels plus 2, and at least 2, so a stroke reaching past
  // deviceBox still lands on the scratch surface. With pen width 3 and sx 2, the pad is 8.
  double pad = std::max(2.0, dc.Pen().log.lopnWidth.x * std::abs(a.sx) + 2);
  // The device box is converted to pixels, using min and max because a negative scale flips its
  // edges.
  RECT box{PixelPosition(std::floor(std::min(a.X(deviceBox.left), a.X(deviceBox.right)) - pad)),
           PixelPosition(std::floor(std::min(a.Y(deviceBox.top), a.Y(deviceBox.bottom)) - pad)),
           PixelPosition(std::ceil(std::max(a.X(deviceBox.left), a.X(deviceBox.right)) + pad)),
           PixelPosition(std::ceil(std::max(a.Y(deviceBox.top), a.Y(deviceBox.bottom)) + pad))};
  // Cut to the clip box, the scratch surface never exceeds the clip; if they do not meet, nothing
  // is drawn.
  if (!::IntersectRect(&box, &box, &m_pixels.clipBox)) return;
  int w = box.right - box.left, h = box.bottom - box.top;
  // A new ARGB32 surface starts fully transparent, so alpha later shows which pixels the figure
  // covered.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(scratch);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // The clip and transform are shifted to the scratch surface's origin, so it covers the same
  // pixels the main surface would.
  ApplyClip(cr, box.left, box.top);
  PrepareCairo(dc, cr, box.left, box.top);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(scratch);
  const auto* src = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(scratch));
  // Cairo's stride is in bytes, and it is divided by 4 to count pixels.
  int srcStride = cairo_image_surface_get_stride(scratch) / 4;
  DirectAccess([&] {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t s = src[y * srcStride + x];
        // With anti-aliasing off, coverage is full or none. Uncovered pixels, and a hatch's
        // transparent gaps, have alpha under 128 and are skipped.
        if ((s >> 24) < 128) continue;
        uint32_t& d = m_pixels.At(box.left + x, box.top + y);
        // The covered pixel's colour is the pen value combined with the target pixel.
        d = ApplyRop2(rop, s & 0xFFFFFFu, d);
      }
  });
  cairo_surface_destroy(scratch);
}

void RasterDevice::FillWithBrush(DeviceContext& dc, cairo_t* cr, const BrushObject& brush) {
  if (brush.IsNull()) {
    // The path is dropped so it cannot leak into the next stroke or fill.
    cairo_new_path(cr);
    return;
  }
  if (brush.log.lbStyle != BS_HATCHED) {
    // Brushes that are not hatched fill with their lbColor alone.
    SetColor(cr, brush.log.lbColor);
    cairo_fill(cr);
    return;
  }
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(tile));
  int stride = cairo_image_surface_get_stride(tile) / 4;
  uint32_t line = 0xFF000000u | ToPixel(brush.log.lbColor);
  // In transparent background mode, the gaps get alpha 0: they blend to nothing with copy and are
  // skipped by WithRop.
  uint32_t back = dc.state.bkMode == OPAQUE ? 0xFF000000u | ToPixel(dc.state.bkColor) : 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      data[y * stride + x] = HatchPixel(static_cast<int>(brush.log.lbHatch), x, y) ? line : back;
  cairo_surface_mark_dirty(tile);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
  // The tile repeats, is sampled without smoothing, and is locked to the user space set by
  // PrepareCairo. It therefore lines up with the device origin on the main and scratch surfaces
  // alike.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(tile);
}

void RasterDevice::StrokeWithPen(DeviceContext& dc, cairo_t* cr, double dashOffset) {
  // These are the same runs as MakeLineStyle's, but in device units, which Cairo then scales by
  // the transform.
  static const double dash[] = {18, 6};
  static const double dot[] = {3, 3};
  static const double dashDot[] = {9, 6, 3, 6};
  static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
  const PenObject& pen = dc.Pen();
  switch (pen.EffectiveStyle()) {
    case PS_DASH:
      cairo_set_dash(cr, dash, 2, dashOffset);
      break;
    case PS_DOT:
      cairo_set_dash(cr, dot, 2, dashOffset);
      break;
    case PS_DASHDOT:
      cairo_set_dash(cr, dashDot, 4, dashOffset);
      break;
    case PS_DASHDOTDOT:
      cairo_set_dash(cr, dashDotDot, 6, dashOffset);
      break;
    default:
      // Any other style draws solid and clears a dash left by an earlier stroke.
      cairo_set_dash(cr, nullptr, 0, 0);
      break;
  }
  // The width is capped by PenWidth so a huge pen stays within Cairo's coordinate range.
  cairo_set_line_width(cr, PenWidth(dc));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColor(cr, pen.log.lopnColor);
  // Stroking consumes the path, so the next figure starts empty.
  cairo_stroke(cr);
}

// ---- Figures ------------------------------------------------------------------------------

BOOL RasterDevice::PolyPolygon(DeviceContext& dc, const POINT* points, const INT* counts,
                               int polygons) {
  if (!Begin(dc)) return FALSE;
  // The fill is done only with a brush; the outlines below always go through Stroke, which skips a
  // null pen.
  if (!dc.Brush().IsNull()) {
    // This box, in device units, sizes WithRop's scratch surface.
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
        // Only rings with a vertex past reach are cut, so ordinary polygons keep their vertices
        // exactly.
        if (!std::all_of(ring.begin(), ring.end(), [&](Vertex v) { return reach.Holds(v); }))
          ring = ClipRing(ring, reach);
        for (size_t k = 0; k < ring.size(); ++k)
          (k == 0 ? cairo_move_to : cairo_line_to)(cr, ring[k].x, ring[k].y);
        cairo_close_path(cr);
        // The points advance by each polygon's count, so counts are consumed in order.
        p += counts[i];
      }
      // WINDING fills any point with a nonzero winding number; ALTERNATE, the other mode, fills by
      // even-odd.
      cairo_set_fill_rule(cr, dc.state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                               : CAIRO_FILL_RULE_EVEN_ODD);
      FillWithBrush(dc, cr, dc.Brush());
    });
  }
  // Every outline is drawn after all the fills, so the fills never cover a pen.
  const POINT* p = points;
  for (int i = 0; i < polygons; ++i) {
    Stroke(dc, p, counts[i], true);
    p += counts[i];
  }
  return End(dc);
}

BOOL RasterDevice::Rectangle(DeviceContext& dc, const RECT& logical) {
  if (!Begin(dc)) return FALSE;
  // Normalizing makes a rectangle with reversed corners draw the same as one given in order.
  RECT r = Normalized(dc.ToDevice(logical));
  bool nullPen = dc.Pen().Style() == PS_NULL;
  if (!dc.Brush().IsNull()) {
    // Windows fills to right - 1 and bottom - 1 and leaves one more out without a pen.
    int cut = nullPen ? 1 : 0;
    // With a pen, the fill covers pixels left..right-1; with a null pen it stops one pixel earlier
    // on each far side.
    WithRop(dc, r, [&](cairo_t* cr) {
      RectangleWithin(dc, cr, r.left, r.top, static_cast<double>(r.right) - cut,
                      static_cast<double>(r.bottom) - cut);
      FillWithBrush(dc, cr, dc.Brush());
    });
  }
  if (!nullPen && r.right > r.left && r.bottom > r.top) {
    // The last pixel row and column are mapped back to logical units, because Stroke maps points
    // to device units itself. The closed outline then runs on the rectangle's outermost pixels.
    POINT frame[4] = {dc.ToLogical(POINT{r.left, r.top}), dc.ToLogical(POINT{r.right - 1, r.top}),
                      dc.ToLogical(POINT{r.right - 1, r.bottom - 1}),
                      dc.ToLogical(POINT{r.left, r.bottom - 1})};
    Stroke(dc, frame, 4, true);
  }
  return End(dc);
}

BOOL RasterDevice::Ellipse(DeviceContext& dc, const RECT& logical) {
  // Holding the box in reach would move the ellipse's centre, so an ellipse that reaches past it
  // is traced along its own outline instead.
  if (!WithinReach(dc, logical))
    return FarCurve(dc, Figure(OutlineKind::Ellipse, logical, POINT{}, POINT{}));
  // The unit circle is scaled to the box by Shape; the inset is not needed here.
  return Shape(dc, logical, [](cairo_t* cr, double inset) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    (void)inset;
  });
}

BOOL RasterDevice::ArcShape(DeviceContext& dc, ArcKind kind, const RECT& logical, POINT start,
                            POINT end) {
  // Arcs, chords and pies past reach are traced too, because a held box would also turn their
  // rays.
  if (!WithinReach(dc, logical)) {
    const OutlineKind outline = kind == ArcKind::Arc   ? OutlineKind::Arc
                                : kind == ArcKind::Pie ? OutlineKind::Pie
                                                       : OutlineKind::Chord;
    return FarCurve(dc, Figure(outline, logical, start, end));
  }
  if (!Begin(dc)) return FALSE;
  // The end points' rays are taken from the centre of the box as drawn.
  const Box box = HeldBox(dc, Normalized(dc.ToDevice(logical)));
  // For example, with box 0..200 by 0..100 and start (200, 50), the offset scaled to the unit
  // circle is (1, 0), so a1 = 0.
  POINT s = dc.ToDevice(start), e = dc.ToDevice(end);
  double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  double rx = (box.right - box.left) / 2, ry = (box.bottom - box.top) / 2;
  // A box with no width or height draws nothing and reports FALSE.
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
  // A pie starts at the centre, so closing draws both radii; a chord closes with the straight line
  // between the ends; an arc stays open.
  auto path = [=](cairo_t* cr, double) {
    cairo_new_sub_path(cr);
    if (kind == ArcKind::Pie) cairo_move_to(cr, 0, 0);
    (counterClockwise ? cairo_arc_negative : cairo_arc)(cr, 0, 0, 1, a1, a2);
    if (kind != ArcKind::Arc) cairo_close_path(cr);
  };
  // An arc is stroked but never filled.
  if (kind == ArcKind::Arc) return Shape(dc, logical, path, false);
  return Shape(dc, logical, path);
}

BOOL RasterDevice::FillRect(DeviceContext& dc, const RECT& logical, HBRUSH handle) {
  // The brush comes from the handle, not the context; an unknown handle fails.
  BrushObject* brush = FindBrush(handle);
  if (!brush || !Begin(dc)) return FALSE;
  RECT r = dc.ToDevice(logical);
  // An empty or reversed rectangle draws nothing but still closes the surface and reports success.
  if (r.right <= r.left || r.bottom <= r.top) return End(dc);
  // This draws on the main surface and ignores the context's raster operation.
  PrepareCairo(dc, m_cr);
  RectangleWithin(dc, m_cr, r.left, r.top, r.right, r.bottom);
  FillWithBrush(dc, m_cr, *brush);
  return End(dc);
}

BOOL RasterDevice::PatBlt(DeviceContext& dc, const RECT& logical, DWORD rop) {
  int rop2;
  // The pattern takes the role of the pen in the binary operations: PATINVERT becomes XOR,
  // DSTINVERT NOT, BLACKNESS black and WHITENESS white.
  switch (rop) {
    case PATCOPY:
      rop2 = R2_COPYPEN;
      break;
    case PATINVERT:
      rop2 = R2_XORPEN;
      break;
    case DSTINVERT:
      rop2 = R2_NOT;
      break;
    case BLACKNESS:
      rop2 = R2_BLACK;
      break;
    case WHITENESS:
      rop2 = R2_WHITE;
      break;
    default:
      Fixme("PatBlt: raster operation not supported");
      return FALSE;
  }
  if (!Begin(dc)) return FALSE;
  RECT r = Normalized(dc.ToDevice(logical));
  // WithRop reads dc.state.rop2, so the operation is swapped in for this call and restored
  // afterwards.
  int saved = std::exchange(dc.state.rop2, rop2);
  WithRop(dc, r, [&](cairo_t* cr) {
    RectangleWithin(dc, cr, r.left, r.top, r.right, r.bottom);
    // The brush's colour is the pen value that ApplyRop2 combines with each covered pixel.
    FillWithBrush(dc, cr, dc.Brush());
  });
  dc.state.rop2 = saved;
  return End(dc);
}

RECT RasterDevice::BoundsOf(DeviceContext& dc, const POINT* points, const INT* counts,
                            int polygons) {
  int total = 0;
  // The sum of the counts is the number of points in all the polygons.
  for (int i = 0; i < polygons; ++i) total += counts[i];
  // The box starts inverted, so the first point sets it; with no points it stays inverted.
  RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int i = 0; i < total; ++i) {
    POINT d = dc.ToDevice(points[i]);
    box.left = std::min(box.left, d.x);
    box.top = std::min(box.top, d.y);
    // Adding 1 makes right and bottom exclusive, so the box covers the point's own pixel;
    // INT32_MAX is left as is, since adding 1 would overflow.
    box.right = std::max(box.right, d.x == INT32_MAX ? d.x : d.x + 1);
    box.bottom = std::max(box.bottom, d.y == INT32_MAX ? d.y : d.y + 1);
  }
  return box;
}

BOOL RasterDevice::Stroke(DeviceContext& dc, const POINT* points, int count, bool closed) {
  const PenObject& pen = dc.Pen();
  int style = pen.EffectiveStyle();
  // A null pen, or fewer than two points, has nothing to draw and counts as success.
  if (style == PS_NULL || count < 2) return TRUE;
  if (!Begin(dc)) return FALSE;
  const Affine& a = dc.state.outer;
  uint32_t color = ToPixel(pen.log.lopnColor);
  // Thin pens under a whole-pixel translation are drawn pixel by pixel: a device position becomes
  // a pixel by adding the offset.
  if (pen.log.lopnWidth.x <= 1 && a.IsIntegralTranslation()) {
    // A single style is shared by every segment, so the dash phase runs on across corners.
    LineStyle dashes = MakeLineStyle(style, dc.state.bkMode == OPAQUE, ToPixel(dc.state.bkColor));
    const auto ox = static_cast<int64_t>(a.tx), oy = static_cast<int64_t>(a.ty);
    DirectAccess([&] {
      // A closed figure adds the segment from the last point back to the first, through the
      // modulo.
      int segments = closed ? count : count - 1;
      for (int i = 0; i < segments; ++i) {
        POINT p = dc.ToDevice(points[i]);
        POINT q = dc.ToDevice(points[(i + 1) % count]);
        // The sums are 64-bit, so far-away points plus the offset cannot overflow.
        DrawCosmeticLine(m_pixels, p.x + ox, p.y + oy, q.x + ox, q.y + oy, color, dc.state.rop2,
                         dashes);
      }
    });
    return End(dc);
  }
  RECT box = BoundsOf(dc, points, &count, 1);
  std::vector<Vertex> line;
  for (int i = 0; i < count; ++i) {
    POINT d = dc.ToDevice(points[i]);
    // The half-pixel shift puts the line through pixel centres, so a one-unit pen covers whole
    // pixels.
    line.push_back(Vertex{d.x + 0.5, d.y + 0.5});
  }
  const Box reach = ReachBox(dc);
  WithRop(dc, box, [&](cairo_t* cr) {
    // When every point lies within reach, the figure is one path with one stroke, so dashes and
    // joins run on across corners.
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
      // ClipSegment cuts the segment to reach and returns false when nothing of it is left.
      if (ClipSegment(from, to, reach)) {
        cairo_move_to(cr, from.x, from.y);
        cairo_line_to(cr, to.x, to.y);
        // The dash offset is the length before this segment plus the part cut from its start. For
        // example, if the first segment is 100 long and the second is cut 30 into, the offset is
        // 130.
        StrokeWithPen(dc, cr, along + std::hypot(from.x - start.x, from.y - start.y));
      }
      // along grows by the uncut length, so the pattern stays where it would be on the full line.
      along += length;
    }
  });
  return End(dc);
}

BOOL RasterDevice::Shape(DeviceContext& dc, const RECT& logical,
                         const std::function<void(cairo_t*, double)>& unitPath, bool fill) {
  if (!Begin(dc)) return FALSE;
  RECT r = Normalized(dc.ToDevice(logical));
  // The box is clamped into reach, keeping the scaled path within Cairo's range.
  const Box box = HeldBox(dc, r);
  double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  double rx = (box.right - box.left) / 2, ry = (box.bottom - box.top) / 2;
  // A box with no width or height draws nothing and counts as success.
  if (rx <= 0 || ry <= 0) return End(dc);
  auto build = [&](cairo_t* cr, double inset) {
    // Saving and restoring confines the scale to path building; the stroke comes after the
    // restore, so the pen width is not scaled by the radii.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The radii shrink by the inset, with a floor of 0.01 that keeps the scale invertible. For
    // example, rx 10 and a 4-unit pen give inset 2 and a radius of 8.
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
      // The inset is half the pen's width, so the stroke's outer edge stays on the box.
      build(cr, PenWidth(dc) / 2.0);
      StrokeWithPen(dc, cr);
    });
  }
  return End(dc);
}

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
  // The bounds are normalized, so a reversed record box gives the same outline.
  const Box device{std::min(b.left, b.right) + dx, std::min(b.top, b.bottom) + dy,
                   std::max(b.left, b.right) + dx, std::max(b.top, b.bottom) + dy};
  const OutlineKind kind = logical.kind;
  ArcFigure figure{kind, device, Vertex{logical.start.x + dx, logical.start.y + dy},
                   Vertex{logical.end.x + dx, logical.end.y + dy},
                   dc.state.arcDirection == AD_COUNTERCLOCKWISE};
  // The WithRop box is clamped to ±2e9 so it fits a LONG; WithRop cuts it to the clip in any case.
  const auto held = [](double v) { return static_cast<LONG>(std::clamp(v, -2e9, 2e9)); };
  const RECT r{held(device.left), held(device.top), held(device.right), held(device.bottom)};
  const Affine& a = dc.state.outer;
  // This is a tolerance of 0.05 pixels, expressed in device units.
  const double tolerance = 0.05 / std::max({1e-9, std::abs(a.sx), std::abs(a.sy)});
  // near is the clip itself in device units; reach is the clip widened by kReach pixels.
  const Box reach = ReachBox(dc), near = AroundClip(dc, 0);
  auto outline = [&](double inset) {
    ArcFigure inner = figure;
    // The pen's outline uses the box shrunk by the inset on every side, as Shape does.
    inner.bounds =
        Box{device.left + inset, device.top + inset, device.right - inset, device.bottom - inset};
    return ArcOutline(inner, near, tolerance, size_t{1} << 17);
  };
  auto path = [](cairo_t* cr, const std::vector<Vertex>& points, bool closed) {
    for (size_t i = 0; i < points.size(); ++i)
      (i == 0 ? cairo_move_to : cairo_line_to)(cr, points[i].x, points[i].y);
    if (closed && !points.empty()) cairo_close_path(cr);
  };
  if (kind != OutlineKind::Arc && !dc.Brush().IsNull()) {
    // The filled outline is cut to reach as a closed ring.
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
        // An open arc is cut as a line and may fall into several pieces, each its own subpath.
        for (const std::vector<Vertex>& piece : ClipLine(line, reach)) path(cr, piece, false);
      } else {
        // Chords and pies are cut as rings, so their outlines stay closed.
        path(cr, ClipRing(line, reach), true);
      }
      StrokeWithPen(dc, cr);
    });
  }
  return End(dc);
}

}  // namespace gdi
