// GetModuleFileName, GetTempPath, GetCurrentDirectory, SetCurrentDirectory, GetFullPathName.
#pragma once

#include "platform/shell/error_codes.h"

// NULL is the program (/proc/self/exe); any other module is named by an address inside it, as
// the instance handle of a library is. The path is in inside form. A buffer too small gets the
// path cut, with size returned and ERROR_INSUFFICIENT_BUFFER; 0 on failure.
VEX_EXPORT DWORD GetModuleFileName(HMODULE module, LPTSTR fileName, DWORD size);

// GetTempPath, GetCurrentDirectory and GetFullPathName return the length without the NUL, or,
// when the buffer is too small, the size needed with the NUL; 0 on failure.

// $TMPDIR, else /tmp, with a trailing backslash.
VEX_EXPORT DWORD GetTempPath(DWORD bufferLength, LPTSTR buffer);
VEX_EXPORT DWORD GetCurrentDirectory(DWORD bufferLength, LPTSTR buffer);
VEX_EXPORT BOOL SetCurrentDirectory(LPCTSTR path);
// Resolved by text against the current directory, with "." and ".." folded and no link
// followed, as Windows does. filePart, when given, points at the name after the last backslash,
// or is NULL when the path ends in one.
VEX_EXPORT DWORD GetFullPathName(LPCTSTR fileName, DWORD bufferLength, LPTSTR buffer,
                                 LPTSTR* filePart);
