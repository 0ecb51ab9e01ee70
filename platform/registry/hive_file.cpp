// HiveFile: a hive's text file in $VEX_REGISTRY_DIR (its form in hive_text.cpp), replaced
// atomically under an advisory lock.
//
// The tree read last is kept, one per hive, and used again while the file is the same: same
// device, inode, size, modification and change time to the nanosecond. Those alone could miss a
// file replaced within one tick of the file system's clock, by a file of the same size on a
// reused inode, so the kept bytes are compared as well until the file system's own clock, read
// from the lock file just touched, has passed the file's change time; from then on any rewrite
// shows in the change time.
//
// A damaged file is moved aside (the name gets ".damaged-<time>"), said so once on standard
// error, and the hive starts empty: every program would otherwise lose every setting of the root
// until someone mended the file by hand.
#include "platform/registry/hive_file.h"

#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "platform/base/file_descriptor.h"
#include "platform/registry/hive_text.h"
#include "platform/registry/registry.h"

namespace vex_registry {

namespace {

const char* HiveName(Hive hive) {
  switch (hive) {
    case Hive::ClassesRoot:
      return "HKEY_CLASSES_ROOT";
    case Hive::CurrentUser:
      return "HKEY_CURRENT_USER";
    case Hive::LocalMachine:
      return "HKEY_LOCAL_MACHINE";
  }
  return "";
}

// Read afresh on every call: tests point each case at a folder of its own.
std::string RegistryDir() {
  const char* dir = getenv("VEX_REGISTRY_DIR");
  if (dir != nullptr && *dir != '\0') return dir;
  const char* home = getenv("HOME");
  if (home == nullptr || *home == '\0') {
    const passwd* entry = getpwuid(getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (home == nullptr || *home == '\0') return std::string();
  return std::string(home) + "/.config/vex/registry";
}

LONG ErrorFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOENT:
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

// --- the kept tree -------------------------------------------------------------------------

struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
};

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool SameFile(const FileStamp& a, const FileStamp& b) {
  return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
         SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

FileStamp StampOf(const struct stat& info) {
  return FileStamp{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

struct KeptHive {
  std::string path;
  bool valid = false;
  FileStamp stamp;
  // The stamp alone proves the file unchanged; until then text holds the file's bytes.
  bool settled = false;
  std::string text;
  RegKey root;
};

// Calls from several threads take turns, as every call may change the kept trees.
std::mutex g_keptMutex;

// Never destroyed: a library's destructor may still save its settings at exit.
KeptHive& Kept(Hive hive) {
  static KeptHive* const kept = new KeptHive[3];
  return kept[static_cast<int>(hive)];
}

// The file system's clock now, as the change time of the lock file touched here.
bool FileSystemNow(int lockFd, timespec& now) {
  struct stat info;
  if (lockFd < 0 || futimens(lockFd, nullptr) != 0 || fstat(lockFd, &info) != 0) return false;
  now = info.st_ctim;
  return true;
}

LONG ReadRest(int fd, off_t size, std::string& text) {
  text.clear();
  text.reserve(static_cast<size_t>(size));
  char buffer[65536];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count == 0) return ERROR_SUCCESS;
    if (count < 0) {
      if (errno == EINTR) continue;
      return ErrorFromErrno(errno);
    }
    text.append(buffer, static_cast<size_t>(count));
  }
}

void Keep(KeptHive& kept, const FileStamp& stamp, bool settled, std::string text) {
  kept.stamp = stamp;
  kept.settled = settled;
  kept.text = settled ? std::string() : std::move(text);
  kept.valid = true;
}

// Brings kept up to the file at path; lockFd is the held lock's descriptor, or -1 without one.
// ERROR_BADDB leaves nothing kept.
LONG LoadHive(const std::string& path, int lockFd, KeptHive& kept, size_t& badLine) {
  if (kept.path != path) {
    kept.valid = false;
    kept.path = path;
  }
  // Not blocking, and only a regular file is read: a named pipe there would hold every call
  // waiting for a writer, an endless device would fill the memory.
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    if (errno != ENOENT) return ErrorFromErrno(errno);
    if (!kept.valid || kept.stamp.exists) {
      kept.root = RegKey();
      Keep(kept, FileStamp(), true, std::string());
    }
    return ERROR_SUCCESS;
  }
  struct stat info;
  if (fstat(file.get(), &info) != 0) return ErrorFromErrno(errno);
  if (!S_ISREG(info.st_mode)) return ERROR_REGISTRY_IO_FAILED;
  if (kept.valid && kept.settled && SameFile(kept.stamp, StampOf(info))) return ERROR_SUCCESS;

  timespec now{};
  const bool knowNow = FileSystemNow(lockFd, now);
  if (fstat(file.get(), &info) != 0) return ErrorFromErrno(errno);
  const FileStamp stamp = StampOf(info);
  std::string text;
  LONG result = ReadRest(file.get(), stamp.size, text);
  if (result != ERROR_SUCCESS) return result;
  const bool settled = knowNow && Before(stamp.changed, now);
  if (kept.valid && !kept.settled && text == kept.text) {
    Keep(kept, stamp, settled, std::move(text));
    return ERROR_SUCCESS;
  }
  kept.valid = false;
  kept.root = RegKey();
  result = ParseHive(text, kept.root, badLine);
  if (result != ERROR_SUCCESS) {
    kept.root = RegKey();
    return result;
  }
  Keep(kept, stamp, settled, std::move(text));
  return ERROR_SUCCESS;
}

// --- files ---------------------------------------------------------------------------------

LONG WriteWholeFile(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t count = write(fd, text.data() + done, text.size() - done);
    if (count < 0) {
      if (errno == EINTR) continue;
      return ErrorFromErrno(errno);
    }
    done += static_cast<size_t>(count);
  }
  return fsync(fd) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
}

LONG Lock(const FileDescriptor& lock, int operation) {
  if (lock.get() < 0) return ErrorFromErrno(errno);
  while (flock(lock.get(), operation) != 0) {
    if (errno != EINTR) return ErrorFromErrno(errno);
  }
  return ERROR_SUCCESS;
}

std::string DamagedName(const std::string& path) {
  char stamp[32] = "";
  const time_t now = time(nullptr);
  tm local{};
  if (localtime_r(&now, &local) != nullptr) strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string name = path + ".damaged-" + stamp;
  std::string candidate = name;
  for (int n = 2; access(candidate.c_str(), F_OK) == 0; ++n)
    candidate = name + "-" + std::to_string(n);
  return candidate;
}

// The damage stays an error, so no write replaces the bytes; said once per file.
LONG DamageStays(const std::string& path, size_t badLine, int error) {
  static std::set<std::string> reported;
  if (reported.insert(path).second) {
    std::fprintf(stderr,
                 "The registry file %s is damaged (line %zu) and cannot be moved aside: %s\n",
                 path.c_str(), badLine, std::strerror(error));
  }
  return ERROR_BADDB;
}

// Under the hive's lock: the damaged file goes aside with its bytes, and the hive starts empty.
LONG SetDamagedHiveAside(Hive hive, const std::string& path, size_t badLine, int lockFd,
                         KeptHive& kept) {
  const std::string aside = DamagedName(path);
  if (rename(path.c_str(), aside.c_str()) != 0) return DamageStays(path, badLine, errno);
  std::fprintf(stderr,
               "The registry file %s is damaged (line %zu); it was moved to %s and %s starts "
               "empty.\n",
               path.c_str(), badLine, aside.c_str(), HiveName(hive));
  return LoadHive(path, lockFd, kept, badLine);
}

// Under the hive's lock every writer is done with its temporary file, so one still there is what
// a killed writer left behind.
void RemoveLeftTemporaries(const std::string& dir, const char* hiveName) {
  const std::string prefix = std::string(hiveName) + ".hive.tmp";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) continue;
    unlink(entry.path().c_str());
  }
}

