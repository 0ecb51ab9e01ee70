// One registry hive as a tree in memory, and the text file that holds it. Internal to the
// registry stand-in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace vex_registry {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine };

// Windows' limits: keys nest at most 512 levels below a root, and a key's name has at most 255
// characters. A file that goes beyond them is damaged; no call makes such a key.
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxKeyNameLength = 255;

struct RegValue {
  std::string name;  // Windows-1252, spelled as created
  DWORD type = 0;
  std::string data;  // the bytes exactly as set
};

struct RegKey {
  std::string name;
  std::string className;
  uint64_t lastWriteTime = 0;                    // Windows file time
  std::vector<RegValue> values;                  // in creation order
  std::vector<std::unique_ptr<RegKey>> subkeys;  // in creation order

  RegKey* FindSubkey(std::string_view subkeyName) const;
  RegValue* FindValue(std::string_view valueName);
  // The key at the end of path below this one, or null.
  RegKey* Find(const std::vector<std::string>& path);
};

// Registry names compare like Windows compares them: without regard to the case of
// Windows-1252 letters.
bool SameName(std::string_view a, std::string_view b);

uint64_t FileTimeNow();

// A change returns ERROR_SUCCESS and sets modified when the file has to be rewritten; any other
// result leaves the file as it was.
using HiveChange = std::function<LONG(RegKey& root, bool& modified)>;

class HiveFile {
 public:
  // The hive as it is on disk now; a missing file is an empty hive, and so is a damaged one once
  // it has been moved aside.
  static LONG Read(Hive hive, RegKey& root);
  // Re-reads the hive under its lock, applies the change and renames the new file into place,
  // so concurrent writers in other processes never lose each other's changes.
  static LONG Update(Hive hive, const HiveChange& change);
};

}  // namespace vex_registry
