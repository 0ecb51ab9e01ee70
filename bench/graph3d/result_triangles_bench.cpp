// Result fields of the contour benchmarks' mesh (1M triangles, z = 0) turned into 3D display-list
// elements: DrawTriangles in class bands and smoothly, and DrawLevelCurve next to the contour
// computation with counting callbacks on the same triangles. Each call gets a fresh control.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/contour_mesh.h"
#include "graph3d/DTriangle.h"
#include "graph3d/Vistral3DCtrl.h"
#include "graph3d/contour/LevelCurve.h"

namespace {

using namespace contour_mesh;

// x, y, 0, value per vertex, as DrawTriangles takes them.
const std::vector<float>& Vertices() {
  // Built once on the first call and shared by every later call; the reserve makes room for 24
  // floats per grid cell, i.e. six vertices of four floats each.
  static const std::vector<float> vertices = [] {
    std::vector<float> out;
    out.reserve(static_cast<size_t>(kColumns) * kRows * 24);
    ForEachTriangleVertex([&](int i, int j) {
      // Four floats per vertex, so each triangle takes 12 floats, which is why BM_DrawTriangles
      // divides the size by 12.
      out.insert(out.end(), {float(i), float(j), 0.0f, float(Field(i, j))});
    });
    return out;
  }();
  return vertices;
}

const std::vector<double>& PlaneTriangles() {
  // Built once and shared; each triangle is 9 doubles, three points of three coordinates, hence
  // the division by 9 below.
  static const std::vector<double> triangles = MakeTriangles();
  return triangles;
}

// Relies on DrawTriangles having put a CDTriangle at index 0 of the display list; null bands are
// skipped and each band's size is divided by 12, so a band of 120 values counts as 10 triangles.
double StoredTriangles(const CVistral3DCtrl& ctrl) {
  double count = 0;
  const auto* element = static_cast<const CDTriangle*>(ctrl.GetDisplayList()[0]);
  for (int b = 0; b < element->m_Bands.GetSize(); ++b)
    if (element->m_Bands[b] != nullptr) count += element->m_Bands[b]->GetSize() / 12;
  return count;
}

void BM_DrawTriangles(benchmark::State& state) {
  // A copy of the shared vertices, whose data() pointer is handed to every DrawTriangles call.
  std::vector<float> vertices = Vertices();
  const LONG count = static_cast<LONG>(vertices.size() / 12);
  // The class count from the registration: 10 for the banded run, 0 for the smooth one.
  const LONG classes = static_cast<LONG>(state.range(0));
  double stored = 0;
  // Only DrawTriangles is timed; creating the control, counting and destroying it run with the
  // timer paused, and stored ends up holding the last iteration's count.
  for (auto _ : state) {
    state.PauseTiming();
    auto ctrl = std::make_unique<CVistral3DCtrl>();
    state.ResumeTiming();
    ctrl->DrawTriangles(count, vertices.data(), float(kMin), float(kMax), classes, 0);
    state.PauseTiming();
    stored = StoredTriangles(*ctrl);
    ctrl.reset();
    state.ResumeTiming();
  }
  state.counters["stored triangles"] = stored;
}

void BM_DrawLevelCurve(benchmark::State& state) {
  const std::vector<double>& triangles = PlaneTriangles();
  const LONG count = static_cast<LONG>(triangles.size() / 9);
  std::vector<double> given = triangles;
  double elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ctrl = std::make_unique<CVistral3DCtrl>();
    state.ResumeTiming();
    ctrl->DrawLevelCurve(count, given.data(), kMin, kMax, kClasses, 0, "%.2f", 1e10);
    state.PauseTiming();
    // The display-list size after the last call becomes the reported element count.
    elements = ctrl->GetDisplayList().GetSize();
    ctrl.reset();
    state.ResumeTiming();
  }
  state.counters["elements"] = elements;
}

// Each override only counts, so the timing covers the contour computation without building any
// display-list elements.
class Counter : public CLevelCurve {
 public:
  void OnPoint(double, double, double) override { ++calls; }
  void OnSegment(double, double, double, double, double) override { ++calls; }
  void OnLabel(double, double, double, double) override { ++calls; }
  long calls = 0;
};

void BM_ComputeLevelCurves(benchmark::State& state) {
  const std::vector<double>& triangles = PlaneTriangles();
  const int count = static_cast<int>(triangles.size() / 9);
  Counter counter;
  for (auto _ : state) {
    // Reset each iteration so the reported counter is one run's callbacks, not a sum over runs.
    counter = Counter();
    counter.ComputeLevelCurves(count, triangles.data(), kMin, kMax, kClasses, 1e10);
    benchmark::DoNotOptimize(counter.calls);
  }
  state.counters["callbacks"] = static_cast<double>(counter.calls);
}

// Three fixed iterations reported in seconds, since each call covers the whole mesh.
const auto* kBands =
    benchmark::RegisterBenchmark("result_triangles/DrawTriangles bands 10", BM_DrawTriangles)
        -> Arg(10) -> Unit(benchmark::kSecond) -> Iterations(3);
const auto* kSmooth =
    benchmark::RegisterBenchmark("result_triangles/DrawTriangles smooth", BM_DrawTriangles)
        -> Arg(0) -> Unit(benchmark::kSecond) -> Iterations(3);
const auto* kCurves =
    benchmark::RegisterBenchmark("result_triangles/DrawLevelCurve 10 classes", BM_DrawLevelCurve)
        -> Unit(benchmark::kSecond) -> Iterations(3);
const auto* kCounted = benchmark::RegisterBenchmark("result_triangles/ComputeLevelCurves counting",
                                                    BM_ComputeLevelCurves)
                           -> Unit(benchmark::kSecond) -> Iterations(3);

}  // namespace
