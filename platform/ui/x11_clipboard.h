// Internal: the X11 presenter's clipboard, the display's CLIPBOARD selection, Windows-1252
// inside and UTF-8 outside. No X header here: the display and an event are Xlib's own types.
#pragma once

#include <functional>

#include "platform/ui/winuser.h"

struct _XDisplay;
union _XEvent;

namespace vex::ui {

class X11Clipboard {
 public:
  // wait blocks until the display has something to read or the deadline passes; false then.
  X11Clipboard(_XDisplay* display, std::function<bool(DWORD deadline)> wait);
  ~X11Clipboard();
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  // The program put text on the clipboard: the selection is the program's.
  void Changed(const CString& text);
  // Another program asks for the selection (a SelectionRequest event).
  void AnswerRequest(const _XEvent& event);
  // The text another program holds on the clipboard; false when none holds text.
  bool FromDisplay(CString* text);

 private:
  _XDisplay* m_display;
  std::function<bool(DWORD)> m_wait;
  unsigned long m_window = 0;  // owns the CLIPBOARD selection for the program
  unsigned long m_clipboardAtom, m_targets, m_utf8, m_transfer;
  CString m_text;
};

}  // namespace vex::ui
