// HiveFile: a hive's text file in $VEX_REGISTRY_DIR, read whole, replaced atomically under an
// advisory lock.
//
// The file is line-based, fields separated by tabs:
//   VEX registry hive 1
//   K <key path below the root> <last write time> <class>
//   V <value name> <type> <data as hex>
// Keys follow in depth-first order, each followed by its values; names and classes escape the
// bytes below 0x20, '%' and those from 0x7F up as %XX, so every byte survives and the file stays
// plain ASCII. Lines may end in CR LF, as a file edited on Windows does; an empty file is an
// empty hive.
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
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/base/cstring.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/systime.h"
#include "platform/registry/registry.h"

namespace vex_registry {

namespace {

constexpr std::string_view kHeader = "VEX registry hive 1";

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

// --- text form -----------------------------------------------------------------------------

void AppendEscaped(std::string& out, std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch == '%' || ch >= 0x7F) {
      out += '%';
      out += digits[ch >> 4];
      out += digits[ch & 0x0F];
    } else {
      out += static_cast<char>(ch);
    }
  }
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

bool DecodeHexPair(std::string_view text, size_t at, std::string& out) {
  if (at + 1 >= text.size()) return false;
  int high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
  if (high < 0 || low < 0) return false;
  out += static_cast<char>(high * 16 + low);
  return true;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
    } else if (!DecodeHexPair(text, i + 1, out)) {
      return false;
    } else {
      i += 2;
    }
  }
  return true;
}

bool DecodeHex(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 2 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    if (!DecodeHexPair(text, i, out)) return false;
  }
  return true;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

void SerializeKey(const RegKey& key, const std::string& path, std::string& out) {
  static const char digits[] = "0123456789abcdef";
  out += "K\t";
  AppendEscaped(out, path);
  out += '\t';
  out += std::to_string(key.lastWriteTime);
  out += '\t';
  AppendEscaped(out, key.className);
  out += '\n';
  for (const RegValue& value : key.values) {
    out += "V\t";
    AppendEscaped(out, value.name);
    out += '\t';
    out += std::to_string(value.type);
    out += '\t';
    for (unsigned char byte : value.data) {
      out += digits[byte >> 4];
      out += digits[byte & 0x0F];
    }
    out += '\n';
  }
  for (const auto& subkey : key.subkeys) {
    SerializeKey(*subkey, path.empty() ? subkey->name : path + '\\' + subkey->name, out);
  }
}

std::string Serialize(const RegKey& root) {
  std::string out(kHeader);
  out += '\n';
  SerializeKey(root, std::string(), out);
  return out;
}

