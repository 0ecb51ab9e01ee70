// _tfopen: the C runtime's fopen for a path in inside form.
#pragma once

#include <cstdio>

#include "platform/base/types.h"

// mode as for fopen; "t" (text mode) is accepted and has no effect, so a caller that wants the
// Windows line end writes "\r\n" itself. NULL with the last error set on failure.
VEX_EXPORT FILE* _tfopen(LPCTSTR path, LPCTSTR mode);
