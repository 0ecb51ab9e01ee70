// CString, the ANSI string of MFC, with the Windows-1252 case mapping CharUpper1252/CharLower1252.
#include "platform/base/cstring.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/base/exceptions.h"

namespace {

const char kWhitespace[] = " \t\n\r\v\f";

unsigned char Byte(char ch) { return static_cast<unsigned char>(ch); }

// Clamps a start index and a count to the string the way MFC's Mid does; the sum is taken in 64
// bits so huge counts cannot wrap.
void ClampRange(int length, int& first, int& count) {
  if (first < 0) first = 0;
  if (count < 0) count = 0;
  if (static_cast<long long>(first) + count > length) count = length - first;
  if (first > length) count = 0;
}

bool IsIntegerConversion(char ch) { return std::strchr("diouxXcn", ch) != nullptr; }
bool IsFloatConversion(char ch) { return std::strchr("feEgGaA", ch) != nullptr; }

// Turns a format written for the Windows C library into one glibc reads with the same argument
// sizes: there `long` is 32 bits and `I64` means 64 bits, here `long` is 64 bits. Flags, width
// and precision (including `*`) pass through unchanged; only the length modifier is rewritten.
std::string ToPosixFormat(const char* format) {
  std::string out;
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    out += *p++;
    if (*p == '%') {
      out += *p++;
      continue;
    }
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) out += *p++;
    if (*p == '*') {
      out += *p++;
    } else {
      while (*p >= '0' && *p <= '9') out += *p++;
    }
    if (*p == '.') {
      out += *p++;
      if (*p == '*') {
        out += *p++;
      } else {
        while (*p >= '0' && *p <= '9') out += *p++;
      }
    }
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      out += "ll";
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    } else if (p[0] == 'I') {
      // A bare I is the width of size_t on Windows.
      out += 'z';
      p += 1;
    } else if (p[0] == 'l' && p[1] == 'l') {
      out += "ll";
      p += 2;
    } else if (p[0] == 'l') {
      // %ld takes a LONG, which is promoted to int through the varargs; %lf is plain double.
      if (!IsIntegerConversion(p[1]) && !IsFloatConversion(p[1])) out += 'l';
      p += 1;
    }
    // h and hh mean the same to both libraries; other modifiers pass as written. The conversion
    // is copied here, so that in "%5%" the second % does not open another conversion.
    while (*p != '\0' && std::strchr("hLqjzt", *p) != nullptr) out += *p++;
    if (*p != '\0') out += *p++;
  }
  return out;
}

// Appends the formatted text to target; the format is rewritten first, then measured and written
// with a copy of the argument list, since the list cannot be walked twice.
void AppendFormatted(std::string& target, LPCTSTR format, va_list args) {
  if (format == nullptr) return;
  std::string posixFormat = ToPosixFormat(format);
  va_list measureArgs;
  va_copy(measureArgs, args);
  int needed = std::vsnprintf(nullptr, 0, posixFormat.c_str(), measureArgs);
  va_end(measureArgs);
  if (needed <= 0) return;
  size_t oldLength = target.size();
  target.resize(oldLength + static_cast<size_t>(needed));
  std::vsnprintf(target.data() + oldLength, static_cast<size_t>(needed) + 1, posixFormat.c_str(),
                 args);
}

}  // namespace

char CharUpper1252(char ch) {
  unsigned char c = Byte(ch);
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 0x20);
  switch (c) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return ch;
  }
}

char CharLower1252(char ch) {
  unsigned char c = Byte(ch);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char>(c + 0x20);
  switch (c) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return ch;
  }
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

CString::CString(LPCTSTR text) {
  if (text != nullptr) m_data = text;
}

CString::CString(const unsigned char* text) : CString(reinterpret_cast<LPCTSTR>(text)) {}

