// Writes string values into HKEY_CURRENT_USER from a process of its own, for the tests that check
// what one process sees of another's writes.
//   registry_child_writer <subkey> <name prefix> <count> <text>
// sets <name prefix>0 ... <name prefix><count - 1> to <text>; exits 0 on success.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/registry/registry.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s subkey prefix count text\n", argv[0]);
    return 2;
  }
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, argv[1], 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return 1;
  int count = std::atoi(argv[3]);
  const BYTE* text = reinterpret_cast<const BYTE*>(argv[4]);
  for (int i = 0; i < count; ++i) {
    std::string name = argv[2] + std::to_string(i);
    if (RegSetValueEx(key, name.c_str(), 0, REG_SZ, text,
                      static_cast<DWORD>(std::strlen(argv[4]) + 1)) != ERROR_SUCCESS)
      return 1;
  }
  return RegCloseKey(key) == ERROR_SUCCESS ? 0 : 1;
}
