/* Rubrel: the suite's start call and its information query, vx_init and vx_info. Plain C names,
 * since the document tools bind them by name when first called. */
#pragma once

#include "platform/base/types.h"

extern "C" {

/* Nothing needs setting up here; kept because callers make it their first call. */
VEX_EXPORT void vx_init(void);

/* Writes the value of key into buffer, at most size characters and no terminating NUL, and
 * returns how many it wrote. "Common" is the suite's common folder: the value "Common" of
 * HKCU "Software\VEX\Rubrel" when set, else the root folder followed by "\Common\". Every other
 * key, and a NULL key or buffer, gives 0. */
VEX_EXPORT short vx_info(const char* key, char* buffer, short size);
}
