// The suite's transfer library: a file fetched from an address into a local path.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

extern "C" {

// Fetches url (http or https, also after each of at most 5 redirects; an https address never
// leads to plain http) into localPath (inside form). Non-zero only for a final 2xx answer whose
// body arrived whole and is not empty; then the file is replaced in one step. On any failure the
// file at localPath is left as it was. The limits are DWORDs of HKEY_CURRENT_USER
// "Software\VEX\Wirelet": "ConnectTimeout" (15 s), "StallTimeout" (30 s below 1 byte/s),
// "TotalTimeout" (600 s) and "MaxBytes" (512 MiB); 0 or a missing value keeps the default.
VEX_EXPORT int HTTP_Download(LPCTSTR url, LPCTSTR localPath);
}
