// GetModuleFileName, GetTempPath, GetCurrentDirectory, SetCurrentDirectory, GetFullPathName.
#include "platform/shell/file_paths.h"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/shell/host_files.h"

namespace shell_host {

// Reads the /proc/self/exe link. readlink writes no NUL and cuts silently, so a result that fills
// the whole buffer may have been cut. In that case the buffer is doubled and the link read again,
// until the length falls short of the buffer's size.
bool ReadProgramPath(std::string& path) {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return false;
    if (static_cast<size_t>(length) < buffer.size()) {
      path.assign(buffer.data(), static_cast<size_t>(length));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace shell_host

namespace {

// getcwd fails with ERANGE when the buffer is too small, so the buffer doubles until the path
// fits. Any other errno ends with false and leaves errno for FailWithErrno.
bool ReadCurrentDirectory(std::string& path) {
  std::vector<char> buffer(PATH_MAX);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
  path = buffer.data();
  return true;
}

}  // namespace

DWORD GetModuleFileName(HMODULE module, LPTSTR fileName, DWORD size) {
  std::string hostPath;
  // A null module names the running program; any other value is an address that dladdr maps to the
  // loaded object holding it.
  if (module == nullptr) {
    if (!shell_host::ReadProgramPath(hostPath)) return shell_host::FailWithErrno();
  } else {
    Dl_info info{};
    if (dladdr(module, &info) == 0 || info.dli_fname == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    // realpath resolves links and relative names. When it fails, the name dladdr reported is used
    // as it stands.
    char* resolved = realpath(info.dli_fname, nullptr);
    hostPath = resolved != nullptr ? resolved : info.dli_fname;
    free(resolved);
  }
  const std::string path = PathFromLinux(hostPath).str();
  if (fileName == nullptr || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Cut case: a 10-character path into size 8 copies 7 characters plus the NUL and returns 8, so a
  // result equal to size means the path was cut.
  if (path.size() + 1 > size) {
    memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  memcpy(fileName, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer) {
  // An empty TMPDIR counts as unset.
  const char* folder = getenv("TMPDIR");
  std::string path = PathFromLinux(folder != nullptr && *folder != '\0' ? folder : "/tmp").str();
  // The backslash is appended only when missing, so a folder already ending in one does not get a
  // second.
  if (path.empty() || path.back() != '\\') path += '\\';
  return shell_host::CopyOut(path, bufferLength, buffer);
}

DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer) {
  std::string hostPath;
  if (!ReadCurrentDirectory(hostPath)) return shell_host::FailWithErrno();
  return shell_host::CopyOut(PathFromLinux(hostPath).str(), bufferLength, buffer);
}

BOOL SetCurrentDirectory(LPCTSTR path) {
  if (path == nullptr || *path == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (chdir(PathToLinux(path).c_str()) != 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : shell_host::WindowsErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

DWORD GetFullPathName(LPCTSTR fileName, DWORD bufferLength, LPTSTR buffer, LPTSTR* filePart) {
  if (fileName == nullptr || *fileName == '\0') {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::string text(fileName);
  // Both separators are accepted as input; from here on only backslashes are split on.
  std::replace(text.begin(), text.end(), '/', '\\');
  // A name not starting with a backslash is relative and is joined onto the current directory in
  // inside form.
  if (text[0] != '\\') {
    std::string current;
    if (!ReadCurrentDirectory(current)) return shell_host::FailWithErrno();
    text = PathFromLinux(current).str() + "\\" + text;
  }
  std::vector<std::string> parts;
  size_t start = 0;
  // Using <= makes the text after the last backslash, even when empty, one more part. Empty parts
  // from doubled separators and "." are dropped, and ".." drops the previous part but never climbs
  // above the root.
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += "\\" + part;
  // Example: "\x\y\..\z\" gives parts x and z and the result "\x\z\". "\.." gives no parts and
  // just "\", since endsInSeparator needs a part.
  const bool endsInSeparator = text.back() == '\\' && !parts.empty();
  if (full.empty() || endsInSeparator) full += '\\';

  const DWORD result = shell_host::CopyOut(full, bufferLength, buffer);
  if (filePart != nullptr) {
    *filePart = nullptr;
    // Success returns the length without the NUL, which is below bufferLength, while a buffer that
    // is too small returns at least bufferLength + 1. So filePart is set only when the path was
    // copied and has a last name.
    if (result < bufferLength && !endsInSeparator && !parts.empty())
      *filePart = buffer + full.size() - parts.back().size();
  }
  return result;
}
