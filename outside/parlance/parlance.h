// The suite's localisation library: German default texts in, the texts to show out. Without a
// catalogue every text is shown as it is given.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

extern "C" {

// The text to show for text, looked up by group, module and section; the German text itself
// when there is no translation. The result stays valid while text does.
VEX_EXPORT LPCTSTR PRL_Translate(LPCTSTR group, LPCTSTR module, LPCTSTR section, LPCTSTR text);
// Translates the window's caption and the texts of its controls in place.
VEX_EXPORT void PRL_HWNDTranslate(LPCTSTR group, LPCTSTR module, LPCTSTR section, HWND window);

}  // extern "C"
