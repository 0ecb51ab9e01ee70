// _tfopen.
#include "platform/shell/crt_files.h"

#include <errno.h>

#include <string>

#include "platform/base/codepage.h"
#include "platform/shell/host_files.h"

FILE* _tfopen(LPCTSTR path, LPCTSTR mode) {
  if (path == nullptr || mode == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string hostMode;
  // Every 't' is dropped, because the host fopen has no text mode; "rt" becomes "re".
  for (const char* c = mode; *c != '\0'; ++c) {
    if (*c != 't') hostMode += *c;
  }
  hostMode += 'e';  // close-on-exec: a started program must not inherit our files
  FILE* file = fopen(PathToLinux(path).c_str(), hostMode.c_str());
  // errno is mapped to a Windows code for GetLastError.
  if (file == nullptr) SetLastError(shell_host::WindowsErrorFromErrno(errno));
  return file;
}
