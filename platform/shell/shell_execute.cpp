// ShellExecute.
#include "platform/shell/shell_execute.h"

#include <errno.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/base/codepage.h"
#include "platform/shell/host_files.h"
#include "platform/shell/process_start.h"

namespace {

HINSTANCE Result(LONG_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// Addresses the desktop opens as they are; everything else is a file path.
bool IsAddress(LPCTSTR file) {
  for (const char* scheme : {"http:", "https:", "mailto:"})
    if (strncasecmp(file, scheme, strlen(scheme)) == 0) return true;
  return false;
}

}  // namespace

HINSTANCE ShellExecute(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR, LPCTSTR, INT) {
  if (verb != nullptr && strcasecmp(verb, "open") != 0) return Result(SE_ERR_NOASSOC);
  if (file == nullptr || *file == '\0') return Result(SE_ERR_FNF);
  const std::string target = IsAddress(file) ? std::string(file) : PathToLinux(file);
  // Windows finds the file before it looks for a program; the opener would start all the same
  // and only then fail, out of sight.
  struct stat info {};
  if (!IsAddress(file) && stat(target.c_str(), &info) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return Result(SE_ERR_FNF);
  }
  shell_host::ProgramStart start;
  start.program = shell_host::FindOnPath("xdg-open");
  if (start.program.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return Result(SE_ERR_FNF);
  }
  // The opener runs no shell, so a name with blanks or ";" stays one argument.
  start.arguments = {"xdg-open", target};
  const int error = shell_host::SpawnDetached(start);
  if (error != 0) {
    const DWORD code = shell_host::WindowsErrorFromErrno(error);
    SetLastError(code);
    return Result(code <= 32 ? static_cast<LONG_PTR>(code) : SE_ERR_ACCESSDENIED);
  }
  return Result(42);
}
