// GetComputerName: the host name, as the computer name of a Windows machine.
#pragma once

#include "platform/base/types.h"

#define MAX_COMPUTERNAME_LENGTH 15
#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif

extern "C" {
// The host name up to its first dot and at most 15 characters, in Windows-1252. On success size
// becomes the length without the terminating zero; a buffer too small fails with
// ERROR_BUFFER_OVERFLOW and size becomes the length needed with the zero.
VEX_EXPORT BOOL GetComputerName(LPSTR buffer, LPDWORD size);
}
