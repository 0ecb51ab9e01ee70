// AppendLogLine.
#include "common/LogLine.h"

#include <cstdio>

#include "platform/base/cstring.h"
#include "platform/base/systime.h"
#include "platform/shell/crt_files.h"

namespace {

constexpr int kOpenTries = 10;
constexpr DWORD kRetryPause = 20;

// Another process may hold the file for a moment; a missing folder will not appear meanwhile.
bool WorthRetrying(DWORD error) {
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_ACCESS_DENIED;
}

FILE* OpenForAppending(LPCTSTR logFile) {
  for (int attempt = 1;; ++attempt) {
    FILE* file = _tfopen(logFile, "at");
    if (file != nullptr || attempt == kOpenTries || !WorthRetrying(GetLastError())) return file;
    Sleep(kRetryPause);
  }
}

}  // namespace

void AppendLogLine(LPCTSTR logFile, LPCTSTR text) {
  if (logFile == nullptr) return;
  FILE* file = OpenForAppending(logFile);
  if (file == nullptr) return;
  SYSTEMTIME now;
  GetSystemTime(&now);
  CString line;
  line.Format("[%02d.%02d.%04d / %02d:%02d:%02d:%04d] %s\r\n", now.wDay, now.wMonth, now.wYear,
              now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, text != nullptr ? text : "");
  // Unbuffered, so the line goes out in a single write and lines of two processes never mix.
  setvbuf(file, nullptr, _IONBF, 0);
  fwrite(line.GetString(), 1, static_cast<size_t>(line.GetLength()), file);
  fclose(file);
}
