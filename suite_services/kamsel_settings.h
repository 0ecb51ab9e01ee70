// The library's settings: strings of "Software\VEX\Kamsel", a user's own value before the
// machine's.
#pragma once

#include "platform/base/cstring.h"

// The string under HKEY_CURRENT_USER, else under HKEY_LOCAL_MACHINE; "" when neither holds a
// non-empty one.
CString KamselSetting(LPCTSTR name);

// The addresses of the support wizard, each with a default under the reserved domain
// orvane.example, so that no mail goes to a real stranger before someone sets them.
// "SupportAddress": the default recipient.
CString SupportAddress();
// "SalesAddress": the section vendor's sales address.
CString SalesAddress();
// "ServiceAddress": the one entry of the recipient list.
CString ServiceAddress();

// "WebPage": the maker's web page the about box opens.
CString WebPageAddress();
