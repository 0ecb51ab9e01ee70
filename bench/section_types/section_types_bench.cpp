// One round trip of a section type as every edit makes it: parameters into the plate formulas,
// every plate value evaluated, and the parameters read back from the plates.
#include <benchmark/benchmark.h>

#include <memory>

#include "section_generator/Tovrinerator.h"

namespace {

Tovrinerator& ShippedTypes() {
  static const auto generator = std::make_unique<Tovrinerator>(PathFromLinux(VEX_ROOT_DIR));
  return *generator;
}

void RoundTrip(benchmark::State& state, int id) {
  Tovrinerator::CTV* type = ShippedTypes().FindType(id);
  if (type == nullptr) {
    state.SkipWithError("section type not found below " VEX_ROOT_DIR);
    return;
  }
  for (auto _ : state) {
    type->ComputeGeometry();
    double sum = 0;
    for (int i = 0; i < type->plates.GetSize(); ++i) {
      for (CDouble& value : type->plates[i].values) sum += value.GetValue();
    }
    type->ComputeFromSection();
    benchmark::DoNotOptimize(sum);
  }
}

// 24 plates of 11 formulas each.
void BM_SectionTypeRoundTripTube(benchmark::State& state) {
  RoundTrip(state, 17);
}
BENCHMARK(BM_SectionTypeRoundTripTube)->Unit(benchmark::kMicrosecond);

void BM_SectionTypeRoundTripIBeam(benchmark::State& state) {
  RoundTrip(state, 11);
}
BENCHMARK(BM_SectionTypeRoundTripIBeam)->Unit(benchmark::kMicrosecond);

}  // namespace
