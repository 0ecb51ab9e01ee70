// Internal: the order the top-level windows lie in, which of them a person's press or the
// display's focus activates, and what a presenter shows of the order. Both presenters go
// through it: the input queue for presses, the X11 presenter for what the display reports.
#pragma once

#include <vector>

#include "platform/ui/winuser.h"

namespace vex::ui {

// Puts a top-level window at the top of the z-order, below the topmost windows unless it is
// one, with the windows it owns above it and its owners below it, as Windows keeps them.
void BringToTop(HWND hwnd);
// The window Windows passes the activation on to when the active window goes without an owner
// to take it back: the next top-level window that is shown and may be used.
HWND NextActivatable(HWND going);
// The window a person activates by pressing on, or focusing, the top-level window top: top
// itself when it takes input; for a window a modal dialog disabled, the topmost shown window
// it owns that takes input (the dialog), as Windows brings a modal dialog forward when its
// owner is clicked; NULL when there is none.
HWND ActivationTarget(HWND top);
// Activates what a person's press on, or focus of, top activates, and brings it to the top.
void ActivateForPerson(HWND top);
// The focus a display gives the top-level windows, as its presenter reports it. The focus the
// presenter asked for answers the program and activates nothing, and focus the display gave
// before that request is stale: a status window's focus arriving once a modal box showed would
// otherwise take the box's activation and cover it. Any other focus is a person's choice (a
// click a window manager turned into focus) and activates as a press would.
class DisplayFocus {
 public:
  // The presenter asked the display to focus hwnd with the request numbered request.
  void Asked(HWND hwnd, unsigned long request) {
    m_asked = hwnd;
    m_request = request;
  }
  // A focus report made when the display had handled the requests up to serial.
  bool IsStale(unsigned long serial) const { return serial < m_request; }
  // The display focused hwnd, not stale: activates what a person's focus activates.
  void Reported(HWND hwnd) const;

 private:
  HWND m_asked = nullptr;
  unsigned long m_request = 0;
};

// The shown top-level windows, top of the z-order first.
std::vector<HWND> ShownTopLevelWindows();
// The display shows top above everything at screen (a press landed there): the z-order follows
// when another of the program's windows lay above it there. True when it changed.
bool FollowDisplayAt(HWND top, POINT screen);

}  // namespace vex::ui
