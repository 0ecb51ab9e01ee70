// The paint benchmark's drawing (100k lines + 100k filled triangles) written as an enhanced
// metafile and through the DWG writer; the counter MB is the size of the file written.
// Run by hand: vex_bench --benchmark_filter=Graph2dExport
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/graph2d/paint_drawing.h"
#include "platform/base/codepage.h"

namespace {

void Graph2dExportEmf(benchmark::State& state) {
  auto ctrl = std::make_unique<CVistral2DCtrl>();
  AddPaintDrawing(*ctrl);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "vex_bench_graph2d.emf";
  const CString path = PathFromLinux(file.c_str());
  for (auto _ : state) ctrl->SaveAsEMF(path);
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  std::filesystem::remove(file);
}
BENCHMARK(Graph2dExportEmf)->Name("Graph2dExport/100k lines + 100k filled triangles/emf")->Unit(benchmark::kMillisecond);

void Graph2dExportDwg(benchmark::State& state) {
  auto ctrl = std::make_unique<CVistral2DCtrl>();
  AddPaintDrawing(*ctrl);
  // The export writes "test.dxf" in the current folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vex_bench_graph2d_dwg";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  for (auto _ : state) ctrl->ExportDWG();
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(folder / "test.dxf")) / 1e6;
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(Graph2dExportDwg)->Name("Graph2dExport/100k lines + 100k filled triangles/dwg")->Unit(benchmark::kMillisecond);

}  // namespace
