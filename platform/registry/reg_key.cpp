// RegKey: the tree of one hive in memory, its names indexed as Windows compares them.
#include "platform/registry/reg_key.h"

#include <algorithm>
#include <array>

#include "platform/base/cstring.h"
#include "platform/base/systime.h"

namespace vex_registry {

std::string FoldedName(std::string_view name) {
  // Every lookup folds its name, a path's worth of them per call: a table, not a call per byte.
  static const auto upper = [] {
    std::array<char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
      table[byte] = CharUpper1252(static_cast<char>(byte));
    return table;
  }();
  std::string folded(name);
  for (char& ch : folded) ch = upper[static_cast<unsigned char>(ch)];
  return folded;
}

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
  auto it = m_subkeyIndex.find(FoldedName(subkeyName));
  return it != m_subkeyIndex.end() ? it->second : nullptr;
}

RegValue* RegKey::FindValue(std::string_view valueName) {
  auto it = m_valueIndex.find(FoldedName(valueName));
  return it != m_valueIndex.end() ? &m_values[it->second] : nullptr;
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
  RegKey& added = *subkey;
  m_subkeyIndex.emplace(FoldedName(subkeyName), &added);
  m_subkeys.push_back(std::move(subkey));
  return added;
}

RegValue& RegKey::AddValue(std::string_view valueName) {
  m_valueIndex.emplace(FoldedName(valueName), m_values.size());
  m_values.push_back(RegValue{std::string(valueName), 0, {}});
  return m_values.back();
}

void RegKey::RemoveSubkey(const RegKey& subkey) {
  m_subkeyIndex.erase(FoldedName(subkey.name));
  m_subkeys.erase(std::find_if(m_subkeys.begin(), m_subkeys.end(),
                               [&](const auto& each) { return each.get() == &subkey; }));
}

void RegKey::RemoveValue(const RegValue& value) {
  const size_t at = static_cast<size_t>(&value - m_values.data());
  m_valueIndex.erase(FoldedName(value.name));
  m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(at));
  // The values behind it moved up by one.
  for (auto& entry : m_valueIndex) {
    if (entry.second > at) --entry.second;
  }
}

}  // namespace vex_registry
