// 10,000 dimension lines on a grid at 800 x 600 with an outline font and two decimals, one frame
// without swap, beside the same 60,000 strokes as two-point lines and the 10,000 labels as 3D
// texts (the price of measuring and formatting at every drawing, in each of the three passes),
// and beside the same dimensions without labels (digits that format nothing): the price of the
// labels.
#include <benchmark/benchmark.h>

#include "bench/graph3d/render_scene.h"
#include "graph3d/DimensionGeometry.h"

namespace {

using render_scene::kHeight;
using render_scene::kWidth;

const int kSide = 100;
// Tall enough that the labels are drawn, not skipped as too small on screen.
const float kTextHeight = 3.0f;

enum class Drawn { Dimensions, Unlabelled, LinesAndTexts };

struct DimensionScene {
  explicit DimensionScene(Drawn drawn) : fixture(0) {
    const bool resolved = drawn == Drawn::LinesAndTexts;
    CVistral3DCtrl* ctrl = fixture.ctrl.get();
    ctrl->m_bNoSwap = 1;
    ctrl->SetAttributes(RGB(0, 0, 0), FALSE, "Arial", 0, kTextHeight);
    // Neither kind widens the scene box, so a frame gives both lists the same view.
    float frame[] = {-2, -2, 0, kSide + 1, -2, 0, kSide + 1, kSide + 1, 0};
    ctrl->DrawPolylinePtr(3, frame);
    // Digits outside -1 to 3 format no label; the lines keep a gap of one text height.
    ctrl->SetDimParams(RGB(0, 0, 160), FALSE, drawn == Drawn::Unlabelled ? 7 : 2, 1.0f);
    // The outline font is built when its attributes are first drawn; the labels need its widths.
    ctrl->RenderScene(ctrl->GetRenderDC(), CRect(0, 0, kWidth, kHeight));
    DimensionSettings settings;
    settings.nDigits = 2;
    for (int j = 0; j < kSide; ++j) {
      for (int i = 0; i < kSide; ++i) {
        float a[] = {float(i), float(j), 0}, b[] = {i + 0.8f, float(j), 0};
        float q[] = {float(i), j - 0.2f, 0}, v[] = {1, 0, 0};
        if (!resolved) {
          ctrl->DrawDimPtr(a, b, q, v, "");
          continue;
        }
        DimensionLayout layout;
        LayOutDimension(
            orvGeomPoint3d(a[0], a[1], a[2]), orvGeomPoint3d(b[0], b[1], b[2]),
            orvGeomPoint3d(q[0], q[1], q[2]), orvGeomVector3d(v[0], v[1], v[2]), "", settings,
            kTextHeight, [ctrl](const CString& label) { return ctrl->TextWidth(label); }, layout);
        for (const auto& segment : layout.segments) {
          float points[] = {float(segment[0].x), float(segment[0].y), float(segment[0].z),
                            float(segment[1].x), float(segment[1].y), float(segment[1].z)};
          ctrl->DrawPolylinePtr(2, points);
        }
        float m[] = {float(layout.M.x), float(layout.M.y), float(layout.M.z)};
        ctrl->DrawText3DPtr(m, layout.label);
      }
    }
    ctrl->Redraw();
  }
  render_scene::RenderFixture fixture;
};

void Render(benchmark::State& state, Drawn drawn) {
  DimensionScene scene(drawn);
  const CRect rect(0, 0, kWidth, kHeight);
  for (auto _ : state) scene.fixture.ctrl->RenderScene(scene.fixture.ctrl->GetRenderDC(), rect);
}

void BM_Dimensions(benchmark::State& state) {
  Render(state, Drawn::Dimensions);
}
void BM_DimensionsUnlabelled(benchmark::State& state) {
  Render(state, Drawn::Unlabelled);
}
void BM_DimensionsAsLinesAndTexts(benchmark::State& state) {
  Render(state, Drawn::LinesAndTexts);
}

BENCHMARK(BM_Dimensions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DimensionsUnlabelled)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DimensionsAsLinesAndTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
