// SetScrollInfo, GetScrollInfo, SetScrollPos, GetScrollPos, SetScrollRange, GetScrollRange,
// ShowScrollBar, EnableScrollBar, the system class "SCROLLBAR" and CScrollBar: the scroll
// state of a window's own bars and of scroll bar controls, their geometry (arrows, track,
// thumb), clicks and thumb dragging turned into WM_HSCROLL and WM_VSCROLL, with the arrows and
// pages repeating on a timer while held, and their painting.
#include "platform/ui/scrollbar.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/ui/control_support.h"

namespace vex::ui {
namespace {

// One timer id serves both kinds of bar: a control handles it in ScrollBarProc's WM_TIMER, while a
// window's bar gives it RepeatWindowBar as its procedure. The first repeat comes kFirstRepeat
// milliseconds after the press. Each tick re-arms the timer with kRepeat, so later repeats come
// every 50 ms.
constexpr UINT_PTR kRepeatTimer = 0x5C01;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kRepeat = 50;
// Shortest thumb, in pixels, for a bar with a page. A bar without a page gets a thumb as long as
// the bar is wide.
constexpr int kMinThumb = 8;

// Range min..max is inclusive, and SetScrollInfo keeps pos within min..MaxPos. Window bars start
// at 0..100; Bar empties the control slot's range on first use.
struct BarState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  // Where the dragged thumb shows. It only counts while part is SB_THUMBTRACK; GetScrollInfo and
  // Measure use pos otherwise.
  int trackPos = 0;
  // ESB_ flags from EnableScrollBar, read only by PaintBar to grey the arrows.
  UINT disabledArrows = 0;
  // Recomputed from each SetScrollInfo call's mask, so a later call without the flag clears it.
  bool forceVisible = false;  // SIF_DISABLENOSCROLL
  // Mouse tracking of a scroll bar control
  int part = -1;  // the SB_ code of the part held, -1 for none
  // Kept through a drag so the thumb keeps the same offset under the pointer. Example: grabbing a
  // thumb starting at 106 at along 110 gives 4, so a pointer at 150 places the thumb start at 146.
  int grab = 0;   // pixels from the thumb's start to where it was grabbed
};

// A window's horizontal and vertical bar; a scroll bar control uses the SB_CTL slot.
struct ScrollState {
  // Indexed by SB_HORZ (0), SB_VERT (1) and SB_CTL (2).
  BarState bars[3];
  // Set the first time Bar reaches this window's state, so the control slot is emptied only once
  // and later settings last.
  bool initialised = false;
};

// The window whose own bar has the mouse while the button pressed on it is held. Windows runs
// a loop of its own inside DefWindowProc for this; here the captured mouse messages stay
// non-client ones (TrackedScrollBarHit), so the window's handlers see none of them either, and
// tests and the display reach the bar through the one input queue.
struct WindowBarTracking {
  // nullptr while no window bar is held. There is one record for all windows, so a new press
  // replaces any earlier one.
  HWND hwnd = nullptr;
  int bar = SB_VERT;
  bool releaseCapture = false;  // the press took the capture; a dropped list holds its own
};

WindowBarTracking& Tracking() {
  static WindowBarTracking tracking;
  return tracking;
}

// A window destroyed while its bar is held leaves nothing held.
const WindowStateRegistration kTracking(
    [](HWND hwnd) {
      // The second function reports the held state: one record while a bar is held, none
      // otherwise.
      if (Tracking().hwnd == hwnd) Tracking() = WindowBarTracking{};
    },
    [] { return Tracking().hwnd != nullptr ? size_t{1} : size_t{0}; });

// Creates the window's scroll state on first use. bar must be 0, 1 or 2; the public functions
// check it through ValidBar first.
BarState& Bar(HWND hwnd, int bar) {
  ScrollState& state = StateOf<ScrollState>(hwnd);
  if (!state.initialised) {
    state.initialised = true;
    state.bars[SB_CTL].max = 0;  // a control starts with an empty range
  }
  return state.bars[bar];
}

// The class name is compared without case; only such windows accept SB_CTL.
bool IsControl(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  return window != nullptr && window->windowClass->name.CompareNoCase("SCROLLBAR") == 0;
}

bool IsVertical(HWND hwnd, int bar) {
  // A control's direction comes from its SBS_VERT style, a window bar's from the bar code. Find
  // must succeed, so hwnd has to exist.
  return bar == SB_CTL ? (Find(hwnd)->style & SBS_VERT) != 0 : bar == SB_VERT;
}

// Largest position the range allows with the page showing. Example: min 0, max 99, page 10 gives
// 90; page 0 or 1 gives 99; a page wider than the range falls back to min.
int MaxPos(const BarState& bar) {
  return std::max(bar.min, bar.max - std::max(static_cast<int>(bar.page) - 1, 0));
}

// The part of the bar the held button pressed, -1 for none. A window's bar whose tracking lost
// the capture to someone else is let go.
int HeldPart(HWND hwnd, int bar) {
  const int part = Bar(hwnd, bar).part;
  // A control answers from its own state, since its press ends in WM_CAPTURECHANGED. A window's
  // bar also needs the tracking record to name this window and bar, and the capture still held.
  // Otherwise it draws unpressed, and RepeatWindowBar stops.
  if (bar == SB_CTL || part < 0) return part;
  const WindowBarTracking& tracking = Tracking();
  return tracking.hwnd == hwnd && tracking.bar == bar && GetCapture() == hwnd ? part : -1;
}

// The bar's rectangle: the client area of a control, the strip beside the client area (in
// window coordinates) for a window's bar.
CRect BarRect(HWND hwnd, int bar) {
  CRect rect;
  if (bar == SB_CTL) {
    GetClientRect(hwnd, &rect);
    return rect;
  }
  // A window's bars lie outside its client area: the vertical one SM_CXVSCROLL wide on the right,
  // the horizontal one SM_CYHSCROLL high below. The corner between them belongs to neither.
  const WindowRecord& window = *Find(hwnd);
  const CRect client = ClientAreaInWindow(window);
  if (bar == SB_VERT)
    return CRect(client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL),
                 client.bottom);
  return CRect(client.left, client.bottom, client.right,
               client.bottom + GetSystemMetrics(SM_CYHSCROLL));
}

