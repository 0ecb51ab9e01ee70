// The hive file is line-based, fields separated by tabs:
//   VEX registry hive 1
//   K <key path below the root> <last write time> <class>
//   V <value name> <type> <data as hex>
// Keys follow in depth-first order, each followed by its values; names and classes escape the
// bytes below 0x20, '%' and those from 0x7F up as %XX, so every byte survives and the file stays
// plain ASCII. Lines may end in CR LF and the file may start with a UTF-8 byte-order mark, as a
// file edited on Windows does; an empty file is an empty hive.
//
// A key whose path is longer than kWholePathLimit is written as "\<depth>\<name>": a child of
// the key at that depth on the way down to the previous key line (0 is the root). Written whole,
// the paths of a deep tree would grow with the square of its depth (a key at 512 levels of
// 255-character names repeats 130 KB on each of its ancestors' lines). A path never starts with a
// backslash, so no earlier file holds such a line, and a hive of ordinary paths is written
// exactly as before.
#include "platform/registry/hive_text.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "platform/registry/registry.h"

namespace vex_registry {

namespace {

constexpr std::string_view kHeader = "VEX registry hive 1";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kWholePathLimit = 1024;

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

// The four fields of a K or V line; false for any other count.
bool SplitFields(std::string_view line, std::string_view (&fields)[4]) {
  size_t start = 0;
  for (size_t i = 0; i < 4; ++i) {
    size_t tab = line.find('\t', start);
    if ((tab == std::string_view::npos) != (i == 3)) return false;
    fields[i] = line.substr(start, tab - start);
    start = tab + 1;
  }
  return true;
}

void AppendKeyLine(const RegKey& key, std::string_view path, std::string& out) {
  out += "K\t";
  out += path;
  out += '\t';
  out += std::to_string(key.lastWriteTime);
  out += '\t';
  AppendEscaped(out, key.className);
  out += '\n';
}

void AppendValueLines(const RegKey& key, std::string& out) {
  static const char digits[] = "0123456789abcdef";
  for (const RegValue& value : key.Values()) {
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
}

// path holds the key's escaped path on entry and again on return.
void SerializeKey(const RegKey& key, size_t depth, std::string& path, std::string& out) {
  if (path.size() <= kWholePathLimit) {
    AppendKeyLine(key, path, out);
  } else {
    // Appended piece by piece: the Release build's restrict check takes "\\" + text for an
    // overlapping copy.
    std::string below(1, '\\');
    below += std::to_string(depth - 1);
    below += '\\';
    AppendEscaped(below, key.name);
    AppendKeyLine(key, below, out);
  }
  AppendValueLines(key, out);
  const size_t length = path.size();
  for (const auto& subkey : key.Subkeys()) {
    if (depth > 0) path += '\\';
    AppendEscaped(path, subkey->name);
    SerializeKey(*subkey, depth + 1, path, out);
    path.resize(length);
  }
}

// The keys of a K line's path below chain.back(), created where missing and pushed onto chain;
// false for an empty part, a name longer than Windows allows or with a zero byte, which no call
// could name, or a key deeper than Windows' registry goes.
bool WalkDown(std::string_view path, std::vector<RegKey*>& chain) {
  size_t start = 0;
  while (start < path.size()) {
    size_t slash = path.find('\\', start);
    std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part.size() > kMaxKeyNameLength || chain.size() > kMaxKeyDepth ||
        part.find('\0') != std::string_view::npos)
      return false;
    RegKey* next = chain.back()->FindSubkey(part);
    chain.push_back(next != nullptr ? next : &chain.back()->AddSubkey(part));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// The keys down to the key of the previous K line, and that line's whole path while it had one.
struct KeyChain {
  std::vector<RegKey*> keys;  // the root first
  std::string path;
  bool pathKnown = false;
};

// How far path shares whole parts with the chain's path, which was checked when it was read:
// the number of parts, and where the rest of path starts.
std::pair<size_t, size_t> SharedParts(std::string_view path, const KeyChain& chain) {
  if (!chain.pathKnown) return {0, 0};
  const std::string_view before = chain.path;
  size_t parts = 0, at = 0;
  while (at < path.size() && at < before.size()) {
    const size_t end = std::min(path.find('\\', at), path.size());
    if (end == at || end > before.size() || path.substr(at, end - at) != before.substr(at, end - at) ||
        (end < before.size() && before[end] != '\\'))
      break;
    ++parts;
    at = end < path.size() ? end + 1 : end;
  }
  return {parts, at};
}

// Each K line makes its key the end of the chain.
bool ParseKeyLine(const std::string_view (&fields)[4], KeyChain& chain) {
  std::string path, className;
  uint64_t time = 0;
  if (!Unescape(fields[1], path) || !ParseNumber(fields[2], time) ||
      !Unescape(fields[3], className))
    return false;
  std::string_view below = path;
  size_t depth = 0;
  if (!below.empty() && below[0] == '\\') {
    const size_t slash = below.find('\\', 1);
    if (slash == std::string_view::npos || !ParseNumber(below.substr(1, slash - 1), depth) ||
        depth >= chain.keys.size() || slash + 1 == below.size())
      return false;
    below.remove_prefix(slash + 1);
    chain.pathKnown = false;
  } else {
    // Siblings share their parent's path: walked once, not again for each.
    const auto [parts, rest] = SharedParts(below, chain);
    depth = parts;
    below.remove_prefix(rest);
    chain.path = path;
    chain.pathKnown = true;
  }
  chain.keys.resize(depth + 1);
  if (!WalkDown(below, chain.keys)) return false;
  chain.keys.back()->lastWriteTime = time;
  chain.keys.back()->className = className;
  return true;
}

bool ParseValueLine(const std::string_view (&fields)[4], RegKey* current) {
  std::string name, data;
  DWORD type = 0;
  if (current == nullptr || !Unescape(fields[1], name) || !ParseNumber(fields[2], type) ||
      !DecodeHex(fields[3], data) || name.find('\0') != std::string::npos)
    return false;
  RegValue* value = current->FindValue(name);
  if (value == nullptr) value = &current->AddValue(name);
  value->type = type;
  value->data = std::move(data);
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

}  // namespace

LONG ParseHive(std::string_view text, RegKey& root, size_t& badLine) {
  size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0, number = 1;
  std::string_view line;
  badLine = 1;
  if (!NextLine(text, pos, line)) return ERROR_SUCCESS;
  if (line != kHeader) return ERROR_BADDB;
  KeyChain chain;
  while (NextLine(text, pos, line)) {
    ++number;
    if (line.empty()) continue;
    std::string_view fields[4];
    bool ok = SplitFields(line, fields);
    if (ok && fields[0] == "K") {
      if (chain.keys.empty()) chain.keys.push_back(&root);
      ok = ParseKeyLine(fields, chain);
    } else if (ok && fields[0] == "V") {
      ok = ParseValueLine(fields, chain.keys.empty() ? nullptr : chain.keys.back());
    } else {
      ok = false;
    }
    if (!ok) {
      badLine = number;
      return ERROR_BADDB;
    }
  }
  return ERROR_SUCCESS;
}

std::string SerializeHive(const RegKey& root) {
  std::string out(kHeader);
  out += '\n';
  std::string path;
  SerializeKey(root, 0, path, out);
  return out;
}

}  // namespace vex_registry
