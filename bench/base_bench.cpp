// CString formatting and string-keyed map lookup: the hot paths of building and searching the
// material and profile tables.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/base/cmap.h"
#include "platform/base/cstring.h"

namespace {

void BM_CStringFormatDouble(benchmark::State& state) {
  CString text;
  double value = 1234.56789;
  for (auto _ : state) {
    text.Format("%.3f", value);
    benchmark::DoNotOptimize(text.GetString());
    value += 0.001;
  }
}
BENCHMARK(BM_CStringFormatDouble);

void BM_CMapStringLookup(benchmark::State& state) {
  const int count = 10000;
  std::vector<CString> keys(count);
  CMap<CString, LPCTSTR, int, int> map;
  for (int i = 0; i < count; ++i) {
    keys[i].Format("HEB %d", i);
    map[keys[i]] = i;
  }
  int index = 0;
  for (auto _ : state) {
    int value = 0;
    benchmark::DoNotOptimize(map.Lookup(keys[index], value));
    benchmark::DoNotOptimize(value);
    if (++index == count) index = 0;
  }
}
BENCHMARK(BM_CMapStringLookup);

}  // namespace
