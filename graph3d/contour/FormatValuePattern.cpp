#include "graph3d/contour/FormatValuePattern.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one conversion from at (just past its '%'); the length read, or 0 when it is not one
// this formatter lets through.
size_t ConversionLength(const char* at) {
  const char* p = at;
  while (*p != '\0' && std::strchr("-+ 0#", *p) != nullptr) ++p;
  for (int digits = 0; IsDigit(*p); ++digits, ++p)
    if (digits == 2) return 0;
  if (*p == '.') {
    ++p;
    for (int digits = 0; IsDigit(*p); ++digits, ++p)
      if (digits == 2) return 0;
  }
  if (*p == 'l') ++p;
  if (*p == '\0' || std::strchr("feEgG", *p) == nullptr) return 0;
  return static_cast<size_t>(p + 1 - at);
}

}  // namespace

CString FormatValuePattern(LPCTSTR pattern, double value) {
  if (pattern == nullptr) return CString();
  std::string plain;  // the text with "%%" as "%", for a pattern without a conversion
  int conversions = 0;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p != '%') {
      plain += *p;
      continue;
    }
    if (p[1] == '%') {
      plain += '%';
      ++p;
      continue;
    }
    const size_t length = ConversionLength(p + 1);
    if (length == 0 || ++conversions > 1) return CString(pattern);
    p += length;
  }
  if (conversions == 0) return CString(plain.c_str());
  char text[512];
  // The pattern holds exactly one checked floating-point conversion, so it reads one double.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int written = std::snprintf(text, sizeof text, pattern, value);
#pragma GCC diagnostic pop
  return written < 0 ? CString(pattern) : CString(text);
}
