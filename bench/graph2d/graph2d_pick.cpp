// Picking and hovering in the 2D control: 100k filled polygons under 10k UIDs, each UID with a
// hover cursor, in an 800x600 control painted once. A left click is a press and a release
// (the pick and its two events); a move walks the cursor map. Run by hand:
// vex_bench --benchmark_filter=Graph2dPick
#include <benchmark/benchmark.h>

#include <random>

#include "graph2d/Drawable.h"
#include "platform/ui/afxwin.h"

namespace {

constexpr int kPolygons = 100000, kUids = 10000;

struct PickDrawing {
  CVistral2DCtrl ctrl;

  PickDrawing() {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, 80), y(0, 60), d(0.2, 2);
    for (int i = 0; i < kPolygons; ++i) {
      if (i % (kPolygons / kUids) == 0) ctrl.SetUID(1 + i / (kPolygons / kUids), 1 + i % 3);
      const double px = x(random), py = y(random), w = d(random), h = d(random);
      double qx[] = {px, px + w, px + w, px};
      double qy[] = {py, py, py + h, py + h};
      ctrl.DrawPolygonPtr(4, qx, qy);
    }
    ctrl.CreateControl(nullptr, CRect(0, 0, 800, 600), 0);
    ctrl.UpdateWindow();
  }
};

PickDrawing& TheDrawing() {
  static PickDrawing drawing;
  return drawing;
}

void Graph2dPickClick(benchmark::State& state) {
  PickDrawing& drawing = TheDrawing();
  const HWND hwnd = drawing.ctrl.m_hWnd;
  int i = 0;
  for (auto _ : state) {
    const LPARAM at = MAKELPARAM(100 + (i % 600), 100 + (i % 400));
    ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessage(hwnd, WM_LBUTTONUP, 0, at);
    ++i;
  }
}
BENCHMARK(Graph2dPickClick)->Name("Graph2dPick/100k polygons, 10k UIDs/left click")->Unit(benchmark::kMicrosecond);

void Graph2dPickMove(benchmark::State& state) {
  PickDrawing& drawing = TheDrawing();
  const HWND hwnd = drawing.ctrl.m_hWnd;
  int i = 0;
  for (auto _ : state) {
    ::SendMessage(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(100 + (i % 600), 100 + (i % 400)));
    ++i;
  }
}
BENCHMARK(Graph2dPickMove)->Name("Graph2dPick/100k polygons, 10k UIDs/mouse move")->Unit(benchmark::kMicrosecond);

}  // namespace
