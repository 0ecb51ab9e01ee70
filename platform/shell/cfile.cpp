// CFile: GetStatus, SetStatus, Remove, Rename, and Open, Read, GetLength, Close.
#include "platform/shell/cfile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/codepage.h"
#include "platform/shell/file_find.h"
#include "platform/shell/file_paths.h"
#include "platform/shell/host_files.h"

namespace {

// Codes with no listed cause become genericException; the Windows code itself still travels with
// the exception.
int CauseFromWindowsError(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND: return CFileException::badPath;
    case ERROR_ACCESS_DENIED: return CFileException::accessDenied;
    case ERROR_SHARING_VIOLATION: return CFileException::sharingViolation;
    case ERROR_DISK_FULL: return CFileException::diskFull;
    default: return CFileException::genericException;
  }
}

// errno is turned into a Windows code first, and the cause is derived from that code, so the
// exception carries both.
[[noreturn]] void ThrowFromErrno(int error) {
  const DWORD code = shell_host::WindowsErrorFromErrno(error);
  AfxThrowFileException(CauseFromWindowsError(code), static_cast<LONG>(code));
}

// Sub-second parts are dropped, as CTime holds whole seconds.
int64_t Seconds(const FILETIME& time) { return shell_host::UnixFromFileTime(time).tv_sec; }

CString FileNamePart(LPCTSTR path) {
  const CString text(path);
  // With no backslash ReverseFind gives -1, so Mid(0) returns the whole path; "dir\b.txt" gives
  // "b.txt".
  return text.Mid(text.ReverseFind('\\') + 1);
}

}  // namespace

CFile::~CFile() { Abort(); }

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  // Any earlier descriptor is closed first, so reopening the same object does not leak it.
  Abort();
  // The low two bits select the access. Any value other than modeRead (0) asks for writing and is
  // refused; share and type bits are ignored.
  if (fileName == nullptr || (openFlags & 0x3) != modeRead) {
    if (error != nullptr) *error = CFileException(CFileException::genericException, ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  m_fd = open(PathToLinux(fileName).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status{};
  // open with O_RDONLY succeeds on a directory, so a directory is turned away here with EACCES and
  // then maps like any other open failure.
  if (m_fd >= 0 && fstat(m_fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    close(m_fd);
    m_fd = -1;
    errno = EACCES;
  }
  if (m_fd < 0) {
    const DWORD code = shell_host::WindowsErrorFromErrno(errno);
    SetLastError(code);
    if (error != nullptr) *error = CFileException(CauseFromWindowsError(code), static_cast<LONG>(code));
    return FALSE;
  }
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (m_fd < 0) AfxThrowFileException(CFileException::genericException, ERROR_INVALID_HANDLE);
  UINT done = 0;
  // Loops over short reads and EINTR, so fewer than count bytes come back only at the end of the
  // file.
  while (done < count) {
    const ssize_t got = read(m_fd, static_cast<char*>(buffer) + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowFromErrno(errno);
    }
    if (got == 0) break;
    done += static_cast<UINT>(got);
  }
  return done;
}

ULONGLONG CFile::GetLength() const {
  struct stat status{};
  if (m_fd < 0 || fstat(m_fd, &status) != 0)
    AfxThrowFileException(CFileException::genericException, ERROR_INVALID_HANDLE);
  return static_cast<ULONGLONG>(status.st_size);
}

void CFile::Close() {
  if (m_fd < 0) return;
  // m_fd is cleared before close, so a throw leaves the object closed and the destructor's Abort
  // does not close the descriptor again.
  const int fd = m_fd;
  m_fd = -1;
  if (close(fd) != 0) ThrowFromErrno(errno);
}

void CFile::Abort() {
  // Errors from close are ignored, since Abort runs from the destructor and from Open.
  if (m_fd >= 0) close(m_fd);
  m_fd = -1;
}

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
  if (fileName == nullptr || *fileName == '\0') return FALSE;
  shell_host::EntryStatus entry;
  if (!shell_host::ReadEntryStatus(PathToLinux(fileName), FileNamePart(fileName).str(), entry)) {
    SetLastError(shell_host::WindowsErrorFromErrno(errno));
    return FALSE;
  }
  status.m_ctime = CTime(Seconds(entry.creation));
  status.m_mtime = CTime(Seconds(entry.lastWrite));
  status.m_atime = CTime(Seconds(entry.lastAccess));
  status.m_size = entry.size;
  // Only the low byte of the attributes fits m_attribute; higher FILE_ATTRIBUTE bits are lost.
  status.m_attribute = static_cast<BYTE>(entry.attributes & 0xFFu);
  // The first call asks for the length needed, terminator included, and the second fills the
  // buffer. On a zero length the full name stays empty.
  const DWORD needed = GetFullPathName(fileName, 0, nullptr, nullptr);
  status.m_strFullName.Empty();
  if (needed > 0) {
    GetFullPathName(fileName, needed, status.m_strFullName.GetBuffer(static_cast<int>(needed)), nullptr);
    status.m_strFullName.ReleaseBuffer();
  }
  return TRUE;
}

void CFile::SetStatus(LPCTSTR fileName, const CFileStatus& status) {
  const std::string hostPath = PathToLinux(fileName);
  struct stat current{};
  if (fileName == nullptr || stat(hostPath.c_str(), &current) != 0) ThrowFromErrno(errno);
  // UTIME_OMIT leaves that time unchanged; a CTime of 0 in status means no change.
  struct timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
  if (status.m_atime.GetTime() != 0) times[0] = {static_cast<time_t>(status.m_atime.GetTime()), 0};
  if (status.m_mtime.GetTime() != 0) times[1] = {static_cast<time_t>(status.m_mtime.GetTime()), 0};
  if (utimensat(AT_FDCWD, hostPath.c_str(), times, 0) != 0) ThrowFromErrno(errno);
  mode_t mode = current.st_mode & 07777;
  // Read-only clears every write bit; otherwise only the owner's write bit is added. 0644 with
  // read-only gives 0444, and 0444 without it gives 0644.
  mode = (status.m_attribute & FILE_ATTRIBUTE_READONLY) != 0 ? (mode & ~0222u) : (mode | S_IWUSR);
  // chmod is skipped when the mode would not change.
  if (mode != (current.st_mode & 07777) && chmod(hostPath.c_str(), mode) != 0) ThrowFromErrno(errno);
}

void CFile::Remove(LPCTSTR fileName) {
  if (fileName == nullptr) AfxThrowFileException(CFileException::badPath, ERROR_INVALID_PARAMETER);
  if (unlink(PathToLinux(fileName).c_str()) != 0) ThrowFromErrno(errno);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
  if (oldName == nullptr || newName == nullptr)
    AfxThrowFileException(CFileException::badPath, ERROR_INVALID_PARAMETER);
  const std::string from = PathToLinux(oldName);
  const std::string to = PathToLinux(newName);
  // RENAME_NOREPLACE fails with EEXIST if the target exists, so the check and the move happen in
  // one step.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  // EINVAL or ENOSYS means the file system or kernel lacks the flag; only then does the fallback
  // below run.
  if (errno != EINVAL && errno != ENOSYS) ThrowFromErrno(errno);
  // Without RENAME_NOREPLACE the check and the move are two steps; the file system offers no better.
  if (access(to.c_str(), F_OK) == 0) ThrowFromErrno(EEXIST);
  if (rename(from.c_str(), to.c_str()) != 0) ThrowFromErrno(errno);
}
