// CreateSiblingTemporary, RemoveStaleSiblingTemporaries.
#include "platform/base/sibling_temporary.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "platform/base/file_descriptor.h"

namespace {

// What mkostemp puts in place of its six X.
constexpr size_t kRandomLength = 6;

struct Stem {
  std::string folder;  // with its trailing slash, or empty for the current folder
  std::string prefix;  // the names start with it; the random part follows
};

Stem StemOf(const std::string& target, bool hidden) {
  const size_t slash = target.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::string prefix = hidden ? "." : "";
  prefix.append(target, nameStart).append(".partial-");
  return {target.substr(0, nameStart), prefix};
}

bool IsRandomPart(std::string_view text) {
  if (text.size() != kRandomLength) return false;
  for (char ch : text) {
    const bool alphanumeric =
        (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    if (!alphanumeric) return false;
  }
  return true;
}

// The name still leads to the file open at fd.
bool StillNamed(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return fstat(fd, &open) == 0 && stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

int LockExclusive(int fd, int how) {
  int result;
  do {
    result = flock(fd, how);
  } while (result != 0 && errno == EINTR);
  return result;
}

}  // namespace

void RemoveStaleSiblingTemporaries(const std::string& target, bool hidden) {
  const Stem stem = StemOf(target, hidden);
  std::error_code error;
  std::filesystem::directory_iterator entries(stem.folder.empty() ? "." : stem.folder, error);
  if (error) return;
  const int savedErrno = errno;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, stem.prefix.size(), stem.prefix) != 0 ||
        !IsRandomPart(std::string_view(name).substr(std::min(name.size(), stem.prefix.size()))))
      continue;
    const std::string path = stem.folder + name;
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {};
    if (file.get() < 0 || fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A living writer holds its lock; the lock of a killed one went with it.
    if (LockExclusive(file.get(), LOCK_EX | LOCK_NB) == 0 && StillNamed(file.get(), path))
      unlink(path.c_str());
  }
  errno = savedErrno;
}

int CreateSiblingTemporary(const std::string& target, bool hidden, std::string& path, int& lock) {
  lock = -1;
  RemoveStaleSiblingTemporaries(target, hidden);
  const Stem stem = StemOf(target, hidden);
  for (int attempt = 0; attempt < 8; ++attempt) {
    path = stem.folder + stem.prefix + std::string(kRandomLength, 'X');
    FileDescriptor file(mkostemp(path.data(), O_CLOEXEC));
    if (file.get() < 0) return -1;
    if (LockExclusive(file.get(), LOCK_EX) == 0) {
      // Between its creation and the lock another writer may have taken the new file for a
      // leftover and removed it; then it is made again.
      if (!StillNamed(file.get(), path)) continue;
      lock = fcntl(file.get(), F_DUPFD_CLOEXEC, 0);
      if (lock >= 0) return file.release();
    }
    const int savedErrno = errno;
    unlink(path.c_str());
    errno = savedErrno;
    return -1;
  }
  errno = EEXIST;
  return -1;
}
