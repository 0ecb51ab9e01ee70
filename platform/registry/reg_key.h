// One registry hive as a tree in memory. Internal to the registry stand-in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

// Registry names compare like Windows compares them: without regard to the case of
// Windows-1252 letters. Two names are the same exactly when their folded forms are equal.
std::string FoldedName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);
uint32_t FoldedHash(std::string_view name);

// The places of names in a list, found by the hash of the folded name in an open-addressed
// table: a name that is not there is known without touching any other name, and the table holds
// no copies of the names.
class NameIndex {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  bool Empty() const { return m_count == 0; }
  // nameAt(place) gives the name at a place of the list.
  template <class NameAt>
  size_t Find(std::string_view name, const NameAt& nameAt) const {
    if (m_slots.empty()) return kNone;
    const uint32_t hash = FoldedHash(name);
    for (size_t at = Home(hash);; at = (at + 1) & (m_slots.size() - 1)) {
      const Slot& slot = m_slots[at];
      if (slot.placePlusOne == 0) return kNone;
      if (slot.hash == hash && SameName(nameAt(slot.placePlusOne - 1), name))
        return slot.placePlusOne - 1;
    }
  }
  void Add(std::string_view name, size_t place);
  // The list's first count places anew, after places moved.
  template <class NameAt>
  void Rebuild(size_t count, const NameAt& nameAt) {
    Resize(count);
    for (size_t place = 0; place < count; ++place) Insert(FoldedHash(nameAt(place)), place);
    m_count = count;
  }

 private:
  struct Slot {
    uint32_t hash = 0;
    uint32_t placePlusOne = 0;  // 0: a free slot
  };
  size_t Home(uint32_t hash) const { return (hash * 2654435769u) >> m_shift; }
  // An empty table of at least twice count slots.
  void Resize(size_t count);
  void Insert(uint32_t hash, size_t place);

  std::vector<Slot> m_slots;  // a power of two of them, at most half in use
  unsigned m_shift = 32;
  size_t m_count = 0;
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
  auto SubkeyNameAt() const {
    return [this](size_t place) -> std::string_view { return m_subkeys[place]->name; };
  }
  auto ValueNameAt() const {
    return [this](size_t place) -> std::string_view { return m_values[place].name; };
  }

  std::vector<std::unique_ptr<RegKey>> m_subkeys;
  std::vector<RegValue> m_values;
  // Each either empty and unused, or holding every subkey or value.
  NameIndex m_subkeyIndex;
  NameIndex m_valueIndex;
};

uint64_t FileTimeNow();

}  // namespace vex_registry
