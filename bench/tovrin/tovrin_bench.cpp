// One call of Tovrin_ChangeSection with the profile's own type and no values, as the host makes
// after loading a section: read back, recompute the parameters, evaluate the plates, rebuild the
// wall lines and move the centroid to the origin.
#include <benchmark/benchmark.h>

#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"

namespace {

void ChangeOwnType(benchmark::State& state, int id) {
  TovrinSetRootFolderForTest(PathFromLinux(VEX_ROOT_DIR));
  const int profile = Tovrin_CreateSection(id, 0, nullptr, nullptr);
  if (profile < 0) {
    state.SkipWithError("section type not found below " VEX_ROOT_DIR);
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(Tovrin_ChangeSection(profile, id, 0, nullptr, nullptr));
  }
}

// The ring of 24 plates.
void BM_TovrinChangeSectionTube(benchmark::State& state) {
  ChangeOwnType(state, 17);
}
BENCHMARK(BM_TovrinChangeSectionTube)->Unit(benchmark::kMicrosecond);

void BM_TovrinChangeSectionIBeam(benchmark::State& state) {
  ChangeOwnType(state, 11);
}
BENCHMARK(BM_TovrinChangeSectionIBeam)->Unit(benchmark::kMicrosecond);

}  // namespace
