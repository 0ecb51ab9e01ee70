// The interactive presenter: every top-level window as an X11 window of the same place and size
// showing the window's surface, X input turned into the same input queue the test API fills,
// and the message loop waiting on the X connection and the next timer together.
#include "platform/ui/presenter_x11.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/base/systime.h"
#include "platform/gdi/surface.h"
#include "platform/ui/classic_painter.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/window_stacking.h"
#include "platform/ui/window_table.h"

// Xlib's macros (None, Bool, Status) would clash with names in our headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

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

// Keysyms to Windows virtual keys, by the key's first level, as a German Windows names them.
struct KeyName {
  KeySym keysym;
  UINT vk;
};
constexpr KeyName kKeys[] = {
    {XK_BackSpace, VK_BACK},    {XK_Tab, VK_TAB},          {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},  {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},       {XK_Prior, VK_PRIOR},      {XK_Next, VK_NEXT},
    {XK_End, VK_END},           {XK_Home, VK_HOME},        {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},             {XK_Right, VK_RIGHT},      {XK_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR},    {XK_KP_Next, VK_NEXT},     {XK_KP_End, VK_END},
    {XK_KP_Home, VK_HOME},      {XK_KP_Left, VK_LEFT},     {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},    {XK_KP_Down, VK_DOWN},     {XK_Insert, VK_INSERT},
    {XK_KP_Insert, VK_INSERT},  {XK_Delete, VK_DELETE},    {XK_KP_Delete, VK_DELETE},
    {XK_Shift_L, VK_SHIFT},     {XK_Shift_R, VK_SHIFT},    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},       {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},       {XK_Menu, VK_APPS},        {XK_Caps_Lock, 0x14},
    {XK_KP_Add, VK_ADD},        {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Multiply, 0x6A},     {XK_KP_Divide, 0x6F},      {XK_KP_Decimal, 0x6E},
    {XK_KP_Separator, 0x6E},    {XK_comma, VK_OEM_COMMA},  {XK_period, VK_OEM_PERIOD},
    {XK_minus, VK_OEM_MINUS},   {XK_plus, VK_OEM_PLUS},    {XK_udiaeresis, 0xBA},
    {XK_numbersign, 0xBF},      {XK_odiaeresis, 0xC0},     {XK_ssharp, 0xDB},
    {XK_dead_circumflex, 0xDC}, {XK_dead_acute, 0xDD},     {XK_adiaeresis, 0xDE},
    {XK_less, 0xE2},
};

UINT VirtualKeyOf(KeySym keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>(keysym);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(0x60 + (keysym - XK_KP_0));
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
  for (const KeyName& key : kKeys)
    if (key.keysym == keysym) return key.vk;
  return 0;
}

// The standard cursors (LoadCursor(NULL, IDC_...)) and the X cursor font's nearest shapes.
struct StandardCursor {
  uintptr_t id;
  unsigned shape;
};
constexpr uintptr_t kStandardCursorBase = 0x30000;
constexpr StandardCursor kStandardCursors[] = {
    {32512, XC_left_ptr},           {32513, XC_xterm},
    {32514, XC_watch},              {32515, XC_crosshair},
    {32516, XC_sb_up_arrow},        {32640, XC_fleur},
    {32642, XC_bottom_right_corner}, {32643, XC_bottom_left_corner},
    {32644, XC_sb_h_double_arrow},  {32645, XC_sb_v_double_arrow},
    {32646, XC_fleur},              {32648, XC_circle},
    {32649, XC_hand2},              {32650, XC_watch},
    {32651, XC_question_arrow},
};

// A DIB copy of a bitmap, 32 bits a pixel, top row first.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int* width, int* height) {
  BITMAP info{};
  if (bitmap == nullptr || GetObject(bitmap, sizeof(info), &info) == 0) return {};
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = info.bmWidth;
  header.bmiHeader.biHeight = -info.bmHeight;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * static_cast<size_t>(info.bmHeight));
  HDC dc = CreateCompatibleDC(nullptr);
  const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &header,
                             DIB_RGB_COLORS);
  DeleteDC(dc);
  if (rows != info.bmHeight) return {};
  *width = info.bmWidth;
  *height = info.bmHeight;
  return pixels;
}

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
  void AnswerSelectionRequest(const XSelectionRequestEvent& request);
  Cursor XCursorOf(HCURSOR cursor);

  Display* m_display;
  Window m_root;
  Visual* m_visual;
  int m_depth;
  GC m_gc;
  XIM m_im = nullptr;
  Atom m_protocols, m_deleteWindow, m_netName, m_utf8, m_motifHints, m_moveResize;
  bool m_managerMoves = false;  // the window manager moves windows on request
  Atom m_clipboardAtom, m_targets, m_transfer;
  Window m_clipboardWindow = 0;  // owns the CLIPBOARD selection for the program
  CString m_clipboard;
  std::map<HWND, Mirror> m_mirrors;
  std::map<Window, HWND> m_byXid;
  std::map<HCURSOR, Cursor> m_cursors;
  Cursor m_cursor = None;
  HWND m_grab = nullptr;
  HWND m_focused = nullptr;
  DisplayFocus m_displayFocus;
  std::vector<Window> m_stacked;  // the X windows as last stacked, top first
  CString m_typed[256];  // what the last press of each key code typed
  SIZE m_previousScreen;
  CSize m_screen;
  bool m_inHook = false;
  bool m_menuOpen = false;
  bool m_inPaintedAtOnce = false;
};

