// Internal: the X11 presenter's key translation, X keysyms to Windows virtual keys. No X header
// here: a keysym is an unsigned long.
#pragma once

#include "platform/ui/winuser.h"

namespace vex::ui {

// The virtual key of a key by its first level's keysym, as a German Windows names it; 0 for a
// key Windows has none for.
UINT VirtualKeyOfKeysym(unsigned long keysym);

}  // namespace vex::ui