CString::CString(LPCTSTR text, int length) {
  if (length < 0 || (text == nullptr && length > 0)) AfxThrowInvalidArgException();
  if (length > 0) m_data.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_data.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(const std::string& bytes) : m_data(bytes) {}

CString& CString::operator=(LPCTSTR text) {
  if (text == nullptr) {
    m_data.clear();
  } else {
    m_data.assign(text);
  }
  return *this;
}

// MFC assigns the character as a one-letter C string, so a NUL gives the empty string.
CString& CString::operator=(char ch) {
  m_data.clear();
  if (ch != '\0') m_data += ch;
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Access

// MFC lets GetAt read the terminating NUL at index GetLength(); SetAt may not write it.
char CString::GetAt(int index) const {
  if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
  return m_data.c_str()[index];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  m_data[static_cast<size_t>(index)] = ch;
}

// ---------------------------------------------------------------------------------------------
// Comparison

int CString::Compare(LPCTSTR text) const {
  int result = std::strcmp(m_data.c_str(), text != nullptr ? text : "");
  return (result > 0) - (result < 0);
}

int CString::CompareNoCase(LPCTSTR text) const {
  const char* a = m_data.c_str();
  const char* b = text != nullptr ? text : "";
  for (;; ++a, ++b) {
    unsigned char ca = Byte(CharLower1252(*a));
    unsigned char cb = Byte(CharLower1252(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Concatenation

CString& CString::operator+=(const CString& text) {
  m_data += text.m_data;
  return *this;
}

CString& CString::operator+=(LPCTSTR text) {
  Append(text);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_data += ch;
  return *this;
}

void CString::Append(LPCTSTR text) {
  if (text != nullptr) m_data.append(text);
}

// MFC stops at a NUL inside the given length rather than copying past the source's end.
void CString::Append(LPCTSTR text, int length) {
  if (length < 0) AfxThrowInvalidArgException();
  if (text == nullptr) return;
  m_data.append(text, strnlen(text, static_cast<size_t>(length)));
}

void CString::AppendChar(char ch) { m_data += ch; }

CString operator+(const CString& a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const CString& a, LPCTSTR b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(LPCTSTR a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(const CString& a, char b) {
  CString result(a);
  result += b;
  return result;
}

CString operator+(char a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}

// ---------------------------------------------------------------------------------------------
// Extraction

CString CString::Left(int count) const {
  if (count < 0) count = 0;
  if (count >= GetLength()) return *this;
  return CString(m_data.substr(0, static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  ClampRange(GetLength(), first, count);
  if (count <= 0) return CString();
  return CString(m_data.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  if (count < 0) count = 0;
  if (count >= GetLength()) return *this;
  return CString(m_data.substr(m_data.size() - static_cast<size_t>(count)));
}

CString CString::SpanIncluding(LPCTSTR charSet) const {
  if (charSet == nullptr) return CString();
  return Left(static_cast<int>(std::strspn(m_data.c_str(), charSet)));
}

CString CString::SpanExcluding(LPCTSTR charSet) const {
  if (charSet == nullptr) return *this;
  return Left(static_cast<int>(std::strcspn(m_data.c_str(), charSet)));
}

// Skips delimiters, returns the next token and moves start past the delimiter that ends it; at
// the end it returns an empty string and sets start to -1, which is how callers stop looping.
CString CString::Tokenize(LPCTSTR tokens, int& start) const {
  int length = GetLength();
  if (start >= 0 && start < length) {
    if (tokens == nullptr || *tokens == '\0') {
      // MFC returns the rest here but leaves start alone, so a loop would never end.
      CString rest = Mid(start);
      start = length + 1;
      return rest;
    }
    const char* place = m_data.c_str() + start;
    int including = static_cast<int>(std::strspn(place, tokens));
    if (start + including < length) {
      int from = start + including;
      int until = static_cast<int>(std::strcspn(place + including, tokens));
      start = from + until + 1;
      return Mid(from, until);
    }
  }
  start = -1;
  return CString();
}

// ---------------------------------------------------------------------------------------------
// Searching

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t at = m_data.find(ch, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCTSTR sub, int start) const {
  if (sub == nullptr || start < 0 || start > GetLength()) return -1;
  size_t at = m_data.find(sub, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
  size_t at = m_data.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCTSTR charSet) const {
  if (charSet == nullptr) return -1;
  const char* hit = std::strpbrk(m_data.c_str(), charSet);
  return hit == nullptr ? -1 : static_cast<int>(hit - m_data.c_str());
}

// ---------------------------------------------------------------------------------------------
// Changing

int CString::Replace(char oldCh, char newCh) {
  if (oldCh == newCh) return 0;
  int count = 0;
  for (char& c : m_data) {
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText) {
  if (oldText == nullptr || *oldText == '\0') return 0;
  // Both texts may point into this string, so the result is built apart and swapped in.
  std::string search(oldText);
  std::string replacement(newText != nullptr ? newText : "");
  std::string result;
  int count = 0;
  size_t from = 0;
  for (size_t at = m_data.find(search); at != std::string::npos; at = m_data.find(search, from)) {
    result.append(m_data, from, at - from);
    result += replacement;
    from = at + search.size();
    ++count;
  }
  if (count == 0) return 0;
  result.append(m_data, from, std::string::npos);
  m_data.swap(result);
  return count;
}

int CString::Remove(char ch) {
  size_t oldLength = m_data.size();
  m_data.erase(std::remove(m_data.begin(), m_data.end(), ch), m_data.end());
  return static_cast<int>(oldLength - m_data.size());
}

int CString::Insert(int index, char ch) {
  index = std::clamp(index, 0, GetLength());
  m_data.insert(m_data.begin() + index, ch);
  return GetLength();
}

int CString::Insert(int index, LPCTSTR text) {
  index = std::clamp(index, 0, GetLength());
  if (text != nullptr) m_data.insert(static_cast<size_t>(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  ClampRange(GetLength(), index, count);
  if (count > 0) m_data.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

CString& CString::MakeUpper() {
  for (char& c : m_data) c = CharUpper1252(c);
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_data) c = CharLower1252(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_data.begin(), m_data.end());
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(LPCTSTR targets) { return TrimRight(targets).TrimLeft(targets); }
CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }

CString& CString::TrimLeft(char target) {
  m_data.erase(0, m_data.find_first_not_of(target));
  return *this;
}

CString& CString::TrimRight(char target) {
  size_t last = m_data.find_last_not_of(target);
  m_data.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

CString& CString::TrimLeft(LPCTSTR targets) {
  if (targets == nullptr || *targets == '\0') return *this;
  m_data.erase(0, m_data.find_first_not_of(targets));
  return *this;
}

CString& CString::TrimRight(LPCTSTR targets) {
  if (targets == nullptr || *targets == '\0') return *this;
  size_t last = m_data.find_last_not_of(targets);
  m_data.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Formatting; each formats apart first, because an argument may be this very string.

void CString::Format(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(LPCTSTR format, va_list args) {
  std::string result;
  AppendFormatted(result, format, args);
  m_data.swap(result);
}

void CString::AppendFormat(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

void CString::AppendFormatV(LPCTSTR format, va_list args) {
  std::string result;
  AppendFormatted(result, format, args);
  m_data += result;
}

// ---------------------------------------------------------------------------------------------
// Buffer access

LPTSTR CString::GetBuffer() { return m_data.data(); }

// The string grows to minLength, so the caller may write minLength bytes and the NUL after them;
// the length only becomes right again with ReleaseBuffer, as in MFC.
LPTSTR CString::GetBuffer(int minLength) {
  if (minLength < 0) AfxThrowInvalidArgException();
  if (static_cast<size_t>(minLength) > m_data.size()) m_data.resize(static_cast<size_t>(minLength));
  return m_data.data();
}

LPTSTR CString::GetBufferSetLength(int length) {
  if (length < 0) AfxThrowInvalidArgException();
  m_data.resize(static_cast<size_t>(length));
  return m_data.data();
}

void CString::ReleaseBuffer(int newLength) {
  size_t length = newLength < 0 ? strnlen(m_data.c_str(), m_data.size())
                                : std::min(static_cast<size_t>(newLength), m_data.size());
  m_data.resize(length);
}

namespace {

std::atomic<CStringLoader>& Loader() {
  static std::atomic<CStringLoader> loader{nullptr};
  return loader;
}

}  // namespace

void AfxSetStringLoader(CStringLoader loader) { Loader().store(loader); }

BOOL CString::LoadString(UINT id) {
  CStringLoader loader = Loader().load();
  if (loader == nullptr) return FALSE;
  CString text;
  if (!loader(id, text)) return FALSE;
  *this = std::move(text);
  return TRUE;
}
