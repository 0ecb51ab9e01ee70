// The interactive presenter: every top-level window as an X11 window of the same place and size
// showing the window's surface, X input turned into the same input queue the test API fills,
// and the message loop waiting on the X connection and the next timer together.
#include "platform/ui/presenter_x11.h"

#include <poll.h>

#include <cerrno>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/systime.h"
#include "platform/gdi/surface.h"
#include "platform/ui/classic_painter.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/window_stacking.h"
#include "platform/ui/window_table.h"
#include "platform/ui/x11_clipboard.h"
#include "platform/ui/x11_images.h"
#include "platform/ui/x11_keys.h"
#include "platform/ui/x11_window_hints.h"

// Xlib's macros (None, Bool, Status) would clash with names in our headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace vex::ui {
namespace {

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask |
                            StructureNotifyMask | LeaveWindowMask;
constexpr unsigned kPointerMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// The X server reports errors asynchronously (a focus request racing an unmap, a window the
// server already dropped); none of them is worth ending the program for.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

struct Mirror {
  Window xid = 0;
  XIC ic = nullptr;
  CRect rect;  // where the X window was last put, in screen coordinates
  CString title;
  bool overrideRedirect = false;
  bool mapped = false;    // asked to be shown
  bool viewable = false;  // the server said so
  bool dirty = true;      // the surface changed since it was last copied
};

class X11Presenter final : public Presenter {
 public:
  explicit X11Presenter(Display* display);
  ~X11Presenter() override;

  bool IsInteractive() const override { return true; }
  DWORD Now() const override { return GetTickCount(); }
  bool WaitForInput(DWORD deadline) override {
    WaitUntil(deadline);
    return true;
  }
  bool WaitOnce(DWORD deadline) override { return WaitUntil(deadline); }
  UINT ChooseMenuItem(HMENU menu, HWND owner, POINT position) override;
  void CursorChanged(HCURSOR cursor) override;
  CSize ScreenSize() const override { return m_screen; }
  void SurfaceChanged(HWND top) override;
  void WindowDestroyed(HWND hwnd) override;
  void PaintedAtOnce(HWND top) override;
  bool TypedText(const MSG& keyDown, CString* text) override;
  void ClipboardChanged(const CString& text) override;
  bool ClipboardFromDisplay(CString* text) override;

  bool WaitUntil(DWORD deadline);
  unsigned long WindowOf(HWND hwnd) const;

 private:
  void Sync();
  Mirror& MirrorOf(HWND hwnd, const WindowRecord& window);
  void CreateXWindow(HWND hwnd, const WindowRecord& window, Mirror& mirror);
  void SetTitle(Mirror& mirror, const CString& text);
  void CopySurface(HWND hwnd, Mirror& mirror);
  void SyncStacking();
  void SyncGrab();
  void SyncFocus();
  bool Drain();
  bool BlockFor(DWORD deadline);
  void HandleEvent(XEvent& event);
  void HandleKey(XKeyEvent& event, bool press);
  void HandleConfigure(const XConfigureEvent& event);
  HWND WindowFor(Window xid) const;
  void MoveByWindowManager(CPoint screen);
  Cursor XCursorOf(HCURSOR cursor);

