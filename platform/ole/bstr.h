// BSTR: SysAllocString, SysAllocStringLen, SysAllocStringByteLen, SysReAllocString,
// SysFreeString, SysStringLen, SysStringByteLen; and the conversion between BSTR and the
// Windows-1252 text the system keeps inside.
//
// As on Windows the text is UTF-16, preceded by its length in bytes and followed by a zero, so
// a BSTR may hold zeros and a NULL BSTR is the empty string.
#pragma once

#include <string>

#include "platform/base/cstring.h"
#include "platform/ole/oletypes.h"

extern "C" {
VEX_EXPORT BSTR SysAllocString(LPCOLESTR text);
// Copies length characters of text, or leaves them zero when text is NULL.
VEX_EXPORT BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
VEX_EXPORT BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length);
VEX_EXPORT int SysReAllocString(BSTR* target, LPCOLESTR text);
VEX_EXPORT void SysFreeString(BSTR text);
VEX_EXPORT UINT SysStringLen(BSTR text);
VEX_EXPORT UINT SysStringByteLen(BSTR text);
}

namespace vex::ole {
// Windows-1252 -> UTF-16 and back; characters outside Windows-1252 become '?', as the ANSI
// conversion of Windows does.
VEX_EXPORT std::u16string Utf16FromAnsi(LPCSTR text);
VEX_EXPORT std::u16string Utf16FromAnsi(LPCSTR text, size_t length);
VEX_EXPORT CString AnsiFromUtf16(const OLECHAR* text, size_t length);
// A new BSTR from Windows-1252 text (NULL gives an empty BSTR); what CString::AllocSysString did.
VEX_EXPORT BSTR AllocSysStringFromAnsi(LPCSTR text);
// The whole BSTR, zeros included, as Windows-1252.
VEX_EXPORT CString AnsiFromBstr(BSTR text);
}  // namespace vex::ole
