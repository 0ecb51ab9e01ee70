// errno mapping and entry status shared by the file calls of the shell stand-in.
#include "platform/shell/host_files.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>

#include "platform/shell/file_find.h"

namespace shell_host {

// Several errno values share one Windows code (EACCES, EPERM and EISDIR all give
// ERROR_ACCESS_DENIED). Any errno not listed becomes ERROR_GEN_FAILURE.
DWORD WindowsErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOEXEC: return ERROR_BAD_EXE_FORMAT;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_GEN_FAILURE;
  }
}

BOOL FailWithErrno() {
  SetLastError(WindowsErrorFromErrno(errno));
  return FALSE;
}

FILETIME FileTimeFromUnix(const struct timespec& time) {
  // 100-ns ticks between 1601-01-01 and 1970-01-01.
  constexpr LONGLONG kEpochDifference = 116444736000000000LL;
  // Example: the Unix epoch, 0 s and 0 ns, gives 116444736000000000 ticks. The low 32 bits fill
  // the first FILETIME field and the high 32 bits the second.
  const ULONGLONG ticks = static_cast<ULONGLONG>(kEpochDifference + time.tv_sec * 10000000LL +
                                                 time.tv_nsec / 100);
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

struct timespec UnixFromFileTime(const FILETIME& time) {
  constexpr LONGLONG kEpochDifference = 116444736000000000LL;
  const LONGLONG ticks =
      static_cast<LONGLONG>((static_cast<ULONGLONG>(time.dwHighDateTime) << 32) |
                            time.dwLowDateTime) - kEpochDifference;
  LONGLONG seconds = ticks / 10000000LL;
  LONGLONG rest = ticks % 10000000LL;
  // Division truncates toward zero, so times before 1970 leave a negative remainder; borrowing one
  // second keeps tv_nsec between 0 and 999999900. Example: ticks -1 gives seconds -1 and tv_nsec
  // 999999900.
  if (rest < 0) {
    rest += 10000000LL;
    --seconds;
  }
  struct timespec result{};
  result.tv_sec = static_cast<time_t>(seconds);
  result.tv_nsec = static_cast<long>(rest * 100);
  return result;
}

bool ReadEntryStatus(const std::string& hostPath, const std::string& name, EntryStatus& status) {
  struct stat link{};
  // lstat comes first so the link itself is seen. stat then gives the target's type, mode, size
  // and times.
  if (lstat(hostPath.c_str(), &link) != 0) return false;
  struct stat target = link;
  const bool isLink = S_ISLNK(link.st_mode);
  if (isLink && stat(hostPath.c_str(), &target) != 0) target = link;

  status = EntryStatus{};
  status.attributes = S_ISDIR(target.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // Only the owner's write bit counts, not whether this process could write.
  if ((target.st_mode & S_IWUSR) == 0) status.attributes |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..")
    status.attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (isLink) status.attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  // Folders keep size 0.
  if (!S_ISDIR(target.st_mode)) status.size = static_cast<ULONGLONG>(target.st_size);

  // Linux keeps no creation time everywhere; statx gives it where the file system has one.
  struct timespec creation = target.st_mtim;
  struct statx extended{};
  // statx with flags 0 follows a link, so the birth time is the target's. Without STATX_BTIME in
  // the returned mask, the modification time stands in.
  if (statx(AT_FDCWD, hostPath.c_str(), 0, STATX_BTIME, &extended) == 0 &&
      (extended.stx_mask & STATX_BTIME) != 0) {
    creation.tv_sec = extended.stx_btime.tv_sec;
    creation.tv_nsec = extended.stx_btime.tv_nsec;
  }
  status.creation = FileTimeFromUnix(creation);
  status.lastAccess = FileTimeFromUnix(target.st_atim);
  status.lastWrite = FileTimeFromUnix(target.st_mtim);
  return true;
}

DWORD CopyOut(const std::string& text, DWORD bufferLength, LPTSTR buffer) {
  // Example: "abc" with bufferLength 3 returns 4 and leaves the buffer alone; with bufferLength 4
  // it copies four bytes and returns 3. A null buffer always gets the needed size.
  if (buffer == nullptr || text.size() + 1 > bufferLength) return static_cast<DWORD>(text.size() + 1);
  memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

}  // namespace shell_host
