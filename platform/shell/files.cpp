// CopyFile, MoveFileEx, DeleteFile, CreateDirectory, RemoveDirectory, GetTempFileName,
// MarkExecutable, CreatePrivateFolder.
#include "platform/shell/files.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <random>
#include <string>

#include "platform/base/codepage.h"
#include "platform/base/file_descriptor.h"
#include "platform/shell/host_files.h"

namespace {

// Copies until read returns 0 at end of file. A short write is continued from where it stopped,
// and EINTR retries either call, so either all input reaches to or false comes back with errno
// set.
bool CopyContents(int from, int to) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(to, buffer + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += put;
    }
  }
}

// Moves from onto to; with noReplace an existing target fails with EEXIST.
int MoveInto(const std::string& from, const std::string& to, bool noReplace) {
  // rename replaces an existing target in one step.
  if (!noReplace) return rename(from.c_str(), to.c_str());
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL or ENOSYS means the kernel or file system lacks RENAME_NOREPLACE. Any other errno,
  // EEXIST included, is a real failure.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without RENAME_NOREPLACE: a hard link fails just as atomically on a target.
  if (link(from.c_str(), to.c_str()) != 0) return -1;
  // After the link, both names point at the file; removing the old name completes the move, and
  // its result does not change the outcome.
  unlink(from.c_str());
  return 0;
}

// The umask without changing it: umask() itself would set it for a moment for every thread.
mode_t CurrentUmask() {
  // Example: a line "Umask:\t0027" parses as octal 027, since strtoul skips the tab. Without such
  // a line, 022 is assumed.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(strtoul(line.c_str() + 6, nullptr, 8));
  return 022;
}

}  // namespace

