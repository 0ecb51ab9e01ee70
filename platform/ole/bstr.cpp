// SysAllocString and friends, and the Windows-1252 <-> UTF-16 conversion of dispatch text.
#include "platform/ole/bstr.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/codepage.h"

namespace {

// The length prefix sits right before the characters the BSTR points at.
DWORD* Header(BSTR text) {
  // The pointer that malloc returned is this header, so it is also what gets freed.
  return reinterpret_cast<DWORD*>(text) - 1;
}

BSTR AllocBytes(const void* bytes, UINT byteLength) {
  // Prefix, characters and a two-byte zero; one more byte keeps an odd length terminated.
  void* block = std::malloc(sizeof(DWORD) + byteLength + sizeof(OLECHAR) + 1);
  if (block == nullptr) return nullptr;
  *static_cast<DWORD*>(block) = byteLength;
  BYTE* data = static_cast<BYTE*>(block) + sizeof(DWORD);
  // A null source gives zeroed characters, which is how SysAllocStringLen with NULL behaves.
  if (bytes != nullptr)
    std::memcpy(data, bytes, byteLength);
  else
    std::memset(data, 0, byteLength);
  std::memset(data + byteLength, 0, sizeof(OLECHAR) + 1);
  return reinterpret_cast<BSTR>(data);
}

size_t Utf16Length(LPCOLESTR text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp) {
  // Each range picks the shortest form. For example, U+20AC is at least 0x800 and below 0x10000,
  // so it becomes the three bytes E2 82 AC.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

BSTR SysAllocString(LPCOLESTR text) {
  if (text == nullptr) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(Utf16Length(text)));
}

BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
  return AllocBytes(text, length * static_cast<UINT>(sizeof(OLECHAR)));
}

BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) {
  return AllocBytes(bytes, length);
}

int SysReAllocString(BSTR* target, LPCOLESTR text) {
  if (target == nullptr) return FALSE;
  // The copy is made before the old string is freed, so a failed allocation leaves *target
  // untouched. A null text frees *target and leaves it null.
  BSTR copy = SysAllocString(text);
  if (copy == nullptr && text != nullptr) return FALSE;
  SysFreeString(*target);
  *target = copy;
  return TRUE;
}

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(Header(text));
}

UINT SysStringLen(BSTR text) {
  // The byte count is divided by two, so an odd length made by SysAllocStringByteLen rounds down,
  // for example 5 bytes giving 2 characters.
  return text == nullptr ? 0 : *Header(text) / static_cast<UINT>(sizeof(OLECHAR));
}

UINT SysStringByteLen(BSTR text) {
  return text == nullptr ? 0 : *Header(text);
}

namespace vex::ole {

std::u16string Utf16FromAnsi(LPCSTR text) {
  return text == nullptr ? std::u16string() : Utf16FromAnsi(text, std::strlen(text));
}

std::u16string Utf16FromAnsi(LPCSTR text, size_t length) {
  // Every byte has a code point below 0x10000, so the UTF-8 form holds sequences of one to
  // three bytes only.
  const std::string utf8 = Cp1252ToUtf8(std::string_view(text, length));
  std::u16string out;
  // Each input byte becomes one UTF-16 unit, so length is exactly the size the output needs.
  out.reserve(length);
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    char32_t cp = lead;
    int extra = 0;
    // For example, E2 82 AC gives cp = 2, then (2 << 6) | 2 = 0x82, then (0x82 << 6) | 0x2C =
    // 0x20AC.
    if (lead >= 0xE0) {
      cp = lead & 0x0F;
      extra = 2;
    } else if (lead >= 0xC0) {
      cp = lead & 0x1F;
      extra = 1;
    }
    // The bounds check keeps a sequence cut short at the end from reading past the string.
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += static_cast<char16_t>(cp);
    i += 1 + extra;
  }
  return out;
}

CString AnsiFromUtf16(const OLECHAR* text, size_t length) {
  std::string utf8;
  utf8.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = '?';  // a lone surrogate
    }
    AppendUtf8(utf8, cp);
  }
  return CString(Utf8ToCp1252(utf8));
}

BSTR AllocSysStringFromAnsi(LPCSTR text) {
  const std::u16string wide = Utf16FromAnsi(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

CString AnsiFromBstr(BSTR text) {
  // The length comes from the header rather than the first zero, so zeros inside the text are
  // kept.
  return text == nullptr ? CString() : AnsiFromUtf16(text, SysStringLen(text));
}

}  // namespace vex::ole