// All values are pixels along the bar, counted from its start.
struct Geometry {
  int length = 0;  // along the bar
  int arrow = 0;
  int thumbStart = 0;
  int thumbLength = 0;  // 0: no thumb
};

Geometry Measure(HWND hwnd, int bar) {
  const BarState& state = Bar(hwnd, bar);
  const CRect rect = BarRect(hwnd, bar);
  const bool vertical = IsVertical(hwnd, bar);
  Geometry g;
  g.length = vertical ? rect.Height() : rect.Width();
  const int width = vertical ? rect.Width() : rect.Height();
  // Arrows are as long as the bar is wide, but at most half its length so both fit. Example: a
  // vertical bar 16 wide and 20 high gets arrows of 10 and a track of 0.
  g.arrow = std::min(width, g.length / 2);
  const int track = g.length - 2 * g.arrow;
  const int range = state.max - state.min + 1;
  // An empty range, or a page covering all of it, leaves thumbLength 0. Example: min 0, max 99 is
  // a range of 100, so page 100 gives no thumb.
  if (state.max <= state.min || (state.page > 0 && static_cast<int>(state.page) >= range)) return g;
  // Example: track 200, page 10 and range 100 give a thumb of 200*10/100 = 20 pixels.
  g.thumbLength =
      state.page == 0 ? width : std::max(kMinThumb, track * static_cast<int>(state.page) / range);
  // A thumb that does not fit the track is dropped, so PaintBar draws the bar as disabled and
  // PartAt treats the track as dead.
  if (g.thumbLength > track) {
    g.thumbLength = 0;
    return g;
  }
  const int span = MaxPos(state) - state.min;
  // A dragged thumb follows the pointer, whatever the owner makes of SB_THUMBTRACK.
  const int pos = HeldPart(hwnd, bar) == SB_THUMBTRACK ? state.trackPos : state.pos;
  // pos maps linearly onto the free track. Example: arrow 16, track 200, thumb 20, min 0, MaxPos
  // 90 and pos 45 give 16 + 180*45/90 = 106.
  g.thumbStart = g.arrow + (span > 0 ? (track - g.thumbLength) * (pos - state.min) / span : 0);
  return g;
}

