// What the X11 presenter tells the window manager about a top-level window: its place and
// size, its input and class, and no decorations.
#include "platform/ui/x11_window_hints.h"

// Xlib's macros (None, Bool, Status) would clash with names in our headers: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vex::ui {

void SetWindowManagerHints(Display* display, unsigned long window, const CRect& rect,
                           bool resizable, unsigned long motifHints) {
  XSizeHints size{};
  size.flags = PPosition | USPosition;
  if (!resizable) {
    size.flags |= PMinSize | PMaxSize;
    size.min_width = size.max_width = rect.Width();
    size.min_height = size.max_height = rect.Height();
  }
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  char name[] = "vex";
  char className[] = "Vex";
  XClassHint classHint{name, className};
  XSetWMProperties(display, window, nullptr, nullptr, nullptr, 0, &size, &hints, &classHint);

  // The window draws its own frame and caption, as on Windows; the window manager adds none.
  const long motif[5] = {2, 0, 0, 0, 0};  // flags: decorations; decorations: none
  XChangeProperty(display, window, motifHints, motifHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
}

}  // namespace vex::ui
