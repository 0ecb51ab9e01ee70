// vx_init and vx_info.
#include "outside/rubrel/suite_info.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/registry/registry.h"
#include "platform/shell/file_paths.h"

namespace {

bool ReadRegistryText(LPCSTR subKey, LPCSTR valueName, std::string& value) {
  HKEY key = nullptr;
  // Only HKEY_CURRENT_USER is consulted.
  if (RegOpenKeyEx(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  char buffer[1024];
  DWORD size = sizeof buffer;
  DWORD type = 0;
  const LONG result =
      RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(key);
  // Only string types are accepted; a REG_EXPAND_SZ value is returned unexpanded.
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // strnlen bounds the text by the stored size, so the stored NUL is dropped and a value without
  // one does not overrun.
  value.assign(buffer, strnlen(buffer, size));
  return true;
}

// The folder above the program's folder, as the suite lays itself out.
std::string RootFolder() {
  char path[MAX_PATH * 4];
  const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return {};
  std::string folder(path, length);
  // Two cuts, first the file name and then the program's folder: "C:\Suite\Bin\prog.exe" gives
  // "C:\Suite\Bin", then "C:\Suite".
  for (int level = 0; level < 2; ++level) {
    const size_t cut = folder.rfind('\\');
    // A path without a backslash is emptied entirely.
    folder.erase(cut == std::string::npos ? 0 : cut);
  }
  return folder;
}

std::string CommonFolder() {
  std::string value;
  if (ReadRegistryText("Software\\VEX\\Rubrel", "Common", value)) return value;
  // The registry value is used as stored; only the fallback gets "\Common\" appended.
  return RootFolder() + "\\Common\\";
}

}  // namespace

extern "C" void vx_init(void) {}

extern "C" short vx_info(const char* key, char* buffer, short size) {
  try {
    if (key == nullptr || buffer == nullptr || size <= 0 || strcmp(key, "Common") != 0) return 0;
    const std::string value = CommonFolder();
    // A value longer than size is cut to size characters, and no NUL is added either way.
    const size_t length = std::min(value.size(), static_cast<size_t>(size));
    memcpy(buffer, value.data(), length);
    return static_cast<short>(length);
  } catch (...) {
    return 0;
  }
}
