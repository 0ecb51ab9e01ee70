// Registry hive files as the registry reads them from disk: the input is the user's hive, and
// the whole tree is gone through with the calls programs use (keys, classes, values of every
// type); on every sixteenth input one value is written, so the hive is rewritten from what was
// read. A damaged hive is moved aside by design; the driver removes what it set aside.
#include <cstdlib>
#include <filesystem>

#include "platform/registry/registry.h"
#include "tests/fuzz/engine/fuzz_engine.h"
#include "tests/support/test_files.h"

namespace {

std::string g_dir;
std::string g_hive;
unsigned long g_count = 0;

// Each level uses the buffers only before it goes down, so one set serves the whole walk and
// the deepest tree takes little stack.
char g_name[16384];
BYTE g_data[1024];

void Walk(HKEY key, int depth) {
  DWORD subkeys = 0, values = 0, longestName = 0, longestValue = 0;
  DWORD classChars = sizeof g_name;
  RegQueryInfoKey(key, g_name, &classChars, nullptr, &subkeys, &longestName, nullptr, &values,
                  nullptr, &longestValue, nullptr, nullptr);
  char* const name = g_name;
  BYTE* const data = g_data;
  for (DWORD i = 0;; ++i) {
    DWORD nameChars = sizeof g_name;
    DWORD dataSize = sizeof g_data, type = 0;
    const LONG result = RegEnumValue(key, i, name, &nameChars, nullptr, &type, data, &dataSize);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) break;
    dataSize = sizeof g_data;
    if (result == ERROR_SUCCESS) RegQueryValueEx(key, name, nullptr, &type, data, &dataSize);
  }
  for (DWORD i = 0;; ++i) {
    DWORD nameChars = 256;
    if (RegEnumKeyEx(key, i, name, &nameChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    HKEY subkey = nullptr;
    if (RegOpenKeyEx(key, name, 0, KEY_READ, &subkey) != ERROR_SUCCESS) continue;
    if (depth < 600) Walk(subkey, depth + 1);
    RegCloseKey(subkey);
  }
}

void Run(std::string_view input) {
  WriteBytes(g_hive, std::string(input));
  HKEY root = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "", 0, KEY_READ, &root) == ERROR_SUCCESS) {
    Walk(root, 0);
    RegCloseKey(root);
  }
  if (++g_count % 16 == 0) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\VEX\\Fuzz", 0, nullptr, 0, KEY_ALL_ACCESS,
                       nullptr, &key, nullptr) == ERROR_SUCCESS) {
      const DWORD value = 1;
      RegSetValueEx(key, "Wert", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
      RegCloseKey(key);
    }
  }
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(g_dir, ignored)) {
    if (entry.path().filename().string().find(".damaged-") != std::string::npos)
      std::filesystem::remove(entry.path(), ignored);
  }
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "hive";
  target.run = Run;
  target.setUp = [] {
    g_dir = getenv("VEX_REGISTRY_DIR");
    g_hive = g_dir + "/HKEY_CURRENT_USER.hive";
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
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
