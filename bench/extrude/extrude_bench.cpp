// Members as a container adds them: "members", 10,000 straight extrusions of an I-section in
// metres (12 points) between fixed random node pairs, and "sweeps", 1,000 sweeps with twists
// along a 20-vertex polyline. Argument 0 fills, 1 draws wire frames. Each batch gets a fresh
// control; making and deleting it is not timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "graph3d/Vistral3DCtrl.h"

namespace {

const int kMembers = 10000;
const int kSweeps = 1000;
const int kPathPoints = 20;

// 300 mm deep, 150 mm wide, web 7.1 mm, flanges 10.7 mm.
std::vector<float> ISection() {
  const float h = 0.3f, b = 0.15f, tw = 0.0071f, tf = 0.0107f;
  return {-b / 2,  -h / 2,      b / 2,   -h / 2,     b / 2,   -h / 2 + tf, tw / 2, -h / 2 + tf,
          tw / 2,  h / 2 - tf,  b / 2,   h / 2 - tf, b / 2,   h / 2,       -b / 2, h / 2,
          -b / 2,  h / 2 - tf,  -tw / 2, h / 2 - tf, -tw / 2, -h / 2 + tf, -b / 2, -h / 2 + tf};
}

// Node pairs in a 50 m cube from a fixed seed, never closer than 1 m.
const std::vector<float>& NodePairs() {
  static const std::vector<float> pairs = [] {
    std::mt19937 random(4711);
    std::uniform_real_distribution<float> coordinate(0.0f, 50.0f);
    std::vector<float> out;
    while (out.size() < 6u * kMembers) {
      float p[6];
      for (float& v : p) v = coordinate(random);
      const float dx = p[3] - p[0], dy = p[4] - p[1], dz = p[5] - p[2];
      if (dx * dx + dy * dy + dz * dz < 1.0f) continue;
      out.insert(out.end(), p, p + 6);
    }
    return out;
  }();
  return pairs;
}

// A rising zig-zag with turns in both planes, so every joint is a real mitre.
std::vector<float> Path() {
  std::vector<float> path;
  for (int i = 0; i < kPathPoints; ++i)
    path.insert(path.end(), {float(i), float(i % 2) * 0.8f, float(i / 2) * 0.5f});
  return path;
}

// Runs batch(ctrl, profile) on a fresh control per iteration, with the I-section defined, and
// reports microseconds per call and elements added per second.
template <typename Batch>
void RunBatches(benchmark::State& state, int callsPerBatch, Batch batch) {
  std::vector<float> section = ISection();
  double elements = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto ctrl = std::make_unique<CVistral3DCtrl>();
    const LONG profile = ctrl->DefineProfilePtr(12, section.data());
    state.ResumeTiming();
    batch(*ctrl, state.range(0) ? -profile : profile);
    state.PauseTiming();
    elements = ctrl->GetDisplayList().GetSize();
    ctrl.reset();
    state.ResumeTiming();
  }
  const double iterations = double(state.iterations());
  // Inverted, a rate of calls is the time per call, shown with its unit.
  state.counters["per call"] = benchmark::Counter(
      callsPerBatch * iterations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["elements/s"] =
      benchmark::Counter(elements * iterations, benchmark::Counter::kIsRate);
}

void BM_Members(benchmark::State& state) {
  std::vector<float> nodes = NodePairs();
  RunBatches(state, kMembers, [&](CVistral3DCtrl& ctrl, LONG profile) {
    for (int i = 0; i < kMembers; ++i)
      ctrl.ExtrudePtr(&nodes[6 * i], &nodes[6 * i + 3], profile, std::abs(profile), 30.0f);
  });
}
BENCHMARK(BM_Members)->Name("extrude/members")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Sweeps(benchmark::State& state) {
  std::vector<float> path = Path();
  std::vector<float> twists(kPathPoints);
  for (int i = 0; i < kPathPoints; ++i) twists[i] = float(i % 4) * 15.0f;
  std::vector<LONG> numbers(kPathPoints);
  RunBatches(state, kSweeps, [&](CVistral3DCtrl& ctrl, LONG profile) {
    for (int i = 0; i < kSweeps; ++i) {
      // The call turns the numbers into indices in place.
      numbers.assign(kPathPoints, profile);
      ctrl.ExtrudeAlongPolyExPtr(kPathPoints, path.data(), numbers.data(), twists.data());
    }
  });
}
BENCHMARK(BM_Sweeps)->Name("extrude/sweeps")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