  Display* m_display;
  Window m_root;
  XIM m_im = nullptr;
  Atom m_protocols, m_deleteWindow, m_netName, m_utf8, m_motifHints, m_moveResize;
  bool m_managerMoves = false;  // the window manager moves windows on request
  std::unique_ptr<X11Clipboard> m_clipboard;
  std::map<HWND, Mirror> m_mirrors;
  std::map<Window, HWND> m_byXid;
  std::map<HCURSOR, Cursor> m_cursors;
  Cursor m_cursor = None;
  HWND m_grab = nullptr;
  HWND m_focused = nullptr;
  DisplayFocus m_displayFocus;
  std::vector<Window> m_stacked;  // the X windows as last stacked, top first
  SIZE m_previousScreen;
  CSize m_screen;
  bool m_inHook = false;
  bool m_menuOpen = false;
  bool m_inPaintedAtOnce = false;
};

X11Presenter::X11Presenter(Display* display)
    : m_display(display),
      m_root(DefaultRootWindow(display)) {
  m_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  m_deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  m_netName = XInternAtom(display, "_NET_WM_NAME", False);
  m_utf8 = XInternAtom(display, "UTF8_STRING", False);
  m_motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  m_moveResize = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
  m_clipboard = std::make_unique<X11Clipboard>(
      display, [this](DWORD deadline) { return BlockFor(deadline); });
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* supported = nullptr;
  if (XGetWindowProperty(display, m_root, XInternAtom(display, "_NET_SUPPORTED", False), 0, 4096,
                         False, XA_ATOM, &type, &format, &count, &after, &supported) == Success &&
      supported != nullptr) {
    const auto* atoms = reinterpret_cast<const Atom*>(supported);
    for (unsigned long i = 0; i < count; ++i) m_managerMoves |= atoms[i] == m_moveResize;
    XFree(supported);
  }
  // The input method composes dead keys; the locale the program runs in is left alone, since
  // it decides how numbers are written.
  if (XSupportsLocale()) {
    XSetLocaleModifiers("");
    m_im = XOpenIM(display, nullptr, nullptr, nullptr);
  }
  m_previousScreen = GdiGetScreenSize();
  const int screen = DefaultScreen(display);
  m_screen = CSize(DisplayWidth(display, screen), DisplayHeight(display, screen));
  GdiSetScreenSize(m_screen.cx, m_screen.cy);
}

X11Presenter::~X11Presenter() {
  if (m_grab != nullptr) XUngrabPointer(m_display, CurrentTime);
  for (auto& [hwnd, mirror] : m_mirrors) {
    if (mirror.ic != nullptr) XDestroyIC(mirror.ic);
    XDestroyWindow(m_display, mirror.xid);
  }
  for (auto& [handle, cursor] : m_cursors) XFreeCursor(m_display, cursor);
  m_clipboard.reset();
  if (m_im != nullptr) XCloseIM(m_im);
  XCloseDisplay(m_display);
  GdiSetScreenSize(m_previousScreen.cx, m_previousScreen.cy);
}

unsigned long X11Presenter::WindowOf(HWND hwnd) const {
  const auto it = m_mirrors.find(hwnd);
  return it != m_mirrors.end() ? it->second.xid : 0;
}

HWND X11Presenter::WindowFor(Window xid) const {
  const auto it = m_byXid.find(xid);
  return it != m_byXid.end() ? it->second : nullptr;
}

// Windows and pictures

void X11Presenter::SurfaceChanged(HWND top) {
  const auto it = m_mirrors.find(top);
  if (it != m_mirrors.end()) it->second.dirty = true;
}

void X11Presenter::WindowDestroyed(HWND hwnd) {
  const auto it = m_mirrors.find(hwnd);
  if (it == m_mirrors.end()) return;
  if (it->second.ic != nullptr) XDestroyIC(it->second.ic);
  XDestroyWindow(m_display, it->second.xid);
  m_byXid.erase(it->second.xid);
  if (m_grab == hwnd) m_grab = nullptr;
  if (m_focused == hwnd) m_focused = nullptr;
  std::erase(m_stacked, it->second.xid);
  m_mirrors.erase(it);
  XSync(m_display, False);
}

// A program that works inside one message (a tool doing everything while it starts) shows its
// status window this way; the server shows nothing of a window before it is mapped, so a new
// window is waited for, a bounded while, before its picture goes out. Other events stay queued
// for the loop.
void X11Presenter::PaintedAtOnce(HWND top) {
  if (m_inPaintedAtOnce) return;
  m_inPaintedAtOnce = true;
  Sync();
  const auto it = m_mirrors.find(top);
  if (it != m_mirrors.end() && it->second.mapped && !it->second.viewable) {
    constexpr DWORD kMapMs = 2000;
    const DWORD deadline = Now() + kMapMs;
    XEvent event;
    for (;;) {
      XSync(m_display, False);
      if (XCheckTypedWindowEvent(m_display, it->second.xid, MapNotify, &event)) {
        it->second.viewable = true;
        it->second.dirty = true;
        break;
      }
      if (!BlockFor(deadline)) break;
    }
    Sync();
  }
  XSync(m_display, False);
  m_inPaintedAtOnce = false;
}

void X11Presenter::CreateXWindow(HWND hwnd, const WindowRecord& window, Mirror& mirror) {
  // Popups without a caption (menus, dropped lists, tips) are placed and stacked by us alone.
  mirror.overrideRedirect =
      (window.style & WS_POPUP) != 0 && (window.style & WS_CAPTION) != WS_CAPTION;
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;
  attributes.event_mask = kEventMask;
  attributes.override_redirect = mirror.overrideRedirect ? True : False;
  attributes.bit_gravity = NorthWestGravity;
  attributes.cursor = m_cursor;
  const CRect& rect = window.rect;
  mirror.xid = XCreateWindow(m_display, m_root, rect.left, rect.top,
                             static_cast<unsigned>(std::max(1, rect.Width())),
                             static_cast<unsigned>(std::max(1, rect.Height())), 0, CopyFromParent,
                             InputOutput, CopyFromParent,
                             CWBackPixmap | CWEventMask | CWOverrideRedirect | CWBitGravity |
                                 CWCursor,
                             &attributes);
  mirror.rect = rect;
  m_byXid[mirror.xid] = hwnd;
  XSetWMProtocols(m_display, mirror.xid, &m_deleteWindow, 1);

  SetWindowManagerHints(m_display, mirror.xid, rect, (window.style & WS_THICKFRAME) != 0,
                        m_motifHints);
  if (window.owner != nullptr) {
    const WindowRecord* owner = Find(window.owner);
    if (owner != nullptr) {
      const Mirror& ownerMirror = MirrorOf(window.owner, *owner);
      XSetTransientForHint(m_display, mirror.xid, ownerMirror.xid);
    }
  }
  if (m_im != nullptr)
    mirror.ic = XCreateIC(m_im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                          XNClientWindow, mirror.xid, XNFocusWindow, mirror.xid, nullptr);
  SetTitle(mirror, window.text);
}

void X11Presenter::SetTitle(Mirror& mirror, const CString& text) {
  mirror.title = text;
  const std::string utf8 = Cp1252ToUtf8(text.GetString());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.c_str());
  const int length = static_cast<int>(utf8.size());
  XChangeProperty(m_display, mirror.xid, m_netName, m_utf8, 8, PropModeReplace, bytes, length);
  XChangeProperty(m_display, mirror.xid, XA_WM_NAME, m_utf8, 8, PropModeReplace, bytes, length);
}

