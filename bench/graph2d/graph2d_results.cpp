// A result field of 200k triangles painted by the 2D control into an 800x600 raster device: in
// class bands with contour lines, smoothly with contour lines, and as plain filled triangles for
// comparison. The mesh and field are those of the contour benchmark, 400 x 250 unit squares.
// Run by hand: vex_bench --benchmark_filter=Graph2dResults
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/graph2d/raster_target.h"
#include "bench/graph2d/result_mesh.h"
#include "graph2d/Vistral2DCtrl.h"

namespace {

constexpr int kWidth = 800, kHeight = 600, kClasses = 10;
constexpr double kMin = kResultMin, kMax = kResultMax;

enum class Kind { Bands, Smooth, Plain };

std::unique_ptr<CVistral2DCtrl> MakeDrawing(Kind kind) {
  auto ctrl = std::make_unique<CVistral2DCtrl>();
  std::vector<double> tri = MakeResultMesh();
  const LONG count = static_cast<LONG>(tri.size() / 9);
  if (kind == Kind::Plain) {
    ctrl->SetAttributes(0x0080FF, 0, 0, FALSE);
    for (LONG t = 0; t < count; ++t) {
      double x[3], y[3];
      for (int i = 0; i < 3; ++i) {
        x[i] = tri[9 * static_cast<size_t>(t) + 3 * i];
        y[i] = tri[9 * static_cast<size_t>(t) + 3 * i + 1];
      }
      ctrl->DrawPolygonPtr(3, x, y);
    }
  } else {
    ctrl->DrawTriangles(count, tri.data(), kMin, kMax, kind == Kind::Bands ? kClasses : 0, 0);
    ctrl->DrawLevelCurve(count, tri.data(), kMin, kMax, kClasses, 0, "%.2f", 1e10, 2);
  }
  ctrl->m_Viewport.SetRect(1, 1, kWidth - 1, kHeight - 1);
  ctrl->SilentRedraw();
  return ctrl;
}

void PaintResults(benchmark::State& state, Kind kind) {
  std::unique_ptr<CVistral2DCtrl> ctrl = MakeDrawing(kind);
  RasterTarget target(kWidth, kHeight);
  for (auto _ : state) ctrl->OnDraw(target.dc(), target.bounds(), target.bounds());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(PaintResults, bands, Kind::Bands)
    ->Name("Graph2dResults/200k bands + contours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintResults, smooth, Kind::Smooth)
    ->Name("Graph2dResults/200k smooth + contours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintResults, plain, Kind::Plain)
    ->Name("Graph2dResults/200k plain triangles")
    ->Unit(benchmark::kMillisecond);

}  // namespace