// Arrows take precedence over the track. With no thumb the track answers -1, and callers ignore
// such presses.
int PartAt(const Geometry& g, int along) {
  if (along < g.arrow) return SB_LINEUP;
  if (along >= g.length - g.arrow) return SB_LINEDOWN;
  if (g.thumbLength == 0) return -1;
  if (along < g.thumbStart) return SB_PAGEUP;
  if (along < g.thumbStart + g.thumbLength) return SB_THUMBTRACK;
  return SB_PAGEDOWN;
}

// Inverse of Measure's mapping, rounded to the nearest position. Example: room 180, span 90 and
// offset 91 give (91*90 + 90)/180 = 46. The clamp maps a pointer past either end to min or MaxPos.
int PositionForThumb(HWND hwnd, int bar, const Geometry& g, int thumbStart) {
  const BarState& state = Bar(hwnd, bar);
  const int room = g.length - 2 * g.arrow - g.thumbLength;
  if (room <= 0) return state.min;
  const int offset = std::clamp(thumbStart - g.arrow, 0, room);
  return state.min + (offset * (MaxPos(state) - state.min) + room / 2) / room;
}

// wParam carries the code in the low word and the position in the high word. A window's bar
// notifies the window itself with lParam 0. A control notifies its parent, or its owner when it
// has none, with its own handle as lParam. With neither, nothing is sent.
void SendScroll(HWND hwnd, int bar, int code, int pos = 0) {
  const UINT message = IsVertical(hwnd, bar) ? WM_VSCROLL : WM_HSCROLL;
  const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos));
  if (bar != SB_CTL) {
    SendMessage(hwnd, message, wParam, 0);
    return;
  }
  const WindowRecord* window = Find(hwnd);
  const HWND parent = window->parent != nullptr ? window->parent : window->owner;
  if (parent != nullptr) SendMessage(parent, message, wParam, reinterpret_cast<LPARAM>(hwnd));
}

// True exactly when Measure looks for a thumb: a page smaller than the range, or without a page a
// range of more than one position.
bool Needed(const BarState& state) {
  const int range = state.max - state.min + 1;
  return state.page > 0 ? static_cast<int>(state.page) < range : state.max > state.min;
}

