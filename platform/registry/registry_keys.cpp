// RegConnectRegistry, RegCreateKeyEx, RegOpenKeyEx, RegCloseKey, RegDeleteKey, RegEnumKeyEx,
// RegQueryInfoKey, RegFlushKey.
#include <algorithm>

#include "platform/base/computer_name.h"
#include "platform/base/cstring.h"
#include "platform/registry/key_handles.h"
#include "platform/registry/registry.h"

using namespace vex_registry;

namespace {

// Null, empty or a bare pair of backslashes counts as local; otherwise a leading pair is dropped,
// so \\NAME and NAME compare alike, without regard to case. If GetComputerName fails, no name is
// local.
bool IsLocalMachine(LPCSTR machineName) {
  if (machineName == nullptr) return true;
  CString name(machineName);
  if (name.Left(2) == "\\\\") name = name.Mid(2);
  if (name.IsEmpty()) return true;
  char local[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof local;
  return GetComputerName(local, &size) && name.CompareNoCase(local) == 0;
}

void StoreFileTime(uint64_t time, LPFILETIME fileTime) {
  if (fileTime == nullptr) return;
  fileTime->dwLowDateTime = static_cast<DWORD>(time);
  fileTime->dwHighDateTime = static_cast<DWORD>(time >> 32);
}

// Walks parts below key, creating what is missing; says whether anything was created.
RegKey* CreatePath(RegKey* key, const std::vector<std::string>& parts, LPCSTR keyClass,
                   std::vector<std::string>& spelled, bool& created) {
  created = false;
  for (const std::string& part : parts) {
    RegKey* next = key->FindSubkey(part);
    if (next == nullptr) {
      // Each new level stamps its parent, which gains a subkey, and itself with the same time.
      uint64_t now = FileTimeNow();
      key->lastWriteTime = now;
      next = &key->AddSubkey(part);
      next->lastWriteTime = now;
      created = true;
    }
    // spelled takes the name as stored, so an existing key keeps its own case in the handle's
    // path.
    spelled.push_back(next->name);
    key = next;
  }
  // Once one level is created every level below it is new too, so created means the last key is
  // new; only that key takes the class, and an existing key keeps its own.
  if (created && keyClass != nullptr) key->className = keyClass;
  return key;
}

// The steps RegCreateKeyEx and RegOpenKeyEx begin with: the handle's key and the parts of the
// path below it.
LONG StartBelow(HKEY key, LPCSTR subKey, PHKEY result, LONG badPath, OpenKey& parent,
                std::vector<std::string>& parts) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  LONG code = LookUpHandle(key, parent);
  if (code != ERROR_SUCCESS) return code;
  // badPath lets each caller pick what a malformed subKey gives: ERROR_BAD_PATHNAME for create,
  // ERROR_FILE_NOT_FOUND for open.
  return SplitKeyPath(subKey, parts) ? ERROR_SUCCESS : badPath;
}

}  // namespace

