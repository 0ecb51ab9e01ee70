// One full paint of a 200 x 16 grid of text and check cells in a 1000 x 700 window, drawn
// into a raster memory DC. Run by hand: vex_bench --benchmark_filter=GridPaint
#include <benchmark/benchmark.h>

#include <string>

#include "outside/gridctrl/grid_cell_check.h"
#include "outside/gridctrl/grid_ctrl.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"

namespace {

constexpr int kWidth = 1000, kHeight = 700, kRows = 200, kCols = 16;

void BM_GridPaint(benchmark::State& state) {
  // Reset before and after; the inner block destroys the DC, the windows and the bitmap before the
  // second reset.
  vex::ui::test::ResetDesktop();
  {
    CWnd parent;
    parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                    nullptr, 0);
    CGridCtrl grid;
    grid.Create(CRect(0, 0, kWidth, kHeight), &parent, 1, WS_CHILD | WS_VISIBLE);
    grid.SetRowCount(kRows);
    grid.SetColumnCount(kCols);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) {
        // Row 0 and column 0 are fixed. Other rows get check cells in even columns, checked on
        // every third row, so row 3, col 2 is checked. Every other cell gets text such as "Zelle
        // 5/3".
        if (row > 0 && col > 0 && col % 2 == 0) {
          grid.SetCellClass(row, col, RUNTIME_CLASS(CGridCellCheck));
          static_cast<CGridCellCheck*>(grid.GetCell(row, col))->SetCheck(row % 3 == 0);
        } else {
          grid.SetItemText(row, col, ("Zelle " + std::to_string(row) + "/" + std::to_string(col)).c_str());
        }
      }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    CClientDC screen(&grid);
    // Made compatible with the grid's screen DC: a fresh memory DC holds only a monochrome 1 x 1
    // bitmap, so a bitmap compatible with it would be monochrome.
    bitmap.CreateCompatibleBitmap(&screen, kWidth, kHeight);
    CBitmap* old = dc.SelectObject(&bitmap);
    // Only OnDraw is timed; the grid is filled once before the loop.
    for (auto _ : state) grid.OnDraw(&dc);
    // The bitmap is destroyed before the DC, and a bitmap still selected into a DC cannot be
    // deleted, so the old one is put back first.
    dc.SelectObject(old);
    grid.DestroyWindow();
  }
  vex::ui::test::ResetDesktop();
}
BENCHMARK(BM_GridPaint)->Unit(benchmark::kMillisecond);

}  // namespace
