// The input queue: mouse and keyboard events as a person makes them, turned into window
// messages when the message loop takes them (mouse routing, capture, WM_SETCURSOR,
// double clicks, WM_MOUSELEAVE, key state), and the wheel's way on through DefWindowProc.
#include <cstdlib>
#include <deque>

#include "platform/ui/window_stacking.h"
#include "platform/ui/window_table.h"

namespace vex::ui {

HWND& MouseLeaveTracked();

namespace {

std::deque<RawInput>& RawQueue() {
  static std::deque<RawInput> queue;
  return queue;
}

constexpr UINT kDownMessages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kUpMessages[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr int kButtonKeys[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

WPARAM MouseKeyFlags() {
  const BYTE* keys = Input().keys;
  WPARAM flags = 0;
  if (keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
  if (keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
  if (keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
  if (keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
  if (keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
  return flags;
}

void SetKey(UINT key, bool down) {
  BYTE& state = Input().keys[key & 0xFF];
  if (down && (state & 0x80) == 0) state ^= 0x01;  // the toggle flips on each press
  state = static_cast<BYTE>(down ? (state | 0x80) : (state & ~0x80));
}

bool HasDoubleClicks(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  return window != nullptr && (window->windowClass->style & CS_DBLCLKS) != 0;
}

// A second press of the same button on the same window, soon enough and near enough.
bool IsDoubleClick(UINT downMessage, HWND target, CPoint screen) {
  InputState& input = Input();
  const bool result =
      input.lastDownMessage == downMessage && input.lastDownWindow == target &&
      Now() - input.lastDownTime <= GetDoubleClickTime() &&
      std::abs(screen.x - input.lastDownPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
      std::abs(screen.y - input.lastDownPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  if (result) {
    input.lastDownMessage = 0;  // a third press starts afresh
  } else {
    input.lastDownMessage = downMessage;
    input.lastDownWindow = target;
    input.lastDownPoint = screen;
    input.lastDownTime = Now();
  }
  return result;
}

void TrackHover(HWND target) {
  InputState& input = Input();
  if (input.hover == target) return;
  input.hover = target;
  HWND& tracked = MouseLeaveTracked();
  if (tracked != nullptr && tracked != target) {
    PostMessage(tracked, WM_MOUSELEAVE, 0, 0);
    tracked = nullptr;
  }
}

bool MouseMessage(const RawInput& raw, MSG* msg) {
  InputState& input = Input();
  input.cursorPos = raw.screen;
  UINT message = WM_MOUSEMOVE;
  if (raw.kind == RawInput::Kind::ButtonDown) {
    SetKey(static_cast<UINT>(kButtonKeys[raw.button]), true);
    message = kDownMessages[raw.button];
  } else if (raw.kind == RawInput::Kind::ButtonUp) {
    SetKey(static_cast<UINT>(kButtonKeys[raw.button]), false);
    message = kUpMessages[raw.button];
  }
  const HWND target = input.capture != nullptr ? input.capture : WindowAt(raw.screen, true);
  TrackHover(target);
  if (target == nullptr) {
    // A press on a window a modal dialog disabled brings the dialog forward, as on Windows.
    const HWND under = WindowAt(raw.screen, false);
    if (raw.kind == RawInput::Kind::ButtonDown && input.capture == nullptr && under != nullptr)
      ActivateForPerson(GetTopLevelWindow(under));
    return false;
  }

  // A held press on a window's own bar keeps the captured messages on the bar.
  LRESULT hit = input.capture != nullptr ? TrackedScrollBarHit(input.capture) : HTCLIENT;
  if (input.capture == nullptr) {
    hit = SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(raw.screen.x, raw.screen.y));
    if (message != kUpMessages[0] && message != kUpMessages[1] && message != kUpMessages[2])
      SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                  MAKELPARAM(static_cast<WORD>(hit), message));
    if (!IsWindow(target)) return false;
    // A press activates the window's top-level window, as WM_MOUSEACTIVATE's default does.
    if (raw.kind == RawInput::Kind::ButtonDown && GetTopLevelWindow(target) != GetActiveWindow())
      SetActiveWindow(target);
    if (!IsWindow(target)) return false;
  }
  if (raw.kind == RawInput::Kind::ButtonDown &&
      IsDoubleClick(message, target, raw.screen) && HasDoubleClicks(target))
    message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;

  if (hit != HTCLIENT) {
    // Non-client messages: WM_NC... equals the client message minus 0x160.
    message -= WM_MOUSEMOVE - WM_NCMOUSEMOVE;
    *msg = MSG{target, message, static_cast<WPARAM>(hit),
               MAKELPARAM(raw.screen.x, raw.screen.y), Now(), raw.screen};
    return true;
  }
  CPoint client = raw.screen;
  ScreenToClient(target, &client);
  *msg = MSG{target, message, MouseKeyFlags(), MAKELPARAM(client.x, client.y), Now(), raw.screen};
  return true;
}

// The wheel goes to the focus when the focus lies in the window under the pointer, otherwise
// to the window under the pointer; DefWindowProc passes it on to the parents.
bool WheelMessage(const RawInput& raw, MSG* msg) {
  InputState& input = Input();
  input.cursorPos = raw.screen;
  const HWND under = WindowAt(raw.screen, true);
  HWND target = under;
  if (input.focus != nullptr && under != nullptr &&
      GetTopLevelWindow(input.focus) == GetTopLevelWindow(under))
    target = input.focus;
  if (input.capture != nullptr) target = input.capture;
  if (target == nullptr) return false;
  *msg = MSG{target, WM_MOUSEWHEEL,
             MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(raw.delta)),
             MAKELPARAM(raw.screen.x, raw.screen.y), Now(), raw.screen};
  return true;
}

bool KeyMessage(const RawInput& raw, MSG* msg) {
  InputState& input = Input();
  const HWND target = input.focus != nullptr ? input.focus : input.active;
  if (raw.kind == RawInput::Kind::Char) {
    if (target == nullptr) return false;
    *msg = MSG{target, WM_CHAR, raw.key, 1, Now(), input.cursorPos};
    return true;
  }
  const bool down = raw.kind == RawInput::Kind::KeyDown;
  const bool wasDown = (input.keys[raw.key & 0xFF] & 0x80) != 0;
  SetKey(raw.key, down);
  if (down && raw.scan != 0) input.typed[raw.scan & 0xFF] = raw.typed;
  if (target == nullptr) return false;
  const bool alt = (input.keys[VK_MENU] & 0x80) != 0 || raw.key == VK_MENU;
  UINT message = down ? WM_KEYDOWN : WM_KEYUP;
  if (alt || raw.key == VK_F10) message += WM_SYSKEYDOWN - WM_KEYDOWN;
  // Repeat count 1, the scan code in bits 16-23; bit 30 the previous state, bit 31 set on
  // release; bit 29 with Alt.
  LPARAM flags = 1 | static_cast<LPARAM>((raw.scan & 0xFF) << 16);
  if (wasDown) flags |= 1L << 30;
  if (!down) flags |= 1L << 31;
  if (alt) flags |= 1L << 29;
  *msg = MSG{target, message, raw.key, static_cast<LPARAM>(static_cast<DWORD>(flags)), Now(),
             input.cursorPos};
  return true;
}

// One wheel message on its way up from the window it was sent to.
struct WheelPass {
  HWND origin = nullptr;  // the first window whose DefWindowProc passed it on
  bool taken = false;     // a window's wheel handler had it
  bool rerouted = false;  // it went on to the window under the pointer
};

WheelPass& CurrentWheel() {
  static WheelPass pass;
  return pass;
}

bool& WheelTakenByHandler() {
  static bool taken = false;
  return taken;
}

}  // namespace

WheelTaken::WheelTaken() : m_previous(WheelTakenByHandler()) {
  WheelTakenByHandler() = true;
}

WheelTaken::~WheelTaken() {
  WheelTakenByHandler() = m_previous;
}

// The wheel goes to the focus, and DefWindowProc hands it up the parents, as in Windows. When
// none of them has a use for it (the focus is a button, the pointer rests on a view that has
// not been clicked), the window under the pointer gets it: what a person turning the wheel over
// a view expects. A window that took the wheel and called DefWindowProc after it keeps it.
LRESULT PassWheelOn(HWND hwnd, HWND parent, WPARAM wParam, LPARAM lParam) {
  WheelPass& pass = CurrentWheel();
  const bool first = pass.origin == nullptr;
  if (first) pass = WheelPass{hwnd, false, false};
  if (WheelTakenByHandler()) pass.taken = true;
  LRESULT result = 0;
  if (parent != nullptr) {
    result = Deliver(parent, WM_MOUSEWHEEL, wParam, lParam);
  } else if (!pass.taken && !pass.rerouted) {
    const HWND under = WindowAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
    // The origin and its parents have had it already.
    const bool seen = under == pass.origin || (under != nullptr && IsChild(under, pass.origin));
    if (under != nullptr && !seen && GetTopLevelWindow(under) == hwnd) {
      pass.rerouted = true;
      result = Deliver(under, WM_MOUSEWHEEL, wParam, lParam);
    }
  }
  if (first) pass = WheelPass{};
  return result;
}

void QueueInput(const RawInput& input) {
  RawQueue().push_back(input);
}

bool HasQueuedInput() {
  return !RawQueue().empty();
}

bool TakeQueuedInput(RawInput* raw) {
  auto& queue = RawQueue();
  if (queue.empty()) return false;
  *raw = queue.front();
  queue.pop_front();
  switch (raw->kind) {
    case RawInput::Kind::KeyDown:
    case RawInput::Kind::KeyUp:
      SetKey(raw->key, raw->kind == RawInput::Kind::KeyDown);
      break;
    case RawInput::Kind::ButtonDown:
    case RawInput::Kind::ButtonUp:
      SetKey(static_cast<UINT>(kButtonKeys[raw->button]), raw->kind == RawInput::Kind::ButtonDown);
      Input().cursorPos = raw->screen;
      break;
    case RawInput::Kind::Move:
    case RawInput::Kind::Wheel:
      Input().cursorPos = raw->screen;
      break;
    case RawInput::Kind::Char:
      break;
  }
  return true;
}

bool NextInputMessage(MSG* msg, bool remove) {
  auto& queue = RawQueue();
  while (!queue.empty()) {
    const RawInput raw = queue.front();
    queue.pop_front();
    bool made = false;
    switch (raw.kind) {
      case RawInput::Kind::Move:
      case RawInput::Kind::ButtonDown:
      case RawInput::Kind::ButtonUp:
        made = MouseMessage(raw, msg);
        break;
      case RawInput::Kind::Wheel:
        made = WheelMessage(raw, msg);
        break;
      case RawInput::Kind::KeyDown:
      case RawInput::Kind::KeyUp:
      case RawInput::Kind::Char:
        made = KeyMessage(raw, msg);
        break;
    }
    if (!made) continue;
    // A peek that leaves the message keeps it as made, so the press is routed only once.
    if (!remove) PushFrontMessage(*msg);
    return true;
  }
  return false;
}

}  // namespace vex::ui
