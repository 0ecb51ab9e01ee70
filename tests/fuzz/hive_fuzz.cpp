// Registry hive files as the registry reads them from disk: the input is the user's hive, and
// the whole tree is gone through with the calls programs use (keys, classes, values of every
// type); on every sixteenth input one value is written, so the hive is rewritten from what was
// read. A damaged hive is moved aside by design; the driver removes what it set aside.
//
// Nothing may be lost without a word: after the walk the file is the input byte for byte, or the
// input lies moved aside whole; after a write, a fresh reading of the new file holds every key
// and value the walk saw, and the value written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/base/cstring.h"
#include "platform/registry/registry.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/support/test_files.h"

namespace {

std::string g_dir;
std::string g_hive;
std::string g_freshDir;
unsigned long g_count = 0;

// Each level uses the buffers only before it goes down, so one set serves the whole walk and
// the deepest tree takes little stack.
char g_name[16384];
std::string g_data;

// One line per key ("K path class") and value ("V path name type bytes"), names as stored.
using Reading = std::vector<std::string>;

void Walk(HKEY key, const std::string& path, int depth, Reading& reading) {
  DWORD classChars = sizeof g_name;
  if (RegQueryInfoKey(key, g_name, &classChars, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
    reading.push_back("K " + path + " " + std::string(g_name, classChars));
  for (DWORD i = 0;; ++i) {
    DWORD nameChars = sizeof g_name, dataSize = 0, type = 0;
    const LONG result = RegEnumValue(key, i, g_name, &nameChars, nullptr, &type, nullptr, &dataSize);
    if (result != ERROR_SUCCESS) break;
    const std::string name(g_name, nameChars);
    g_data.assign(dataSize, '\0');
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(g_data.data()),
                        &dataSize) == ERROR_SUCCESS)
      reading.push_back("V " + path + " " + name + " " + std::to_string(type) + " " + g_data);
  }
  for (DWORD i = 0;; ++i) {
    DWORD nameChars = 256;
    if (RegEnumKeyEx(key, i, g_name, &nameChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    const std::string name(g_name, nameChars);
    HKEY subkey = nullptr;
    if (RegOpenKeyEx(key, name.c_str(), 0, KEY_READ, &subkey) != ERROR_SUCCESS) continue;
    if (depth < 600) Walk(subkey, path + "\\" + name, depth + 1, reading);
    RegCloseKey(subkey);
  }
}

Reading WalkRoot() {
  Reading reading;
  HKEY root = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "", 0, KEY_READ, &root) == ERROR_SUCCESS) {
    Walk(root, "", 0, reading);
    RegCloseKey(root);
  }
  return reading;
}

// The start of the reading's line of the value the driver writes, in any spelling.
const std::string kWrittenValue = "V \\SOFTWARE\\VEX\\FUZZ WERT ";

bool IsWrittenValue(const std::string& line) {
  if (line.size() < kWrittenValue.size()) return false;
  for (size_t i = 0; i < kWrittenValue.size(); ++i) {
    if (CharUpper1252(line[i]) != kWrittenValue[i]) return false;
  }
  return true;
}

[[noreturn]] void Lost(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "hive: %s %s\n", what, detail.substr(0, 300).c_str());
  std::abort();
}

// The files the hive was moved aside to.
std::vector<std::string> SetAside() {
  std::vector<std::string> paths;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(g_dir, ignored)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos)
      paths.push_back(entry.path().string());
  }
  return paths;
}

void CheckKeptOrSetAside(const std::string& input) {
  const std::vector<std::string> aside = SetAside();
  if (aside.empty()) {
    if (ReadBytes(g_hive) != input) Lost("the hive file changed under a walk");
  } else if (aside.size() != 1 || ReadBytes(aside[0]) != input) {
    Lost("a damaged hive was not moved aside whole");
  } else if (FileExists(g_hive)) {
    Lost("a hive moved aside is still there");
  }
}

// The hive file read anew, in a folder of its own, as another process would.
Reading FreshReading() {
  WriteBytes(g_freshDir + "/HKEY_CURRENT_USER.hive", ReadBytes(g_hive));
  setenv("VEX_REGISTRY_DIR", g_freshDir.c_str(), 1);
  Reading reading = WalkRoot();
  setenv("VEX_REGISTRY_DIR", g_dir.c_str(), 1);
  return reading;
}

void WriteAndReadBack(const Reading& before) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\VEX\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS,
                     nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  const DWORD value = 1;
  const LONG written =
      RegSetValueEx(key, "Wert", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  if (written != ERROR_SUCCESS) return;
  const Reading after = FreshReading();
  if (after != WalkRoot()) Lost("the rewritten file reads otherwise than the calls before");
  const std::set<std::string> kept(after.begin(), after.end());
  for (const std::string& line : before) {
    // The one value the write replaces.
    if (!IsWrittenValue(line) && !kept.contains(line)) Lost("a rewrite lost", line);
  }
  for (const std::string& line : after) {
    if (!IsWrittenValue(line)) continue;
    if (line.substr(kWrittenValue.size()) != std::string("4 \1\0\0\0", 6))
      Lost("the value written reads", line);
    return;
  }
  Lost("the value written is not in the file");
}

void Run(std::string_view input) {
  const std::string bytes(input);
  WriteBytes(g_hive, bytes);
  const Reading before = WalkRoot();
  CheckKeptOrSetAside(bytes);
  if (++g_count % 16 == 0) WriteAndReadBack(before);
  for (const std::string& path : SetAside()) std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "hive";
  target.run = Run;
  target.setUp = [] {
    g_dir = getenv("VEX_REGISTRY_DIR");
    g_hive = g_dir + "/HKEY_CURRENT_USER.hive";
    g_freshDir = fuzz::ScratchPath("fresh-registry");
  };
  target.tokens = {"\nK\t",
                   "\nV\t",
                   "\t",
                   "\\",
                   "%",
                   "%00",
                   "%5C",
                   "\r\n",
                   "18446744073709551616",
                   "4294967296",
                   "VEX registry hive 1\n"};
  target.dictionary = FUZZ_DICTIONARY;
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
