// Contour lines of a large smooth field: 500 x 1000 unit squares, each split along its rising
// diagonal (1M triangles), 10, 20, 40 and 80 classes over a range a little wider than the data.
// The callbacks only count, so the figure is the computation itself; twice the classes give
// about twice the segments, so the time should no more than double. bench/contour_matplotlib.py
// times matplotlib's contour generator on the same mesh and levels.
// One triangle crossing every limit of many classes: each limit is found once per edge and read
// back once, so doubling the classes should no more than double the time.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/contour_mesh.h"
#include "graph3d/contour/LevelCurve.h"

namespace {

using namespace contour_mesh;

class Counter : public CLevelCurve {
 public:
  void OnPoint(double, double, double) override { ++points; }
  void OnSegment(double, double, double, double, double) override { ++segments; }
  void OnLabel(double, double, double, double) override { ++labels; }
  long points = 0, segments = 0, labels = 0;
};

void BM_ContourLines(benchmark::State& state) {
  static const std::vector<double> triangles = MakeTriangles();
  const int count = static_cast<int>(triangles.size() / 9);
  const int classes = static_cast<int>(state.range(0));
  Counter counter;
  for (auto _ : state) {
    counter = Counter();
    counter.ComputeLevelCurves(count, triangles.data(), kMin, kMax, classes, 1e10);
    benchmark::DoNotOptimize(counter.segments);
  }
  state.counters["segments"] = static_cast<double>(counter.segments);
  state.counters["polylines"] = static_cast<double>(counter.labels);
  state.counters["points"] = static_cast<double>(counter.points);
}

const auto* kRegistered = benchmark::RegisterBenchmark("contour/1M triangles", BM_ContourLines)
                              ->ArgName("classes")
                              ->Arg(10)
                              ->Arg(20)
                              ->Arg(40)
                              ->Arg(80)
                              ->Unit(benchmark::kMillisecond);

void BM_OneTriangleManyClasses(benchmark::State& state) {
  const int classes = static_cast<int>(state.range(0));
  const double triangle[9] = {0, 0, 0, 1, 0, 1, 0, 1, 0.5};
  Counter counter;
  for (auto _ : state) {
    counter = Counter();
    counter.ComputeLevelCurves(1, triangle, 0, 1, classes, 1e10);
    benchmark::DoNotOptimize(counter.segments);
  }
  state.counters["segments"] = static_cast<double>(counter.segments);
}

const auto* kOneTriangle = benchmark::RegisterBenchmark("contour/one triangle", BM_OneTriangleManyClasses)
                               ->ArgName("classes")
                               ->Arg(8000)
                               ->Arg(16000)
                               ->Arg(32000)
                               ->Unit(benchmark::kMillisecond);

}  // namespace
