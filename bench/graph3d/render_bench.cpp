// The 3D control's frame over a display list of lit triangles at 800 x 600, beside plain
// immediate mode drawing the same triangles once in the same context, and the present step
// (reading the frame back into the window's bitmap) on its own.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "bench/graph3d/render_scene.h"
#include "graph3d/DPolyline.h"

namespace {

using render_scene::RenderFixture;
using render_scene::kWidth;
using render_scene::kHeight;

void BM_RenderScene(benchmark::State& state) {
  RenderFixture fixture(static_cast<int>(state.range(0)));
  fixture.ctrl->m_bNoSwap = 1;
  const CRect rect(0, 0, kWidth, kHeight);
  for (auto _ : state) fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), rect);
  state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// The same triangles once, with the state a frame leaves: lights, colour material, culling.
void BM_ImmediateMode(benchmark::State& state) {
  RenderFixture fixture(static_cast<int>(state.range(0)));
  fixture.ctrl->m_bNoSwap = 1;
  fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), CRect(0, 0, kWidth, kHeight));
  const auto& list = fixture.ctrl->GetDisplayList();
  for (auto _ : state) {
    fixture.ctrl->MakeContextCurrent();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    for (int i = 1; i < list.GetSize(); ++i) {
      const auto* face = static_cast<const CDPolyline*>(list[i]);
      const float* p = face->m_Points.GetData();
      const int values = face->GetPointValueCount();
      for (int v = 0; v < values; v += 3) {
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3f(p[v], p[v + 1], p[v + 2]);
      }
    }
    glEnd();
    glFinish();
    fixture.ctrl->ReleaseContext();
  }
  state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PresentFrame(benchmark::State& state) {
  RenderFixture fixture(0);
  fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), CRect(0, 0, kWidth, kHeight));
  for (auto _ : state) SwapBuffers(fixture.ctrl->GetRenderDC()->m_hDC);
  state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_RenderScene)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImmediateMode)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
