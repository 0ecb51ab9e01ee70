// One-pixel lines and filled triangles on an 800x600 raster: through CDC, and the same
// primitives drawn by Cairo directly, side by side. Run by hand: vex_bench --benchmark_filter=Gdi
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <random>
#include <vector>

#include "platform/gdi/afxgdi.h"

namespace {

// Each of the kCount shapes owns three consecutive points: lines use the first two, triangles all
// three.
constexpr int kWidth = 800, kHeight = 600, kCount = 100000;

// The fixed seed gives every run the same shapes; the second and third points lie within 20 pixels
// of the first, so some fall off the raster, e.g. a first point at x 5 with an offset of -20 lands
// at x -15.
struct Shapes {
  std::vector<POINT> points;
  Shapes() {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), d(-20, 20);
    for (int i = 0; i < kCount; ++i) {
      POINT a{x(random), y(random)};
      points.push_back(a);
      points.push_back(POINT{a.x + d(random), a.y + d(random)});
      points.push_back(POINT{a.x + d(random), a.y + d(random)});
    }
  }
};

// Built on first use, before any timing loop starts, and shared by all four benchmarks so GDI and
// Cairo draw identical shapes.
const Shapes& TheShapes() {
  static Shapes shapes;
  return shapes;
}

// A memory DC with an 800x600 bitmap selected.
struct Raster {
  CDC dc;
  CBitmap bitmap;
  CBitmap* old;
  Raster() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    old = dc.SelectObject(&bitmap);
  }
  // Selects the previous bitmap back so the raster's own bitmap is no longer selected into the DC
  // when the members are destroyed.
  ~Raster() { dc.SelectObject(old); }
};

// A Cairo image surface of the same size, not anti-aliased.
struct CairoRaster {
  // Members initialise in declaration order, so the surface exists before the context is created
  // on it; the destructor releases them in reverse.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  CairoRaster() { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }
  ~CairoRaster() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
};

void GdiLines(benchmark::State& state) {
  const auto& p = TheShapes().points;
  Raster raster;
  CDC& dc = raster.dc;
  // Width 0 gives a one-pixel line, the counterpart of Cairo's width 1.
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) {
      dc.MoveTo(p[3 * i]);
      dc.LineTo(p[3 * i + 1]);
    }
  dc.SelectObject(oldPen);
}
BENCHMARK(GdiLines)->Unit(benchmark::kMillisecond);

void CairoLines(benchmark::State& state) {
  const auto& p = TheShapes().points;
  CairoRaster raster;
  cairo_t* cr = raster.cr;
  cairo_set_line_width(cr, 1);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) {
      // The half-pixel offset centres the one-wide stroke on pixel centres, so (10, 20) becomes
      // (10.5, 20.5) and, without anti-aliasing, covers one pixel as GDI does.
      cairo_move_to(cr, p[3 * i].x + 0.5, p[3 * i].y + 0.5);
      cairo_line_to(cr, p[3 * i + 1].x + 0.5, p[3 * i + 1].y + 0.5);
      cairo_stroke(cr);
    }
}
BENCHMARK(CairoLines)->Unit(benchmark::kMillisecond);

void GdiTriangles(benchmark::State& state) {
  const auto& p = TheShapes().points;
  Raster raster;
  CDC& dc = raster.dc;
  CBrush brush(RGB(0, 128, 255));
  CBrush* oldBrush = dc.SelectObject(&brush);
  // The null pen makes Polygon fill without an outline, like cairo_fill.
  dc.SelectStockObject(NULL_PEN);
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) dc.Polygon(&p[3 * i], 3);
  dc.SelectStockObject(BLACK_PEN);
  dc.SelectObject(oldBrush);
}
BENCHMARK(GdiTriangles)->Unit(benchmark::kMillisecond);

void CairoTriangles(benchmark::State& state) {
  const auto& p = TheShapes().points;
  CairoRaster raster;
  cairo_t* cr = raster.cr;
  cairo_set_source_rgb(cr, 1, 0.5, 0);
  for (auto _ : state)
    for (int i = 0; i < kCount; ++i) {
      cairo_move_to(cr, p[3 * i].x, p[3 * i].y);
      cairo_line_to(cr, p[3 * i + 1].x, p[3 * i + 1].y);
      cairo_line_to(cr, p[3 * i + 2].x, p[3 * i + 2].y);
      cairo_close_path(cr);
      // cairo_fill consumes the path, so each triangle starts a fresh one.
      cairo_fill(cr);
    }
}
BENCHMARK(CairoTriangles)->Unit(benchmark::kMillisecond);

}  // namespace
