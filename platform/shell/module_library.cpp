// LoadLibrary, GetProcAddress, FreeLibrary, GetModuleHandle over dlopen.
#include "platform/shell/module_library.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/base/codepage.h"

namespace {

// True when text ends with tail. The size test runs first, so a tail longer than the text never
// reaches compare with a wrapped-around start position.
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Maps a bare Windows module name to a Linux file name. Example: "MAPI32.DLL" lowers to
// "mapi32.dll", loses ".dll" to give "mapi32", gains "lib" to give "libmapi32", then ".so" to give
// "libmapi32.so". A name like "libfoo.so" passes through unchanged.
std::string LinuxModuleName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (EndsWith(name, ".dll")) name.resize(name.size() - 4);
  // rfind from position 0 only tests whether the name already starts with "lib".
  if (name.rfind("lib", 0) != 0) name = "lib" + name;
  if (!EndsWith(name, ".so")) name += ".so";
  return name;
}

// The trailing slash is kept, so callers can append a file name directly. A path with no slash
// gives an empty string, which callers skip as "no folder".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The folder of this library: the installation's bin folder, where the suite's libraries lie.
std::string PlatformFolder() {
  // dladdr on a function of this file names the shared object that holds this code.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LinuxModuleName), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return FolderOf(info.dli_fname);
}

std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return {};
  return FolderOf(std::string(path, static_cast<size_t>(length)));
}

// A candidate file that does not exist is skipped before dlopen. A file that exists but fails to
// load also lets the search go on, ending with dlopen's own search on the bare name.
void* OpenBareName(const std::string& fileName) {
  for (const std::string& folder : {PlatformFolder(), ProgramFolder()}) {
    if (folder.empty()) continue;
    const std::string path = folder + fileName;
    if (access(path.c_str(), F_OK) != 0) continue;
    // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here and
    // not at a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
  }
  return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

// The loader's handle of a module already in the process, looked for where LoadLibrary looks.
void* LoadedModule(const std::string& fileName) {
  for (const std::string& folder : {PlatformFolder(), ProgramFolder()}) {
    if (folder.empty()) continue;
    // RTLD_NOLOAD gives a handle only for a path that is already loaded and loads nothing. The
    // folder order matches OpenBareName, so this finds what LoadLibrary would have opened.
    if (void* module = dlopen((folder + fileName).c_str(), RTLD_NOW | RTLD_NOLOAD)) return module;
  }
  return dlopen(fileName.c_str(), RTLD_NOW | RTLD_NOLOAD);
}

}  // namespace

HMODULE GetModuleHandle(LPCTSTR name) {
  // A null name returns NULL without setting a last error.
  if (name == nullptr) return nullptr;
  const std::string text(name);
  // A name holding either slash is a path for PathToLinux. Any other name goes through the same
  // mapping LoadLibrary uses.
  void* module = text.find_first_of("\\/") != std::string::npos
                     ? dlopen(PathToLinux(name).c_str(), RTLD_NOW | RTLD_NOLOAD)
                     : LoadedModule(LinuxModuleName(Cp1252ToUtf8(text)));
  link_map* map = nullptr;
  // The load address is where the module's first bytes lie, so it is an address inside it.
  ElfW(Addr) address = 0;
  if (module != nullptr && dlinfo(module, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr)
    address = map->l_addr;
  // RTLD_NOLOAD still counts a load; give it back, the module stays as loaded as before.
  if (module != nullptr) dlclose(module);
  // A zero address covers a module that is not loaded, a failed dlinfo and a zero l_addr alike.
  if (address == 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // The result is a load address, while LoadLibrary returns the dlopen handle. GetProcAddress and
  // FreeLibrary hand their argument straight to dlsym and dlclose, so they take LoadLibrary's
  // handle.
  return reinterpret_cast<HMODULE>(address);
}

HMODULE LoadLibrary(LPCTSTR name) {
  // An empty name is refused here; the name mapping would otherwise turn it into "lib.so".
  if (name == nullptr || *name == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string text(name);
  void* module = nullptr;
  if (text.find_first_of("\\/") != std::string::npos) {
    // A path is loaded as given, with no search in the platform or program folder.
    module = dlopen(PathToLinux(name).c_str(), RTLD_NOW | RTLD_LOCAL);
  } else {
    module = OpenBareName(LinuxModuleName(Cp1252ToUtf8(text)));
  }
  if (module == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HMODULE>(module);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (module == nullptr || procName == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Clears any earlier dlerror state before dlsym.
  dlerror();
  void* symbol = dlsym(static_cast<void*>(module), procName);
  // A symbol whose value is null is reported as missing as well.
  if (symbol == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  // Each successful LoadLibrary needs one FreeLibrary, since dlopen counts loads. A null handle
  // and a failing dlclose both give ERROR_INVALID_HANDLE.
  if (module == nullptr || dlclose(static_cast<void*>(module)) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
