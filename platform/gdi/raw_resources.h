// FindResource, LoadResource, LockResource, SizeofResource: a module's resources of a named or
// numbered type, as raw bytes.
#pragma once

#include "platform/gdi/gdi.h"

VEX_DECLARE_HANDLE(HRSRC);

#define RT_RCDATA MAKEINTRESOURCE(10)

#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#endif

// Kept as the bitmaps are, one file per resource below GdiResourceFolder(module):
// "<folder>/<TYPE>/<id>" for a numbered resource and "<folder>/<TYPE>/<name>" for a named one,
// the type name in upper case as Windows keeps it, a numbered type as "#<number>". NULL with
// ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND when there is no such file.
VEX_EXPORT HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type);
// The bytes stay loaded for the life of the process, as a module's resources stay mapped while
// it is loaded; nothing frees them.
VEX_EXPORT HGLOBAL LoadResource(HMODULE module, HRSRC resource);
VEX_EXPORT LPVOID LockResource(HGLOBAL loaded);
VEX_EXPORT DWORD SizeofResource(HMODULE module, HRSRC resource);
