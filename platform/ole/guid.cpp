// StringFromGUID2, CLSIDFromString, IIDFromString and their narrow forms.
#include "platform/ole/guid.h"

#include <cstdio>
#include <string>

namespace {

// Returns -1 for any character that is not a hex digit, including the terminator, so a read that
// runs into the end of a short string fails instead of going past it.
int HexValue(int ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Reads count hex digits from text at pos into value; false on anything else.
template <class Char>
bool ReadHex(const Char* text, int pos, int count, uint32_t& value) {
  // Each digit shifts the value left by 4 bits, so eight digits fill the 32 bits exactly; for
  // example "1A" gives 0x1 and then 0x1A.
  value = 0;
  for (int i = 0; i < count; ++i) {
    const int digit = HexValue(static_cast<int>(text[pos + i]));
    if (digit < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(digit);
  }
  return true;
}

template <class Char>
bool ParseGuid(const Char* text, GUID& guid) {
  if (text == nullptr) return false;
  int length = 0;
  while (length < 39 && text[length] != 0) ++length;
  if (length != 38 || text[0] != '{' || text[37] != '}') return false;
  // The dashes come after the digit groups of 8, 4, 4 and 4 digits: '{' and 8 digits put the first
  // dash at 9, and each 4-digit group adds 5.
  for (int dash : {9, 14, 19, 24})
    if (text[dash] != '-') return false;
  uint32_t value = 0;
  // The parse fills a local GUID and copies it out only at the end, so the caller's GUID is left
  // untouched on any failure.
  GUID result{};
  if (!ReadHex(text, 1, 8, value)) return false;
  result.Data1 = value;
  if (!ReadHex(text, 10, 4, value)) return false;
  result.Data2 = static_cast<WORD>(value);
  if (!ReadHex(text, 15, 4, value)) return false;
  result.Data3 = static_cast<WORD>(value);
  // The first two bytes of Data4 sit at 20 and 22, before the dash at 24; the remaining six follow
  // two characters apart, from 25 to 35.
  static const int kBytePositions[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kBytePositions[i], 2, value)) return false;
    result.Data4[i] = static_cast<BYTE>(value);
  }
  guid = result;
  return true;
}

std::string FormatGuid(const GUID& guid) {
  // 40 bytes hold the 38 formatted characters plus the terminator.
  char text[40];
  snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
           static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
           guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6],
           guid.Data4[7]);
  return text;
}

}  // namespace

int StringFromGUID2(REFGUID guid, LPOLESTR text, int size) {
  // 39 is the 38 characters plus the terminator. Each narrow character is widened one by one, and
  // the count returned includes the terminator.
  if (text == nullptr || size < 39) return 0;
  const std::string narrow = FormatGuid(guid);
  for (size_t i = 0; i < narrow.size(); ++i) text[i] = static_cast<OLECHAR>(narrow[i]);
  text[narrow.size()] = 0;
  return static_cast<int>(narrow.size() + 1);
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (clsid == nullptr) return E_INVALIDARG;
  return ParseGuid(text, *clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
  if (iid == nullptr) return E_INVALIDARG;
  // Differs from CLSIDFromString only in the error returned for bad text.
  return ParseGuid(text, *iid) ? S_OK : E_INVALIDARG;
}

namespace vex::ole {

CString GuidToText(REFGUID guid) {
  return CString(FormatGuid(guid));
}

BOOL GuidFromText(LPCTSTR text, GUID* guid) {
  if (guid == nullptr) return FALSE;
  return ParseGuid(text, *guid) ? TRUE : FALSE;
}

}  // namespace vex::ole