// Shows or hides a window's own bar; the client area changes with it.
void SetBarVisible(HWND hwnd, int bar, bool show) {
  WindowRecord* window = Find(hwnd);
  const DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  // An unchanged state sends no WM_SIZE and no redraw.
  if (((window->style & flag) != 0) == show) return;
  if (show)
    window->style |= flag;
  else
    window->style &= ~flag;
  // The client size follows the new style. WM_SIZE goes out at once, so the window can lay out
  // again before the frame is repainted.
  const CRect client = ClientAreaInWindow(*window);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void Redraw(HWND hwnd, int bar) {
  if (bar == SB_CTL) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  // A window's own bar is drawn at once, as Windows draws it when its position or range
  // changes: nothing else would repaint the frame.
  if (!IsWindowVisible(hwnd)) return;
  // Draws both of the window's bars and the corner, not only the one asked for.
  HDC dc = AcquireWindowDC(hwnd, true, nullptr);
  PaintWindowScrollBars(hwnd, dc);
  ReleaseWindowDC(hwnd, dc);
}

void PaintBar(HWND hwnd, int bar, HDC dc, const CRect& rect) {
  const BarState& state = Bar(hwnd, bar);
  const Geometry g = Measure(hwnd, bar);
  const bool vertical = IsVertical(hwnd, bar);
  // A disabled window or a thumbless bar greys both arrows and hides the thumb. ESB_ flags grey
  // single arrows, and a held arrow is drawn pushed; held page parts leave no mark.
  const bool disabled = !IsWindowEnabled(hwnd) || g.thumbLength == 0;
  const int held = HeldPart(hwnd, bar);
  // Turns a range along the bar into a rectangle across its full width.
  auto span = [&](int from, int to) {
    return vertical ? CRect(rect.left, rect.top + from, rect.right, rect.top + to)
                    : CRect(rect.left + from, rect.top, rect.left + to, rect.bottom);
  };
  CRect first = span(0, g.arrow);
  CRect last = span(g.length - g.arrow, g.length);
  const UINT inactive = disabled ? DFCS_INACTIVE : 0;
  DrawFrameControl(dc, &first, DFC_SCROLL,
                   (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive |
                       (held == SB_LINEUP ? DFCS_PUSHED : 0) |
                       ((state.disabledArrows & ESB_DISABLE_LTUP) != 0 ? DFCS_INACTIVE : 0));
  DrawFrameControl(dc, &last, DFC_SCROLL,
                   (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive |
                       (held == SB_LINEDOWN ? DFCS_PUSHED : 0) |
                       ((state.disabledArrows & ESB_DISABLE_RTDN) != 0 ? DFCS_INACTIVE : 0));
  const CRect track = span(g.arrow, g.length - g.arrow);
  FillRect(dc, &track, GetSysColorBrush(COLOR_SCROLLBAR));
  if (g.thumbLength > 0 && !disabled) {
    CRect thumb = span(g.thumbStart, g.thumbStart + g.thumbLength);
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

// A press on part of a bar: the first scroll message now, more on the timer while held.
void Press(HWND hwnd, int bar, int part) {
  // Used by controls; PressWindowScrollBar repeats these steps for window bars. A thumb press
  // sends nothing until the pointer moves, and it starts from the current pos.
  BarState& state = Bar(hwnd, bar);
  state.part = part;
  if (part == SB_THUMBTRACK) {
    state.trackPos = state.pos;
    return;
  }
  SendScroll(hwnd, bar, part);
  // The owner may destroy the control while handling the first message, so the repeat timer starts
  // only if it still exists.
  if (IsWindow(hwnd) && bar == SB_CTL) SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
}

// point must be in the bar rectangle's coordinates: client coordinates for a control, window
// coordinates for a window's bar.
int Along(HWND hwnd, int bar, CPoint point) {
  const CRect rect = BarRect(hwnd, bar);
  return IsVertical(hwnd, bar) ? point.y - rect.top : point.x - rect.left;
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Find(hwnd) == nullptr) return 0;
  // HandlePaint reports whether it dealt with the message; PaintBar fills the whole client
  // rectangle.
  if (HandlePaint(hwnd, message, wParam,
                  [&](HDC dc, const CRect& client) { PaintBar(hwnd, SB_CTL, dc, client); }))
    return 0;
  BarState& state = Bar(hwnd, SB_CTL);
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_GETDLGCODE:
      // Lets arrow keys reach the control instead of moving focus within a dialog.
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      // PaintBar covers the whole client area, so no erasing is done.
      return TRUE;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so a quick second click arrives as a double-click and acts as a
    // second press.
    case WM_LBUTTONDBLCLK: {
      const Geometry g = Measure(hwnd, SB_CTL);
      const int along = Along(hwnd, SB_CTL, point);
      const int part = PartAt(g, along);
      // A click on a thumbless track takes no capture and sends nothing.
      if (part < 0) return 0;
      SetCapture(hwnd);
      state.grab = along - g.thumbStart;
      Press(hwnd, SB_CTL, part);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Only a thumb drag that still holds the capture moves anything. A movement too small to
      // change trackPos sends nothing.
      if (state.part == SB_THUMBTRACK && GetCapture() == hwnd) {
        const Geometry g = Measure(hwnd, SB_CTL);
        const int pos = PositionForThumb(hwnd, SB_CTL, g, Along(hwnd, SB_CTL, point) - state.grab);
        if (pos != state.trackPos) {
          state.trackPos = pos;
          SendScroll(hwnd, SB_CTL, SB_THUMBTRACK, pos);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      // Ending the press is left to WM_CAPTURECHANGED, so a release and a capture taken elsewhere
      // end it the same way.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED: {
      // The final SB_THUMBPOSITION carries trackPos, but pos itself stays put until the owner sets
      // it. SB_ENDSCROLL follows only if the control survived that message.
      const int part = state.part;
      if (part < 0) return 0;
      state.part = -1;
      KillTimer(hwnd, kRepeatTimer);
      if (part == SB_THUMBTRACK) SendScroll(hwnd, SB_CTL, SB_THUMBPOSITION, state.trackPos);
      if (IsWindow(hwnd)) SendScroll(hwnd, SB_CTL, SB_ENDSCROLL);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRepeatTimer) {
        // Ticks that arrive after release are ignored, and thumb drags never repeat.
        if (state.part < 0 || state.part == SB_THUMBTRACK) return 0;
        // Re-arming shortens the 400 ms first delay to the 50 ms repeat.
        SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
        CPoint cursor;
        GetCursorPos(&cursor);
        ScreenToClient(hwnd, &cursor);
        // A held page click stops when the thumb reaches the pointer, as on Windows.
        if (PartAt(Measure(hwnd, SB_CTL), Along(hwnd, SB_CTL, cursor)) == state.part)
          SendScroll(hwnd, SB_CTL, state.part);
        return 0;
      }
      break;
    // Keys only notify the owner; any change of pos is left to it.
    case WM_KEYDOWN: {
      int code = -1;
      switch (wParam) {
        case VK_UP:
        case VK_LEFT:
          code = SB_LINEUP;
          break;
        case VK_DOWN:
        case VK_RIGHT:
          code = SB_LINEDOWN;
          break;
        case VK_PRIOR:
          code = SB_PAGEUP;
          break;
        case VK_NEXT:
          code = SB_PAGEDOWN;
          break;
        case VK_HOME:
          code = SB_TOP;
          break;
        case VK_END:
          code = SB_BOTTOM;
          break;
        default:
          break;
      }
      if (code >= 0) SendScroll(hwnd, SB_CTL, code);
      return 0;
    }
    case WM_KEYUP:
      // Releasing any of the keys handled above ends the scroll.
      if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT ||
          wParam == VK_PRIOR || wParam == VK_NEXT || wParam == VK_HOME || wParam == VK_END)
        SendScroll(hwnd, SB_CTL, SB_ENDSCROLL);
      return 0;
    case WM_ENABLE:
      // Repaints so PaintBar picks up the new enabled state.
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    // Each SBM_ message goes through the public functions with SB_CTL, so controls and window bars
    // share one code path.
    case SBM_SETPOS:
      return ::SetScrollPos(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<BOOL>(lParam));
    case SBM_GETPOS:
      return ::GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      return ::SetScrollRange(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam),
                              message == SBM_SETRANGEREDRAW);
    case SBM_GETRANGE:
      return ::GetScrollRange(hwnd, SB_CTL, reinterpret_cast<int*>(wParam),
                              reinterpret_cast<int*>(lParam));
    case SBM_ENABLE_ARROWS:
      return ::EnableScrollBar(hwnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
      return ::SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam),
                             static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO:
      return ::GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// SB_CTL is valid only for a scroll bar control. Window bars are valid for any known window, and
// SB_BOTH is rejected here.
bool ValidBar(HWND hwnd, int bar) {
  if (Lookup(hwnd) == nullptr) return false;
  if (bar == SB_CTL) return IsControl(hwnd);
  return bar == SB_HORZ || bar == SB_VERT;
}

}  // namespace

// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK reach ScrollBarProc.
void RegisterScrollBarClass() {
  AddClass(WNDCLASS{CS_DBLCLKS | CS_PARENTDC, ScrollBarProc, 0, 0, nullptr, nullptr,
                    LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr, "SCROLLBAR"},
           true);
}

// inWindow is in window coordinates. The vertical bar is tested first, and the corner between the
// bars is HTNOWHERE.
int WindowScrollBarHit(HWND hwnd, POINT inWindow) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr) return HTNOWHERE;
  if ((window->style & WS_VSCROLL) != 0 && BarRect(hwnd, SB_VERT).PtInRect(inWindow))
    return HTVSCROLL;
  if ((window->style & WS_HSCROLL) != 0 && BarRect(hwnd, SB_HORZ).PtInRect(inWindow))
    return HTHSCROLL;
  return HTNOWHERE;
}

namespace {

// Coordinates relative to the window rectangle's top-left, the frame included, matching BarRect
// for window bars.
CPoint InWindow(HWND hwnd, POINT screen) {
  CRect windowRect;
  GetWindowRect(hwnd, &windowRect);
  return CPoint(screen.x - windowRect.left, screen.y - windowRect.top);
}

// A held arrow or page of a window's bar repeats as a control's does. The timer has a procedure
// of its own, so its WM_TIMER never reaches the window's handlers.
void RepeatWindowBar(HWND hwnd, UINT, UINT_PTR, DWORD) {
  const WindowBarTracking tracking = Tracking();
  // Once the press has ended or the capture was lost, the timer kills itself.
  const int part = tracking.hwnd == hwnd ? HeldPart(hwnd, tracking.bar) : -1;
  if (part < 0 || part == SB_THUMBTRACK) {
    KillTimer(hwnd, kRepeatTimer);
    return;
  }
  // Re-arms at the repeat interval with this same procedure.
  SetTimer(hwnd, kRepeatTimer, kRepeat, RepeatWindowBar);
  CPoint cursor;
  GetCursorPos(&cursor);
  // A held page click stops when the thumb reaches the pointer.
  if (PartAt(Measure(hwnd, tracking.bar), Along(hwnd, tracking.bar, InWindow(hwnd, cursor))) == part)
    SendScroll(hwnd, tracking.bar, part);
}

}  // namespace

// Any hit other than HTVSCROLL is taken as the horizontal bar. An arrow or page press sends its
// first message at once and starts the 400 ms timer; a thumb press waits for movement.
void PressWindowScrollBar(HWND hwnd, int hit, POINT screen) {
  const int bar = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
  const Geometry g = Measure(hwnd, bar);
  const int along = Along(hwnd, bar, InWindow(hwnd, screen));
  const int part = PartAt(g, along);
  if (part < 0) return;
  // Records whether this press took the capture. A window that already held it keeps it when the
  // button goes up.
  Tracking() = WindowBarTracking{hwnd, bar, GetCapture() != hwnd};
  SetCapture(hwnd);
  BarState& state = Bar(hwnd, bar);
  state.grab = along - g.thumbStart;
  state.part = part;
  if (part == SB_THUMBTRACK) {
    state.trackPos = state.pos;
  } else {
    SendScroll(hwnd, bar, part);
    if (IsWindow(hwnd)) SetTimer(hwnd, kRepeatTimer, kFirstRepeat, RepeatWindowBar);
  }
  // Shows the pushed arrow straight away, since nothing else repaints the frame.
  if (IsWindow(hwnd)) Redraw(hwnd, bar);
}

// While a window's bar is held, captured mouse messages hit-test as that bar, so they stay
// non-client and reach TrackWindowScrollBar. Otherwise they fall to HTCLIENT.
LRESULT TrackedScrollBarHit(HWND capture) {
  const WindowBarTracking& tracking = Tracking();
  if (tracking.hwnd == nullptr || tracking.hwnd != capture || HeldPart(capture, tracking.bar) < 0)
    return HTCLIENT;
  return tracking.bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
}

// Only non-client moves and button-ups for the held bar matter here.
void TrackWindowScrollBar(HWND hwnd, UINT message, POINT screen) {
  const WindowBarTracking tracking = Tracking();
  if (tracking.hwnd != hwnd || HeldPart(hwnd, tracking.bar) < 0) return;
  const int bar = tracking.bar;
  BarState& state = Bar(hwnd, bar);
  if (message == WM_NCMOUSEMOVE) {
    // Arrows and pages ignore movement; the timer reads the cursor itself.
    if (state.part != SB_THUMBTRACK) return;
    const int pos = PositionForThumb(hwnd, bar, Measure(hwnd, bar),
                                     Along(hwnd, bar, InWindow(hwnd, screen)) - state.grab);
    if (pos == state.trackPos) return;
    state.trackPos = pos;
    SendScroll(hwnd, bar, SB_THUMBTRACK, pos);
    // The thumb follows trackPos through HeldPart, so the frame is redrawn at once.
    if (IsWindow(hwnd)) Redraw(hwnd, bar);
    return;
  }
  if (message != WM_NCLBUTTONUP) return;
  // As on Windows: the capture goes first, then the final position and the end of the scroll.
  const int part = state.part;
  const int trackPos = state.trackPos;
  // Cleared before any message goes out, so handlers see no held bar and a second button-up does
  // nothing.
  state.part = -1;
  Tracking() = WindowBarTracking{};
  KillTimer(hwnd, kRepeatTimer);
  // The capture is let go only if this press took it.
  if (tracking.releaseCapture && GetCapture() == hwnd) ReleaseCapture();
  // Any message may destroy the window, so each later step checks that it still exists.
  if (part == SB_THUMBTRACK && IsWindow(hwnd)) SendScroll(hwnd, bar, SB_THUMBPOSITION, trackPos);
  if (IsWindow(hwnd)) SendScroll(hwnd, bar, SB_ENDSCROLL);
  if (IsWindow(hwnd)) Redraw(hwnd, bar);
}

// Draws in window coordinates on a window DC. When both bars are shown, the corner square is
// filled with the button face colour.
void PaintWindowScrollBars(HWND hwnd, HDC windowDC) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr || windowDC == nullptr) return;
  if ((window->style & WS_VSCROLL) != 0) PaintBar(hwnd, SB_VERT, windowDC, BarRect(hwnd, SB_VERT));
  if ((window->style & WS_HSCROLL) != 0) PaintBar(hwnd, SB_HORZ, windowDC, BarRect(hwnd, SB_HORZ));
  if ((window->style & (WS_VSCROLL | WS_HSCROLL)) == (WS_VSCROLL | WS_HSCROLL)) {
    const CRect corner(BarRect(hwnd, SB_VERT).left, BarRect(hwnd, SB_HORZ).top,
                       BarRect(hwnd, SB_VERT).right, BarRect(hwnd, SB_HORZ).bottom);
    FillRect(windowDC, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

}  // namespace vex::ui

using namespace vex::ui;

// Returns the resulting pos. A max below min is raised to min, and the page is cut to the range's
// size: min 0, max 99 with nPage 150 keeps a page of 100.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (info == nullptr || !ValidBar(hwnd, bar)) return 0;
  BarState& state = Bar(hwnd, bar);
  if ((info->fMask & SIF_RANGE) != 0) {
    state.min = info->nMin;
    state.max = std::max(info->nMin, info->nMax);
  }
  if ((info->fMask & SIF_PAGE) != 0)
    state.page = std::min(info->nPage, static_cast<UINT>(state.max - state.min + 1));
  if ((info->fMask & SIF_POS) != 0) state.pos = info->nPos;
  // pos is re-clamped even when only the page changed. Example: pos 95 with a new page of 10
  // becomes MaxPos 90.
  state.pos = std::clamp(state.pos, state.min, MaxPos(state));
  state.forceVisible = (info->fMask & SIF_DISABLENOSCROLL) != 0;
  const int pos = state.pos;
  if (bar != SB_CTL && (info->fMask & (SIF_RANGE | SIF_PAGE)) != 0)
    SetBarVisible(hwnd, bar, Needed(state) || state.forceVisible);
  // The state goes with the window, which the WM_SIZE of a bar shown or hidden may destroy.
  if (!IsWindow(hwnd)) return pos;
  if (redraw) Redraw(hwnd, bar);
  // Read again because the WM_SIZE handler may have moved the bar.
  return Bar(hwnd, bar).pos;
}

// Only the fields named in fMask are written; the others stay as the caller left them.
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (info == nullptr || !ValidBar(hwnd, bar)) return FALSE;
  const BarState& state = Bar(hwnd, bar);
  if ((info->fMask & SIF_RANGE) != 0) {
    info->nMin = state.min;
    info->nMax = state.max;
  }
  if ((info->fMask & SIF_PAGE) != 0) info->nPage = state.page;
  if ((info->fMask & SIF_POS) != 0) info->nPos = state.pos;
  // During a thumb drag this is where the thumb shows; otherwise it is pos.
  if ((info->fMask & SIF_TRACKPOS) != 0)
    info->nTrackPos = state.part == SB_THUMBTRACK ? state.trackPos : state.pos;
  return TRUE;
}

