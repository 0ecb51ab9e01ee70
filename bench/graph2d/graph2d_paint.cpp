// The 2D control's paint of 100k lines and 100k filled triangles into an 800x600 raster device,
// beside the same primitives at the same pixels drawn by Cairo directly with the raster back
// end's settings. Run by hand: vex_bench --benchmark_filter=Graph2dPaint
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <vector>

#include "bench/graph2d/paint_drawing.h"
#include "bench/graph2d/raster_target.h"
#include "graph2d/Drawable.h"

namespace {

constexpr int kWidth = kPaintWidth, kHeight = kPaintHeight;

// The paint benchmark's drawing and the pixels of its primitives.
struct Drawing {
  CVistral2DCtrl ctrl;
  std::vector<POINT> linePixels, trianglePixels;

  Drawing() {
    AddPaintDrawing(ctrl);
    // The pixels the paint uses, for Cairo to draw the same.
    for (int i = 0; i < ctrl.m_DisplayList.GetSize(); ++i) {
      CVistral2DCtrl::CDrawable* entry = ctrl.m_DisplayList[i];
      if (entry->m_Kind == CVistral2DCtrl::CDrawable::Line) {
        auto* line = static_cast<CVistral2DCtrl::CDLine*>(entry);
        linePixels.push_back({ctrl.ScreenX(line->m_x1), ctrl.ScreenY(line->m_y1)});
        linePixels.push_back({ctrl.ScreenX(line->m_x2), ctrl.ScreenY(line->m_y2)});
      } else if (entry->m_Kind == CVistral2DCtrl::CDrawable::FilledPoly) {
        auto* poly = static_cast<CVistral2DCtrl::CDFilledPoly*>(entry);
        for (int k = 0; k < 3; ++k) trianglePixels.push_back({ctrl.ScreenX(poly->m_x[k]), ctrl.ScreenY(poly->m_y[k])});
      }
    }
  }
};

Drawing& TheDrawing() {
  static Drawing drawing;
  return drawing;
}

void Graph2dPaintControl(benchmark::State& state) {
  Drawing& drawing = TheDrawing();
  RasterTarget target(kWidth, kHeight);
  for (auto _ : state) drawing.ctrl.OnDraw(target.dc(), target.bounds(), target.bounds());
}
BENCHMARK(Graph2dPaintControl)->Name("Graph2dPaint/100k lines + 100k filled triangles/control")->Unit(benchmark::kMillisecond);

void Graph2dPaintCairo(benchmark::State& state) {
  const Drawing& drawing = TheDrawing();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_width(cr, 1);
  const std::vector<POINT>& l = drawing.linePixels;
  const std::vector<POINT>& t = drawing.trianglePixels;
  for (auto _ : state) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (size_t i = 0; i + 1 < l.size(); i += 2) {
      cairo_move_to(cr, l[i].x + 0.5, l[i].y + 0.5);
      cairo_line_to(cr, l[i + 1].x + 0.5, l[i + 1].y + 0.5);
      cairo_stroke(cr);
    }
    // The attributes give pen and brush one colour: 0x0080FF is red 255, green 128.
    cairo_set_source_rgb(cr, 1, 0.5, 0);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      cairo_move_to(cr, t[i].x, t[i].y);
      cairo_line_to(cr, t[i + 1].x, t[i + 1].y);
      cairo_line_to(cr, t[i + 2].x, t[i + 2].y);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_move_to(cr, t[i].x + 0.5, t[i].y + 0.5);
      cairo_line_to(cr, t[i + 1].x + 0.5, t[i + 1].y + 0.5);
      cairo_line_to(cr, t[i + 2].x + 0.5, t[i + 2].y + 0.5);
      cairo_close_path(cr);
      cairo_stroke(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}
BENCHMARK(Graph2dPaintCairo)->Name("Graph2dPaint/100k lines + 100k filled triangles/cairo")->Unit(benchmark::kMillisecond);

}  // namespace
