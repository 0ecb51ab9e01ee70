// VXFENU_OpenStandard, VXFENU_OpenUser, VXFENU_Close, VXFENU_SetPathsForTest.
#include "outside/vxfenu/vxfenu.h"

#include <optional>
#include <string>

#include "outside/rudav/rudav.h"
#include "platform/registry/registry.h"
#include "platform/shell/file_find.h"
#include "platform/shell/file_paths.h"
#include "platform/shell/files.h"
#include "platform/shell/known_folders.h"

namespace {

std::optional<std::string> g_standardPathForTest;
std::optional<std::string> g_userPathForTest;

std::string CutAtLastBackslash(const std::string& path) {
  const size_t cut = path.rfind('\\');
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

// The folder above the program's folder, where the suite installs its data files. The user
// database never lies there: saving it would rewrite the installation.
std::string RootFolder() {
  for (DWORD size = MAX_PATH; size <= 64 * MAX_PATH; size *= 2) {
    std::string buffer(size, '\0');
    const DWORD length = GetModuleFileName(nullptr, buffer.data(), size);
    if (length == 0) return {};
    if (length < size) return CutAtLastBackslash(CutAtLastBackslash(buffer.substr(0, length)));
  }
  return {};
}

bool PathExists(const std::string& path) {
  return GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A text value of the suite's settings; empty when unset or not a text.
std::string SettingText(LPCTSTR keyName, LPCTSTR valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::string value;
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
    value.assign(size, '\0');
    if (RegQueryValueEx(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(value.data()),
                        &size) == ERROR_SUCCESS) {
      value.resize(size);
    } else {
      value.clear();
    }
  }
  RegCloseKey(key);
  // Stored with or without its terminating zero.
  const size_t end = value.find('\0');
  if (end != std::string::npos) value.resize(end);
  return value;
}

std::string WithoutTrailingBackslash(std::string folder) {
  if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
  return folder;
}

// The suite's common data folder: the one the data migration fixed in the settings, else the
// common application data folder's "vex"; created when missing, as the migration creates it.
// Empty on a machine without a common application data folder.
std::string CommonDataFolder() {
  std::string folder =
      WithoutTrailingBackslash(SettingText("software\\VEX\\INI\\start", "ProgramDataDir"));
  if (folder.empty()) {
    const std::string common =
        WithoutTrailingBackslash(ShellFolderPath(CSIDL_COMMON_APPDATA).GetString());
    if (common.empty()) return {};
    folder = common + "\\vex";
  }
  if (!PathExists(folder)) CreateDirectory(folder.c_str(), nullptr);
  return folder;
}

// The user database lies in the common data folder, under the name of the file the setting
// names (the migration copies that file there under its name), else "userMaterial.xml". Empty
// when there is no common data folder.
std::string UserPath(int flag) {
  std::string path;
  if (g_userPathForTest) {
    path = *g_userPathForTest;
  } else {
    const std::string folder = CommonDataFolder();
    if (folder.empty()) return {};
    const std::string configured = SettingText("software\\VEX\\BaseDesk", "usermatdoc");
    const size_t name = configured.rfind('\\');
    const std::string file = name == std::string::npos ? configured : configured.substr(name + 1);
    path = folder + "\\" + (file.empty() ? std::string("userMaterial.xml") : file);
  }
  if (flag == 1) {
    const size_t name = path.rfind('\\');
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (name == std::string::npos || dot > name);
    path.insert(hasExtension ? dot : path.size(), "_Kestrel64");
  }
  return path;
}

}  // namespace

int VXFENU_OpenStandard() {
  try {
    const std::string path =
        g_standardPathForTest ? *g_standardPathForTest : RootFolder() + "\\material.xml";
    return RUDAV_GetRootElement(RUDAV_OpenDoc(path.c_str()));
  } catch (...) {
    return 0;
  }
}

int VXFENU_OpenUser(int flag) {
  try {
    const std::string path = UserPath(flag);
    if (path.empty()) return 0;
    if (!PathExists(path)) return RUDAV_GetRootElement(RUDAV_CreateDoc(path.c_str()));
    return RUDAV_GetRootElement(RUDAV_OpenDoc(path.c_str()));
  } catch (...) {
    return 0;
  }
}

void VXFENU_Close(int root) {
  if (root == 0) return;
  try {
    RUDAV_CloseDoc(RUDAV_GetDocument(root));
  } catch (...) {
  }
}

void VXFENU_SetPathsForTest(LPCTSTR standardPath, LPCTSTR userPath) {
  try {
    g_standardPathForTest =
        standardPath != nullptr ? std::optional<std::string>(standardPath) : std::nullopt;
    g_userPathForTest = userPath != nullptr ? std::optional<std::string>(userPath) : std::nullopt;
  } catch (...) {
  }
}