// Returns the position before the call. The new one may be clamped to a different value than
// asked.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (!ValidBar(hwnd, bar)) return 0;
  const int previous = Bar(hwnd, bar).pos;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(hwnd, bar, &info, redraw);
  return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
  return ValidBar(hwnd, bar) ? Bar(hwnd, bar).pos : 0;
}

// The page stays as it was, and pos is clamped into the new range.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!ValidBar(hwnd, bar)) return FALSE;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  SetScrollInfo(hwnd, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  if (!ValidBar(hwnd, bar)) return FALSE;
  const BarState& state = Bar(hwnd, bar);
  // Either pointer may be null and is then skipped.
  if (minPos != nullptr) *minPos = state.min;
  if (maxPos != nullptr) *maxPos = state.max;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (Lookup(hwnd) == nullptr) return FALSE;
  // SB_CTL shows or hides the control window itself and always answers TRUE.
  if (bar == SB_CTL) return ::ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
  // A window's bar changes visibility without touching its range or position.
  if (bar == SB_VERT || bar == SB_BOTH) SetBarVisible(hwnd, SB_VERT, show != FALSE);
  if (bar == SB_HORZ || bar == SB_BOTH) SetBarVisible(hwnd, SB_HORZ, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  if (Lookup(hwnd) == nullptr) return FALSE;
  // SB_BOTH covers both window bars but never the control slot. The new flags replace the old
  // ones, so ESB_ENABLE_BOTH (0) clears them.
  for (int which : {SB_HORZ, SB_VERT, SB_CTL})
    if (static_cast<UINT>(which) == bar || (bar == SB_BOTH && which != SB_CTL)) {
      // Stops at the first bar the window does not have, e.g. SB_CTL on an ordinary window.
      if (!ValidBar(hwnd, which)) return FALSE;
      Bar(hwnd, which).disabledArrows = arrows;
      Redraw(hwnd, which);
    }
  return TRUE;
}

