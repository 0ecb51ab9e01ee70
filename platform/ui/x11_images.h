// Internal: Windows pictures on an X display for the X11 presenter: a bitmap put on an X
// window, and the X cursor that shows a Windows cursor. No X header here: the display is
// Xlib's struct, windows and cursors are unsigned longs.
#pragma once

#include "platform/ui/winuser.h"

struct _XDisplay;

namespace vex::ui {

// Puts a bitmap's pixels on an X window at its corner, in the display's default visual.
void PutBitmapOnWindow(_XDisplay* display, unsigned long window, HBITMAP bitmap);
// A new X cursor showing cursor: the cursor font's nearest shape for a standard one, a
// module's cursor in black and white, the arrow for anything else; 0 (None) for NULL.
unsigned long MakeXCursor(_XDisplay* display, HCURSOR cursor);

}  // namespace vex::ui
