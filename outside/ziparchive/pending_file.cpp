// PendingFile, RemoveStaleTemporariesIn.
#include "outside/ziparchive/pending_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <set>
#include <utility>

#include "outside/ziparchive/zip_failure.h"
#include "platform/base/sibling_temporary.h"

namespace {

constexpr char kPartial[] = ".partial-";
constexpr size_t kPartialLength = sizeof(kPartial) - 1;

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

std::string FolderOf(const std::string& target) {
  const size_t slash = target.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
}

// A random sibling name for an unnamed file to be linked under, in the sibling temporaries'
// pattern so that one left by a kill between link and rename is removed like theirs.
std::string SiblingName(const std::string& target, unsigned attempt) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned long long value = static_cast<unsigned long long>(getpid()) * 2654435761u +
                             reinterpret_cast<uintptr_t>(&target) + attempt * 40503u +
                             static_cast<unsigned long long>(time(nullptr));
  std::string name = target + kPartial;
  for (int i = 0; i < 6; ++i, value /= 62) name += kLetters[value % 62];
  return name;
}

}  // namespace

PendingFile::PendingFile(const std::string& target) : m_target(target) {
  // An unnamed file, locked like a sibling temporary: a kill while writing leaves nothing at all.
  // It is linked into place through its /proc name.
  static const bool linkable = access("/proc/self/fd", X_OK) == 0;
  m_fd = linkable ? open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
  if (m_fd >= 0 && flock(m_fd, LOCK_EX) == 0) return;
  if (m_fd >= 0) close(m_fd);
  // Folders whose file system takes no unnamed file get a named temporary, locked until renamed
  // or removed, so that the next write of the target can remove what a killed one left.
  m_fd = CreateSiblingTemporary(target, false, m_temporary, m_lock);
  if (m_fd < 0) ThrowZip(CZipException::writeFailed, "cannot write " + target);
  fchmod(m_fd, 0666 & ~CurrentUmask());
}

PendingFile::~PendingFile() {
  if (m_fd >= 0) close(m_fd);
  if (!m_done && !m_temporary.empty()) unlink(m_temporary.c_str());
  if (m_lock >= 0) close(m_lock);
}

void PendingFile::Write(const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(m_fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ThrowZip(CZipException::writeFailed, "cannot write " + m_target);
    bytes += written;
    size -= static_cast<size_t>(written);
  }
}

void PendingFile::Commit() {
  if (m_temporary.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    // A new name is linked at once; an existing file is replaced by renaming over it.
    bool linked =
        linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    for (unsigned attempt = 0; !linked && errno == EEXIST && attempt < 16; ++attempt) {
      const std::string sibling = SiblingName(m_target, attempt);
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, sibling.c_str(), AT_SYMLINK_FOLLOW) != 0)
        continue;
      linked = rename(sibling.c_str(), m_target.c_str()) == 0;
      if (!linked) unlink(sibling.c_str());
      break;
    }
    const bool closed = close(std::exchange(m_fd, -1)) == 0;
    if (!linked || !closed) ThrowZip(CZipException::writeFailed, "cannot write " + m_target);
    m_done = true;
    return;
  }
  if (close(std::exchange(m_fd, -1)) != 0 || rename(m_temporary.c_str(), m_target.c_str()) != 0)
    ThrowZip(CZipException::writeFailed, "cannot write " + m_target);
  m_done = true;
}

void RemoveStaleTemporariesIn(const std::string& folder) {
  std::set<std::pair<std::string, bool>> targets;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= kPartialLength + 6 ||
        name.compare(name.size() - 6 - kPartialLength, kPartialLength, kPartial) != 0)
      continue;
    std::string target = name.substr(0, name.size() - 6 - kPartialLength);
    const bool hidden = target.size() > 1 && target[0] == '.';
    targets.emplace(folder + "/" + target, false);
    if (hidden) targets.emplace(folder + "/" + target.substr(1), true);
  }
  for (const auto& [target, hidden] : targets) RemoveStaleSiblingTemporaries(target, hidden);
}
