// regsvr [/u] module: registers a control module into the registry in force ($VEX_REGISTRY_DIR),
// or removes it, by calling its DllRegisterServer or DllUnregisterServer as regsvr32 does.
// A build tool, not part of the installation.
#include <cstdio>
#include <cstring>

#include "platform/base/codepage.h"
#include "platform/ole/oletypes.h"
#include "platform/shell/module_library.h"

int main(int argc, char** argv) {
  bool unregister = false;
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "/u") == 0 || std::strcmp(argv[i], "-u") == 0)
      unregister = true;
    else
      path = argv[i];
  }
  if (path == nullptr) {
    std::fprintf(stderr, "usage: regsvr [/u] module\n");
    return 2;
  }
  HMODULE module = LoadLibrary(PathFromLinux(path));
  if (module == nullptr) {
    std::fprintf(stderr, "regsvr: %s does not load\n", path);
    return 1;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, entry));
  if (function == nullptr) {
    std::fprintf(stderr, "regsvr: %s has no %s\n", path, entry);
    FreeLibrary(module);
    return 1;
  }
  const HRESULT hr = function();
  FreeLibrary(module);
  if (FAILED(hr)) {
    std::fprintf(stderr, "regsvr: %s failed with 0x%08X\n", entry, static_cast<unsigned>(hr));
    return 1;
  }
  return 0;
}
