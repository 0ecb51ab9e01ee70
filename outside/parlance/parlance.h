// The suite's localisation calls: a text to show for a German default text, and a window whose
// texts are translated in place. Without catalogues every text is shown as it is.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

extern "C" {

// The text to show for text under group, module and section. Without a catalogue that is text
// itself, so the result lives as long as the caller's text.
VEX_EXPORT LPCTSTR PRL_Translate(LPCTSTR group, LPCTSTR module, LPCTSTR section, LPCTSTR text);

// Translates the window's texts and those of its children; nothing to do without a catalogue.
VEX_EXPORT void PRL_HWNDTranslate(LPCTSTR group, LPCTSTR module, LPCTSTR section, HWND window);
}
