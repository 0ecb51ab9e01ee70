// Rubrel's product version query, vx_query. A plain C name, since callers bind it by name.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

extern "C" {

// "ProductVersion/<file>": the version text noted in the library or program <file> (a bare
// file name), looked for in the program's folder, then beside the library holding this code.
// The note is read from the file, which is never loaded. Writes at most size - 1 characters
// (and never more than 255) and a NUL, and returns how many it wrote. Other keys, a missing
// file, a file without a note and NULL arguments give 0.
VEX_EXPORT int vx_query(const char* key, char* buffer, int size);
}
