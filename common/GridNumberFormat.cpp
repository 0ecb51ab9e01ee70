// The cell number formats of the extended grid: one conversion of the cell's kind, read here.
#include "common/GridNumberFormat.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "platform/base/restrict_alarm.h"

namespace {

enum class Kind { Floating, Integer };

// Wider fields or more digits than this are no number format but a broken one.
constexpr int kMaxField = 255;

// A format split at its conversion: prefix and suffix are literal text ("%%" already "%").
struct ParsedFormat {
  std::string prefix;
  std::string suffix;
  std::string flags;
  int width = -1;
  int precision = -1;
  char conversion = 0;
  bool found = false;
};

bool Fits(char conversion, Kind kind) {
  if (kind == Kind::Integer) return conversion == 'd' || conversion == 'i';
  return std::strchr("fFeEgGaA", conversion) != nullptr && conversion != '\0';
}

// A run of digits at text[at]; -1 when there is none or it is out of range.
int ReadField(const std::string& text, size_t& at) {
  int value = 0;
  const size_t start = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at] - '0');
    if (value > kMaxField) return -2;
    ++at;
  }
  return at == start ? -1 : value;
}

// Reads the conversion starting after the "%" at text[at - 1]; on success at is past it.
bool ReadConversion(const std::string& text, size_t& at, Kind kind, ParsedFormat& parsed) {
  size_t pos = at;
  std::string flags;
  while (pos < text.size() && std::strchr("-+ #0", text[pos]) != nullptr) flags += text[pos++];
  const int width = ReadField(text, pos);
  if (width == -2) return false;
  int precision = -1;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    precision = ReadField(text, pos);
    if (precision == -2) return false;
    if (precision < 0) precision = 0;
  }
  // Length modifiers say only how wide the caller's variable was; the kind decides that here.
  while (pos < text.size() && std::strchr("hlLqjzt", text[pos]) != nullptr) ++pos;
  if (pos >= text.size() || !Fits(text[pos], kind)) return false;
  parsed.flags = flags;
  parsed.width = width;
  parsed.precision = precision;
  parsed.conversion = text[pos];
  at = pos + 1;
  return true;
}

ParsedFormat Parse(LPCTSTR format, Kind kind) {
  ParsedFormat parsed;
  const std::string text = format != nullptr ? format : "";
  std::string literal;
  size_t at = 0;
  while (at < text.size()) {
    const char ch = text[at++];
    if (ch != '%') {
      literal += ch;
      continue;
    }
    if (at < text.size() && text[at] == '%') {
      literal += '%';
      ++at;
      continue;
    }
    if (!parsed.found && ReadConversion(text, at, kind, parsed)) {
      parsed.found = true;
      parsed.prefix = literal;
      literal.clear();
      continue;
    }
    literal += '%';
  }
  (parsed.found ? parsed.suffix : parsed.prefix) = literal;
  return parsed;
}

ParsedFormat ParseOrDefault(LPCTSTR format, Kind kind, LPCTSTR fallback) {
  ParsedFormat parsed = Parse(format, kind);
  return parsed.found ? parsed : Parse(fallback, kind);
}

// The conversion alone, as a format printf is safe with for one argument of the kind.
std::string Spec(const ParsedFormat& parsed, const char* length) {
  std::string spec = "%" + parsed.flags;
  if (parsed.width >= 0) spec += std::to_string(parsed.width);
  VEX_RESTRICT_ALARM_OFF
  if (parsed.precision >= 0) spec += "." + std::to_string(parsed.precision);
  VEX_RESTRICT_ALARM_ON
  return spec + length + parsed.conversion;
}

// printf follows LC_NUMERIC; the cells always show a decimal point.
std::string WithDecimalPoint(std::string text) {
  const char* point = std::localeconv()->decimal_point;
  if (point == nullptr || std::strcmp(point, ".") == 0 || *point == '\0') return text;
  const std::string local(point);
  VEX_RESTRICT_ALARM_OFF
  for (size_t at = text.find(local); at != std::string::npos; at = text.find(local, at + 1))
    text.replace(at, local.size(), ".");
  VEX_RESTRICT_ALARM_ON
  return text;
}

