// Hover picking in the 3D control: one pick at the view centre over 1,000 faces of 100
// triangles with UIDs 1 to 1,000 at 800 x 600, beside one frame of the same list. The report
// mode picks on every mouse move, so the pick has to keep up with the mouse.
#include <benchmark/benchmark.h>

#include "bench/graph3d/render_scene.h"

namespace {

using render_scene::kHeight;
using render_scene::kWidth;
using render_scene::RenderFixture;

const int kTriangles = 1000 * 100;

void BM_PickHover(benchmark::State& state) {
  RenderFixture fixture(kTriangles, true);
  fixture.ctrl->m_bNoSwap = 1;
  fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), CRect(0, 0, kWidth, kHeight));
  const CPoint centre(kWidth / 2, kHeight / 2);
  for (auto _ : state) benchmark::DoNotOptimize(fixture.ctrl->PickAt(centre, TRUE));
}

void BM_RenderSameList(benchmark::State& state) {
  RenderFixture fixture(kTriangles, true);
  fixture.ctrl->m_bNoSwap = 1;
  const CRect rect(0, 0, kWidth, kHeight);
  for (auto _ : state) fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), rect);
}

BENCHMARK(BM_PickHover)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSameList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
