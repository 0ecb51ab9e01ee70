// The table behind the HKEY handles the registry stand-in gives out, and the steps every call
// shares: finding a handle's key in the current hive and changing it. Internal to the stand-in.
#pragma once

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/registry/hive_file.h"
#include "platform/registry/registry.h"

namespace vex_registry {

// A handle names its key by path, not by pointer: every call finds it again in the hive as the
// file holds it now.
struct OpenKey {
  Hive hive = Hive::CurrentUser;
  std::vector<std::string> path;  // spelled as stored
  REGSAM access = 0;
};

// The three kept roots, and the handles RegOpenKeyEx and RegCreateKeyEx gave out.
LONG LookUpHandle(HKEY handle, OpenKey& key);
HKEY AddHandle(OpenKey key);
bool RemoveHandle(HKEY handle);
bool IsPredefinedKey(HKEY handle);

LONG CheckAccess(const OpenKey& key, REGSAM needed);

// "A\B\C" into its parts; a trailing backslash is allowed, an empty part in between is not.
bool SplitKeyPath(LPCSTR subKey, std::vector<std::string>& parts);

using KeyReader = std::function<LONG(RegKey& key)>;
using KeyChange = std::function<LONG(RegKey& key, bool& modified)>;

// Runs the reader or the change on the handle's key in the current hive; a key another call has
// deleted gives ERROR_KEY_DELETED.
LONG ReadKey(HKEY handle, REGSAM needed, const KeyReader& reader);
LONG ChangeKey(HKEY handle, REGSAM needed, const KeyChange& change);

// Nothing throws out of an exported call.
template <class Call>
LONG GuardExport(Call call) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return ERROR_NOT_ENOUGH_MEMORY;
  } catch (...) {
    return ERROR_REGISTRY_IO_FAILED;
  }
}

// Copies text with its terminating zero into a buffer of capacity characters, as the Windows
// calls do: ERROR_MORE_DATA when it does not fit, and the length without the zero on success.
LONG CopyName(const std::string& text, LPSTR buffer, LPDWORD capacity);

}  // namespace vex_registry