// CScrollBar

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SCROLLBAR", nullptr, style, rect, parent, id);
}

int CScrollBar::GetScrollPos() const {
  return ::GetScrollPos(m_hWnd, SB_CTL);
}
int CScrollBar::SetScrollPos(int pos, BOOL redraw) {
  return ::SetScrollPos(m_hWnd, SB_CTL, pos, redraw);
}
void CScrollBar::GetScrollRange(int* minPos, int* maxPos) const {
  ::GetScrollRange(m_hWnd, SB_CTL, minPos, maxPos);
}
void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw) {
  ::SetScrollRange(m_hWnd, SB_CTL, minPos, maxPos, redraw);
}
void CScrollBar::ShowScrollBar(BOOL show) {
  ::ShowScrollBar(m_hWnd, SB_CTL, show);
}
BOOL CScrollBar::EnableScrollBar(UINT arrows) {
  return ::EnableScrollBar(m_hWnd, SB_CTL, arrows);
}
// Answers whether info was given, not what the call did.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL redraw) {
  ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw);
  return info != nullptr;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
  if (info == nullptr) return FALSE;
  // The mask is written into the caller's structure before it is filled.
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}
int CScrollBar::GetScrollLimit() {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(m_hWnd, SB_CTL, &info);
  // The same formula as MaxPos. Example: range 0..99 with page 10 gives 90.
  return std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
}