LONG ReplaceFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp" + std::to_string(getpid());
  LONG result;
  {
    FileDescriptor file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (file.get() < 0) return ErrorFromErrno(errno);
    result = WriteWholeFile(file.get(), text);
  }
  if (result == ERROR_SUCCESS && rename(temporary.c_str(), path.c_str()) != 0)
    result = ErrorFromErrno(errno);
  if (result != ERROR_SUCCESS) unlink(temporary.c_str());
  return result;
}

int OpenLockFile(const std::string& base) {
  return open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace

LONG HiveFile::Read(Hive hive, const HiveReader& reader) {
  std::string dir = RegistryDir();
  if (dir.empty()) return ERROR_PATH_NOT_FOUND;
  const std::string base = dir + '/' + HiveName(hive);
  const std::string path = base + ".hive";
  std::lock_guard<std::mutex> guard(g_keptMutex);
  KeptHive& kept = Kept(hive);
  // A folder that is not there yet, or one this user may only read, has a hive all the same.
  FileDescriptor lock(OpenLockFile(base));
  const bool locked = Lock(lock, LOCK_SH) == ERROR_SUCCESS;
  const int lockError = errno;
  size_t badLine = 0;
  LONG result = LoadHive(path, locked ? lock.get() : -1, kept, badLine);
  if (result == ERROR_BADDB) {
    // Looked at again under the exclusive lock: another process may have mended or replaced it.
    if (!locked) return DamageStays(path, badLine, lockError);
    result = Lock(lock, LOCK_EX);
    if (result != ERROR_SUCCESS) return DamageStays(path, badLine, errno);
    result = LoadHive(path, lock.get(), kept, badLine);
    if (result == ERROR_BADDB)
      result = SetDamagedHiveAside(hive, path, badLine, lock.get(), kept);
  }
  return result == ERROR_SUCCESS ? reader(kept.root) : result;
}

LONG HiveFile::Update(Hive hive, const HiveChange& change) {
  std::string dir = RegistryDir();
  if (dir.empty()) return ERROR_PATH_NOT_FOUND;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return ErrorFromErrno(error.value());

  const std::string base = dir + '/' + HiveName(hive);
  const std::string path = base + ".hive";
  std::lock_guard<std::mutex> guard(g_keptMutex);
  KeptHive& kept = Kept(hive);
  // The lock goes with the descriptor, after the new file is in place.
  FileDescriptor lock(OpenLockFile(base));
  LONG result = Lock(lock, LOCK_EX);
  if (result != ERROR_SUCCESS) return result;
  RemoveLeftTemporaries(dir, HiveName(hive));
  size_t badLine = 0;
  result = LoadHive(path, lock.get(), kept, badLine);
  if (result == ERROR_BADDB) result = SetDamagedHiveAside(hive, path, badLine, lock.get(), kept);
  if (result != ERROR_SUCCESS) return result;

  // The change works on the kept tree, which is not the file's until the file holds the change.
  kept.valid = false;
  bool modified = false;
  result = change(kept.root, modified);
  if (result != ERROR_SUCCESS || !modified) {
    kept.valid = true;
    return result;
  }
  std::string text = SerializeHive(kept.root);
  result = ReplaceFile(path, text);
  struct stat info;
  if (result == ERROR_SUCCESS && stat(path.c_str(), &info) == 0)
    Keep(kept, StampOf(info), false, std::move(text));
  return result;
}

}  // namespace vex_registry
