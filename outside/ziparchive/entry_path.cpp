// InsideEntryName, SafeRelativePath.
#include "outside/ziparchive/entry_path.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/base/codepage.h"

namespace {

// Continuation bytes and bytes that cannot lead a sequence count as length 1, so the caller's loop
// always advances and passes such a byte to the conversion on its own.
size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

bool IsSeparator(char ch) {
  return ch == '/' || ch == '\\';
}

}  // namespace

std::string InsideEntryName(const std::string& utf8Name) {
  std::string inside;
  for (size_t pos = 0; pos < utf8Name.size();) {
    // A sequence cut short by the end of the name is clipped to the bytes that are left, so substr
    // never reads past the end.
    const size_t length =
        std::min(SequenceLength(static_cast<unsigned char>(utf8Name[pos])), utf8Name.size() - pos);
    const std::string character = utf8Name.substr(pos, length);
    pos += length;
    if (character == "/") {
      inside += '\\';
      continue;
    }
    const std::string converted = Utf8ToCp1252(character);
    // Each character is converted on its own; a result of "?" from anything but "?" itself is
    // taken as a character Windows-1252 lacks.
    inside += converted == "?" && character != "?" ? std::string("_") : converted;
  }
  return inside;
}

bool SafeRelativePath(const std::string& utf8Name, std::string& relative) {
  relative.clear();
  // A leading "/" or "\" and a drive prefix such as "C:" both make the name absolute.
  if (utf8Name.empty() || IsSeparator(utf8Name[0])) return false;
  if (utf8Name.size() >= 2 && utf8Name[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(utf8Name[0])))
    return false;
  std::vector<std::string> parts;
  size_t start = 0;
  // The `<=` takes the part after the last separator too. For example, "a/./b/../c" gives parts a
  // and c, "a/.." folds to nothing, and "../x" fails.
  while (start <= utf8Name.size()) {
    size_t end = start;
    while (end < utf8Name.size() && !IsSeparator(utf8Name[end])) ++end;
    const std::string part = utf8Name.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  for (const std::string& part : parts) relative += (relative.empty() ? "" : "/") + part;
  return true;
}
