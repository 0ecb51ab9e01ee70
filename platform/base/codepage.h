// Windows-1252 <-> UTF-8 at the system's edges, and the conversion of paths between their
// inside form (backslashes, Windows-1252) and the Linux form (slashes, UTF-8).
#pragma once

#include <string>
#include <string_view>

#include "platform/base/cstring.h"

// Every byte round-trips: the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become the C1 controls of the same number, as Windows converts them.
VEX_EXPORT std::string Cp1252ToUtf8(std::string_view text);
// Characters outside Windows-1252, and each byte that is not part of valid UTF-8, become '?'.
VEX_EXPORT std::string Utf8ToCp1252(std::string_view text);

// Windows-1252 <-> UTF-16, for the calls that take wide text. Every Windows-1252 byte is one
// UTF-16 unit; units outside Windows-1252 become '?'.
VEX_EXPORT std::u16string Cp1252ToUtf16(std::string_view text);
VEX_EXPORT std::string Utf16ToCp1252(std::u16string_view text);

// "\opt\vex\Grüße" -> "/opt/vex/Grüße" in UTF-8. NULL gives the empty string.
VEX_EXPORT std::string PathToLinux(LPCTSTR insidePath);
// The way back; a name with characters outside Windows-1252 gets '?' for them.
VEX_EXPORT CString PathFromLinux(const std::string& linuxPath);
