// Registry calls on hives of 1,000 to 100,000 keys, all of them subkeys of one key, each with
// one value: the open of one key with the hive already read, the same open when the file has to
// be read first, and the enumeration of every subkey. The hive files are written once per build
// tree into registry-bench/<keys>/ beside the bench folder, where bench/peer_table.py lets Python
// read the same files.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/registry.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kParent = "Software\\VEX\\Bench";

std::string KeyName(long index) {
  std::string digits = std::to_string(index);
  return "Eintrag" + std::string(6 - digits.size(), '0') + digits;
}

// The hive's file as the store writes it; two folders hold the same file, so that switching
// between them makes every call read the file anew.
fs::path HiveFolder(long keys, int copy) {
  const fs::path base = fs::read_symlink("/proc/self/exe").parent_path().parent_path() /
                        "registry-bench" / std::to_string(keys);
  const fs::path folder = copy == 0 ? base : base / "copy";
  const fs::path file = folder / "HKEY_CURRENT_USER.hive";
  if (fs::exists(file)) return folder;
  fs::create_directories(folder);
  std::string text = "VEX registry hive 1\nK\t\t133000000000000000\t\n";
  for (const char* key : {"Software", "Software\\VEX", kParent})
    text += "K\t" + std::string(key) + "\t133000000000000000\t\n";
  for (long i = 0; i < keys; ++i) {
    text += "K\t" + std::string(kParent) + "\\" + KeyName(i) + "\t133000000000000000\t\n";
    text += "V\tWert\t4\t" + std::string(i % 2 == 0 ? "01000000" : "02000000") + "\n";
  }
  const fs::path temporary = folder / "HKEY_CURRENT_USER.hive.partial";
  std::ofstream(temporary, std::ios::binary) << text;
  fs::rename(temporary, file);
  return folder;
}

void UseFolder(const fs::path& folder) {
  setenv("VEX_REGISTRY_DIR", folder.c_str(), 1);
}

bool OpenMiddleKey(long keys) {
  static std::string path;
  path = std::string(kParent) + "\\" + KeyName(keys / 2);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

// One RegOpenKeyEx of a key in the middle, the hive read before.
void BM_RegistryOneCall(benchmark::State& state) {
  const long keys = state.range(0);
  UseFolder(HiveFolder(keys, 0));
  if (!OpenMiddleKey(keys)) state.SkipWithError("the key did not open");
  for (auto _ : state) {
    if (!OpenMiddleKey(keys)) state.SkipWithError("the key did not open");
  }
}

// The same call, each time on a file this process has not read yet.
void BM_RegistryFirstCall(benchmark::State& state) {
  const long keys = state.range(0);
  const fs::path folders[] = {HiveFolder(keys, 0), HiveFolder(keys, 1)};
  int next = 0;
  for (auto _ : state) {
    UseFolder(folders[next]);
    next = 1 - next;
    if (!OpenMiddleKey(keys)) state.SkipWithError("the key did not open");
  }
}

// RegEnumKeyEx over every subkey of the one key, as a program lists them.
void BM_RegistryEnumerate(benchmark::State& state) {
  const long keys = state.range(0);
  UseFolder(HiveFolder(keys, 0));
  for (auto _ : state) {
    HKEY parent = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kParent, 0, KEY_READ, &parent) != ERROR_SUCCESS) {
      state.SkipWithError("the key did not open");
      break;
    }
    long found = 0;
    for (DWORD index = 0;; ++index) {
      char name[256];
      DWORD chars = sizeof name;
      if (RegEnumKeyEx(parent, index, name, &chars, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
      ++found;
    }
    RegCloseKey(parent);
    if (found != keys) state.SkipWithError("the enumeration missed keys");
  }
}

}  // namespace

BENCHMARK(BM_RegistryOneCall)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RegistryFirstCall)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryEnumerate)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
