// The 3D control's frame over a display list of lit triangles at 800 x 600, still and turning,
// beside plain immediate mode drawing the same picture once in the same context, and the
// present step (reading the frame back into the window's bitmap) on its own.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <vector>

#include "bench/graph3d/render_scene.h"
#include "graph3d/DPolyline.h"

namespace {

using render_scene::kHeight;
using render_scene::kWidth;
using render_scene::RenderFixture;

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Pages the frames faulted in, per frame: memory a frame allocates afresh.
void CountFaults(benchmark::State& state, long before) {
  state.counters["faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - before),
                                                benchmark::Counter::kAvgIterations);
}

void RenderFrames(benchmark::State& state, BOOL compiled, bool turning, bool colours = false) {
  RenderFixture fixture(static_cast<int>(state.range(0)), false, colours);
  fixture.ctrl->m_bNoSwap = 1;
  fixture.ctrl->EnableCompiledRuns(compiled);
  const CRect rect(0, 0, kWidth, kHeight);
  // The first frame compiles the runs; a session draws many frames of one scene.
  fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), rect);
  float angle = 0.0f;
  const long faults = MinorFaults();
  for (auto _ : state) {
    if (turning) {
      angle += 0.05f;
      fixture.ctrl->GetBallController().SetRotation(unitquaternion(angle, vector3(1, 2, 3)));
    }
    fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), rect);
  }
  CountFaults(state, faults);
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

// The scene's triangles once, in immediate mode, as the frame draws them: under the frame's
// projection and lights, which its frame leaves in the context, its model-view (the turn about
// the scene's centre), and the colour and material of the scene's attributes, front and back as
// the faces have them.
void DrawImmediate(CVistral3DCtrl& ctrl) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const auto& list = ctrl.GetDisplayList();
  list[0]->Draw(&ctrl);
  const float* lo = ctrl.GetSceneMin();
  const float* hi = ctrl.GetSceneMax();
  const float cx = (lo[0] + hi[0]) / 2.0f, cy = (lo[1] + hi[1]) / 2.0f;
  const float cz = ctrl.GetSceneCentreZ();
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(cx, cy, cz);
  ctrl.GetBallController().MultRotation();
  glTranslatef(-cx, -cy, -cz);
  glBegin(GL_TRIANGLES);
  for (int i = 1; i < list.GetSize(); ++i) {
    const auto* face = static_cast<const CDPolyline*>(list[i]);
    const float* p = face->m_Points.GetData();
    const int values = face->GetPointValueCount();
    glNormal3fv(p + values);
    for (int v = 0; v < values; v += 3) glVertex3fv(p + v);
    if (!face->m_bBackFace) continue;
    glNormal3f(-p[values], -p[values + 1], -p[values + 2]);
    for (int v = values - 3; v >= 0; v -= 3) glVertex3fv(p + v);
  }
  glEnd();
  glPopMatrix();
  glFinish();
}

// The pixels of the picture in the context that are not the background.
std::vector<bool> Inked() {
  std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<bool> inked(rgba.size() / 4);
  for (size_t i = 0; i < inked.size(); ++i)
    for (int c = 0; c < 3; ++c) inked[i] = inked[i] || rgba[4 * i + c] != rgba[c];
  return inked;
}

// Both pictures must ink the same pixels, or the comparison measures different work.
bool SamePictureAsTheFrame(CVistral3DCtrl& ctrl, const CRect& rect) {
  ctrl.RenderScene(ctrl.GetRenderDC(), rect);
  ctrl.MakeContextCurrent();
  const std::vector<bool> frame = Inked();
  DrawImmediate(ctrl);
  const std::vector<bool> peer = Inked();
  ctrl.ReleaseContext();
  return frame == peer;
}

void BM_ImmediateMode(benchmark::State& state) {
  RenderFixture fixture(static_cast<int>(state.range(0)));
  CVistral3DCtrl& ctrl = *fixture.ctrl;
  ctrl.m_bNoSwap = 1;
  if (!SamePictureAsTheFrame(ctrl, CRect(0, 0, kWidth, kHeight))) {
    state.SkipWithError("immediate mode draws another picture than the frame");
    return;
  }
  const long faults = MinorFaults();
  for (auto _ : state) {
    ctrl.MakeContextCurrent();
    DrawImmediate(ctrl);
    ctrl.ReleaseContext();
  }
  CountFaults(state, faults);
  state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PresentFrame(benchmark::State& state) {
  RenderFixture fixture(0);
  fixture.ctrl->RenderScene(fixture.ctrl->GetRenderDC(), CRect(0, 0, kWidth, kHeight));
  for (auto _ : state) SwapBuffers(fixture.ctrl->GetRenderDC()->m_hDC);
  state.counters["fps"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

// The frames beside their peer are medians of five, and each size's frames run right beside its
// peer: a frame's wall time follows the rasterizer threads, which share the machine with whatever
// else runs, and that changes from minute to minute.
#define VEX_FRAME_BENCHMARK(function, triangles) \
  BENCHMARK(function)                            \
      ->Arg(triangles)                           \
      ->Unit(benchmark::kMillisecond)            \
      ->UseRealTime()                            \
      ->Repetitions(5)
VEX_FRAME_BENCHMARK(BM_RenderScene, 100000);
VEX_FRAME_BENCHMARK(BM_ImmediateMode, 100000);
VEX_FRAME_BENCHMARK(BM_RotationFrame, 100000);
VEX_FRAME_BENCHMARK(BM_RenderScene, 1000000);
VEX_FRAME_BENCHMARK(BM_ImmediateMode, 1000000);
VEX_FRAME_BENCHMARK(BM_RotationFrame, 1000000);
BENCHMARK(BM_RenderSceneUncompiled)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RenderSceneColouredFaces)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderSceneColouredFacesUncompiled)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
