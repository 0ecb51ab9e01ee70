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
  return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

RegKey* RegKey::FindSubkey(std::string_view subkeyName) const {
  if (m_subkeyIndex.empty()) {
    for (const auto& subkey : m_subkeys) {
      if (SameName(subkey->name, subkeyName)) return subkey.get();
    }
    return nullptr;
  }
  auto it = m_subkeyIndex.find(FoldedName(subkeyName));
  return it != m_subkeyIndex.end() ? it->second : nullptr;
}

RegValue* RegKey::FindValue(std::string_view valueName) {
  if (m_valueIndex.empty()) {
    for (RegValue& value : m_values) {
      if (SameName(value.name, valueName)) return &value;
    }
    return nullptr;
  }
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
  m_subkeys.push_back(std::move(subkey));
  if (!m_subkeyIndex.empty()) {
    m_subkeyIndex.emplace(FoldedName(subkeyName), &added);
  } else if (m_subkeys.size() == kIndexFrom) {
    for (const auto& each : m_subkeys) m_subkeyIndex.emplace(FoldedName(each->name), each.get());
  }
  return added;
}

RegValue& RegKey::AddValue(std::string_view valueName) {
  m_values.push_back(RegValue{std::string(valueName), 0, {}});
  if (!m_valueIndex.empty()) {
    m_valueIndex.emplace(FoldedName(valueName), m_values.size() - 1);
  } else if (m_values.size() == kIndexFrom) {
    for (size_t at = 0; at < m_values.size(); ++at)
      m_valueIndex.emplace(FoldedName(m_values[at].name), at);
  }
  return m_values.back();
}

void RegKey::RemoveSubkey(const RegKey& subkey) {
  m_subkeyIndex.erase(FoldedName(subkey.name));
  m_subkeys.erase(std::find_if(m_subkeys.begin(), m_subkeys.end(),
                               [&](const auto& each) { return each.get() == &subkey; }));
}

void RegKey::RemoveValue(const RegValue& value) {
  const size_t at = static_cast<size_t>(&value - m_values.data());
  if (!m_valueIndex.empty()) {
    m_valueIndex.erase(FoldedName(value.name));
    // The values behind it move up by one.
    for (auto& entry : m_valueIndex) {
      if (entry.second > at) --entry.second;
    }
  }
  m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace vex_registry
