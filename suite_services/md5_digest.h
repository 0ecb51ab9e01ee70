// MD5 digests of a file or a text as 32 lower-case hexadecimal characters.
#pragma once

#include "platform/base/types.h"

// The file is read in 1024-byte blocks. NULL when it cannot be opened or read to its end (a
// folder too), never the digest of part of a file. The text comes from malloc: the caller
// frees it with free().
char* MD5FromFile(LPCTSTR path);
// The bytes of the text without its terminator; NULL for a NULL text. Freed with free().
char* MD5FromString(LPCTSTR text);
