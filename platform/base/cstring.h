// CString: the ANSI string of MFC. Holds Windows-1252 bytes, never UTF-8.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/base/types.h"

class VEX_EXPORT CString {
 public:
  CString() = default;
  CString(const CString& other) = default;
  CString(CString&& other) noexcept = default;
  CString(LPCTSTR text);  // NULL gives the empty string
  CString(const unsigned char* text);
  CString(LPCTSTR text, int length);
  explicit CString(char ch, int repeat = 1);
  explicit CString(const std::string& bytes);
  ~CString() = default;

  CString& operator=(const CString& other) = default;
  CString& operator=(CString&& other) noexcept = default;
  CString& operator=(LPCTSTR text);
  CString& operator=(char ch);

  // Length and access
  int GetLength() const { return static_cast<int>(m_data.size()); }
  BOOL IsEmpty() const { return m_data.empty(); }
  void Empty() { m_data.clear(); }
  // Out of range throws CInvalidArgException; GetAt may read the NUL at GetLength(), as in MFC.
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  operator LPCTSTR() const { return m_data.c_str(); }
  LPCTSTR GetString() const { return m_data.c_str(); }
  const std::string& str() const { return m_data; }

  // Comparison: Compare is bytewise (unsigned); CompareNoCase folds Windows-1252 letters.
  int Compare(LPCTSTR text) const;
  int CompareNoCase(LPCTSTR text) const;
  int Collate(LPCTSTR text) const { return Compare(text); }
  int CollateNoCase(LPCTSTR text) const { return CompareNoCase(text); }

  // Concatenation
  CString& operator+=(const CString& text);
  CString& operator+=(LPCTSTR text);
  CString& operator+=(char ch);
  void Append(LPCTSTR text);
  void Append(LPCTSTR text, int length);
  void AppendChar(char ch);

  // Extraction; arguments out of range are clamped as MFC does.
  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;
  CString SpanIncluding(LPCTSTR charSet) const;
  CString SpanExcluding(LPCTSTR charSet) const;
  CString Tokenize(LPCTSTR tokens, int& start) const;

  // Searching; -1 when not found.
  int Find(char ch, int start = 0) const;
  int Find(LPCTSTR sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCTSTR charSet) const;

  // Changing; the counts returned are those MFC returns.
  int Replace(char oldCh, char newCh);
  int Replace(LPCTSTR oldText, LPCTSTR newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, LPCTSTR text);
  int Delete(int index, int count = 1);
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char target);
  CString& Trim(LPCTSTR targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(LPCTSTR targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(LPCTSTR targets);

  // printf semantics with Windows widths: %ld, %lu, %lx take a 32-bit LONG or DWORD,
  // %I64d a 64-bit value.
  void Format(LPCTSTR format, ...);
  void FormatV(LPCTSTR format, va_list args);
  void AppendFormat(LPCTSTR format, ...);
  void AppendFormatV(LPCTSTR format, va_list args);

  // The string with this id from the string tables of the resource module; FALSE, and the
  // string unchanged, when there is none or no window stand-in has installed a loader.
  BOOL LoadString(UINT id);

  // Direct buffer access; ReleaseBuffer(-1) takes the length up to the first NUL.
  LPTSTR GetBuffer();
  LPTSTR GetBuffer(int minLength);
  LPTSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void Preallocate(int length) { m_data.reserve(static_cast<size_t>(length > 0 ? length : 0)); }

 private:
  std::string m_data;
};

VEX_EXPORT CString operator+(const CString& a, const CString& b);
VEX_EXPORT CString operator+(const CString& a, LPCTSTR b);
VEX_EXPORT CString operator+(LPCTSTR a, const CString& b);
VEX_EXPORT CString operator+(const CString& a, char b);
VEX_EXPORT CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCTSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCTSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCTSTR b) { return a.Compare(b) < 0; }
inline bool operator<(LPCTSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCTSTR b) { return a.Compare(b) > 0; }
inline bool operator>(LPCTSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator<=(const CString& a, LPCTSTR b) { return a.Compare(b) <= 0; }
inline bool operator<=(LPCTSTR a, const CString& b) { return b.Compare(a) >= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool operator>=(const CString& a, LPCTSTR b) { return a.Compare(b) >= 0; }
inline bool operator>=(LPCTSTR a, const CString& b) { return b.Compare(a) <= 0; }

// Where CString::LoadString finds its strings: the window stand-in, which keeps the string
// tables, installs its loader when it is loaded. nullptr takes it away.
using CStringLoader = BOOL (*)(UINT id, CString& text);
VEX_EXPORT void AfxSetStringLoader(CStringLoader loader);

// Windows-1252 case mapping of one byte (ä <-> Ä, š <-> Š, ÿ <-> Ÿ).
VEX_EXPORT char CharUpper1252(char ch);
VEX_EXPORT char CharLower1252(char ch);
