// Adding and extracting 200 MB of mixed files through the zip exports, beside Info-ZIP's zip and
// unzip on the same files. Throughput is reported as bytes per second of uncompressed data, the
// archive size as the counter archive_MB, and the processor time one iteration took (user and
// system, of this process for ours and of the child for Info-ZIP) as cpu_s, which a busy machine
// does not stretch as it does the real time. The files are made once, below the working folder;
// run alone with --benchmark_filter=Zip.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "suite_services/zip_exports.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kTotalBytes = 200ull << 20;
constexpr int kMaxFiles = 2000;

struct Lcg {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 32);
  }
  double Unit() { return Next() / 4294967296.0; }
};

enum class Kind { text, random, floats };

std::string TextBytes(size_t size, Lcg& rng) {
  static const char* const kWords[] = {"Träger",      "Stütze", "Last",     "Moment",
                                       "Querschnitt", "Fläche", "Beton",    "Stahl",
                                       "Holz",        "Knoten", "Auflager", "Feld"};
  std::string text;
  text.reserve(size + 64);
  while (text.size() < size) {
    text += kWords[rng.Next() % 12];
    text += ' ';
    text += std::to_string(rng.Next() % 1000);
    text += rng.Next() % 8 == 0 ? "\r\n" : " ";
  }
  text.resize(size);
  return text;
}

std::string RandomBytes(size_t size, Lcg& rng) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i + 4 <= size; i += 4) {
    const uint32_t value = rng.Next();
    std::memcpy(&bytes[i], &value, 4);
  }
  return bytes;
}

// A result field sampled along a beam: smooth values with a little noise, as float32.
std::string FloatBytes(size_t size, Lcg& rng) {
  std::string bytes(size, '\0');
  const double phase = rng.Unit() * 6.28;
  for (size_t i = 0; i + 4 <= size; i += 4) {
    const float value = static_cast<float>(std::sin(phase + i * 1e-4) * 1000.0 + rng.Unit() * 0.01);
    std::memcpy(&bytes[i], &value, 4);
  }
  return bytes;
}

// The same files on every run: a few large ones and about 2,000 from 1 KB up, log-uniformly.
std::vector<fs::path> MakeFiles(const fs::path& folder) {
  Lcg rng{20240601};
  std::vector<size_t> sizes = {20u << 20, 12u << 20, 8u << 20, 5u << 20, 5u << 20};
  uint64_t total = 0;
  for (size_t size : sizes) total += size;
  while (total < kTotalBytes && static_cast<int>(sizes.size()) < kMaxFiles) {
    const size_t size = static_cast<size_t>(1024.0 * std::exp(rng.Unit() * std::log(512.0)));
    sizes.push_back(std::min<uint64_t>(size, kTotalBytes - total));
    total += sizes.back();
  }
  std::vector<fs::path> files;
  const fs::path done = folder / ".complete";
  std::string made;
  std::getline(std::ifstream(done.string()), made);
  const bool ready = made == std::to_string(total);
  if (!ready) fs::remove_all(folder);
  fs::create_directories(folder);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Kind kind = static_cast<Kind>(i % 3);
    const char* suffix = kind == Kind::text ? ".txt" : kind == Kind::random ? ".bin" : ".f32";
    const fs::path path = folder / ("file" + std::to_string(10000 + i) + suffix);
    files.push_back(path);
    if (ready) continue;
    const std::string bytes = kind == Kind::text     ? TextBytes(sizes[i], rng)
                              : kind == Kind::random ? RandomBytes(sizes[i], rng)
                                                     : FloatBytes(sizes[i], rng);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::ofstream(done.string()) << total << '\n';
  return files;
}

struct Fixture {
  // Beside the build tree's bench folder, so the 200 MB of files stay out of the sources and
  // are made once per tree.
  fs::path base = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "zip-bench";
  std::vector<fs::path> files = MakeFiles(base / "files");
  uint64_t total = [this] {
    uint64_t bytes = 0;
    for (const fs::path& file : files) bytes += fs::file_size(file);
    return bytes;
  }();
};

Fixture& Files() {
  static Fixture fixture;
  return fixture;
}

std::string Inside(const fs::path& path) {
  return PathFromLinux(path.string()).str();
}

int Run(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Processor seconds so far, of this process or of its ended children.
double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Report(benchmark::State& state, const fs::path& archive, int who, double cpuBefore) {
  state.counters["cpu_s"] = (CpuSeconds(who) - cpuBefore) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Files().total));
  state.counters["archive_MB"] = fs::file_size(archive) / 1048576.0;
  state.counters["input_MB"] = Files().total / 1048576.0;
  state.counters["files"] = static_cast<double>(Files().files.size());
}

void BM_ZipExportsAdd(benchmark::State& state) {
  const fs::path archive = Files().base / "ours.zip";
  const double cpu = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    const int handle = ZIP_CREATE(Inside(archive).c_str());
    for (const fs::path& file : Files().files)
      if (!ZIP_ADDFILE(handle, Inside(file).c_str())) state.SkipWithError("ZIP_ADDFILE failed");
    if (ZIP_CLOSE(handle) == 0) state.SkipWithError("ZIP_CLOSE failed");
  }
  Report(state, archive, RUSAGE_SELF, cpu);
}

void BM_ZipExportsExtract(benchmark::State& state) {
  const fs::path archive = Files().base / "ours.zip";
  const fs::path dest = Files().base / "ours-out";
  const double cpu = CpuSeconds(RUSAGE_SELF);
  for (auto _ : state) {
    const int handle = ZIP_OPEN(Inside(archive).c_str());
    const int count = ZIP_GETNUMOFFILES(handle);
    for (int i = 0; i < count; ++i) ZIP_EXTRACTFILE(handle, Inside(dest).c_str(), i);
    ZIP_CLOSE(handle);
  }
  Report(state, archive, RUSAGE_SELF, cpu);
}

void BM_InfoZipAdd(benchmark::State& state) {
  const fs::path archive = Files().base / "infozip.zip";
  std::vector<std::string> argv = {"zip", "-q", "-6", "-j", archive.string()};
  for (const fs::path& file : Files().files) argv.push_back(file.string());
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  for (auto _ : state) {
    fs::remove(archive);
    if (Run(argv) != 0) state.SkipWithError("zip failed");
  }
  Report(state, archive, RUSAGE_CHILDREN, cpu);
}

void BM_InfoZipExtract(benchmark::State& state) {
  const fs::path archive = Files().base / "infozip.zip";
  const fs::path dest = Files().base / "infozip-out";
  const double cpu = CpuSeconds(RUSAGE_CHILDREN);
  for (auto _ : state)
    if (Run({"unzip", "-q", "-o", archive.string(), "-d", dest.string()}) != 0)
      state.SkipWithError("unzip failed");
  Report(state, archive, RUSAGE_CHILDREN, cpu);
}

// Extraction reads the archive that adding wrote, so each pair runs in this order.
BENCHMARK(BM_ZipExportsAdd)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipExportsExtract)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfoZipAdd)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InfoZipExtract)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
