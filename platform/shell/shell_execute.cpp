// ShellExecute.
#include "platform/shell/shell_execute.h"

#include <ctype.h>
#include <errno.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/base/codepage.h"
#include "platform/shell/host_files.h"
#include "platform/shell/process_start.h"

namespace {

HINSTANCE Result(LONG_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

// An address is a scheme of two or more letters before the colon ("http:", "ftp:", "file:"),
// or a host name starting "www.", which Windows opens in the browser too; "C:\x" is one letter,
// a drive, and so a path.
bool IsAddress(LPCTSTR file) {
  if (strncasecmp(file, "www.", 4) == 0) return true;
  if (!isalpha(static_cast<unsigned char>(file[0]))) return false;
  size_t length = 1;
  while (isalnum(static_cast<unsigned char>(file[length])) || file[length] == '+' ||
         file[length] == '-' || file[length] == '.')
    ++length;
  return file[length] == ':' && length >= 2;
}

// The opener takes a bare "www." name for a file; the browser is meant. In UTF-8, as Windows
// hands the address on in Unicode.
std::string AddressForOpener(LPCTSTR file) {
  const std::string address = Cp1252ToUtf8(file);
  if (strncasecmp(file, "www.", 4) == 0) return "http://" + address;
  return address;
}

}  // namespace

HINSTANCE ShellExecute(HWND, LPCTSTR verb, LPCTSTR file, LPCTSTR, LPCTSTR, INT) {
  if (verb != nullptr && strcasecmp(verb, "open") != 0) return Result(SE_ERR_NOASSOC);
  if (file == nullptr || *file == '\0') return Result(SE_ERR_FNF);
  const bool address = IsAddress(file);
  std::string target = address ? AddressForOpener(file) : PathToLinux(file);
  // A relative name starting with "-" would reach the opener as an option.
  if (!address && target[0] == '-') target = "./" + target;
  // Windows finds the file before it looks for a program; the opener would start all the same
  // and only then fail, out of sight.
  struct stat info {};
  if (!address && stat(target.c_str(), &info) != 0) {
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
