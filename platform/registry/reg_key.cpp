// RegKey: the tree of one hive in memory, its names indexed as Windows compares them.
#include "platform/registry/reg_key.h"

#include <algorithm>
#include <array>

#include "platform/base/cstring.h"
#include "platform/base/systime.h"

namespace vex_registry {

namespace {

// Fewer subkeys or values than this are searched in turn.
constexpr size_t kIndexFrom = 16;

// Every lookup folds a name, a path's worth of them per call: a table, not a call per byte.
const std::array<char, 256>& UpperCase() {
  // Built once on first use with one entry per byte value, so folding costs one table read per
  // character.
  static const auto upper = [] {
    std::array<char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
      table[byte] = CharUpper1252(static_cast<char>(byte));
    return table;
  }();
  return upper;
}

}  // namespace

std::string FoldedName(std::string_view name) {
  const std::array<char, 256>& upper = UpperCase();
  std::string folded(name);
  for (char& ch : folded) ch = upper[static_cast<unsigned char>(ch)];
  return folded;
}

bool SameName(std::string_view a, std::string_view b) {
  // Folding maps byte to byte and keeps the length, so names of different lengths can never match.
  if (a.size() != b.size()) return false;
  const std::array<char, 256>& upper = UpperCase();
  for (size_t i = 0; i < a.size(); ++i) {
    if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])])
      return false;
  }
  return true;
}

uint64_t FileTimeNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // The two 32-bit halves joined into one 64-bit count.
  return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

uint32_t FoldedHash(std::string_view name) {
  // FNV-1a over the folded bytes.
  const std::array<char, 256>& upper = UpperCase();
  uint32_t hash = 2166136261u;
  for (char ch : name) {
    hash ^= static_cast<unsigned char>(upper[static_cast<unsigned char>(ch)]);
    hash *= 16777619u;
  }
  return hash;
}

void NameIndex::Resize(size_t count) {
  // Never fewer than 32 slots, otherwise the least power of two of at least 2 * count: 16 names
  // give 32 slots, 20 give 64. m_shift then keeps the top bits of Home's 32-bit product, 27 of
  // them dropped for 32 slots.
  unsigned bits = 5;
  while ((size_t{1} << bits) < 2 * count) ++bits;
  m_slots.assign(size_t{1} << bits, Slot());
  m_shift = 32 - bits;
}

void NameIndex::Insert(uint32_t hash, size_t place) {
  size_t at = Home(hash);
  while (m_slots[at].placePlusOne != 0) at = (at + 1) & (m_slots.size() - 1);
  m_slots[at] = Slot{hash, static_cast<uint32_t>(place + 1)};
}

void NameIndex::Add(std::string_view name, size_t place) {
  // Grows before the table would pass half full: with 32 slots and 16 names, the 17th makes 34 >
  // 32, and the table becomes 64 slots.
  if (2 * (m_count + 1) > m_slots.size()) {
    // Moved out first because Resize replaces m_slots; the stored hashes let every place go in
    // again without reading a name.
    const std::vector<Slot> old = std::move(m_slots);
    Resize(m_count + 1);
    for (const Slot& slot : old) {
      if (slot.placePlusOne != 0) Insert(slot.hash, slot.placePlusOne - 1);
    }
  }
  Insert(FoldedHash(name), place);
  ++m_count;
}

RegKey* RegKey::FindSubkey(std::string_view subkeyName) const {
  if (m_subkeyIndex.Empty()) {
    for (const auto& subkey : m_subkeys) {
      if (SameName(subkey->name, subkeyName)) return subkey.get();
    }
    return nullptr;
  }
  const size_t place = m_subkeyIndex.Find(subkeyName, SubkeyNameAt());
  return place != NameIndex::kNone ? m_subkeys[place].get() : nullptr;
}

RegValue* RegKey::FindValue(std::string_view valueName) {
  if (m_valueIndex.Empty()) {
    for (RegValue& value : m_values) {
      if (SameName(value.name, valueName)) return &value;
    }
    return nullptr;
  }
  const size_t place = m_valueIndex.Find(valueName, ValueNameAt());
  return place != NameIndex::kNone ? &m_values[place] : nullptr;
}

RegKey* RegKey::Find(const std::vector<std::string>& path) {
  RegKey* key = this;
  for (const std::string& part : path) {
    key = key->FindSubkey(part);
    if (key == nullptr) return nullptr;
  }
  return key;
}

RegKey& RegKey::AddSubkey(std::string_view subkeyName) {
  auto subkey = std::make_unique<RegKey>();
  subkey->name = std::string(subkeyName);
  // The key sits behind its own pointer, so this reference stays valid when the vector grows.
  RegKey& added = *subkey;
  m_subkeys.push_back(std::move(subkey));
  // Once an index exists each new subkey goes into it; the 16th subkey builds it from the whole
  // list, and before that lookups search in turn.
  if (!m_subkeyIndex.Empty()) {
    m_subkeyIndex.Add(added.name, m_subkeys.size() - 1);
  } else if (m_subkeys.size() == kIndexFrom) {
    m_subkeyIndex.Rebuild(m_subkeys.size(), SubkeyNameAt());
  }
  return added;
}

RegValue& RegKey::AddValue(std::string_view valueName) {
  m_values.push_back(RegValue{std::string(valueName), 0, {}});
  if (!m_valueIndex.Empty()) {
    m_valueIndex.Add(valueName, m_values.size() - 1);
  } else if (m_values.size() == kIndexFrom) {
    m_valueIndex.Rebuild(m_values.size(), ValueNameAt());
  }
  // This reference points into the vector, so a later AddValue or RemoveValue can move it.
  return m_values.back();
}

// The places behind a removed one move up, so an index is made anew.
void RegKey::RemoveSubkey(const RegKey& subkey) {
  // subkey must be one of this key's own; once it is erased, every reference to it is gone.
  m_subkeys.erase(std::find_if(m_subkeys.begin(), m_subkeys.end(),
                               [&](const auto& each) { return each.get() == &subkey; }));
  // An index in use is rebuilt for the shifted places, and it stays in use even under 16 entries
  // until the list is empty.
  if (!m_subkeyIndex.Empty()) m_subkeyIndex.Rebuild(m_subkeys.size(), SubkeyNameAt());
}

void RegKey::RemoveValue(const RegValue& value) {
  // The place is worked out from value's address, so value must be an element of m_values.
  m_values.erase(m_values.begin() + (&value - m_values.data()));
  if (!m_valueIndex.Empty()) m_valueIndex.Rebuild(m_values.size(), ValueNameAt());
}

}  // namespace vex_registry
