// The X11 presenter's clipboard: the display's CLIPBOARD selection, owned by a window of its
// own while the program's text is on it, and asked of its owner otherwise.
#include "platform/ui/x11_clipboard.h"

#include <string>
#include <utility>

#include "platform/base/codepage.h"
#include "platform/base/systime.h"

// Xlib's macros (None, Bool, Status) would clash with names in our headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vex::ui {

// Interns the four atoms once for the object's life. m_transfer names the property on m_window
// where another owner's answer arrives. The 1x1 window is created but not mapped here; it serves
// only to own the selection and to receive SelectionNotify events.
X11Clipboard::X11Clipboard(Display* display, std::function<bool(DWORD deadline)> wait)
    : m_display(display), m_wait(std::move(wait)) {
  m_clipboardAtom = XInternAtom(display, "CLIPBOARD", False);
  m_targets = XInternAtom(display, "TARGETS", False);
  m_utf8 = XInternAtom(display, "UTF8_STRING", False);
  m_transfer = XInternAtom(display, "VEX_CLIPBOARD", False);
  m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
}

// Destroying the owning window also makes the X server drop this program's ownership of CLIPBOARD.
X11Clipboard::~X11Clipboard() {
  XDestroyWindow(m_display, m_window);
}

// The copy in m_text is what AnswerRequest hands out later, so the text must be stored before
// ownership is claimed.
void X11Clipboard::Changed(const CString& text) {
  m_text = text;
  XSetSelectionOwner(m_display, m_clipboardAtom, m_window, CurrentTime);
  XFlush(m_display);
}

// Every request gets a SelectionNotify reply, and a reply whose property is None tells the
// requestor it was refused. A request with property None is answered on the property named like
// its target.
void X11Clipboard::AnswerRequest(const XEvent& event) {
  const XSelectionRequestEvent& request = event.xselectionrequest;
  XSelectionEvent answer{};
  answer.type = SelectionNotify;
  answer.requestor = request.requestor;
  answer.selection = request.selection;
  answer.target = request.target;
  answer.time = request.time;
  answer.property = request.property != None ? request.property : request.target;
  if (request.selection != m_clipboardAtom) {
    answer.property = None;
  } else if (request.target == m_targets) {
    // Format 32 with a count of 3 atoms: the requestor learns that UTF8_STRING and STRING can be
    // asked for.
    const Atom offered[] = {m_targets, m_utf8, XA_STRING};
    XChangeProperty(m_display, request.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 3);
  } else if (request.target == m_utf8 || request.target == XA_STRING) {
    // STRING is Latin-1: the few Windows-1252 letters it lacks become question marks.
    std::string bytes = Cp1252ToUtf8(m_text.GetString());
    // STRING is sent as the raw Windows-1252 bytes, with 0x80 to 0x9F blanked to '?'. Those are
    // the only codes where Latin-1 differs.
    if (request.target == XA_STRING) {
      bytes = m_text.GetString();
      for (char& c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0) c = '?';
    }
    XChangeProperty(m_display, request.requestor, answer.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
  } else {
    answer.property = None;
  }
  // The reply goes straight to the requestor's window with no event mask, so only that client
  // receives it.
  XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
  XFlush(m_display);
}

// Returns false when nobody owns the selection. It also returns false when this program owns it,
// because its own text is already in the program.
bool X11Clipboard::FromDisplay(CString* text) {
  const Window owner = XGetSelectionOwner(m_display, m_clipboardAtom);
  if (owner == None || owner == m_window) return false;
  // Asks the owner to convert CLIPBOARD to UTF8_STRING and to put the result into m_transfer on
  // m_window.
  XConvertSelection(m_display, m_clipboardAtom, m_utf8, m_transfer, m_window, CurrentTime);
  XFlush(m_display);
  // An owner that does not answer within a second is taken to hold nothing.
  constexpr DWORD kAnswerMs = 1000;
  const DWORD deadline = GetTickCount() + kAnswerMs;
  XEvent event;
  for (;;) {
    // XPending reads whatever the connection holds, so the following check also sees events that
    // arrived since the last read.
    XPending(m_display);
    if (XCheckTypedWindowEvent(m_display, m_window, SelectionNotify, &event)) break;
    // m_wait returns false once the deadline passes, and the answer is then given up.
    if (!m_wait(deadline)) return false;
  }
  if (event.xselection.property == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Reads at most 1<<20 32-bit units and deletes the property afterwards (delete is True). Any
  // rest beyond that, reported in after, is not read.
  if (XGetWindowProperty(m_display, m_window, m_transfer, 0, 1 << 20, True, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success)
    return false;
  const std::string bytes(reinterpret_cast<const char*>(data), data != nullptr ? count : 0);
  if (data != nullptr) XFree(data);
  // Only UTF-8 is converted to Windows-1252. STRING data is taken byte for byte.
  if (type != m_utf8 && type != XA_STRING) return false;
  *text = CString((type == m_utf8 ? Utf8ToCp1252(bytes) : bytes).c_str());
  return true;
}

}  // namespace vex::ui
