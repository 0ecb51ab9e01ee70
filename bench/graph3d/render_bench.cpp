// The 3D control's frame over a display list of lit triangles at 800 x 600, beside plain
// immediate mode drawing the same triangles once in the same context, and the present step
// (reading the frame back into the window's bitmap) on its own.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "graph3d/DPolyline.h"
#include "graph3d/Vistral3DCtrl.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;
const int kTrianglesPerFace = 100;

struct RenderFixture {
  explicit RenderFixture(int triangles) {
    bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    CDC* dc = new CDC;
    dc->CreateCompatibleDC(nullptr);
    dc->SelectObject(bitmap);
    ctrl = std::make_unique<CVistral3DCtrl>();
    ctrl->SetupOpenGL(dc);
    ctrl->EnableCoordAxis(FALSE, "", "", "");
    ctrl->SetAttributes(RGB(40, 90, 200), TRUE, "", 0, 0.0f);
    // Fixed geometry: small triangles scattered over a 10 x 10 x 10 box.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> position(0.0f, 10.0f);
    std::uniform_real_distribution<float> offset(-0.2f, 0.2f);
    for (int done = 0; done < triangles; done += kTrianglesPerFace) {
      auto* face = new CDPolyline;
      face->m_bFace = TRUE;
      face->m_bTriangleList = TRUE;
      face->m_nContours = 1;
      face->m_ContourSizes.Add(3 * kTrianglesPerFace);
      for (int t = 0; t < kTrianglesPerFace; ++t) {
        const float x = position(random), y = position(random), z = position(random);
        for (int v = 0; v < 3; ++v) {
          face->m_Points.Add(x + offset(random));
          face->m_Points.Add(y + offset(random));
          face->m_Points.Add(z + offset(random));
        }
      }
      face->m_Points.Add(0.0f);
      face->m_Points.Add(0.0f);
      face->m_Points.Add(1.0f);
      ctrl->AddDrawable(face);
      ctrl->ExtendSceneBox(face);
    }
    ctrl->Redraw();
  }
  ~RenderFixture() {
    ctrl->TeardownOpenGL();
    ctrl.reset();
    DeleteObject(bitmap);
  }

  HBITMAP bitmap = nullptr;
  std::unique_ptr<CVistral3DCtrl> ctrl;
};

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
