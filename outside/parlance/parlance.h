// The suite's localisation calls: a text to show for a German default text, and a window whose
// texts are translated in place. Without a catalogue every text is shown as it is.
//
// A catalogue is a UTF-8 text file named by the variable VEX_PARLANCE_CATALOGUE (a Linux
// path), read again whenever the variable names another file. Each line holds five fields
// separated by tabs: group, module, section, the German default text and the text to show;
// "\n", "\r", "\t" and "\\" stand for a line feed, a carriage return, a tab and a backslash.
// Empty lines and lines starting with "#" are skipped. Group, module and section match without
// regard to case.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

extern "C" {

// The text to show for text under group, module and section: the catalogue's, which lives
// as long as the process, or text itself when the catalogue has none.
VEX_EXPORT LPCTSTR PRL_Translate(LPCTSTR group, LPCTSTR module, LPCTSTR section, LPCTSTR text);

// Translates the window's caption and the texts of its direct static and button children
// (group boxes included) in place; edits, lists and grids keep their texts.
VEX_EXPORT void PRL_HWNDTranslate(LPCTSTR group, LPCTSTR module, LPCTSTR section, HWND window);
}
