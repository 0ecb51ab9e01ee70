// FormatMessage and LocalFree: the system's English texts for the error codes the stand-ins
// report.
#pragma once

#include <cstdarg>

#include "platform/shell/error_codes.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u

#define LANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(primary, sub) ((static_cast<WORD>(sub) << 10) | static_cast<WORD>(primary))

typedef HANDLE HLOCAL;

// Only FORMAT_MESSAGE_FROM_SYSTEM is served, in English whatever the language; inserts such as
// "%1" are left in the text as FORMAT_MESSAGE_IGNORE_INSERTS leaves them. The text ends in CR LF,
// as Windows' does. With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is really an LPTSTR* that
// receives a block to free with LocalFree. 0 with ERROR_MR_MID_NOT_FOUND for an unknown code.
VEX_EXPORT DWORD FormatMessage(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                               LPTSTR buffer, DWORD size, va_list* arguments);
VEX_EXPORT HLOCAL LocalFree(HLOCAL memory);
