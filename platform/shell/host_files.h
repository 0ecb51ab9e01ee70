// Shared inside the shell stand-in only: errno to Windows codes, and what a Linux file's status
// looks like to a Windows caller.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/base/systime.h"
#include "platform/shell/error_codes.h"

namespace shell_host {

DWORD WindowsErrorFromErrno(int error);
// Sets the last error from errno and returns FALSE, for the common failure exit.
BOOL FailWithErrno();

struct EntryStatus {
  DWORD attributes = 0;
  FILETIME creation{};
  FILETIME lastAccess{};
  FILETIME lastWrite{};
  ULONGLONG size = 0;
};

// Follows a symbolic link for type, size and times and marks the link as a reparse point; a
// dangling link is a plain file. name decides the hidden bit. false with errno on failure.
bool ReadEntryStatus(const std::string& hostPath, const std::string& name, EntryStatus& status);

FILETIME FileTimeFromUnix(const struct timespec& time);
struct timespec UnixFromFileTime(const FILETIME& time);

// The running program's file, as Linux names it; false with errno when it cannot be read.
bool ReadProgramPath(std::string& path);

// Copies text into a caller's buffer the way GetCurrentDirectory and its kin do: the length
// without the NUL when it fits, else the size needed with the NUL and the buffer untouched.
DWORD CopyOut(const std::string& text, DWORD bufferLength, LPTSTR buffer);

}  // namespace shell_host