X11Presenter::X11Presenter(Display* display)
    : m_display(display),
      m_root(DefaultRootWindow(display)),
      m_visual(DefaultVisual(display, DefaultScreen(display))),
      m_depth(DefaultDepth(display, DefaultScreen(display))),
      m_gc(DefaultGC(display, DefaultScreen(display))) {
  m_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  m_deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  m_netName = XInternAtom(display, "_NET_WM_NAME", False);
  m_utf8 = XInternAtom(display, "UTF8_STRING", False);
  m_motifHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  m_moveResize = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
  m_clipboardAtom = XInternAtom(display, "CLIPBOARD", False);
  m_targets = XInternAtom(display, "TARGETS", False);
  m_transfer = XInternAtom(display, "VEX_CLIPBOARD", False);
  m_clipboardWindow = XCreateSimpleWindow(display, m_root, -10, -10, 1, 1, 0, 0, 0);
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
  XDestroyWindow(m_display, m_clipboardWindow);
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

  XSizeHints size{};
  size.flags = PPosition | USPosition;
  if ((window.style & WS_THICKFRAME) == 0) {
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
  XSetWMProperties(m_display, mirror.xid, nullptr, nullptr, nullptr, 0, &size, &hints, &classHint);

  // The window draws its own frame and caption, as on Windows; the window manager adds none.
  const long motif[5] = {2, 0, 0, 0, 0};  // flags: decorations; decorations: none
  XChangeProperty(m_display, mirror.xid, m_motifHints, m_motifHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif), 5);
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
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels = PixelsOf(image, &width, &height);
  if (image != nullptr) DeleteObject(image);
  if (pixels.empty()) return;
  XImage* ximage = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0,
                                nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                32, 0);
  if (ximage == nullptr) return;
  std::vector<char> data(static_cast<size_t>(ximage->bytes_per_line) * static_cast<size_t>(height));
  ximage->data = data.data();
  const bool direct = ximage->bits_per_pixel == 32 && ximage->red_mask == 0xFF0000 &&
                      ximage->green_mask == 0xFF00 && ximage->blue_mask == 0xFF &&
                      ximage->byte_order == LSBFirst;
  if (direct) {
    for (int y = 0; y < height; ++y)
      std::memcpy(data.data() + static_cast<size_t>(y) * static_cast<size_t>(ximage->bytes_per_line),
                  pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                  static_cast<size_t>(width) * 4);
  } else {
    // Another visual: each pixel through the visual's masks.
    auto scale = [](uint32_t value, unsigned long mask) {
      if (mask == 0) return 0UL;
      int shift = 0;
      while (((mask >> shift) & 1) == 0) ++shift;
      const unsigned long maximum = mask >> shift;
      return ((value * maximum + 127) / 255) << shift;
    };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        XPutPixel(ximage, x, y,
                  scale((p >> 16) & 0xFF, ximage->red_mask) |
                      scale((p >> 8) & 0xFF, ximage->green_mask) | scale(p & 0xFF, ximage->blue_mask));
      }
  }
  XPutImage(m_display, mirror.xid, m_gc, ximage, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  ximage->data = nullptr;
  XDestroyImage(ximage);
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
  const UINT vk = VirtualKeyOf(first);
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
  m_typed[event.keycode & 0xFF] = typed;
  RawInput raw(RawInput::Kind::KeyDown);
  raw.key = vk;
  raw.scan = event.keycode;
  QueueInput(raw);
}

bool X11Presenter::TypedText(const MSG& keyDown, CString* text) {
  const UINT scan = static_cast<UINT>((keyDown.lParam >> 16) & 0xFF);
  if (scan == 0) return false;  // not from this display: the test API's own keys
  *text = m_typed[scan];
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
      AnswerSelectionRequest(event.xselectionrequest);
      break;
    case MappingNotify:
      XRefreshKeyboardMapping(&event.xmapping);
      break;
    default:
      break;
  }
}

// The clipboard: the X CLIPBOARD selection, Windows-1252 inside and UTF-8 outside

void X11Presenter::ClipboardChanged(const CString& text) {
  m_clipboard = text;
  XSetSelectionOwner(m_display, m_clipboardAtom, m_clipboardWindow, CurrentTime);
  XFlush(m_display);
}