// The parts of a K line's path; false for an empty part, a name longer than Windows allows or a
// path deeper than its registry goes.
bool SplitStoredPath(std::string_view path, std::vector<std::string_view>& parts) {
  parts.clear();
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('\\', start);
    std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part.size() > kMaxKeyNameLength || parts.size() == kMaxKeyDepth)
      return false;
    parts.push_back(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// The key a K line names, created with its missing parents.
RegKey* KeyForPath(RegKey& root, std::string_view path) {
  std::vector<std::string_view> parts;
  if (!SplitStoredPath(path, parts)) return nullptr;
  RegKey* key = &root;
  for (std::string_view part : parts) {
    RegKey* next = key->FindSubkey(part);
    if (next == nullptr) {
      key->subkeys.push_back(std::make_unique<RegKey>());
      next = key->subkeys.back().get();
      next->name = std::string(part);
    }
    key = next;
  }
  return key;
}

bool ParseKeyLine(const std::vector<std::string_view>& fields, RegKey& root, RegKey*& current) {
  std::string path, className;
  uint64_t time = 0;
  if (fields.size() != 4 || !Unescape(fields[1], path) || !ParseNumber(fields[2], time) ||
      !Unescape(fields[3], className))
    return false;
  current = KeyForPath(root, path);
  if (current == nullptr) return false;
  current->lastWriteTime = time;
  current->className = className;
  return true;
}

bool ParseValueLine(const std::vector<std::string_view>& fields, RegKey* current) {
  RegValue value;
  if (current == nullptr || fields.size() != 4 || !Unescape(fields[1], value.name) ||
      !ParseNumber(fields[2], value.type) || !DecodeHex(fields[3], value.data))
    return false;
  if (RegValue* existing = current->FindValue(value.name)) {
    *existing = std::move(value);
  } else {
    current->values.push_back(std::move(value));
  }
  return true;
}

// The next line from pos, without its LF or CR LF; false at the end of the text.
bool NextLine(std::string_view text, size_t& pos, std::string_view& line) {
  if (pos >= text.size()) return false;
  size_t end = text.find('\n', pos);
  if (end == std::string_view::npos) end = text.size();
  line = text.substr(pos, end - pos);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos = end + 1;
  return true;
}

// ERROR_BADDB with the number of the first damaged line (1 for the header).
LONG Parse(std::string_view text, RegKey& root, size_t& badLine) {
  size_t pos = 0, number = 1;
  std::string_view line;
  badLine = 1;
  if (!NextLine(text, pos, line)) return ERROR_SUCCESS;
  if (line != kHeader) return ERROR_BADDB;
  RegKey* current = nullptr;
  while (NextLine(text, pos, line)) {
    ++number;
    if (line.empty()) continue;
    std::vector<std::string_view> fields = SplitFields(line);
    bool ok = fields[0] == "K"   ? ParseKeyLine(fields, root, current)
              : fields[0] == "V" ? ParseValueLine(fields, current)
                                 : false;
    if (!ok) {
      badLine = number;
      return ERROR_BADDB;
    }
  }
  return ERROR_SUCCESS;
}

// --- files ---------------------------------------------------------------------------------

LONG ReadWholeFile(const std::string& path, std::string& text, bool& exists) {
  text.clear();
  exists = false;
  FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return errno == ENOENT ? ERROR_SUCCESS : ErrorFromErrno(errno);
  exists = true;
  char buffer[65536];
  for (;;) {
    ssize_t count = read(file.get(), buffer, sizeof buffer);
    if (count == 0) return ERROR_SUCCESS;
    if (count < 0) {
      if (errno == EINTR) continue;
      return ErrorFromErrno(errno);
    }
    text.append(buffer, static_cast<size_t>(count));
  }
}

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

LONG ReadHive(const std::string& path, RegKey& root, size_t& badLine) {
  root = RegKey();
  std::string text;
  bool exists = false;
  LONG result = ReadWholeFile(path, text, exists);
  if (result != ERROR_SUCCESS || !exists) return result;
  result = Parse(text, root, badLine);
  if (result != ERROR_SUCCESS) root = RegKey();
  return result;
}

int OpenLockFile(const std::string& base) {
  return open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

LONG LockExclusive(const FileDescriptor& lock) {
  if (lock.get() < 0) return ErrorFromErrno(errno);
  while (flock(lock.get(), LOCK_EX) != 0) {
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

// Under the hive's lock: the damaged file goes aside with its bytes, and the hive starts empty.
// When it cannot be moved, the damage stays an error, so no write replaces the bytes.
LONG SetDamagedHiveAside(Hive hive, const std::string& path, size_t badLine, RegKey& root) {
  static bool reportedStuck[3] = {};
  const std::string aside = DamagedName(path);
  root = RegKey();
  if (rename(path.c_str(), aside.c_str()) == 0) {
    std::fprintf(stderr,
                 "The registry file %s is damaged (line %zu); it was moved to %s and %s starts "
                 "empty.\n",
                 path.c_str(), badLine, aside.c_str(), HiveName(hive));
    return ERROR_SUCCESS;
  }
  bool& reported = reportedStuck[static_cast<int>(hive)];
  if (!reported) {
    std::fprintf(stderr,
                 "The registry file %s is damaged (line %zu) and cannot be moved aside: %s\n",
                 path.c_str(), badLine, std::strerror(errno));
    reported = true;
  }
  return ERROR_BADDB;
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

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (CharUpper1252(a[i]) != CharUpper1252(b[i])) return false;
  }
  return true;
}

uint64_t FileTimeNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

RegKey* RegKey::FindSubkey(std::string_view subkeyName) const {
  for (const auto& subkey : subkeys) {
    if (SameName(subkey->name, subkeyName)) return subkey.get();
  }
  return nullptr;
}

RegValue* RegKey::FindValue(std::string_view valueName) {
  for (RegValue& value : values) {
    if (SameName(value.name, valueName)) return &value;
  }
  return nullptr;
}

RegKey* RegKey::Find(const std::vector<std::string>& path) {
  RegKey* key = this;
  for (const std::string& part : path) {
    key = key->FindSubkey(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

LONG HiveFile::Read(Hive hive, RegKey& root) {
  std::string dir = RegistryDir();
  if (dir.empty()) return ERROR_PATH_NOT_FOUND;
  const std::string base = dir + '/' + HiveName(hive);
  size_t badLine = 0;
  LONG result = ReadHive(base + ".hive", root, badLine);
  if (result != ERROR_BADDB) return result;
  // Looked at again under the lock: another process may have mended or replaced it meanwhile.
  FileDescriptor lock(OpenLockFile(base));
  result = LockExclusive(lock);
  if (result != ERROR_SUCCESS) return result;
  result = ReadHive(base + ".hive", root, badLine);
  if (result == ERROR_BADDB) result = SetDamagedHiveAside(hive, base + ".hive", badLine, root);
  return result;
}

LONG HiveFile::Update(Hive hive, const HiveChange& change) {
  std::string dir = RegistryDir();
  if (dir.empty()) return ERROR_PATH_NOT_FOUND;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return ErrorFromErrno(error.value());

  std::string base = dir + '/' + HiveName(hive);
  // The lock goes with the descriptor, after the new file is in place.
  FileDescriptor lock(OpenLockFile(base));
  LONG result = LockExclusive(lock);
  if (result != ERROR_SUCCESS) return result;
  RemoveLeftTemporaries(dir, HiveName(hive));
  RegKey root;
  size_t badLine = 0;
  result = ReadHive(base + ".hive", root, badLine);
  if (result == ERROR_BADDB) result = SetDamagedHiveAside(hive, base + ".hive", badLine, root);
  if (result != ERROR_SUCCESS) return result;
  bool modified = false;
  result = change(root, modified);
  if (result != ERROR_SUCCESS || !modified) return result;
  return ReplaceFile(base + ".hive", Serialize(root));
}

}  // namespace vex_registry
