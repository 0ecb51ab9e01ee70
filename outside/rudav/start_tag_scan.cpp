// The attribute count of start tags, found before libxml2 reads them: it checks each attribute of
// a tag against all before it, so a tag of 100,000 attributes took half a minute.
#include <cstring>
#include <string_view>

#include "outside/rudav/rudav_internal.h"

namespace rudav {

namespace {

// Single bytes: UTF-8 and the other encodings that keep markup in ASCII.
struct ByteUnits {
  std::string_view text;
  size_t size() const { return text.size(); }
  unsigned operator[](size_t i) const { return static_cast<unsigned char>(text[i]); }
  // The next position of c from at on, or the size.
  size_t Find(size_t at, unsigned c) const {
    const size_t found = text.find(static_cast<char>(c), at);
    return found == std::string_view::npos ? text.size() : found;
  }
};

// UTF-16 in either byte order, one unit at a time.
struct Utf16Units {
  std::string_view text;
  bool bigEndian;
  size_t size() const { return text.size() / 2; }
  unsigned operator[](size_t i) const {
    const unsigned first = static_cast<unsigned char>(text[2 * i]);
    const unsigned second = static_cast<unsigned char>(text[2 * i + 1]);
    return bigEndian ? first << 8 | second : second << 8 | first;
  }
  size_t Find(size_t at, unsigned c) const {
    while (at < size() && (*this)[at] != c) ++at;
    return at;
  }
};

bool IsNameStart(unsigned c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

template <class Units>
bool StartsWith(const Units& units, size_t at, const char* prefix) {
  for (size_t k = 0; prefix[k] != '\0'; ++k) {
    if (at + k >= units.size() || units[at + k] != static_cast<unsigned char>(prefix[k]))
      return false;
  }
  return true;
}

// The position just past the next end, or the size when there is none.
template <class Units>
size_t SkipPast(const Units& units, size_t from, const char* end) {
  for (size_t at = from; at < units.size(); ++at) {
    if (StartsWith(units, at, end)) return at + std::strlen(end);
  }
  return units.size();
}

// Counts the "=" outside quotes of each start tag. Comments, CDATA sections and processing
// instructions are passed over; a declaration ends at its ">" or at the next "<", so the
// declarations inside a DOCTYPE's brackets are passed over one by one.
template <class Units>
bool Crowded(const Units& units, size_t maxAttributes) {
  const size_t size = units.size();
  size_t at = 0;
  while (at < size) {
    at = units.Find(at, '<');
    if (at == size) break;
    if (StartsWith(units, at, "<!--")) {
      at = SkipPast(units, at + 4, "-->");
      continue;
    }
    if (StartsWith(units, at, "<![CDATA[")) {
      at = SkipPast(units, at + 9, "]]>");
      continue;
    }
    if (StartsWith(units, at, "<?")) {
      at = SkipPast(units, at + 2, "?>");
      continue;
    }
    const bool declaration = StartsWith(units, at, "<!");
    if (!declaration && !(at + 1 < size && IsNameStart(units[at + 1]))) {
      ++at;  // an end tag, or a stray "<" the parser refuses
      continue;
    }
    size_t attributes = 0;
    unsigned quote = 0;
    for (++at; at < size; ++at) {
      const unsigned c = units[at];
      if (quote != 0) {
        at = units.Find(at, quote);
        if (at == size) break;
        quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        ++at;
        break;
      } else if (c == '<' && declaration) {
        break;
      } else if (c == '=' && !declaration && ++attributes > maxAttributes) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool HasCrowdedStartTag(std::string_view markup, size_t maxAttributes) {
  const auto byte = [&markup](size_t i) {
    return i < markup.size() ? static_cast<unsigned char>(markup[i]) : 0x100u;
  };
  if ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == '<' && byte(1) == 0))
    return Crowded(Utf16Units{markup, false}, maxAttributes);
  if ((byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0 && byte(1) == '<'))
    return Crowded(Utf16Units{markup, true}, maxAttributes);
  return Crowded(ByteUnits{markup}, maxAttributes);
}

}  // namespace rudav