void X11Presenter::AnswerSelectionRequest(const XSelectionRequestEvent& request) {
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
    const Atom offered[] = {m_targets, m_utf8, XA_STRING};
    XChangeProperty(m_display, request.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 3);
  } else if (request.target == m_utf8 || request.target == XA_STRING) {
    // STRING is Latin-1: the few Windows-1252 letters it lacks become question marks.
    std::string bytes = Cp1252ToUtf8(m_clipboard.GetString());
    if (request.target == XA_STRING) {
      bytes = m_clipboard.GetString();
      for (char& c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0) c = '?';
    }
    XChangeProperty(m_display, request.requestor, answer.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
  } else {
    answer.property = None;
  }
  XSendEvent(m_display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
  XFlush(m_display);
}

bool X11Presenter::ClipboardFromDisplay(CString* text) {
  const Window owner = XGetSelectionOwner(m_display, m_clipboardAtom);
  if (owner == None || owner == m_clipboardWindow) return false;
  XConvertSelection(m_display, m_clipboardAtom, m_utf8, m_transfer, m_clipboardWindow, CurrentTime);
  XFlush(m_display);
  // An owner that does not answer within a second is taken to hold nothing.
  constexpr DWORD kAnswerMs = 1000;
  const DWORD deadline = Now() + kAnswerMs;
  XEvent event;
  for (;;) {
    XPending(m_display);
    if (XCheckTypedWindowEvent(m_display, m_clipboardWindow, SelectionNotify, &event)) break;
    if (!BlockFor(deadline)) return false;
  }
  if (event.xselection.property == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(m_display, m_clipboardWindow, m_transfer, 0, 1 << 20, True,
                         AnyPropertyType, &type, &format, &count, &after, &data) != Success)
    return false;
  const std::string bytes(reinterpret_cast<const char*>(data), data != nullptr ? count : 0);
  if (data != nullptr) XFree(data);
  if (type != m_utf8 && type != XA_STRING) return false;
  *text = CString((type == m_utf8 ? Utf8ToCp1252(bytes) : bytes).c_str());
  return true;
}

// Cursors

Cursor X11Presenter::XCursorOf(HCURSOR cursor) {
  if (cursor == nullptr) return None;
  const auto known = m_cursors.find(cursor);
  if (known != m_cursors.end()) return known->second;
  Cursor made = None;
  const auto value = reinterpret_cast<uintptr_t>(cursor);
  for (const StandardCursor& shape : kStandardCursors)
    if (value == kStandardCursorBase + shape.id) made = XCreateFontCursor(m_display, shape.shape);
  ICONINFO info{};
  if (made == None && GetIconInfo(reinterpret_cast<HICON>(cursor), &info)) {
    // A module's cursor in two colours: dark pixels black, light ones white, the mask's
    // see-through pixels not drawn.
    int width = 0;
    int height = 0;
    int maskWidth = 0;
    int maskHeight = 0;
    const std::vector<uint32_t> colour = PixelsOf(info.hbmColor, &width, &height);
    const std::vector<uint32_t> mask = PixelsOf(info.hbmMask, &maskWidth, &maskHeight);
    if (!colour.empty() && mask.size() >= colour.size()) {
      const int stride = (width + 7) / 8;
      std::vector<char> source(static_cast<size_t>(stride * height));
      std::vector<char> shape(static_cast<size_t>(stride * height));
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const size_t i = static_cast<size_t>(y * width + x);
          const uint32_t p = colour[i];
          const bool opaque = (mask[i] & 0xFFFFFF) == 0;
          const bool dark = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 384;
          const size_t byte = static_cast<size_t>(y * stride + x / 8);
          if (opaque) shape[byte] = static_cast<char>(shape[byte] | (1 << (x % 8)));
          if (dark) source[byte] = static_cast<char>(source[byte] | (1 << (x % 8)));
        }
      const auto w = static_cast<unsigned>(width);
      const auto h = static_cast<unsigned>(height);
      Pixmap sourceMap = XCreateBitmapFromData(m_display, m_root, source.data(), w, h);
      Pixmap shapeMap = XCreateBitmapFromData(m_display, m_root, shape.data(), w, h);
      XColor black{0, 0, 0, 0, DoRed | DoGreen | DoBlue, 0};
      XColor white{0, 0xFFFF, 0xFFFF, 0xFFFF, DoRed | DoGreen | DoBlue, 0};
      made = XCreatePixmapCursor(m_display, sourceMap, shapeMap, &black, &white, info.xHotspot,
                                 info.yHotspot);
      XFreePixmap(m_display, sourceMap);
      XFreePixmap(m_display, shapeMap);
    }
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  }
  if (made == None) made = XCreateFontCursor(m_display, XC_left_ptr);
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