Mirror& X11Presenter::MirrorOf(HWND hwnd, const WindowRecord& window) {
  Mirror& mirror = m_mirrors[hwnd];
  if (mirror.xid == 0) CreateXWindow(hwnd, window, mirror);
  return mirror;
}

void X11Presenter::CopySurface(HWND hwnd, Mirror& mirror) {
  mirror.dirty = false;
  HBITMAP image = CopyWindowImage(hwnd);
  if (image == nullptr) return;
  PutBitmapOnWindow(m_display, mirror.xid, image);
  DeleteObject(image);
}

// Brings the X windows in line with the window records: new windows, places, sizes, titles,
// shown or hidden, the topmost window, pictures, the pointer grab and the keyboard focus.
void X11Presenter::Sync() {
  for (HWND hwnd : TopLevelWindows()) {
    const WindowRecord* window = Find(hwnd);
    if (window == nullptr) continue;
    const bool visible = (window->style & WS_VISIBLE) != 0;
    if (!visible && m_mirrors.find(hwnd) == m_mirrors.end()) continue;
    Mirror& mirror = MirrorOf(hwnd, *window);
    if (window->rect != mirror.rect) {
      mirror.rect = window->rect;
      XMoveResizeWindow(m_display, mirror.xid, mirror.rect.left, mirror.rect.top,
                        static_cast<unsigned>(std::max(1, mirror.rect.Width())),
                        static_cast<unsigned>(std::max(1, mirror.rect.Height())));
      mirror.dirty = true;
    }
    if (window->text != mirror.title) SetTitle(mirror, window->text);
    if (visible != mirror.mapped) {
      mirror.mapped = visible;
      if (visible) {
        XMapRaised(m_display, mirror.xid);
        mirror.dirty = true;
      } else {
        XUnmapWindow(m_display, mirror.xid);
        mirror.viewable = false;
      }
    }
    if (visible && mirror.dirty) CopySurface(hwnd, mirror);
  }
  SyncStacking();
  SyncGrab();
  SyncFocus();
}

// The X windows lie in the z-order of their windows. Only a change of that order restacks them,
// so a window the person raised by other means stays raised until the program changes it.
void X11Presenter::SyncStacking() {
  std::vector<Window> order;
  for (HWND hwnd : ShownTopLevelWindows()) {
    const auto it = m_mirrors.find(hwnd);
    if (it != m_mirrors.end() && it->second.mapped) order.push_back(it->second.xid);
  }
  if (order == m_stacked) return;
  m_stacked = order;
  if (order.empty()) return;
  XRaiseWindow(m_display, order.front());
  if (order.size() > 1) XRestackWindows(m_display, order.data(), static_cast<int>(order.size()));
}

