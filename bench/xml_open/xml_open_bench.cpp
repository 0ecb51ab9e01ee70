// Opening XML files of 1 MB: one start tag of 100,000 attributes, which the library refuses
// before libxml2 reads it (libxml2 alone took half a minute on it), beside an ordinary file of
// the same size, 25,000 elements of four attributes, which opens.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "outside/rudav/rudav.h"
#include "platform/base/codepage.h"

namespace {

std::string WrittenFile(const char* name, const std::string& text) {
  const char* tmp = getenv("TMPDIR");
  const std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vex-" +
                           std::to_string(getpid()) + "-" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

void Open(benchmark::State& state, const std::string& text, bool opens) {
  const std::string path = WrittenFile(opens ? "ordinary.xml" : "crowded.xml", text);
  const CString inside = PathFromLinux(path);
  for (auto _ : state) {
    const int doc = RUDAV_OpenDoc(inside);
    if ((doc != 0) != opens) state.SkipWithError("the file did not open as expected");
    RUDAV_CloseDoc(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  unlink(path.c_str());
}

void BM_XmlOpenCrowdedStartTag(benchmark::State& state) {
  std::string text = "<r";
  for (int i = 0; i < 100000; ++i) text += " a" + std::to_string(i) + "=''";
  Open(state, text + "/>", false);
}
BENCHMARK(BM_XmlOpenCrowdedStartTag)->Unit(benchmark::kMillisecond);

void BM_XmlOpenOrdinary(benchmark::State& state) {
  std::string text = "<r>";
  for (int i = 0; i < 25000; ++i) text += "<e a='1' b='2.5' c='Stahl' d='x'/>";
  Open(state, text + "</r>", true);
}
BENCHMARK(BM_XmlOpenOrdinary)->Unit(benchmark::kMillisecond);

}  // namespace
