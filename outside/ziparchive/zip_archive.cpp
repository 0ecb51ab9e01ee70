// CZipArchive over libzip.
#include "outside/ziparchive/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "outside/ziparchive/abandoned_temporaries.h"
#include "outside/ziparchive/archive_structure.h"
#include "outside/ziparchive/entry_path.h"
#include "outside/ziparchive/entry_spool.h"
#include "outside/ziparchive/pending_file.h"
#include "outside/ziparchive/zip_failure.h"
#include "platform/base/codepage.h"
#include "platform/base/file_descriptor.h"

namespace {

// zlib's own default; libzip would pick 9 when asked for its default.
constexpr int kDefaultLevel = 6;

// End of central directory of an archive without entries.
constexpr unsigned char kEmptyArchive[22] = {0x50, 0x4b, 0x05, 0x06};

[[noreturn]] void Throw(CZipException::Cause cause, const std::string& detail) {
  ThrowZip(cause, detail);
}

CZipException::Cause CauseOf(int zipError) {
  switch (zipError) {
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
      return CZipException::fileNotFound;
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ZLIB:
      return CZipException::badArchive;
    case ZIP_ER_CRC:
      return CZipException::badCrc;
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
      return CZipException::writeFailed;
    default:
      return CZipException::generic;
  }
}

[[noreturn]] void ThrowZipError(zip_error_t* error, const std::string& what) {
  Throw(CauseOf(zip_error_code_zip(error)), what + ": " + zip_error_strerror(error));
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The file at path, opened for reading when it is a regular file. Anything else is refused
// before a blocking open: a named pipe would wait for a writer, a device might never end.
int OpenRegularFile(const std::string& path, struct stat& info) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) close(fd);
    Throw(CZipException::fileNotFound, "cannot read " + path);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// "" is the current folder, "/" stays the root.
std::string FolderWithoutSlash(const std::string& folder) {
  if (folder.empty()) return ".";
  const size_t last = folder.find_last_not_of('/');
  return last == std::string::npos ? std::string("/") : folder.substr(0, last + 1);
}

void CreateFolders(const std::string& path) {
  if (IsFolder(path)) return;
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
      Throw(CZipException::writeFailed, "cannot create " + part);
    if (!IsFolder(part)) Throw(CZipException::writeFailed, part + " is not a folder");
    if (slash == std::string::npos) return;
  }
}

// Reads one entry into file; the checksum is compared when the last byte has been read. Data
// beyond the size the archive's directory declares is refused before it is written: a few
// hundred kilobytes of deflated data can unpack to gigabytes.
void CopyEntry(zip_file_t* entry, const std::string& name, zip_uint64_t declared,
               PendingFile& file) {
  std::vector<char> buffer(1 << 16);
  zip_uint64_t total = 0;
  zip_int64_t got = 0;
  while ((got = zip_fread(entry, buffer.data(), buffer.size())) > 0) {
    total += static_cast<zip_uint64_t>(got);
    if (total > declared)
      Throw(CZipException::badArchive, name + " holds more than its declared size");
    file.Write(buffer.data(), static_cast<size_t>(got));
  }
  if (got < 0) ThrowZipError(zip_file_get_error(entry), name);
}

// What extraction must leave free on the destination's file system, so that a large entry
// cannot take the room the suite's own files need.
constexpr zip_uint64_t kFreeMargin = zip_uint64_t{64} << 20;

// Refuses an entry of size bytes where less than the margin would be left; the folder need
// not exist yet, its nearest existing parent tells.
void CheckRoom(const std::string& folder, zip_uint64_t size, const std::string& name) {
  std::string existing = folder;
  struct statvfs disk {};
  while (statvfs(existing.c_str(), &disk) != 0) {
    // Nothing left to ask: creating the folders fails on its own.
    if (existing == "/" || existing == ".") return;
    const size_t slash = existing.find_last_of('/');
    existing = slash == std::string::npos ? "." : slash == 0 ? "/" : existing.substr(0, slash);
  }
  const zip_uint64_t available = static_cast<zip_uint64_t>(disk.f_bavail) * disk.f_frsize;
  if (size > available || available - size < kFreeMargin)
    Throw(CZipException::writeFailed, "no room for " + name);
}

