// One registry hive as a tree in memory. Internal to the registry stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/types.h"

namespace vex_registry {

// Windows' limits: keys nest at most 512 levels below a root, and a key's name has at most 255
// characters. A file that goes beyond them is damaged; no call makes such a key.
constexpr size_t kMaxKeyDepth = 512;
constexpr size_t kMaxKeyNameLength = 255;

struct RegValue {
  std::string name;  // Windows-1252, spelled as created
  DWORD type = 0;
  std::string data;  // the bytes exactly as set
};

// Subkeys and values keep their creation order, which enumeration follows. Where there are many,
// they are found by their folded names in an index, so a key with thousands of them is no slower
// to search than one with few; a few are searched in turn, which saves most keys an index.
class RegKey {
 public:
  std::string name;
  std::string className;
  uint64_t lastWriteTime = 0;  // Windows file time

  const std::vector<std::unique_ptr<RegKey>>& Subkeys() const { return m_subkeys; }
  const std::vector<RegValue>& Values() const { return m_values; }

  RegKey* FindSubkey(std::string_view subkeyName) const;
  RegValue* FindValue(std::string_view valueName);
  // The key at the end of path below this one, or null.
  RegKey* Find(const std::vector<std::string>& path);

  // For a name no subkey or value has yet.
  RegKey& AddSubkey(std::string_view subkeyName);
  RegValue& AddValue(std::string_view valueName);
  void RemoveSubkey(const RegKey& subkey);
  void RemoveValue(const RegValue& value);

 private:
  std::vector<std::unique_ptr<RegKey>> m_subkeys;
  std::vector<RegValue> m_values;
  // Each either empty and unused, or holding every subkey or value.
  std::unordered_map<std::string, RegKey*> m_subkeyIndex;  // by folded name
  std::unordered_map<std::string, size_t> m_valueIndex;    // folded name to place in m_values
};

// Registry names compare like Windows compares them: without regard to the case of
// Windows-1252 letters. Two names are the same exactly when their folded forms are equal.
std::string FoldedName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

uint64_t FileTimeNow();

}  // namespace vex_registry
