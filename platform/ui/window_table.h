// Internal: the window records behind HWND, the class table and the state of the one UI
// thread. Only platform/ui's own sources include this header.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/winuser.h"

class CWnd;

namespace vex::ui {

struct WindowClass {
  CString name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  HICON icon = nullptr;
  // A system class answers WM_GETDLGCODE and paints itself (see controls.cpp).
  bool system = false;
};

struct WindowRecord {
  HWND hwnd = nullptr;
  const WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;  // the class procedure, the "super" of an attached CWnd
  CString text;
  DWORD style = 0;
  DWORD exStyle = 0;
  CRect rect;  // in the parent's client coordinates for a child, screen coordinates otherwise
  HWND parent = nullptr;  // only for WS_CHILD windows
  HWND owner = nullptr;   // only for top-level windows
  int id = 0;
  HINSTANCE instance = nullptr;
  std::vector<HWND> children;  // z-order, top first; creation order is tab order
  CWnd* permanent = nullptr;
  std::unique_ptr<CWnd> temporary;  // made by CWnd::FromHandle for a window without one
  HFONT font = nullptr;              // kept by windows that keep a font (controls, dialogs)
  HMENU systemMenu = nullptr;
  HICON icons[2] = {nullptr, nullptr};
  LONG_PTR userData = 0;
  LONG_PTR dialogResult = 0;  // DWLP_MSGRESULT
  // Control state kept by the system classes
  UINT buttonState = 0;
  HBITMAP image = nullptr;  // a picture static's or button's bitmap; the caller owns it
  HICON imageIcon = nullptr;  // an icon static's or button's icon; the caller owns it
  HENHMETAFILE metafile = nullptr;  // a metafile static\'s picture; the caller owns it
  int defaultId = 0;  // a dialog's default push button, 0 for IDOK
  HWND lastFocus = nullptr;  // a dialog's focused control, restored on activation
  CSize baseUnits;  // a dialog's font base units, for MapDialogRect
  // Painting
  bool paintPending = false;
  unsigned invalidSerial = 0;  // counts invalidations, to see whether a paint handler painted
  bool erasePending = false;
  CRect invalid;
  bool framePending = false;   // the frame and caption need drawing (WM_NCPAINT in BeginPaint)
  bool captionActive = false;  // the caption is drawn active (WM_NCACTIVATE)
  bool created = false;  // WM_CREATE answered
  bool destroying = false;
};

// Copies text into a caller's buffer of size bytes, cut to size - 1 and NUL-terminated, as the
// Windows text functions do; the number of bytes copied, 0 when there is no room at all.
int CopyToBuffer(LPCTSTR text, LPTSTR buffer, int size);

// The record of a live window; null for a handle that is not (or no longer) a window.
WindowRecord* Find(HWND hwnd);
// As Find, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
WindowRecord* Lookup(HWND hwnd);
WindowRecord& NewWindow();
// Takes the record out of the table once WM_NCDESTROY has been answered, then frees what every
// window state table keeps about the window and tells the presenter.
void RemoveWindow(HWND hwnd);

// What is kept about windows outside their records (control states, scroll bars, timers,
// surfaces, ...) registers here: forget drops what the table keeps about a window that is gone,
// count says how many entries it holds. Tables go on registering as they are first used.
struct WindowStateTable {
  void (*forget)(HWND);
  size_t (*count)();
};
void AddWindowStateTable(WindowStateTable table);
struct WindowStateRegistration {
  WindowStateRegistration(void (*forget)(HWND), size_t (*count)()) {
    AddWindowStateTable({forget, count});
  }
};
// The entries of all those tables together.
size_t CountWindowStates();
// Top-level windows, top of the z-order first (kept in order by window_stacking.h).
std::vector<HWND>& TopLevelWindows();

const WindowClass* FindClass(LPCTSTR name);
WindowClass* AddClass(const WNDCLASS& description, bool system);
void RegisterSystemClasses();
// The classes of the control set (control_classes.cpp), registered with the system classes.
void RegisterControlClasses();
// Relays mouse messages to the tooltips that watch their window (TTF_SUBCLASS tools, windows
// with EnableToolTips); the message goes on to its window either way.
void FilterToolTipMessage(const MSG& msg);
// Whether a test's modal hook runs in every DoModal.
bool ModalHookInstalled();
// The IDI_ id of a standard icon (LoadIcon with no module), 0 for any other icon.
int StandardIconId(HICON icon);
// A window's own scroll bars: which one lies at a point in window coordinates (HTVSCROLL,
// HTHSCROLL or HTNOWHERE), a press on one, and their painting on the window's device. A press
// captures the mouse until the button is let go: while it is held, the captured window's mouse
// messages are non-client ones on the bar (TrackedScrollBarHit gives the hit code, HTCLIENT
// when no bar of capture is held), which DefWindowProc hands to TrackWindowScrollBar.
int WindowScrollBarHit(HWND hwnd, POINT inWindow);
void PressWindowScrollBar(HWND hwnd, int hit, POINT screen);
LRESULT TrackedScrollBarHit(HWND capture);
void TrackWindowScrollBar(HWND hwnd, UINT message, POINT screen);
void PaintWindowScrollBars(HWND hwnd, HDC windowDC);

// Frame thickness and caption height a window's styles give it, in pixels.
struct NonClientMetrics {
  int frameX = 0;
  int frameY = 0;
  int caption = 0;
};
NonClientMetrics NonClientOf(DWORD style, DWORD exStyle);
// The client rectangle in window coordinates (relative to the window's top-left corner).
CRect ClientAreaInWindow(const WindowRecord& window);
// Offset of the client area's origin in screen coordinates.
CPoint ClientOrigin(HWND hwnd);

// The CWnd that CWnd::CreateEx is creating a window for; CreateWindowEx attaches it before the
// first message, as MFC's creation hook does.
CWnd*& PendingAttach();
void AttachObject(WindowRecord& window, CWnd* object);

// Makes wrapper name a control's window without owning it, as a container's wrapper class
// does (wnd_control.cpp); false when hwnd is no control.
bool AttachControlWrapper(CWnd& wrapper, HWND hwnd);

// Where the caption's close button lies, in window coordinates; empty without one.
CRect CloseButtonRect(const WindowRecord& window);

// The deepest visible window at a screen point; for input, disabled windows and windows that
// answer WM_NCHITTEST with HTTRANSPARENT are passed over, as a click passes them.
HWND WindowAt(POINT screen, bool forInput);
// DefWindowProc's WM_ERASEBKGND: fills with the class brush; TRUE when it did.
LRESULT EraseBackground(HWND hwnd, HDC hdc);

// Calls the window: the attached CWnd's WindowProc or the class procedure.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Input state shared by the queue, the focus functions and the test API.
struct InputState {
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  CPoint cursorPos{-1, -1};
  HCURSOR cursor = nullptr;
  BYTE keys[256] = {};
  // Double-click detection: the last button press.
  UINT lastDownMessage = 0;
  HWND lastDownWindow = nullptr;
  CPoint lastDownPoint;
  DWORD lastDownTime = 0;
  // The window the pointer was last over, for WM_MOUSELEAVE.
  HWND hover = nullptr;
  // What the key press last made into a message typed, by scan code: a later press of the same
  // key with other modifiers may already wait in the queue when TranslateMessage asks.
  CString typed[256];
};
InputState& Input();

// What a person does, queued until the message loop turns it into window messages: the
// target is chosen then, so a capture or focus set by an earlier message counts.
struct RawInput {
  enum class Kind { Move, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Char };
  explicit RawInput(Kind inputKind = Kind::Move, CPoint point = CPoint())
      : kind(inputKind), screen(point) {}
  Kind kind;
  CPoint screen;  // mouse kinds
  int button = 0;  // 0 left, 1 right, 2 middle
  int delta = 0;   // wheel
  UINT key = 0;    // virtual key, or the character for Char
  UINT scan = 0;   // the keyboard's own code of the key, if the presenter knows one
  CString typed;   // KeyDown with a scan code: the characters the presenter's layout gives
};
void QueueInput(const RawInput& input);
// Puts a message before everything posted (TranslateMessage's characters, peeked input).
void PushFrontMessage(const MSG& msg);
bool HasQueuedInput();
// For a loop that reads the person's input itself, as a popup menu's does: the next queued
// input, with the key and button state kept as if it had become a message, so a key released
// meanwhile is not taken as held afterwards. False when nothing is queued.
bool TakeQueuedInput(RawInput* raw);

// DefWindowProc's WM_MOUSEWHEEL: a child passes the wheel to its parent; at the top-level
// window a wheel that no window took goes on to the window under the pointer, once.
LRESULT PassWheelOn(HWND hwnd, HWND parent, WPARAM wParam, LPARAM lParam);
// Held by a window's wheel handler while it calls DefWindowProc: the wheel counts as taken.
class WheelTaken {
 public:
  WheelTaken();
  ~WheelTaken();
  WheelTaken(const WheelTaken&) = delete;
  WheelTaken& operator=(const WheelTaken&) = delete;

