// The zip archive exports of Kamsel: archives held by handle (0 = none).
#pragma once

#include "platform/base/types.h"

extern "C" {
VEX_EXPORT int ZIP_CREATE(const char* path);
VEX_EXPORT int ZIP_OPEN(const char* path);
VEX_EXPORT bool ZIP_ADDFILE(int handle, const char* path);
VEX_EXPORT void ZIP_EXTRACTFILE(int handle, const char* folder, int index);
// The name lives in one buffer of MAX_PATH characters that the next call overwrites.
VEX_EXPORT const char* ZIP_GETFILENAME(int handle, int index);
VEX_EXPORT int ZIP_GETNUMOFFILES(int handle);
VEX_EXPORT int ZIP_CLOSE(int handle);
}
