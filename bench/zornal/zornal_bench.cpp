// Calculating a profile and fetching its outline, as the section editor does on every change.
#include <benchmark/benchmark.h>

#include <vector>

#include "outside/zornal/zornal.h"
#include "tests/outside/zornal/sections.h"

namespace {

// The profile is built once from the wall lines, so each iteration times only the calculation and
// the two point fetches, not the profile's construction.
void CalculateAndDraw(benchmark::State& state, const std::vector<WLine>& lines) {
  const int profile = zornal_test::MakeProfile(lines);
  // Allocated once, outside the loop, so no allocation falls into the timing.
  std::vector<ZRN_DRAWPOINT> points(256);
  for (auto _ : state) {
    ZRN_PRO_Calculate(profile);
    int count = 0;
    // The first fetch passes no buffer and the second passes the 256-entry buffer, both with the
    // same count variable; each iteration pays for both calls.
    ZRN_PRO_GetDrawingPoints(profile, nullptr, &count);
    ZRN_PRO_GetDrawingPoints(profile, points.data(), &count);
    benchmark::DoNotOptimize(points.data());
  }
}

void BM_ZornalIWithFillets(benchmark::State& state) {
  CalculateAndDraw(state, zornal_test::IBeam(10, 1, 20, 0.6, 1.5));
}
BENCHMARK(BM_ZornalIWithFillets)->Unit(benchmark::kMicrosecond);

void BM_ZornalTube24(benchmark::State& state) {
  CalculateAndDraw(
      state, zornal_test::Tube(24, 9.75, 0.5, 0, 0, zornal_test::kTubeCd, zornal_test::kTubeCt));
}
BENCHMARK(BM_ZornalTube24)->Unit(benchmark::kMicrosecond);

}  // namespace