 private:
  bool m_previous;
};

// The sources of PeekMessage after the posted messages, in Windows' order.
bool NextInputMessage(MSG* msg, bool remove);
bool NextPaintMessage(MSG* msg, HWND filter);
bool NextTimerMessage(MSG* msg, HWND filter, bool remove);
// The earliest time a timer is due; false when no timer runs.
bool NextTimerDue(DWORD* due);
// Called after a synthesised WM_PAINT was dispatched, see paint.cpp.
void AfterPaintMessage(HWND hwnd);

// The drawing device seam: a DC on the top-level window's surface, with its origin at the
// window's client corner (or window corner for wholeWindow) and clipped to clip (in those
// coordinates, NULL for all) and to what the window's ancestors show. NULL hwnd: a screen DC.
HDC AcquireWindowDC(HWND hwnd, bool wholeWindow, const RECT* clip);
void ReleaseWindowDC(HWND hwnd, HDC hdc);
// A copy of what the window shows now (its whole rectangle), NULL when it has no pixels.
HBITMAP CopyWindowImage(HWND hwnd);
// GetDC(NULL) and its ReleaseDC: a DC on the virtual screen; false for a DC that is not one.
HDC AcquireScreenDC();
bool ReleaseScreenDC(HDC dc);
// The font of a dialog template, shared by every dialog with the same face and size; NULL for
// the system font.
HFONT CreateDialogFont(LPCTSTR face, int pointSize);
// DefWindowProc's WM_NCPAINT: the frame and caption through the painter.
void PaintNonClient(HWND hwnd);
// The window procedure of popup menu windows ("#32768"), and the window TrackPopupMenu shows
// a menu in, painted, at the point it was given; the caller destroys it.
LRESULT PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
HWND ShowPopupMenuWindow(HMENU menu, POINT at, UINT flags);
// The item a popup menu window shows highlighted (by position), -1 for none. The window moves
// the highlight itself on WM_MOUSEMOVE and on WM_KEYDOWN of the arrows, Home and End.
int HighlightedMenuItem(HWND menuWindow);

// Called when a window goes away, before WM_NCDESTROY: drops focus, capture and queued
// messages for it, and passes the activation on.
void ForgetWindow(HWND hwnd);
void ForgetQueuedMessages(HWND hwnd);

// Records that hwnd needs painting; the queue makes WM_PAINT for it when nothing else waits.
void SchedulePaint(HWND hwnd);
// Invalidates the whole window and, where the parent paints over them, its children.
void InvalidateTree(HWND hwnd);

// The clock timers, double clicks and message times read (the presenter's).
DWORD Now();

}  // namespace vex::ui
