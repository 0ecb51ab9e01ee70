// RemoveAbandonedArchiveTemporaries.
#include "outside/ziparchive/abandoned_temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/base/file_descriptor.h"

namespace {

// What mkstemp puts in place of its six X.
bool IsRandomPart(std::string_view text) {
  return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char ch) {
           return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
         });
}

// An end of central directory record within its reach of the end: the file is a whole archive.
bool EndsAsArchive(int fd, off_t size) {
  constexpr off_t kReach = 22 + 65535;
  const off_t start = std::max<off_t>(0, size - kReach);
  std::vector<char> tail(static_cast<size_t>(size - start));
  if (pread(fd, tail.data(), tail.size(), start) != static_cast<ssize_t>(tail.size())) return true;
  for (size_t at = tail.size() >= 22 ? tail.size() - 22 + 1 : 0; at-- > 0;)
    if (std::memcmp(&tail[at], "PK\x05\x06", 4) == 0) return true;
  return false;
}

// What a killed writer leaves: nothing yet, or the start of an archive without its end.
bool IsUnfinishedArchive(int fd, off_t size) {
  if (size == 0) return true;
  char head[4] = {};
  return pread(fd, head, 4, 0) == 4 && std::memcmp(head, "PK\x03\x04", 4) == 0 &&
         !EndsAsArchive(fd, size);
}

bool StillNamed(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

void RemoveAbandonedArchiveTemporaries(const std::string& archive) {
  const size_t slash = archive.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : archive.substr(0, slash + 1);
  const std::string prefix = archive.substr(folder.size()) + ".";
  const int savedErrno = errno;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
        !IsRandomPart(std::string_view(name).substr(prefix.size())))
      continue;
    const std::string path = folder + name;
    // Non-blocking, as opening a file another process holds a lease on would wait for it.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A write lease is granted only while no other descriptor anywhere has the file open: a
    // living writer always has. Where leases are not to be had, the file stays.
    if (fcntl(file.get(), F_SETLEASE, F_WRLCK) != 0) continue;
    if (IsUnfinishedArchive(file.get(), info.st_size) && StillNamed(file.get(), path))
      unlink(path.c_str());
    fcntl(file.get(), F_SETLEASE, F_UNLCK);
  }
  errno = savedErrno;
}
