// The suite library's start call and information query, bound by name when first called.
#pragma once

#include "document_tools/ToolError.h"

// Both throw ToolError when the library or its function cannot be found.
void CallVxInit();
// The value of key: vx_info fills a buffer of 256 '*' and its first "length" characters count.
CString QueryInfo(LPCTSTR key);
// QueryInfo("Common") without a final backslash.
CString GetCommonFolder();
