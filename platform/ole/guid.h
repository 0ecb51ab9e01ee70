// GUID, IID and CLSID with their "{8-4-4-4-12}" text: IsEqualGUID, StringFromGUID2,
// CLSIDFromString, IIDFromString, and narrow forms for the registry, which keeps
// Windows-1252 text.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ole/oletypes.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool operator!=(const GUID& a, const GUID& b) {
  return !(a == b);
}
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) {
  return a == b ? TRUE : FALSE;
}
inline BOOL IsEqualIID(REFIID a, REFIID b) {
  return IsEqualGUID(a, b);
}
inline BOOL IsEqualCLSID(REFCLSID a, REFCLSID b) {
  return IsEqualGUID(a, b);
}

#define GUID_NULL (GUID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}})
#define CLSID_NULL GUID_NULL
#define IID_NULL GUID_NULL

// Upper-case hex in braces, 38 characters plus the terminator; 0 when size is below 39.
VEX_EXPORT int StringFromGUID2(REFGUID guid, LPOLESTR text, int size);
// CO_E_CLASSSTRING unless text is exactly the braced form (hex digits of either case).
VEX_EXPORT HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
VEX_EXPORT HRESULT IIDFromString(LPCOLESTR text, LPIID iid);

namespace vex::ole {
VEX_EXPORT CString GuidToText(REFGUID guid);
// FALSE, with *guid left untouched, unless text is the braced form.
VEX_EXPORT BOOL GuidFromText(LPCTSTR text, GUID* guid);
}  // namespace vex::ole
