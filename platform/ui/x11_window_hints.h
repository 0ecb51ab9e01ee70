// Internal: what the X11 presenter tells the window manager about a top-level window. No X
// header here: the display is Xlib's struct, windows and atoms are unsigned longs.
#pragma once

#include "platform/ui/winuser.h"

struct _XDisplay;

namespace vex::ui {

// The window manager places the window at rect as the program asked, keeps its size unless it
// is resizable, gives it the focus when asked, and adds no frame of its own (motifHints: the
// _MOTIF_WM_HINTS atom).
void SetWindowManagerHints(_XDisplay* display, unsigned long window, const CRect& rect,
                           bool resizable, unsigned long motifHints);

}  // namespace vex::ui
