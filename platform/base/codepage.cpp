// Windows-1252 and UTF-8 conversion; path conversion between the inside and the Linux form.
#include "platform/base/codepage.h"

#include <algorithm>
#include <array>

namespace {

// 0x80-0x9F: the only range where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Bytes outside 0x80-0x9F keep their number as the code point, as in Latin-1; for example 0xE9
// gives U+00E9.
char32_t CodePointOf(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// The byte for a code point, or '?' when Windows-1252 has none.
char ByteOf(char32_t codePoint) {
  // ASCII and 0xA0-0xFF map straight back to the byte of the same number; any other code point is
  // searched for in the table, and its index plus 0x80 is the byte.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
    return static_cast<char>(codePoint);
  const auto found = std::find(kHighControls.begin(), kHighControls.end(), codePoint);
  if (found == kHighControls.end()) return '?';
  return static_cast<char>(0x80 + (found - kHighControls.begin()));
}

// Writes one to three bytes; for example U+00E9 is below 0x800, so it becomes 0xC0|(0xE9>>6) =
// 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    // Windows-1252 reaches no further than U+2122.
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Decodes one well-formed sequence at text[pos] and returns its length, or 0 when the bytes
// there are not one: stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF.
size_t DecodeUtf8(std::string_view text, size_t pos, char32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t length;
  char32_t minimum;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text fails instead of reading past it.
  if (pos + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800, so it returns
  // 0.
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(ch)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    char32_t codePoint = 0;
    const size_t length = DecodeUtf8(text, pos, codePoint);
    if (length == 0) {
      out += '?';
      ++pos;
    } else {
      out += ByteOf(codePoint);
      pos += length;
    }
  }
  return out;
}

std::string PathToLinux(LPCTSTR insidePath) {
  if (insidePath == nullptr) return {};
  std::string path = Cp1252ToUtf8(insidePath);
  // Both separators are ASCII, and UTF-8 multibyte sequences hold only bytes of 0x80 and above, so
  // the replacement never splits a character.
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

CString PathFromLinux(const std::string& linuxPath) {
  std::string path = Utf8ToCp1252(linuxPath);
  std::replace(path.begin(), path.end(), '/', '\\');
  return CString(path);
}

std::u16string Cp1252ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // The cast keeps the value, because every code point CodePointOf yields is below 0x10000.
  for (const char byte : text) out += static_cast<char16_t>(CodePointOf(static_cast<unsigned char>(byte)));
  return out;
}

std::string Utf16ToCp1252(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  // Each unit is converted alone, so a surrogate unit finds no match and a character outside the
  // BMP becomes two '?'.
  for (const char16_t unit : text) out += ByteOf(unit);
  return out;
}