// Whether libzip read the entries and the comment the structure lists.
bool ListsWhatLibzipRead(zip_t* archive, const ArchiveStructure& structure) {
  const zip_int64_t count = zip_get_num_entries(archive, ZIP_FL_UNCHANGED);
  if (count < 0 || static_cast<size_t>(count) != structure.entries.size()) return false;
  constexpr zip_uint64_t kNeeded =
      ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
  for (size_t i = 0; i < structure.entries.size(); ++i) {
    const ListedEntry& entry = structure.entries[i];
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, i, ZIP_FL_UNCHANGED | ZIP_FL_ENC_RAW, &stat) != 0 ||
        (stat.valid & kNeeded) != kNeeded || entry.name != stat.name || entry.size != stat.size ||
        entry.packedSize != stat.comp_size || entry.crc != stat.crc)
      return false;
  }
  int length = 0;
  const char* comment =
      zip_get_archive_comment(archive, &length, ZIP_FL_UNCHANGED | ZIP_FL_ENC_RAW);
  return std::string(comment != nullptr ? comment : "", comment != nullptr ? length : 0) ==
         structure.comment;
}

bool IsFileOpened(const struct stat& now, const struct stat& opened) {
  return S_ISREG(now.st_mode) && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino &&
         now.st_size == opened.st_size && now.st_mtim.tv_sec == opened.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == opened.st_mtim.tv_nsec;
}

// Whether the file at path is still the one opened: libzip writes what it read over whatever is
// there, so another writer's archive would be lost.
bool StillFileOpened(const std::string& path, const struct stat& opened) {
  struct stat now {};
  return stat(path.c_str(), &now) == 0 && IsFileOpened(now, opened);
}

// libzip writes an opened archive anew from what it read: each entry, the central directory and
// the end record with its comment. Whether that is all the file at path holds, judged by the
// file's own structure, and only while the file is still the one opened.
bool RewriteKeepsFile(zip_t* archive, const std::string& path, const struct stat& opened) {
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat now {};
  if (file.get() < 0 || fstat(file.get(), &now) != 0 || !IsFileOpened(now, opened)) return false;
  const std::optional<ArchiveStructure> structure =
      ReadStructureCoveringFile(file.get(), static_cast<uint64_t>(now.st_size));
  return structure && ListsWhatLibzipRead(archive, *structure);
}

}  // namespace

struct CZipArchive::Impl {
  zip_t* archive = nullptr;
  std::string path;
  // Created, or given an entry: only then is the file written at close. An archive opened and
  // closed unchanged keeps every byte, even one libzip reads differently from what it holds.
  bool changed = false;
  // The file as it was opened; a created archive replaces whatever is there.
  struct stat opened {};
  bool created = false;
  // Whether writing the archive anew keeps every byte of the file it was opened from; asked at
  // the first entry added, as only adding writes it anew.
  std::optional<bool> rewriteKeepsFile;
  std::unique_ptr<EntrySpool> spool;
  // The entries added since opening, by index, with where their bytes wait in the spool.
  std::map<zip_uint64_t, SpooledEntry> spooled;
  // The folders extracted into, each cleared once of what killed extractions left.
  std::set<std::string> sweptFolders;

  zip_uint64_t CheckedIndex(int index) const {
    if (archive == nullptr) Throw(CZipException::closed, "the archive is not open");
    if (index < 0 || index >= zip_get_num_entries(archive, 0))
      Throw(CZipException::badIndex, "no entry " + std::to_string(index));
    return static_cast<zip_uint64_t>(index);
  }

  // UTF-8, from the UTF-8 flag or libzip's guess between UTF-8 and CP437.
  std::string StoredName(zip_uint64_t index) const {
    const char* name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (name == nullptr) ThrowZipError(zip_get_error(archive), "entry " + std::to_string(index));
    return name;
  }

  // The sources libzip holds read the spool: it goes after them.
  void Discard() {
    if (archive != nullptr) zip_discard(archive);
    archive = nullptr;
    Forget();
  }
  void Forget() {
    spooled.clear();
    spool.reset();
    sweptFolders.clear();
    changed = false;
    rewriteKeepsFile.reset();
  }
};

CZipArchive::CZipArchive() : m_impl(std::make_unique<Impl>()) {}

CZipArchive::~CZipArchive() {
  try {
    if (IsOpen()) Close();
  } catch (...) {
  }
}

BOOL CZipArchive::IsOpen() const {
  return m_impl->archive != nullptr;
}

