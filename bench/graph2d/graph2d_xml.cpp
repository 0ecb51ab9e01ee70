// The 200k-triangle result field of the paint benchmark saved as XML, in class bands (each
// band a polygon in the file) and smoothly (the vertex colours only).
// The label is the file's MD5, so a faster writer can be seen to write the same bytes.
// Run by hand: vex_bench --benchmark_filter=Graph2dXml
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/graph2d/result_mesh.h"
#include "graph2d/Vistral2DCtrl.h"
#include "platform/base/codepage.h"
#include "platform/digest/digest.h"

namespace {

std::string Md5Of(const CString& path) {
  std::string hex;
  for (const BYTE byte : DigestFile(DigestAlgorithm::Md5, path)) {
    hex += "0123456789abcdef"[byte >> 4];
    hex += "0123456789abcdef"[byte & 15];
  }
  return hex;
}

void SaveResults(benchmark::State& state, LONG classes) {
  auto ctrl = std::make_unique<CVistral2DCtrl>();
  std::vector<double> tri = MakeResultMesh();
  ctrl->DrawTriangles(static_cast<LONG>(tri.size() / 9), tri.data(), kResultMin, kResultMax, classes, 0);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "vex_bench_graph2d.xml";
  const CString path = PathFromLinux(file.c_str());
  for (auto _ : state) ctrl->SaveAsXML(path);
  state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
  state.SetLabel("md5 " + Md5Of(path));
  std::filesystem::remove(file);
}

BENCHMARK_CAPTURE(SaveResults, bands, 10)->Name("Graph2dXml/bands")->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(SaveResults, smooth, 0)->Name("Graph2dXml/smooth")->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