// Mouse capture is a pointer grab on the capturing window's X window, so presses outside
// every window of the program still reach it (a dropped list closes on them).
void X11Presenter::SyncGrab() {
  if (m_menuOpen) return;  // the menu holds the pointer itself
  const HWND capture = Input().capture;
  const HWND wanted = capture != nullptr ? GetTopLevelWindow(capture) : nullptr;
  if (wanted == m_grab) return;
  if (m_grab != nullptr) XUngrabPointer(m_display, CurrentTime);
  m_grab = nullptr;
  const auto it = m_mirrors.find(wanted);
  if (wanted == nullptr || it == m_mirrors.end() || !it->second.viewable) return;
  if (XGrabPointer(m_display, it->second.xid, True, kPointerMask, GrabModeAsync, GrabModeAsync,
                   None, None, CurrentTime) == GrabSuccess)
    m_grab = wanted;
}

void X11Presenter::SyncFocus() {
  const HWND active = GetActiveWindow();
  if (active == m_focused) return;
  const auto it = m_mirrors.find(active);
  if (active == nullptr || it == m_mirrors.end() || !it->second.viewable ||
      it->second.overrideRedirect)
    return;
  m_displayFocus.Asked(active, NextRequest(m_display));
  XSetInputFocus(m_display, it->second.xid, RevertToParent, CurrentTime);
  m_focused = active;
}

// Waiting

bool X11Presenter::Drain() {
  bool handled = false;
  while (XPending(m_display) > 0) {
    XEvent event;
    XNextEvent(m_display, &event);
    HandleEvent(event);
    handled = true;
  }
  return handled;
}