// CWnd's own bars. With a sibling scroll bar control in charge (GetScrollBarCtrl), MFC passes
// the calls on to it; no window here has one, so the window's own bars answer.

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
  // GetScrollBarCtrl always gives nullptr, so every CWnd method below reaches the window's own
  // bars.
  if (CScrollBar* control = GetScrollBarCtrl(bar)) return control->SetScrollInfo(info, redraw);
  ::SetScrollInfo(m_hWnd, bar, info, redraw);
  // FALSE also when the window was destroyed while its bar was shown or hidden.
  return info != nullptr && ::IsWindow(m_hWnd);
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) {
  if (CScrollBar* control = GetScrollBarCtrl(bar)) return control->GetScrollInfo(info, mask);
  if (info == nullptr) return FALSE;
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
  if (CScrollBar* control = GetScrollBarCtrl(bar)) return control->SetScrollPos(pos, redraw);
  return ::SetScrollPos(m_hWnd, bar, pos, redraw);
}

int CWnd::GetScrollPos(int bar) const {
  if (CScrollBar* control = GetScrollBarCtrl(bar)) return control->GetScrollPos();
  return ::GetScrollPos(m_hWnd, bar);
}

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
  if (CScrollBar* control = GetScrollBarCtrl(bar))
    return control->SetScrollRange(minPos, maxPos, redraw);
  ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const {
  if (CScrollBar* control = GetScrollBarCtrl(bar)) return control->GetScrollRange(minPos, maxPos);
  ::GetScrollRange(m_hWnd, bar, minPos, maxPos);
}

// No control redirect here; the bar code goes straight to ShowScrollBar.
void CWnd::ShowScrollBar(UINT bar, BOOL show) {
  ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}

// Without a control this shows or hides the window's own bar rather than enabling it.
void CWnd::EnableScrollBarCtrl(int bar, BOOL enable) {
  if (CScrollBar* control = GetScrollBarCtrl(bar)) {
    control->EnableWindow(enable);
    return;
  }
  ::ShowScrollBar(m_hWnd, bar, enable);
}

int CWnd::GetScrollLimit(int bar) {
  if (CScrollBar* control = GetScrollBarCtrl(bar)) return control->GetScrollLimit();
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ::GetScrollInfo(m_hWnd, bar, &info);
  return std::max(info.nMin, info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0));
}

// No window has a sibling scroll bar control.
CScrollBar* CWnd::GetScrollBarCtrl(int) const {
  return nullptr;
}
