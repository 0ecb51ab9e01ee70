// SetFocus, GetFocus, SetActiveWindow, GetActiveWindow, Get/SetForegroundWindow, SetCapture,
// ReleaseCapture, GetCapture, GetKeyState, GetAsyncKeyState, GetCursorPos, SetCursorPos,
// GetDoubleClickTime, TrackMouseEvent, LoadCursor, SetCursor, GetCursor, LoadIcon.
#include "platform/gdi/surface.h"
#include "platform/ui/presenter.h"
#include "platform/ui/window_stacking.h"
#include "platform/ui/window_table.h"

namespace vex::ui {

InputState& Input() {
  static InputState state;
  return state;
}

HWND& MouseLeaveTracked() {
  static HWND tracked = nullptr;
  return tracked;
}

namespace {

// DestroyWindow moved focus and capture away before WM_DESTROY; a handler may have set them
// again since, and a window that is going hears no more of it.
void ForgetInput(HWND hwnd) {
  InputState& input = Input();
  if (input.capture == hwnd) input.capture = nullptr;
  if (input.focus == hwnd) input.focus = nullptr;
  if (input.active == hwnd) input.active = nullptr;
  if (input.lastDownWindow == hwnd) input.lastDownWindow = nullptr;
  if (input.hover == hwnd) input.hover = nullptr;
  if (MouseLeaveTracked() == hwnd) MouseLeaveTracked() = nullptr;
}

size_t CountInput() {
  const InputState& input = Input();
  size_t named = 0;
  for (HWND hwnd : {input.capture, input.focus, input.active, input.lastDownWindow, input.hover,
                    MouseLeaveTracked()})
    named += hwnd != nullptr ? 1 : 0;
  return named;
}

// Once more after WM_NCDESTROY, for what its handlers took.
const WindowStateRegistration kInput(&ForgetInput, &CountInput);

}  // namespace

void ForgetWindow(HWND hwnd) {
  const bool wasActive = Input().active == hwnd;
  ForgetInput(hwnd);
  ForgetQueuedMessages(hwnd);
  InputState& input = Input();
  // An owner gets the activation back from a popup it owned.
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr || window->parent != nullptr || input.active != nullptr) return;
  if (window->owner != nullptr && IsWindowVisible(window->owner) &&
      IsWindowEnabled(window->owner)) {
    SetActiveWindow(window->owner);
  } else if (wasActive) {
    if (const HWND next = NextActivatable(hwnd)) SetActiveWindow(next);
  }
}

}  // namespace vex::ui

using namespace vex::ui;