void CZipArchive::Open(LPCTSTR path, OpenMode mode) {
  if (IsOpen()) Throw(CZipException::generic, "the archive is already open");
  if (path == nullptr || *path == '\0') Throw(CZipException::fileNotFound, "no archive path");
  const std::string linuxPath = PathToLinux(path);
  struct stat info {};
  const bool exists = stat(linuxPath.c_str(), &info) == 0;
  if (mode == create) {
    // libzip writes nothing before close; a folder that cannot take the file should fail now,
    // as creating the file at once would. Only a file is replaced, never a folder, pipe or
    // device.
    const size_t slash = linuxPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : linuxPath.substr(0, slash + 1);
    if ((exists && !S_ISREG(info.st_mode)) || !IsFolder(folder) ||
        access(folder.c_str(), W_OK) != 0)
      Throw(CZipException::writeFailed, "cannot create " + linuxPath);
  } else if (exists && !S_ISREG(info.st_mode)) {
    // libzip would open a named pipe blocking, waiting for a writer.
    Throw(CZipException::fileNotFound, "cannot read " + linuxPath);
  }
  RemoveAbandonedArchiveTemporaries(linuxPath);
  int error = 0;
  zip_t* archive =
      zip_open(linuxPath.c_str(), mode == create ? ZIP_CREATE | ZIP_TRUNCATE : 0, &error);
  if (archive == nullptr) {
    zip_error_t details;
    zip_error_init_with_code(&details, error);
    const CZipException::Cause cause = CauseOf(error);
    const std::string text = linuxPath + ": " + zip_error_strerror(&details);
    zip_error_fini(&details);
    Throw(cause, text);
  }
  m_impl->archive = archive;
  m_impl->path = linuxPath;
  m_impl->changed = mode == create;
  m_impl->opened = info;
  m_impl->created = mode == create;
  if (mode == create) m_impl->rewriteKeepsFile = true;
  const size_t slash = linuxPath.find_last_of('/');
  m_impl->spool = std::make_unique<EntrySpool>(
      slash == std::string::npos ? "." : linuxPath.substr(0, slash + 1));
}

void CZipArchive::AddNewFile(LPCTSTR path, int level, LPCTSTR storedName) {
  if (!IsOpen()) Throw(CZipException::closed, "the archive is not open");
  if (path == nullptr || *path == '\0') Throw(CZipException::fileNotFound, "no file path");
  // Bytes outside the archive's structure (a self-extractor's program, data between entries or
  // after the comment) would be lost: such an archive takes no entry and stays as it is.
  if (!m_impl->rewriteKeepsFile)
    m_impl->rewriteKeepsFile = RewriteKeepsFile(m_impl->archive, m_impl->path, m_impl->opened);
  if (!*m_impl->rewriteKeepsFile)
    Throw(CZipException::badArchive, m_impl->path + (StillFileOpened(m_impl->path, m_impl->opened)
                                                         ? " holds data outside its entries"
                                                         : " was changed since it was opened"));
  const std::string linuxPath = PathToLinux(path);
  std::string name = linuxPath.substr(linuxPath.find_last_of('/') + 1);
  if (storedName != nullptr && *storedName != '\0') {
    name = Cp1252ToUtf8(storedName);
    for (char& ch : name)
      if (ch == '\\') ch = '/';
  }
  zip_t* archive = m_impl->archive;
  struct stat info {};
  const FileDescriptor file(OpenRegularFile(linuxPath, info));
  // The bytes are taken now, deflated, so that neither a descriptor nor the uncompressed size
  // is held per entry until close.
  const SpooledEntry spooled =
      m_impl->spool->Add(file.get(), level < 0 ? kDefaultLevel : level, info.st_mtime, linuxPath);
  zip_source_t* source = m_impl->spool->Source(archive, spooled);
  if (source == nullptr) {
    m_impl->spool->Drop(spooled);
    ThrowZipError(zip_get_error(archive), linuxPath);
  }
  const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    m_impl->spool->Drop(spooled);
    ThrowZipError(zip_get_error(archive), name);
  }
  // The entry carries the file's own time and permissions.
  const auto added = static_cast<zip_uint64_t>(index);
  const auto mode = static_cast<zip_uint32_t>(info.st_mode & 0xFFFF) << 16;
  const bool set = zip_file_set_mtime(archive, added, info.st_mtime, 0) == 0 &&
                   zip_file_set_external_attributes(archive, added, 0, ZIP_OPSYS_UNIX, mode) == 0;
  if (!set) {
    zip_delete(archive, added);
    m_impl->spool->Drop(spooled);
    ThrowZipError(zip_get_error(archive), name);
  }
  m_impl->spooled[added] = spooled;
  m_impl->changed = true;
}

