// LoadLibrary, GetProcAddress, FreeLibrary, GetModuleHandle: modules loaded at run time.
#pragma once

#include "platform/base/types.h"

#ifndef ERROR_MOD_NOT_FOUND
#define ERROR_MOD_NOT_FOUND 126L
#endif
#ifndef ERROR_PROC_NOT_FOUND
#define ERROR_PROC_NOT_FOUND 127L
#endif

typedef void (*FARPROC)();

// name is either an inside path (it has a backslash), loaded as it is, or a bare Windows module
// name. A bare name is mapped to its Linux file, "MAPI32.DLL" -> "libmapi32.so" (lower case,
// ".dll" dropped, "lib" in front and ".so" behind unless already there), and looked for beside
// the platform libraries, then beside the program, then along the loader's usual search.
// NULL with ERROR_MOD_NOT_FOUND when no file loads. Loads are counted, as on Windows.
VEX_EXPORT HMODULE LoadLibrary(LPCTSTR name);

// NULL with ERROR_PROC_NOT_FOUND when the module has no such export, or ERROR_INVALID_HANDLE.
VEX_EXPORT FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Drops one load; the module is unloaded when the last is gone.
VEX_EXPORT BOOL FreeLibrary(HMODULE module);

// A module already loaded, by the names LoadLibrary takes ("X" and "X.dll" both find libx.so);
// nothing is loaded and no load is counted. The handle is an address inside the module, as an
// instance handle is, so GetModuleFileName and the module's resources take it. NULL for a NULL
// name (the program's own instance is NULL here) and, with ERROR_MOD_NOT_FOUND, for a module
// not loaded.
VEX_EXPORT HMODULE GetModuleHandle(LPCTSTR name);
