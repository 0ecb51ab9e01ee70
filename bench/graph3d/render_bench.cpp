// The 3D control's frame over a display list of lit triangles at 800 x 600, still and turning,
// beside plain immediate mode drawing the same triangles once in the same context, and the
// present step (reading the frame back into the window's bitmap) on its own.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include "bench/graph3d/render_scene.h"
#include "graph3d/DPolyline.h"

namespace {

using render_scene::kHeight;
using render_scene::kWidth;
using render_scene::RenderFixture;

void RenderFrames(benchmark::State& state, BOOL compiled, bool turning, bool colours = false) {
  RenderFixture fixture(static_cast<int>(state.range(0)), false, colours);
  fixture.ctrl->m_bNoSwap = 1;
  fixture.ctrl->EnableCompiledRuns(compiled);
  const CRect rect(0, 0, kWidth, kHeight);
  // The first frame compiles the runs; a session draws many frames of one scene.
  fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), rect);
  float angle = 0.0f;
  for (auto _ : state) {
    if (turning) {
      angle += 0.05f;
      fixture.ctrl->GetBallController().SetRotation(unitquaternion(angle, vector3(1, 2, 3)));
    }
    fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), rect);
  }
  state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RenderScene(benchmark::State& state) {
  RenderFrames(state, TRUE, false);
}

// Every element drawing itself in every pass, as picking draws them.
void BM_RenderSceneUncompiled(benchmark::State& state) {
  RenderFrames(state, FALSE, false);
}

// A drag's frames: the scene turns a little before each.
void BM_RotationFrame(benchmark::State& state) {
  RenderFrames(state, TRUE, true);
}

// Attributes before every face: runs of one element each.
void BM_RenderSceneColouredFaces(benchmark::State& state) {
  RenderFrames(state, TRUE, false, true);
}
void BM_RenderSceneColouredFacesUncompiled(benchmark::State& state) {
  RenderFrames(state, FALSE, false, true);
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
BENCHMARK(BM_RenderSceneUncompiled)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RotationFrame)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RenderSceneColouredFaces)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSceneColouredFacesUncompiled)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ImmediateMode)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