template <typename T>
CString Print(const ParsedFormat& parsed, const char* length, T value) {
  const std::string spec = Spec(parsed, length);
  char buffer[kMaxField * 2 + 400];
  std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
  return CString((parsed.prefix + WithDecimalPoint(buffer) + parsed.suffix).c_str());
}

bool IsBlank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// scanf's matching of the literal text before the conversion: blanks match any run of blanks,
// everything else itself. Returns the position after it, or npos.
size_t MatchPrefix(const std::string& text, const std::string& prefix) {
  size_t at = 0;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (IsBlank(prefix[i])) {
      while (at < text.size() && IsBlank(text[at])) ++at;
      continue;
    }
    if (prefix[i] == '%')
      while (at < text.size() && IsBlank(text[at])) ++at;
    if (at >= text.size() || text[at] != prefix[i]) return std::string::npos;
    ++at;
  }
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// The characters the conversion may take: all after the blanks, or at most its width.
bool NumberField(LPCTSTR text, const ParsedFormat& parsed, std::string& field) {
  const std::string whole = text != nullptr ? text : "";
  const size_t at = MatchPrefix(whole, parsed.prefix);
  if (at == std::string::npos) return false;
  field = whole.substr(at, parsed.width > 0 ? static_cast<size_t>(parsed.width) : std::string::npos);
  return !field.empty();
}

// scanf takes one sign before the digits, from_chars none.
bool SplitSign(const std::string& field, size_t& start, bool& negative) {
  start = 0;
  negative = false;
  if (field[0] == '+' || field[0] == '-') {
    negative = field[0] == '-';
    start = 1;
  }
  return start < field.size() && field[start] != '+' && field[start] != '-';
}

bool ReadDouble(const std::string& field, double& value) {
  size_t start = 0;
  bool negative = false;
  if (!SplitSign(field, start, negative)) return false;
  const char* first = field.data() + start;
  const char* last = field.data() + field.size();
  auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (end == first) return false;
  if (error == std::errc::result_out_of_range) {
    // As strtod: too small becomes 0, too large infinity.
    const std::string number(first, end);
    const size_t exponent = number.find_first_of("eE");
    const bool tiny = exponent != std::string::npos && exponent + 1 < number.size() &&
                      number[exponent + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  if (negative) value = -value;
  return true;
}

bool ReadInteger(const std::string& field, long long& value) {
  size_t start = 0;
  bool negative = false;
  if (!SplitSign(field, start, negative)) return false;
  const char* first = field.data() + start;
  auto [end, error] = std::from_chars(first, field.data() + field.size(), value);
  if (end == first) return false;
  if (error == std::errc::result_out_of_range) value = std::numeric_limits<long long>::max();
  if (negative) value = -value;
  return true;
}

}  // namespace

CString FormatGridDouble(LPCTSTR format, double value) {
  return Print(ParseOrDefault(format, Kind::Floating, "%lg"), "", value);
}

CString FormatGridInt(LPCTSTR format, LONG value) {
  return Print(ParseOrDefault(format, Kind::Integer, "%ld"), "l", static_cast<long>(value));
}

BOOL ScanGridDouble(LPCTSTR text, LPCTSTR format, double& value) {
  std::string field;
  double read = 0.0;
  if (!NumberField(text, ParseOrDefault(format, Kind::Floating, "%lf"), field) ||
      !ReadDouble(field, read))
    return FALSE;
  value = read;
  return TRUE;
}

BOOL ScanGridInt(LPCTSTR text, LPCTSTR format, LONG& value) {
  std::string field;
  long long read = 0;
  if (!NumberField(text, ParseOrDefault(format, Kind::Integer, "%ld"), field) ||
      !ReadInteger(field, read))
    return FALSE;
  // A number beyond the 32-bit range stops at its edge.
  if (read > std::numeric_limits<LONG>::max()) read = std::numeric_limits<LONG>::max();
  if (read < std::numeric_limits<LONG>::min()) read = std::numeric_limits<LONG>::min();
  value = static_cast<LONG>(read);
  return TRUE;
}