int CZipArchive::GetCount() const {
  if (!IsOpen()) Throw(CZipException::closed, "the archive is not open");
  const zip_int64_t count = zip_get_num_entries(m_impl->archive, 0);
  return count < 0 ? 0 : static_cast<int>(count);
}

CString CZipArchive::GetFileName(int index) const {
  return CString(InsideEntryName(m_impl->StoredName(m_impl->CheckedIndex(index))));
}

BOOL CZipArchive::IsDirectory(int index) const {
  const zip_uint64_t checked = m_impl->CheckedIndex(index);
  const std::string name = m_impl->StoredName(checked);
  if (!name.empty() && (name.back() == '/' || name.back() == '\\')) return TRUE;
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(m_impl->archive, checked, 0, &system, &attributes) != 0)
    return FALSE;
  if (system == ZIP_OPSYS_UNIX) return S_ISDIR(attributes >> 16) ? TRUE : FALSE;
  if (system == ZIP_OPSYS_DOS || system == ZIP_OPSYS_WINDOWS_NTFS || system == ZIP_OPSYS_VFAT)
    return (attributes & 0x10) != 0 ? TRUE : FALSE;
  return FALSE;
}

void CZipArchive::ExtractFile(int index, LPCTSTR folder) {
  const zip_uint64_t checked = m_impl->CheckedIndex(index);
  const std::string name = m_impl->StoredName(checked);
  std::string relative;
  if (!SafeRelativePath(name, relative)) Throw(CZipException::unsafeName, "refused " + name);
  const std::string destination = FolderWithoutSlash(PathToLinux(folder));
  const bool directory = IsDirectory(index);
  const std::string target = relative.empty() ? destination : destination + "/" + relative;
  if (directory) {
    CreateFolders(target);
    return;
  }
  if (relative.empty()) Throw(CZipException::unsafeName, "refused " + name);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(m_impl->archive, checked, 0, &stat) != 0)
    ThrowZipError(zip_get_error(m_impl->archive), name);
  if ((stat.valid & ZIP_STAT_SIZE) == 0)
    Throw(CZipException::badArchive, name + " declares no size");
  CheckRoom(target.substr(0, target.find_last_of('/')), stat.size, name);
  const std::string targetFolder = target.substr(0, target.find_last_of('/'));
  CreateFolders(targetFolder);
  if (m_impl->sweptFolders.insert(targetFolder).second) RemoveStaleTemporariesIn(targetFolder);

  // An entry added since opening is read from the spool: libzip reads only what is written.
  const auto spooled = m_impl->spooled.find(checked);
  if (spooled != m_impl->spooled.end()) {
    PendingFile file(target);
    m_impl->spool->Inflate(spooled->second, name,
                           [&](const char* data, size_t size) { file.Write(data, size); });
    file.Commit();
    return;
  }
  zip_file_t* entry = zip_fopen_index(m_impl->archive, checked, 0);
  if (entry == nullptr) ThrowZipError(zip_get_error(m_impl->archive), name);
  try {
    PendingFile file(target);
    CopyEntry(entry, name, stat.size, file);
    file.Commit();
  } catch (...) {
    zip_fclose(entry);
    throw;
  }
  zip_fclose(entry);
}

void CZipArchive::Close() {
  zip_t* archive = m_impl->archive;
  if (archive == nullptr) Throw(CZipException::closed, "the archive is not open");
  if (!m_impl->changed) {
    m_impl->Discard();
    return;
  }
  // Another writer's archive, closed since this one was opened, is not written over with what
  // was read before it.
  if (!m_impl->created && !StillFileOpened(m_impl->path, m_impl->opened)) {
    m_impl->Discard();
    Throw(CZipException::writeFailed,
          m_impl->path + " was changed since it was opened; the files added were not stored");
  }
  RemoveAbandonedArchiveTemporaries(m_impl->path);
  if (zip_get_num_entries(archive, 0) == 0) {
    // libzip removes an archive without entries instead of writing one.
    m_impl->Discard();
    PendingFile file(m_impl->path);
    file.Write(kEmptyArchive, sizeof(kEmptyArchive));
    file.Commit();
    return;
  }
  if (zip_close(archive) != 0) {
    const std::string text = m_impl->path + ": " + zip_error_strerror(zip_get_error(archive));
    const CZipException::Cause cause = CauseOf(zip_error_code_zip(zip_get_error(archive)));
    m_impl->Discard();
    Throw(cause, text);
  }
  m_impl->archive = nullptr;
  m_impl->Forget();
}
