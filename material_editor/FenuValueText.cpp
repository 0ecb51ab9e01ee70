// The shown and the stored text of a computed material value.
#include "material_editor/FenuValueText.h"

#include <cmath>
#include <cstdlib>

// strtod skips leading white space, but any text after the number, as in "12 m", makes the read
// fail; so does an empty text or one with no number.
bool ReadWholeNumber(const CString& text, double& value) {
  if (text.IsEmpty()) return false;
  const char* start = text.GetString();
  char* end = nullptr;
  value = std::strtod(start, &end);
  return end != start && *end == '\0';
}

CString FormatFenuValue(double value) {
  CString text;
  if (!std::isfinite(value)) {
    text.Format("%lg", value);
    return text;
  }
  int decimals = 0;
  if (value != 0.0) {
    // About six significant digits: 1234.5 has log10 3.09, truncated to 3, so 2 decimals give
    // "1234.50"; 1e7 would need -2 and is clamped to 0.
    decimals = 5 - static_cast<int>(std::trunc(std::log10(std::fabs(value))));
    if (decimals < 0) decimals = 0;
  }
  text.Format("%.*lf", decimals, value);
  // Zeros are cut only while the text has a point, so "1234.50" becomes "1234.5" and "10000000"
  // keeps its zeros; a bare trailing point goes too.
  while (!text.IsEmpty()) {
    const char last = text[text.GetLength() - 1];
    const bool hasPoint = text.Find('.') >= 0;
    if (last == '.' || (hasPoint && last == '0')) {
      text = text.Left(text.GetLength() - 1);
      continue;
    }
    break;
  }
  return text;
}

CString FormatStoredValue(double value) {
  CString text;
  if (!std::isfinite(value)) {
    text.Format("%lg", value);
    return text;
  }
  // 17 significant digits always read back; fewer do for most values and read better.
  for (int digits = 15; digits <= 17; ++digits) {
    text.Format("%.*g", digits, value);
    double back = 0.0;
    if (ReadWholeNumber(text, back) && back == value) break;
  }
  return text;
}

// For 0.1 + 0.2 the stored "0.3" fails the exact read but equals the "%lg" text, so it still
// counts as holding the value.
bool StoredTextHolds(const CString& stored, double value) {
  double read = 0.0;
  if (ReadWholeNumber(stored, read) && read == value) return true;
  CString legacy;
  legacy.Format("%lg", value);
  return stored == legacy || stored == FormatFenuValue(value);
}

CString StoredValueFor(const CString& stored, double value) {
  return StoredTextHolds(stored, value) ? stored : FormatStoredValue(value);
}