LONG RegConnectRegistry(LPCSTR machineName, HKEY key, PHKEY result) {
  return GuardExport([&]() -> LONG {
    // Checked in this order: result, then machine, then root, so a remote name with HKEY_USERS
    // gives ERROR_BAD_NETPATH.
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    if (!IsLocalMachine(machineName)) return ERROR_BAD_NETPATH;
    if (key != HKEY_CURRENT_USER && key != HKEY_LOCAL_MACHINE && key != HKEY_CLASSES_ROOT)
      return ERROR_INVALID_HANDLE;
    *result = key;
    return ERROR_SUCCESS;
  });
}

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR keyClass, DWORD, REGSAM desired,
                    const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
  return GuardExport([&]() -> LONG {
    OpenKey parent;
    std::vector<std::string> parts;
    LONG code = StartBelow(key, subKey, result, ERROR_BAD_PATHNAME, parent, parts);
    if (code != ERROR_SUCCESS) return code;

    // Checked before the hive is touched: a parent 510 levels deep with a three-part subKey makes
    // 513 > 512 and is refused.
    if (parent.path.size() + parts.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
    for (const std::string& part : parts) {
      if (part.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
    }

    OpenKey opened{parent.hive, {}, desired};
    bool created = false;
    code = HiveFile::Update(parent.hive, [&](RegKey& root, bool& modified) -> LONG {
      RegKey* start = root.Find(parent.path);
      if (start == nullptr) return ERROR_KEY_DELETED;
      opened.path = parent.path;
      // KEY_CREATE_SUB_KEY is needed only when something must be made; opening an existing path
      // through RegCreateKeyEx needs no right on the parent.
      if (start->Find(parts) == nullptr && CheckAccess(parent, KEY_CREATE_SUB_KEY) != 0)
        return ERROR_ACCESS_DENIED;
      CreatePath(start, parts, keyClass, opened.path, created);
      modified = created;
      return ERROR_SUCCESS;
    });
    if (code != ERROR_SUCCESS) return code;
    *result = AddHandle(std::move(opened));
    if (disposition != nullptr)
      *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  return GuardExport([&]() -> LONG {
    OpenKey parent;
    std::vector<std::string> parts;
    LONG code = StartBelow(key, subKey, result, ERROR_FILE_NOT_FOUND, parent, parts);
    if (code != ERROR_SUCCESS) return code;

    // The new handle takes the rights asked for; none are checked against the parent's.
    OpenKey opened{parent.hive, parent.path, desired};
    code = HiveFile::Read(parent.hive, [&](RegKey& root) -> LONG {
      RegKey* found = root.Find(parent.path);
      if (found == nullptr) return ERROR_KEY_DELETED;
      for (const std::string& part : parts) {
        found = found->FindSubkey(part);
        if (found == nullptr) return ERROR_FILE_NOT_FOUND;
        opened.path.push_back(found->name);
      }
      return ERROR_SUCCESS;
    });
    if (code != ERROR_SUCCESS) return code;
    *result = AddHandle(std::move(opened));
    return ERROR_SUCCESS;
  });
}

LONG RegCloseKey(HKEY key) {
  return GuardExport([&]() -> LONG {
    // Every predefined value closes successfully, even one with no hive; anything else must be in
    // the table, so a second close of the same handle gives ERROR_INVALID_HANDLE.
    if (IsPredefinedKey(key)) return ERROR_SUCCESS;
    return RemoveHandle(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  });
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
  return GuardExport([&]() -> LONG {
    std::vector<std::string> parts;
    // Refused before splitting because the last part is taken below, and an empty path has none.
    if (subKey == nullptr || *subKey == '\0') return ERROR_INVALID_PARAMETER;
    if (!SplitKeyPath(subKey, parts)) return ERROR_FILE_NOT_FOUND;
    // A\B below the handle's key splits into the parent path A and the key B to delete.
    std::string last = parts.back();
    parts.pop_back();
    // Windows asks for no right on the parent: deleting needs DELETE on the key itself, which
    // this store does not track.
    return ChangeKey(key, 0, [&](RegKey& start, bool& modified) -> LONG {
      RegKey* parent = start.Find(parts);
      RegKey* target = parent != nullptr ? parent->FindSubkey(last) : nullptr;
      if (target == nullptr) return ERROR_FILE_NOT_FOUND;
      if (!target->Subkeys().empty()) return ERROR_ACCESS_DENIED;
      // Handles to the deleted key stay in the table; since they name it by path, calls through
      // them give ERROR_KEY_DELETED until a key of that path exists again.
      parent->RemoveSubkey(*target);
      // ChangeKey also stamps the handle's own key, so for A\B both it and A get the time; for a
      // single part they are the same key.
      parent->lastWriteTime = FileTimeNow();
      modified = true;
      return ERROR_SUCCESS;
    });
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameChars, LPDWORD, LPSTR keyClass,
                  LPDWORD classChars, LPFILETIME lastWriteTime) {
  return GuardExport([&]() -> LONG {
    if (name == nullptr || nameChars == nullptr) return ERROR_INVALID_PARAMETER;
    if (keyClass != nullptr && classChars == nullptr) return ERROR_INVALID_PARAMETER;
    return ReadKey(key, KEY_ENUMERATE_SUB_KEYS, [&](RegKey& parent) -> LONG {
      if (index >= parent.Subkeys().size()) return ERROR_NO_MORE_ITEMS;
      const RegKey& subkey = *parent.Subkeys()[index];
      // On entry *nameChars is the buffer size including the terminating zero; on success it
      // becomes the length without it. A name that does not fit leaves the class and time
      // untouched.
      LONG code = CopyName(subkey.name, name, nameChars);
      if (code == ERROR_SUCCESS && keyClass != nullptr)
        code = CopyName(subkey.className, keyClass, classChars);
      if (code == ERROR_SUCCESS) StoreFileTime(subkey.lastWriteTime, lastWriteTime);
      return code;
    });
  });
}

LONG RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classChars, LPDWORD, LPDWORD subKeys,
                     LPDWORD maxSubKeyChars, LPDWORD maxClassChars, LPDWORD values,
                     LPDWORD maxValueNameChars, LPDWORD maxValueBytes,
                     LPDWORD securityDescriptorBytes, LPFILETIME lastWriteTime) {
  return GuardExport([&]() -> LONG {
    if (keyClass != nullptr && classChars == nullptr) return ERROR_INVALID_PARAMETER;
    return ReadKey(key, KEY_QUERY_VALUE, [&](RegKey& found) -> LONG {
      if (keyClass != nullptr) {
        // A class that does not fit fails the whole call with ERROR_MORE_DATA before any count is
        // stored.
        LONG code = CopyName(found.className, keyClass, classChars);
        if (code != ERROR_SUCCESS) return code;
      } else if (classChars != nullptr) {
        *classChars = static_cast<DWORD>(found.className.size());
      }
      // Lengths are in characters without the terminating zero and data sizes in bytes; a key with
      // no subkeys or values reports 0 for each.
      size_t longestName = 0, longestClass = 0, longestValueName = 0, longestData = 0;
      for (const auto& subkey : found.Subkeys()) {
        longestName = std::max(longestName, subkey->name.size());
        longestClass = std::max(longestClass, subkey->className.size());
      }
      for (const RegValue& value : found.Values()) {
        longestValueName = std::max(longestValueName, value.name.size());
        longestData = std::max(longestData, value.data.size());
      }
      auto store = [](LPDWORD target, size_t value) {
        if (target != nullptr) *target = static_cast<DWORD>(value);
      };
      store(subKeys, found.Subkeys().size());
      store(maxSubKeyChars, longestName);
      store(maxClassChars, longestClass);
      store(values, found.Values().size());
      store(maxValueNameChars, longestValueName);
      store(maxValueBytes, longestData);
      store(securityDescriptorBytes, 0);
      StoreFileTime(found.lastWriteTime, lastWriteTime);
      return ERROR_SUCCESS;
    });
  });
}

LONG RegFlushKey(HKEY key) {
  return GuardExport([&]() -> LONG {
    OpenKey open;
    // Only the handle is checked: a table entry or one of the three roots succeeds, and anything
    // else, HKEY_USERS included, gives ERROR_INVALID_HANDLE.
    return LookUpHandle(key, open);
  });
}