// Blocks until the X connection has something or the deadline passes; false at the deadline.
bool X11Presenter::BlockFor(DWORD deadline) {
  for (;;) {
    int timeout = -1;
    if (deadline != INFINITE) {
      const auto left = static_cast<int32_t>(deadline - Now());
      if (left <= 0) return false;
      timeout = left;
    }
    pollfd poller{ConnectionNumber(m_display), POLLIN, 0};
    const int ready = poll(&poller, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    return true;
  }
}

bool X11Presenter::WaitUntil(DWORD deadline) {
  Sync();
  XSync(m_display, False);
  if (Drain()) {
    Sync();  // what the events uncovered shows at once
    XFlush(m_display);
    return true;
  }
  if (!m_inHook) {
    PresenterIdleHook& hook = TheIdleHook();
    if (hook) {
      m_inHook = true;
      const PresenterIdleHook running = hook;
      const bool acted = running();
      m_inHook = false;
      if (acted) return true;
    }
  }
  while (BlockFor(deadline))
    if (Drain()) return true;
  return false;
}

// Events

// The window manager draws no caption on our windows (they draw their own), so a press on the
// caption asks it to move the window, as dragging the caption does on Windows.
void X11Presenter::MoveByWindowManager(CPoint screen) {
  // While a menu runs, a press anywhere is the menu's.
  if (!m_managerMoves || Input().capture != nullptr || m_menuOpen) return;
  const HWND under = WindowAt(screen, true);
  const auto it = m_mirrors.find(under);
  if (it == m_mirrors.end() || it->second.overrideRedirect) return;
  const Window xid = it->second.xid;  // the hit test may destroy the window and its mirror
  if (SendMessage(under, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) != HTCAPTION) return;
  constexpr long kMove = 8;
  constexpr long kFromApplication = 1;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = xid;
  message.xclient.message_type = m_moveResize;
  message.xclient.format = 32;
  message.xclient.data.l[0] = screen.x;
  message.xclient.data.l[1] = screen.y;
  message.xclient.data.l[2] = kMove;
  message.xclient.data.l[3] = Button1;
  message.xclient.data.l[4] = kFromApplication;
  XUngrabPointer(m_display, CurrentTime);
  XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
}

void X11Presenter::HandleConfigure(const XConfigureEvent& event) {
  const HWND hwnd = WindowFor(event.window);
  if (hwnd == nullptr) return;
  Mirror& mirror = m_mirrors[hwnd];
  if (mirror.overrideRedirect) return;
  // A window manager may have placed or sized the window itself: the record follows.
  int x = event.x;
  int y = event.y;
  if (event.send_event == False) {
    Window child = 0;
    XTranslateCoordinates(m_display, event.window, m_root, 0, 0, &x, &y, &child);
  }
  const CRect placed(x, y, x + event.width, y + event.height);
  if (placed == mirror.rect) return;
  mirror.rect = placed;
  mirror.dirty = true;
  SetWindowPos(hwnd, nullptr, placed.left, placed.top, placed.Width(), placed.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void X11Presenter::HandleKey(XKeyEvent& event, bool press) {
  const KeySym first = XLookupKeysym(&event, 0);
  const UINT vk = VirtualKeyOfKeysym(first);
  if (!press) {
    // Auto-repeat comes as release and press at the same moment: only the presses count.
    if (XPending(m_display) > 0) {
      XEvent next;
      XPeekEvent(m_display, &next);
      if (next.type == KeyPress && next.xkey.keycode == event.keycode && next.xkey.time == event.time)
        return;
    }
    if (vk != 0) {
      RawInput raw(RawInput::Kind::KeyUp);
      raw.key = vk;
      raw.scan = event.keycode;
      QueueInput(raw);
    }
    return;
  }
  char buffer[64] = {};
  KeySym keysym = NoSymbol;
  int length = 0;
  std::string utf8;
  const HWND hwnd = WindowFor(event.window);
  const auto mirror = m_mirrors.find(hwnd);
  if (mirror != m_mirrors.end() && mirror->second.ic != nullptr) {
    Status status = 0;
    length = Xutf8LookupString(mirror->second.ic, &event, buffer, sizeof(buffer) - 1, &keysym,
                               &status);
    if (status == XLookupChars || status == XLookupBoth) utf8.assign(buffer, static_cast<size_t>(length));
  } else {
    length = XLookupString(&event, buffer, sizeof(buffer) - 1, &keysym, nullptr);
    // Without an input method Xlib gives Latin-1, which is Windows-1252 above 0x9F.
    for (int i = 0; i < length; ++i) utf8 += Cp1252ToUtf8(std::string(1, buffer[i]));
  }
  CString typed(Utf8ToCp1252(utf8).c_str());
  // Delete types nothing on Windows; X gives it the character 0x7F.
  if (typed == "\x7F") typed.Empty();
  if (vk == 0) {
    // A key Windows has no virtual key for: its characters alone.
    for (int i = 0; i < typed.GetLength(); ++i) {
      RawInput raw(RawInput::Kind::Char);
      raw.key = static_cast<BYTE>(typed[i]);
      QueueInput(raw);
    }
    return;
  }
  RawInput raw(RawInput::Kind::KeyDown);
  raw.key = vk;
  raw.scan = event.keycode;
  raw.typed = typed;
  QueueInput(raw);
}

bool X11Presenter::TypedText(const MSG& keyDown, CString* text) {
  const UINT scan = static_cast<UINT>((keyDown.lParam >> 16) & 0xFF);
  if (scan == 0) return false;  // not from this display: the test API's own keys
  *text = Input().typed[scan];
  return true;
}

void X11Presenter::HandleEvent(XEvent& event) {
  if (XFilterEvent(&event, None)) return;  // the input method took it
  switch (event.type) {
    case Expose: {
      const auto it = m_mirrors.find(WindowFor(event.xexpose.window));
      if (it != m_mirrors.end()) it->second.dirty = true;
      break;
    }
    case ConfigureNotify:
      HandleConfigure(event.xconfigure);
      break;
    case MapNotify: {
      const auto it = m_mirrors.find(WindowFor(event.xmap.window));
      if (it != m_mirrors.end()) it->second.viewable = true;
      break;
    }
    case UnmapNotify: {
      const auto it = m_mirrors.find(WindowFor(event.xunmap.window));
      if (it != m_mirrors.end()) it->second.viewable = false;
      if (m_focused == WindowFor(event.xunmap.window)) m_focused = nullptr;
      break;
    }
    case ClientMessage: {
      const HWND hwnd = WindowFor(event.xclient.window);
      // The window manager's close box: what the caption's close button does, unless a modal
      // dialog keeps the window from input.
      if (hwnd != nullptr && event.xclient.message_type == m_protocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == m_deleteWindow && IsWindowEnabled(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& button = event.xbutton;
      const CPoint screen(button.x_root, button.y_root);
      if (button.button == Button4 || button.button == Button5) {
        if (event.type == ButtonRelease) break;
        RawInput raw(RawInput::Kind::Wheel, screen);
        raw.delta = button.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
        QueueInput(raw);
        break;
      }
      if (button.button > Button3) break;
      // The press lands on what the screen shows there, whatever the program's z-order says.
      if (event.type == ButtonPress && m_grab == nullptr && !m_menuOpen) {
        const auto it = m_mirrors.find(WindowFor(button.window));
        if (it != m_mirrors.end() && !it->second.overrideRedirect)
          FollowDisplayAt(it->first, screen);
      }
      RawInput raw(event.type == ButtonPress ? RawInput::Kind::ButtonDown : RawInput::Kind::ButtonUp,
                   screen);
      raw.button = button.button == Button1 ? 0 : button.button == Button3 ? 1 : 2;
      QueueInput(raw);
      if (event.type == ButtonPress && button.button == Button1) MoveByWindowManager(screen);
      break;
    }
    case MotionNotify: {
      // Only the latest place of a run of moves matters. The run ends at the next other event:
      // a press or release keeps its place among the moves, or a quick drag loses its path.
      XEvent latest = event;
      while (XEventsQueued(m_display, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(m_display, &next);
        if (next.type != MotionNotify) break;
        XNextEvent(m_display, &latest);
      }
      QueueInput(RawInput(RawInput::Kind::Move, CPoint(latest.xmotion.x_root, latest.xmotion.y_root)));
      break;
    }
    case LeaveNotify:
      if (event.xcrossing.mode == NotifyNormal && event.xcrossing.detail != NotifyInferior)
        QueueInput(RawInput(RawInput::Kind::Move,
                            CPoint(event.xcrossing.x_root, event.xcrossing.y_root)));
      break;
    case KeyPress:
    case KeyRelease:
      HandleKey(event.xkey, event.type == KeyPress);
      break;
    case FocusIn: {
      if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior) break;
      const HWND hwnd = WindowFor(event.xfocus.window);
      const auto it = m_mirrors.find(hwnd);
      if (it == m_mirrors.end() || m_displayFocus.IsStale(event.xfocus.serial)) break;
      if (it->second.ic != nullptr) XSetICFocus(it->second.ic);
      // A menu's keyboard grab moves the X focus to the menu; on Windows a menu never takes
      // the activation from its owner, whose focus window keeps the focus.
      if (it->second.overrideRedirect) break;
      m_focused = hwnd;
      m_displayFocus.Reported(hwnd);
      // A window manager raises the window it focuses; where that brought another window
      // forward (a disabled owner's dialog), the X windows are stacked again as the program
      // keeps them, even though its order did not change.
      if (GetActiveWindow() != hwnd) m_stacked.clear();
      break;
    }
    case FocusOut: {
      const auto it = m_mirrors.find(WindowFor(event.xfocus.window));
      if (it != m_mirrors.end() && it->second.ic != nullptr) XUnsetICFocus(it->second.ic);
      break;
    }
    case SelectionRequest:
      m_clipboard->AnswerRequest(event);
      break;
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      break;
    default:
      break;
  }
}

// The clipboard

void X11Presenter::ClipboardChanged(const CString& text) {
  m_clipboard->Changed(text);
}

bool X11Presenter::ClipboardFromDisplay(CString* text) {
  return m_clipboard->FromDisplay(text);
}

// Cursors

Cursor X11Presenter::XCursorOf(HCURSOR cursor) {
  if (cursor == nullptr) return None;
  const auto known = m_cursors.find(cursor);
  if (known != m_cursors.end()) return known->second;
  const Cursor made = MakeXCursor(m_display, cursor);
  m_cursors[cursor] = made;
  return made;
}

void X11Presenter::CursorChanged(HCURSOR cursor) {
  // Windows has one cursor for the whole screen: every window of the program shows it.
  m_cursor = XCursorOf(cursor);
  for (auto& [hwnd, mirror] : m_mirrors) XDefineCursor(m_display, mirror.xid, m_cursor);
}

// Popup menus

// A popup menu runs its own loop, as on Windows: the pointer and the keyboard are grabbed, a
// press outside the menu, Escape or Alt dismisses it, a release on an item or Enter on the
// highlighted one chooses it, and the arrows move the highlight. The loop reads the same input
// queue as the message loop, so keys typed before the menu showed reach it in order, and a key
// released while it runs counts as released afterwards.
UINT X11Presenter::ChooseMenuItem(HMENU menu, HWND owner, POINT) {
  HWND shown = nullptr;
  for (HWND hwnd : TopLevelWindows()) {
    const WindowRecord* window = Find(hwnd);
    if (window != nullptr && window->windowClass->name == "#32768" &&
        (window->style & WS_VISIBLE) != 0) {
      shown = hwnd;
      break;
    }
  }
  if (shown == nullptr) return 0;
  Sync();
  const Window xid = m_mirrors[shown].xid;
  if (m_grab != nullptr) XUngrabPointer(m_display, CurrentTime);
  m_grab = nullptr;
  XGrabPointer(m_display, xid, False, kPointerMask, GrabModeAsync, GrabModeAsync, None, None,
               CurrentTime);
  XGrabKeyboard(m_display, xid, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  m_menuOpen = true;
  UINT chosen = 0;
  bool done = false;
  auto itemAt = [&](CPoint screen) {
    CRect rect;
    GetWindowRect(shown, &rect);
    if (!rect.PtInRect(screen)) return -1;
    CPoint client = screen;
    ScreenToClient(shown, &client);
    HDC hdc = AcquireWindowDC(nullptr, false, nullptr);
    const int item = classic::PopupMenuItemAt(hdc, menu, client);
    ReleaseWindowDC(nullptr, hdc);
    return item;
  };
  auto take = [&](const RawInput& raw) {
    switch (raw.kind) {
      case RawInput::Kind::Move: {
        CPoint client = raw.screen;
        ScreenToClient(shown, &client);
        SendMessage(shown, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
        break;
      }
      case RawInput::Kind::ButtonDown: {
        CRect rect;
        GetWindowRect(shown, &rect);
        if (!rect.PtInRect(raw.screen)) done = true;
        break;
      }
      case RawInput::Kind::ButtonUp: {
        const int item = itemAt(raw.screen);
        const UINT id = item >= 0 ? GetMenuItemID(menu, item) : 0;
        if (id != 0 && id != static_cast<UINT>(-1)) {
          chosen = id;
          done = true;
        }
        break;
      }
      case RawInput::Kind::KeyDown:
        if (raw.key == VK_ESCAPE || raw.key == VK_MENU || raw.key == VK_F10) {
          done = true;
        } else if (raw.key == VK_RETURN) {
          const int highlighted = HighlightedMenuItem(shown);
          if (highlighted >= 0) {
            const UINT id = GetMenuItemID(menu, highlighted);
            if (id != static_cast<UINT>(-1)) chosen = id;
            done = true;
          }
        } else {
          SendMessage(shown, WM_KEYDOWN, raw.key, 0);
        }
        break;
      default:
        break;
    }
  };
  // The menu ends with its owner, as on Windows: its choice would have nowhere to go, and its
  // grabs would keep the person from every other window.
  while (!done && IsWindow(shown) && IsWindow(owner)) {
    UpdateWindow(shown);
    Sync();
    XSync(m_display, False);
    Drain();
    RawInput raw;
    if (TakeQueuedInput(&raw)) {
      take(raw);
      continue;
    }
    PresenterIdleHook& hook = TheIdleHook();
    bool acted = false;
    if (hook && !m_inHook) {
      m_inHook = true;
      const PresenterIdleHook running = hook;
      acted = running();
      m_inHook = false;
    }
    if (!acted && !BlockFor(INFINITE)) break;
  }
  XUngrabKeyboard(m_display, CurrentTime);
  XUngrabPointer(m_display, CurrentTime);
  m_menuOpen = false;
  return chosen;
}

}  // namespace

PresenterIdleHook& TheIdleHook() {
  static PresenterIdleHook hook;
  return hook;
}

std::unique_ptr<Presenter> OpenX11Presenter(const char* display) {
  Display* connection = XOpenDisplay(display);
  if (connection == nullptr) return nullptr;
  XSetErrorHandler(&IgnoreXError);
  return std::make_unique<X11Presenter>(connection);
}

unsigned long X11WindowOf(Presenter& presenter, HWND hwnd) {
  auto* x11 = dynamic_cast<X11Presenter*>(&presenter);
  return x11 != nullptr ? x11->WindowOf(hwnd) : 0;
}

}  // namespace vex::ui