BOOL CopyFile(LPCTSTR existingFileName, LPCTSTR newFileName, BOOL failIfExists) {
  if (existingFileName == nullptr || newFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string source = PathToLinux(existingFileName);
  const std::string target = PathToLinux(newFileName);
  FileDescriptor in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return shell_host::FailWithErrno();
  struct stat status{};
  if (fstat(in.get(), &status) != 0) return shell_host::FailWithErrno();
  // A folder cannot be copied as a file and reports ERROR_ACCESS_DENIED.
  if (S_ISDIR(status.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Early answer for the usual case. The final MoveInto with noReplace still refuses a target that
  // appears between this check and the rename.
  if (failIfExists && access(target.c_str(), F_OK) == 0) {
    SetLastError(ERROR_FILE_EXISTS);
    return FALSE;
  }
  // The temporary lies in the target's folder so the final rename stays within one file system.
  // mkostemp replaces the six X with a unique suffix and creates the file.
  std::string temporary = target + ".copy-XXXXXX";
  FileDescriptor out(mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : shell_host::WindowsErrorFromErrno(errno));
    return FALSE;
  }
  // futimens takes access time then modification time. They are set after the contents, as writing
  // would set the modification time again.
  const struct timespec times[2] = {status.st_atim, status.st_mtim};
  const bool written = CopyContents(in.get(), out.get()) &&
                       fchmod(out.get(), status.st_mode & 07777) == 0 &&
                       futimens(out.get(), times) == 0;
  // Kept before close, which may overwrite errno.
  const int savedError = errno;
  // The close result is checked because a failed close can report data that did not reach the
  // disk.
  const bool closed = close(out.release()) == 0;
  if (!written || !closed || MoveInto(temporary, target, failIfExists) != 0) {
    // When writing and closing succeeded, the failure came from MoveInto, whose errno is current;
    // otherwise the saved one applies. EEXIST here means failIfExists met a target, reported as
    // ERROR_FILE_EXISTS.
    const int error = written && closed ? errno : savedError;
    // Removing the temporary on every failure path leaves no stray ".copy-" file beside the
    // target.
    unlink(temporary.c_str());
    SetLastError(error == EEXIST ? ERROR_FILE_EXISTS : shell_host::WindowsErrorFromErrno(error));
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileEx(LPCTSTR existingFileName, LPCTSTR newFileName, DWORD flags) {
  if (existingFileName == nullptr || newFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Without the flag, an existing target must survive, which MoveInto enforces in one step.
  const bool noReplace = (flags & MOVEFILE_REPLACE_EXISTING) == 0;
  if (MoveInto(PathToLinux(existingFileName), PathToLinux(newFileName), noReplace) != 0) {
    SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : shell_host::WindowsErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteFile(LPCTSTR fileName) {
  if (fileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // unlink refuses folders (EISDIR on Linux), which maps to ERROR_ACCESS_DENIED.
  return unlink(PathToLinux(fileName).c_str()) == 0 ? TRUE : shell_host::FailWithErrno();
}

BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES) {
  if (path == nullptr || *path == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // 0777 is narrowed by the umask. ENOENT here means a missing parent, hence ERROR_PATH_NOT_FOUND.
  if (mkdir(PathToLinux(path).c_str(), 0777) != 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : shell_host::WindowsErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCTSTR path) {
  if (path == nullptr || *path == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string hostPath = PathToLinux(path);
  while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.pop_back();
  struct stat link{};
  if (lstat(hostPath.c_str(), &link) != 0) return shell_host::FailWithErrno();
  if (S_ISLNK(link.st_mode)) {
    struct stat target{};
    // A link whose target is a folder is removed with unlink. A link to a file, or a dangling one,
    // is not a folder and gives ERROR_DIRECTORY.
    if (stat(hostPath.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
    return unlink(hostPath.c_str()) == 0 ? TRUE : shell_host::FailWithErrno();
  }
  if (!S_ISDIR(link.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  // A folder with entries fails with ENOTEMPTY, mapped to ERROR_DIR_NOT_EMPTY.
  return rmdir(hostPath.c_str()) == 0 ? TRUE : shell_host::FailWithErrno();
}

UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefix, UINT unique, LPTSTR tempFileName) {
  if (pathName == nullptr || tempFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folder(pathName);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  // Example: prefix "abcd" and unique 0x12345 give "<folder>\abc2345.tmp" and return 0x2345. The
  // hex is upper case without leading zeros.
  const std::string start = std::string(prefix != nullptr ? prefix : "").substr(0, 3);
  auto nameFor = [&](UINT number) {
    char hex[16];
    snprintf(hex, sizeof hex, "%X", number & 0xFFFFu);
    return folder + start + hex + ".tmp";
  };
  // A given unique number neither creates nor checks the file.
  if (unique != 0) {
    const std::string name = nameFor(unique);
    memcpy(tempFileName, name.c_str(), name.size() + 1);
    return unique & 0xFFFFu;
  }
  // The generator is seeded once per process from its id and the time, so processes started
  // together tend to try different names.
  static std::minstd_rand generator(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(time(nullptr)));
  for (int attempt = 0; attempt < 0x10000; ++attempt) {
    // Forcing the low bit on keeps the number from being 0, which the caller would read as
    // failure.
    const UINT number = (generator() & 0xFFFFu) | 1u;
    const std::string name = nameFor(number);
    // O_EXCL makes creation fail with EEXIST when the name exists, so a returned name was made by
    // this call. The file is left empty and closed.
    const int fd = open(PathToLinux(name.c_str()).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      memcpy(tempFileName, name.c_str(), name.size() + 1);
      return number;
    }
    if (errno != EEXIST) {
      // ENOENT means the folder itself does not exist.
      SetLastError(errno == ENOENT ? ERROR_DIRECTORY : shell_host::WindowsErrorFromErrno(errno));
      return 0;
    }
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

BOOL MarkExecutable(LPCTSTR path) {
  if (path == nullptr || *path == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  // Example: with umask 027, the file gets 0750.
  return chmod(PathToLinux(path).c_str(), 0755 & ~CurrentUmask()) == 0 ? TRUE
                                                                        : shell_host::FailWithErrno();
}

BOOL CreatePrivateFolder(LPCTSTR parent, LPCTSTR prefix, CString& created) {
  if (parent == nullptr || *parent == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  std::string pattern = PathToLinux(parent);
  if (pattern.empty() || pattern.back() != '/') pattern += '/';
  // prefix is inside text in Windows-1252, while pattern already holds the Linux name, so prefix
  // is converted to UTF-8 before joining.
  pattern += Cp1252ToUtf8(prefix != nullptr ? prefix : "");
  pattern += "XXXXXX";
  // mkdtemp makes the folder 0700 whatever the umask.
  if (mkdtemp(pattern.data()) == nullptr) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : shell_host::WindowsErrorFromErrno(errno));
    return FALSE;
  }
  // mkdtemp filled in the six X in place, so pattern now holds the created folder's Linux name.
  created = PathFromLinux(pattern);
  return TRUE;
}
