// For the probes that stand in for a host program: where the probe lies, and registering a
// control module as a host's installer would.
#pragma once

#include <limits.h>
#include <unistd.h>

#include <string>

#include "platform/base/codepage.h"
#include "platform/shell/module_library.h"

namespace probe_host {

// The folder of the running probe, or "." when it cannot be read.
inline std::string ExeFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return ".";
  const std::string exe(path, static_cast<size_t>(length));
  return exe.substr(0, exe.find_last_of('/'));
}

// Loads the module at linuxPath and calls its DllRegisterServer; the module, still loaded, or
// NULL (and unloaded) when either fails.
inline HMODULE RegisterControlModule(const std::string& linuxPath) {
  HMODULE module = LoadLibrary(PathFromLinux(linuxPath));
  if (module == nullptr) return nullptr;
  auto registerServer =
      reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
  if (registerServer != nullptr && registerServer() == S_OK) return module;
  FreeLibrary(module);
  return nullptr;
}

}  // namespace probe_host
