// SHGetFolderPath.
#include "platform/shell/known_folders.h"

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/messagebox.h"
#include "platform/shell/file_paths.h"
#include "platform/shell/host_files.h"

namespace {

// An unset variable and an empty one both give "", which callers treat as not set.
std::string Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

// Without HOME no fallback is built, leaving the folder unknown.
std::string UnderHome(const char* rest) {
  const std::string home = Variable("HOME");
  return home.empty() ? std::string() : home + rest;
}

// Takes the first entry of a colon-separated list: "/a:/b" gives "/a". A list without a colon is
// returned whole.
std::string FirstOf(const std::string& list) { return list.substr(0, list.find(':')); }

std::string HostFolder(int csidl) {
  std::string folder;
  switch (csidl) {
    case CSIDL_APPDATA:
      // Each assignment inside the condition keeps the first non-empty choice: the VEX variable,
      // then the XDG one, then the home default.
      if ((folder = Variable("VEX_APPDATA")).empty() && (folder = Variable("XDG_CONFIG_HOME")).empty())
        folder = UnderHome("/.config");
      return folder;
    case CSIDL_LOCAL_APPDATA:
      if ((folder = Variable("VEX_LOCAL_APPDATA")).empty() && (folder = Variable("XDG_DATA_HOME")).empty())
        folder = UnderHome("/.local/share");
      return folder;
    case CSIDL_COMMON_APPDATA:
      // Set but empty means the machine has no common data folder: callers must see it unknown
      // rather than fall back to a shared system folder.
      if (getenv("VEX_COMMON_APPDATA") != nullptr) return Variable("VEX_COMMON_APPDATA");
      if ((folder = FirstOf(Variable("XDG_DATA_DIRS"))).empty()) folder = "/usr/local/share";
      return folder;
    case CSIDL_COMMON_DOCUMENTS:
      if ((folder = Variable("VEX_DOCUMENTS")).empty() && (folder = Variable("XDG_DOCUMENTS_DIR")).empty())
        folder = UnderHome("/Documents");
      return folder;
    // An empty result means the folder is unknown to every caller.
    default:
      return folder;
  }
}

// The name survives the way into the inside form and back.
bool Reachable(const std::string& linuxPath) {
  // Characters Windows-1252 cannot write do not survive the round trip, so such a folder could
  // never be named by a path inside.
  return PathToLinux(PathFromLinux(linuxPath)) == linuxPath;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // Example: "/opt/vex/bin" gives "/opt/vex". "/bin" and a name without a slash give "/".
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

void ReportUnreachableProgramFolders() {
  struct Folder {
    const char* role;
    std::string linuxPath;
  };
  std::vector<Folder> folders;
  std::string program;
  if (shell_host::ReadProgramPath(program)) {
    // own is the program's folder, and root is the one above it.
    const std::string own = ParentOf(program), root = ParentOf(own);
    // The program's folder lies in the root, so an unreachable root is the one to name.
    folders.push_back(Reachable(root) ? Folder{"program folder", own}
                                      : Folder{"root folder", root});
  }
  folders.push_back({"data folder (VEX_APPDATA)", HostFolder(CSIDL_APPDATA)});
  folders.push_back({"local data folder (VEX_LOCAL_APPDATA)", HostFolder(CSIDL_LOCAL_APPDATA)});
  folders.push_back({"common data folder (VEX_COMMON_APPDATA)", HostFolder(CSIDL_COMMON_APPDATA)});
  folders.push_back({"documents folder (VEX_DOCUMENTS)", HostFolder(CSIDL_COMMON_DOCUMENTS)});

  CString list;
  for (const Folder& folder : folders) {
    // Unknown folders, which are empty, are skipped rather than reported.
    if (folder.linuxPath.empty() || Reachable(folder.linuxPath)) continue;
    list += CString("\n  ") + folder.role + ": " + CString(Utf8ToCp1252(folder.linuxPath));
  }
  if (list.IsEmpty()) return;
  MessageBox(nullptr,
             CString("These folders cannot be reached, as their names hold characters that "
                     "Windows-1252 cannot write (shown as ?): nothing in them is found, and "
                     "nothing is saved there.\n") +
                 list +
                 "\n\nMove or rename them, or point the variables named at folders whose names "
                 "Windows-1252 can write.",
             AfxGetAppName(), MB_OK | MB_ICONWARNING);
}

CString ShellFolderPath(int csidl) {
  // Only the low byte names the folder; flags such as CSIDL_FLAG_CREATE (0x8000) are stripped.
  csidl &= 0xff;
  if (csidl == CSIDL_PROGRAM_FILESX86) {
    // Programs live in <root>\bin, so the folder that holds the root plays "Program Files".
    std::string path;
    for (DWORD size = MAX_PATH;; size *= 2) {
      std::string buffer(size, '\0');
      const DWORD length = GetModuleFileName(nullptr, buffer.data(), size);
      if (length == 0) return CString();
      // GetModuleFileName returns size itself when it had to cut the path, so only a length below
      // size is the whole path. Otherwise the buffer doubles and the call is made again.
      if (length < size) {
        path.assign(buffer.data(), length);
        break;
      }
    }
    // Three cuts drop the file name, its folder and the root: "\opt\vex\bin\app" becomes "\opt". A
    // path with fewer backslashes ends empty and gives "\".
    for (int level = 0; level < 3; ++level) {
      const size_t cut = path.find_last_of('\\');
      path.resize(cut == std::string::npos ? 0 : cut);
    }
    return CString(path.empty() ? std::string("\\") : path);
  }
  const std::string folder = HostFolder(csidl);
  return folder.empty() ? CString() : PathFromLinux(folder);
}

HRESULT SHGetFolderPath(HWND, int csidl, HANDLE, DWORD, LPTSTR path) {
  if (path == nullptr) return E_INVALIDARG;
  *path = '\0';
  const CString folder = ShellFolderPath(csidl);
  if (folder.IsEmpty()) return E_INVALIDARG;
  // The folder plus its NUL must fit in MAX_PATH characters.
  if (folder.GetLength() >= MAX_PATH) return E_FAIL;
  if ((csidl & CSIDL_FLAG_CREATE) != 0) {
    // One level, as the folders' parents exist on any sensible system.
    mkdir(PathToLinux(folder).c_str(), 0777);
  }
  memcpy(path, folder.GetString(), static_cast<size_t>(folder.GetLength()) + 1);
  return S_OK;
}