HWND SetFocus(HWND hwnd) {
  InputState& input = Input();
  const HWND previous = input.focus;
  if (hwnd != nullptr) {
    if (Lookup(hwnd) == nullptr) return nullptr;
    const HWND top = GetTopLevelWindow(hwnd);
    if (top != input.active) SetActiveWindow(top);
    if (!IsWindow(hwnd)) return nullptr;
  }
  if (input.focus == hwnd) return previous;
  const HWND losing = input.focus;
  const HWND gaining = hwnd != nullptr && IsWindow(hwnd) ? hwnd : nullptr;
  // The focus has moved when the window losing it hears so, as in Windows: its handler's
  // GetFocus gives the window that gets it (an in-place editor that ends on losing the focus
  // must not take it back for its grid).
  input.focus = gaining;
  if (losing != nullptr) {
    Deliver(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // A handler that moved the focus itself has the last word.
    if (input.focus != gaining) return previous;
  }
  if (input.focus != nullptr) {
    // A dialog remembers its focused control, to give it back on activation.
    if (WindowRecord* top = Find(GetTopLevelWindow(hwnd)); top != nullptr && top->hwnd != hwnd)
      top->lastFocus = hwnd;
    Deliver(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(losing), 0);
  }
  return previous;
}

HWND GetFocus() {
  return Input().focus;
}

HWND SetActiveWindow(HWND hwnd) {
  InputState& input = Input();
  const HWND previous = input.active;
  if (hwnd == nullptr || Lookup(hwnd) == nullptr) return nullptr;
  hwnd = GetTopLevelWindow(hwnd);
  if (hwnd == previous) return previous;
  BringToTop(hwnd);
  input.active = hwnd;
  if (previous != nullptr && IsWindow(previous)) {
    Deliver(previous, WM_NCACTIVATE, FALSE, 0);
    if (IsWindow(previous)) Deliver(previous, WM_ACTIVATE, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  if (input.active == hwnd && IsWindow(hwnd)) Deliver(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (input.active == hwnd && IsWindow(hwnd))
    Deliver(hwnd, WM_ACTIVATE, 1, reinterpret_cast<LPARAM>(previous));
  return previous;
}

HWND GetActiveWindow() {
  return Input().active;
}

HWND GetForegroundWindow() {
  return Input().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
  return SetActiveWindow(hwnd) != nullptr || GetActiveWindow() == hwnd;
}

HWND SetCapture(HWND hwnd) {
  InputState& input = Input();
  const HWND previous = input.capture;
  if (Lookup(hwnd) == nullptr) return nullptr;
  input.capture = hwnd;
  if (previous != nullptr && previous != hwnd)
    Deliver(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return previous;
}

BOOL ReleaseCapture() {
  InputState& input = Input();
  const HWND previous = input.capture;
  input.capture = nullptr;
  if (previous != nullptr) Deliver(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  return Input().capture;
}

SHORT GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  const BYTE state = Input().keys[virtualKey];
  return static_cast<SHORT>(((state & 0x80) != 0 ? 0x8000 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
  return static_cast<SHORT>(GetKeyState(virtualKey) & 0x8000);
}

BOOL GetCursorPos(LPPOINT point) {
  if (point == nullptr) return FALSE;
  *point = Input().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  Input().cursorPos = CPoint(x, y);
  return TRUE;
}

UINT GetDoubleClickTime() {
  return 500;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if ((track->dwFlags & TME_CANCEL) != 0) {
    if (MouseLeaveTracked() == track->hwndTrack) MouseLeaveTracked() = nullptr;
    return TRUE;
  }
  if ((track->dwFlags & TME_LEAVE) == 0) return TRUE;
  if (Lookup(track->hwndTrack) == nullptr) return FALSE;
  // Leaving right away when the pointer is not over the window, as Windows does.
  if (WindowAt(Input().cursorPos, true) != track->hwndTrack) {
    PostMessage(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  MouseLeaveTracked() = track->hwndTrack;
  return TRUE;
}

namespace {

// Standard cursors and icons are handles that name their resource id; no image is needed
// until one is drawn.
constexpr uintptr_t kStandardCursorBase = 0x30000;
constexpr uintptr_t kStandardIconBase = 0x40000;

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCTSTR name) {
  if (instance == nullptr && IS_INTRESOURCE(name)) {
    const uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651))
      return reinterpret_cast<HCURSOR>(kStandardCursorBase + id);
  }
  // The system's cursors are only the standard ones; a module's are its CUR files.
  if (instance == nullptr || name == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(GdiLoadIconResource(instance, name, TRUE));
}

HICON LoadIcon(HINSTANCE instance, LPCTSTR name) {
  if (instance == nullptr && IS_INTRESOURCE(name)) {
    const uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (id >= 32512 && id <= 32517) return reinterpret_cast<HICON>(kStandardIconBase + id);
  }
  if (instance == nullptr || name == nullptr) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return GdiLoadIconResource(instance, name, FALSE);
}

namespace vex::ui {

int StandardIconId(HICON icon) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(icon);
  if (value < kStandardIconBase + 32512 || value > kStandardIconBase + 32517) return 0;
  return static_cast<int>(value - kStandardIconBase);
}

}  // namespace vex::ui

HCURSOR SetCursor(HCURSOR cursor) {
  InputState& input = Input();
  const HCURSOR previous = input.cursor;
  input.cursor = cursor;
  if (cursor != previous) ThePresenter().CursorChanged(cursor);
  return previous;
}

HCURSOR GetCursor() {
  return Input().cursor;
}
