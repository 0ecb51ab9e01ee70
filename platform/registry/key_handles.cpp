// The HKEY handle table and the steps the registry calls share.
#include "platform/registry/key_handles.h"

#include <cstring>
#include <map>

namespace vex_registry {

namespace {

// Handles count up from here; the predefined roots sit at 0x80000000 and are never reached.
std::map<ULONG_PTR, OpenKey>& Handles() {
  // One table for the whole process, made on first use; its keys are the numbers handed out as
  // HKEY values.
  static std::map<ULONG_PTR, OpenKey> handles;
  return handles;
}

// Each AddHandle takes the next number and none is given out again after RemoveHandle, so a closed
// handle stays unknown instead of naming a newer key.
ULONG_PTR g_nextHandle = 0x100;

// Only these three roots map to a hive, so LookUpHandle answers the other predefined values
// ERROR_INVALID_HANDLE.
bool RootHive(HKEY handle, Hive& hive) {
  if (handle == HKEY_CLASSES_ROOT) {
    hive = Hive::ClassesRoot;
  } else if (handle == HKEY_CURRENT_USER) {
    hive = Hive::CurrentUser;
  } else if (handle == HKEY_LOCAL_MACHINE) {
    hive = Hive::LocalMachine;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool IsPredefinedKey(HKEY handle) {
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(handle);
  // All seven predefined values from HKEY_CLASSES_ROOT to HKEY_DYN_DATA, including the four that
  // have no hive.
  return value >= 0x80000000u && value <= 0x80000006u;
}

LONG LookUpHandle(HKEY handle, OpenKey& key) {
  Hive hive;
  if (RootHive(handle, hive)) {
    // A root is its hive's top key: an empty path and every right.
    key = OpenKey{hive, {}, KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  auto it = Handles().find(reinterpret_cast<ULONG_PTR>(handle));
  if (it == Handles().end()) return ERROR_INVALID_HANDLE;
  key = it->second;
  return ERROR_SUCCESS;
}

HKEY AddHandle(OpenKey key) {
  ULONG_PTR value = g_nextHandle++;
  Handles().emplace(value, std::move(key));
  return reinterpret_cast<HKEY>(value);
}

bool RemoveHandle(HKEY handle) {
  return Handles().erase(reinterpret_cast<ULONG_PTR>(handle)) == 1;
}

LONG CheckAccess(const OpenKey& key, REGSAM needed) {
  return (key.access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

bool SplitKeyPath(LPCSTR subKey, std::vector<std::string>& parts) {
  parts.clear();
  if (subKey == nullptr || *subKey == '\0') return true;
  std::string_view path(subKey);
  if (path.back() == '\\') path.remove_suffix(1);
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('\\', start);
    // When slash is npos, the length npos - start takes the rest of the path.
    std::string_view part = path.substr(start, slash - start);
    if (part.empty()) return false;
    parts.emplace_back(part);
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

LONG ReadKey(HKEY handle, REGSAM needed, const KeyReader& reader) {
  OpenKey open;
  LONG result = LookUpHandle(handle, open);
  // Once the lookup has failed the access check is skipped, so an unknown handle reports
  // ERROR_INVALID_HANDLE.
  if (result == ERROR_SUCCESS) result = CheckAccess(open, needed);
  if (result != ERROR_SUCCESS) return result;
  return HiveFile::Read(open.hive, [&](RegKey& root) -> LONG {
    // The path is looked up again in the hive as read now, so a key deleted through another handle
    // gives ERROR_KEY_DELETED instead of a stale key.
    RegKey* key = root.Find(open.path);
    return key != nullptr ? reader(*key) : ERROR_KEY_DELETED;
  });
}

LONG ChangeKey(HKEY handle, REGSAM needed, const KeyChange& change) {
  OpenKey open;
  LONG result = LookUpHandle(handle, open);
  if (result == ERROR_SUCCESS) result = CheckAccess(open, needed);
  if (result != ERROR_SUCCESS) return result;
  return HiveFile::Update(open.hive, [&](RegKey& root, bool& modified) -> LONG {
    RegKey* key = root.Find(open.path);
    if (key == nullptr) return ERROR_KEY_DELETED;
    LONG changed = change(*key, modified);
    // Only a change that succeeded and reported itself stamps the key; a failed or unchanged call
    // leaves the time alone.
    if (changed == ERROR_SUCCESS && modified) key->lastWriteTime = FileTimeNow();
    return changed;
  });
}

LONG CopyName(const std::string& text, LPSTR buffer, LPDWORD capacity) {
  if (buffer == nullptr || capacity == nullptr) return ERROR_INVALID_PARAMETER;
  // Capacity counts the terminating zero, so text of 5 characters needs 6.
  if (text.size() + 1 > *capacity) return ERROR_MORE_DATA;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *capacity = static_cast<DWORD>(text.size());
  return ERROR_SUCCESS;
}

}  // namespace vex_registry
