// The common control "tooltips_class32", CToolTipCtrl, and a window's EnableToolTips with
// OnToolHitTest and TTN_NEEDTEXT. Delays run on window timers, so they follow the presenter's
// clock: the initial delay, the reshow delay when moving from one tool to the next while a
// tip shows, and the automatic pop.
#include "platform/ui/tooltip.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/ui/control_support.h"
#include "platform/ui/control_test_api.h"

namespace vex::ui {
namespace {

// Both timers are window timers on the tooltip itself, and the WM_TIMER case kills each one as it
// fires, so each acts once. The show timer runs the initial or reshow delay and then shows the
// tip; the pop timer runs the autopop delay and then hides it.
constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kPopTimer = 2;

// A tool is known only by its window and id, through SameTool; the rest of info is kept as it was
// added. When callback is set, text stays empty and TextOf asks the tool's window for the text
// each time the tip shows.
struct Tool {
  TOOLINFO info{};
  CString text;  // when info.lpszText is not LPSTR_TEXTCALLBACK
  bool callback = false;
};

// State of one tooltip window, reached through StateOf. hot is an index into tools, so every erase
// from tools must keep it in step, as TTM_DELTOOL does. shown is true from a successful Show until
// Hide. A negative delay means Delay derives it from the double-click time. A maxWidth of 0 or
// less means no wrapping.
struct ToolTipState {
  std::vector<Tool> tools;
  bool active = true;
  int hot = -1;  // the tool under the pointer
  bool shown = false;
  bool recent = false;  // a tip showed until the tool changed under it: the next comes sooner
  CString shownText;
  int initial = -1;  // -1: from the double-click time
  int reshow = -1;
  int autopop = -1;
  int maxWidth = -1;
};

// Derives a delay from the double-click time unless it was set. For example, a double-click time
// of 500 ms gives an initial delay of 500, a reshow delay of 100 and an autopop of 5000. Any other
// code for which gives the base value.
int Delay(const ToolTipState& state, int which) {
  const int base = static_cast<int>(GetDoubleClickTime());
  switch (which) {
    case TTDT_INITIAL:
      return state.initial >= 0 ? state.initial : base;
    case TTDT_RESHOW:
      return state.reshow >= 0 ? state.reshow : base / 5;
    case TTDT_AUTOPOP:
      return state.autopop >= 0 ? state.autopop : base * 10;
    default:
      return base;
  }
}

// Rectangle, flags and text play no part in identity, so adding a tool with the same window and id
// replaces the earlier one.
bool SameTool(const TOOLINFO& a, const TOOLINFO& b) {
  return a.hwnd == b.hwnd && a.uId == b.uId;
}

// This is a linear search. A null info finds nothing, so the tool messages sent with lParam 0 do
// nothing. The index it returns stays valid only until the next erase from tools.
int FindTool(const ToolTipState& state, const TOOLINFO* info) {
  if (info == nullptr) return -1;
  for (size_t i = 0; i < state.tools.size(); ++i)
    if (SameTool(state.tools[i].info, *info)) return static_cast<int>(i);
  return -1;
}

// Three cases are handled. A callback or null text leaves text empty. A value that passes
// IS_INTRESOURCE is loaded as a string resource by its id alone, without using instance. Anything
// else is copied as a string.
void SetToolText(Tool& tool, LPTSTR text, HINSTANCE instance) {
  tool.callback = text == LPSTR_TEXTCALLBACK;
  tool.text.Empty();
  if (tool.callback || text == nullptr) return;
  if (IS_INTRESOURCE(text)) {
    tool.text.LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(text)));
    (void)instance;
  } else {
    tool.text = text;
  }
}

// The tool a mouse message lands on: a window tool when the message is for that window, a
// rectangle tool when its window gets the message inside the rectangle.
int ToolAt(const ToolTipState& state, const MSG& msg) {
  // The point is in client coordinates of the window that got the message. The first matching
  // tool, in the order the tools were added, wins.
  const CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
  for (size_t i = 0; i < state.tools.size(); ++i) {
    const TOOLINFO& info = state.tools[i].info;
    // A window tool matches anywhere in its window; rect is not consulted.
    if ((info.uFlags & TTF_IDISHWND) != 0) {
      if (reinterpret_cast<HWND>(info.uId) == msg.hwnd) return static_cast<int>(i);
    } else if (info.hwnd == msg.hwnd && CRect(info.rect).PtInRect(point)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// For a callback tool, this sends TTN_NEEDTEXT to the tool's window, with lpszText pointing at
// szText. The handler may write into szText, point lpszText at a string of its own, or give a
// resource id. A tool with no window gets no notification, which yields empty text.
CString TextOf(HWND tip, Tool& tool) {
  if (!tool.callback) return tool.text;
  NMTTDISPINFO info{};
  info.lpszText = info.szText;
  info.uFlags = tool.info.uFlags;
  info.lParam = tool.info.lParam;
  info.hdr.hwndFrom = tip;
  info.hdr.idFrom = tool.info.uId;
  info.hdr.code = TTN_NEEDTEXT;
  if (tool.info.hwnd != nullptr)
    SendMessage(tool.info.hwnd, WM_NOTIFY, tool.info.uId, reinterpret_cast<LPARAM>(&info));
  // An empty result makes Show return without showing a tip.
  if (info.lpszText == nullptr || info.lpszText == LPSTR_TEXTCALLBACK) return CString();
  if (IS_INTRESOURCE(info.lpszText)) {
    CString loaded;
    loaded.LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(info.lpszText)));
    return loaded;
  }
  // A handler may have written into szText without a terminator at its very end.
  if (info.lpszText == info.szText) info.szText[sizeof info.szText - 1] = '\0';
  return CString(info.lpszText);
}

// Show and Paint both use this font, so the measured size matches the drawn text. It is the font
// given by WM_SETFONT, else the stock GUI font.
HFONT TipFont(HWND tip) {
  HFONT font = Find(tip)->font;
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Measuring and drawing use the same flags. Word breaking is on only when a maximum width is set,
// so the measured rectangle is the one the text is drawn in.
UINT TextFormat(const ToolTipState& state) {
  return DT_NOPREFIX | DT_LEFT | (state.maxWidth > 0 ? DT_WORDBREAK : 0);
}

// The pop timer is killed even when nothing shows. TTN_POP goes out only when a tip was shown and
// hot still names a tool. Hide leaves hot and the show timer alone, so callers reset those
// themselves.
void Hide(HWND tip, ToolTipState& state) {
  KillTimer(tip, kPopTimer);
  if (!state.shown) return;
  state.shown = false;
  SetWindowPos(tip, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (state.hot >= 0 && state.hot < static_cast<int>(state.tools.size())) {
    NMHDR hdr{};
    hdr.hwndFrom = tip;
    hdr.idFrom = state.tools[state.hot].info.uId;
    hdr.code = TTN_POP;
    if (state.tools[state.hot].info.hwnd != nullptr)
      SendMessage(state.tools[state.hot].info.hwnd, WM_NOTIFY, hdr.idFrom,
                  reinterpret_cast<LPARAM>(&hdr));
  }
}

// Shows the hot tool's text below the pointer, as Windows places a tip.
void Show(HWND tip, ToolTipState& state) {
  // A hot index left out of range by the tool list shows nothing.
  if (state.hot < 0 || state.hot >= static_cast<int>(state.tools.size())) return;
  const CString text = TextOf(tip, state.tools[state.hot]);
  if (text.IsEmpty()) return;  // no text, no tip
  state.shownText = text;
  // A memory DC is used only to measure the text with DT_CALCRECT. Without a maximum width, the
  // 10000-pixel bound leaves the text on one line.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, TipFont(tip));
  CRect bounds(0, 0, state.maxWidth > 0 ? state.maxWidth : 10000, 0);
  DrawText(dc, text, -1, &bounds, TextFormat(state) | DT_CALCRECT);
  SelectObject(dc, previous);
  DeleteDC(dc);
  CPoint at;
  GetCursorPos(&at);
  const int cursorHeight = GetSystemMetrics(SM_CYCURSOR);
  // The window is the text plus 8 by 4, which matches Paint's inset of 4 and 2 on each side. It
  // sits three quarters of a cursor height below the pointer: a 32-pixel cursor puts it 24 pixels
  // below.
  SetWindowPos(tip, HWND_TOPMOST, at.x, at.y + cursorHeight * 3 / 4, bounds.Width() + 8,
               bounds.Height() + 4, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  state.shown = true;
  InvalidateRect(tip, nullptr, TRUE);
  // Each show restarts the autopop delay.
  SetTimer(tip, kPopTimer, static_cast<UINT>(Delay(state, TTDT_AUTOPOP)), nullptr);
}

// Mouse moves between tools choose the delay. With a double-click time of 500 ms, the first tool's
// tip waits 500 ms; moving to another tool while a tip shows waits 100 ms.
void Relay(HWND tip, ToolTipState& state, const MSG& msg) {
  if (!state.active) return;
  switch (msg.message) {
    case WM_MOUSEMOVE: {
      const int tool = ToolAt(state, msg);
      // Staying on the same tool changes nothing. Staying on no tool clears recent, so the next
      // tool waits the full initial delay.
      if (tool == state.hot) {
        if (tool < 0) state.recent = false;
        return;
      }
      // The quicker reshow delay is earned by a tip on show, or by a recent one the pointer has
      // just left.
      const bool recent = state.shown || state.recent;
      Hide(tip, state);
      state.hot = tool;
      // recent survives only when the pointer lands on a tool; moving onto empty space drops it.
      state.recent = recent && tool >= 0;
      KillTimer(tip, kShowTimer);
      if (tool >= 0)
        SetTimer(tip, kShowTimer,
                 static_cast<UINT>(Delay(state, recent ? TTDT_RESHOW : TTDT_INITIAL)), nullptr);
      return;
    }
    // Only these messages end the tip. Other messages passed to Relay change nothing.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_NCMOUSEMOVE:
      // A click ends the tip; it comes back only after the pointer moves to another tool.
      KillTimer(tip, kShowTimer);
      Hide(tip, state);
      state.recent = false;
      return;
    default:
      return;
  }
}

// Paints the info background and a frame, then the last shown text, inset 4 by 2 as Show sized it.
void Paint(HWND tip, const ToolTipState& state, HDC dc, const CRect& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
  HGDIOBJ previous = SelectObject(dc, TipFont(tip));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  CRect inside = client;
  inside.DeflateRect(4, 2);
  DrawText(dc, state.shownText, -1, &inside, TextFormat(state));
  SelectObject(dc, previous);
}

// Every tooltip window, for TTF_SUBCLASS tools and the test API.
std::set<HWND>& ToolTipWindows() {
  static std::set<HWND> windows;
  return windows;
}

// Window procedure of the tooltip class. It keeps the tool list, shows and hides the tip on its
// own timers, and answers the TTM_ messages.
LRESULT ToolTipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = Find(tip);
  // A handle with no record gets 0 for every message.
  if (window == nullptr) return 0;
  ToolTipState& state = StateOf<ToolTipState>(tip);
  // If HandlePaint takes the message, painting goes through Paint with the DC and client rectangle
  // it passes.
  if (HandlePaint(tip, message, wParam,
                  [&](HDC dc, const CRect& client) { Paint(tip, state, dc, client); }))
    return 0;
  // lParam is read as a TOOLINFO only by the tool messages. TTM_DELTOOL and the other lookups go
  // through FindTool, which gives -1 for null before anything is dereferenced.
  auto* info = reinterpret_cast<TOOLINFO*>(lParam);
  switch (message) {
    case WM_CREATE:
      ToolTipWindows().insert(tip);
      return 0;
    case WM_NCHITTEST:
      // The tip reports itself transparent to hit tests.
      return HTTRANSPARENT;
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing is skipped.
      return TRUE;
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    // Killing the timer first makes each timer one-shot; a later SetTimer with the same id starts
    // it again.
    case WM_TIMER:
      KillTimer(tip, wParam);
      if (wParam == kShowTimer) Show(tip, state);
      if (wParam == kPopTimer) Hide(tip, state);
      return 0;
    // Deactivating hides the tip and forgets the hot tool, so that after reactivation the next
    // move onto a tool starts a fresh delay.
    case TTM_ACTIVATE:
      state.active = wParam != 0;
      if (!state.active) {
        KillTimer(tip, kShowTimer);
        Hide(tip, state);
        state.hot = -1;
      }
      return 0;
    // A tool with the same window and id is replaced in place. Its index stays the same, so hot
    // keeps naming it.
    case TTM_ADDTOOL: {
      if (info == nullptr) return FALSE;
      const int existing = FindTool(state, info);
      Tool tool;
      tool.info = *info;
      SetToolText(tool, info->lpszText, info->hinst);
      if (existing >= 0) state.tools[existing] = tool;
      else state.tools.push_back(tool);
      return TRUE;
    }
    // Deleting the hot tool keeps in recent whether its tip was showing. So a tool re-added at
    // once, as FilterEnabledWindows does when the pointer moves between controls, shows after the
    // reshow delay, not the initial one.
    case TTM_DELTOOL: {
      const int index = FindTool(state, info);
      if (index < 0) return 0;
      if (index == state.hot) {
        KillTimer(tip, kShowTimer);
        state.recent = state.shown;
        Hide(tip, state);
        state.hot = -1;
      } else if (index < state.hot) {
        --state.hot;
      }
      state.tools.erase(state.tools.begin() + index);
      return 0;
    }
    // Only the rectangle changes; text and flags stay as they were.
    case TTM_NEWTOOLRECT: {
      const int index = FindTool(state, info);
      if (index >= 0) state.tools[index].info.rect = info->rect;
      return 0;
    }
    // Show measures the new text again, places the tip under the current pointer and restarts the
    // autopop timer.
    case TTM_UPDATETIPTEXT: {
      const int index = FindTool(state, info);
      if (index < 0) return 0;
      SetToolText(state.tools[index], info->lpszText, info->hinst);
      // A tip on show takes the new text at once.
      if (index == state.hot && state.shown) {
        state.shown = false;
        Show(tip, state);
      }
      return 0;
    }
    // The text and its terminator are copied into the caller's buffer, with no size given, so the
    // buffer must hold the whole text. An unknown tool or a null buffer leaves the buffer as it
    // was.
    case TTM_GETTEXT: {
      const int index = FindTool(state, info);
      if (index < 0 || info->lpszText == nullptr) return 0;
      const Tool& tool = state.tools[index];
      // Only what the control holds; a callback tool has no text of its own.
      const CString text = tool.callback ? CString() : tool.text;
      std::copy(text.GetString(), text.GetString() + text.GetLength() + 1, info->lpszText);
      return 0;
    }
    case TTM_GETTOOLCOUNT:
      return static_cast<LRESULT>(state.tools.size());
    case TTM_RELAYEVENT:
      if (lParam != 0) Relay(tip, state, *reinterpret_cast<const MSG*>(lParam));
      return 0;
    case TTM_POP:
      KillTimer(tip, kShowTimer);
      Hide(tip, state);
      return 0;
    // The value is the signed low word. TTDT_AUTOMATIC with 400 sets initial 400, reshow 80 and
    // autopop 4000. A negative value sets all three back to the defaults Delay derives.
    case TTM_SETDELAYTIME: {
      const int value = static_cast<short>(LOWORD(lParam));
      if (wParam == TTDT_AUTOMATIC) {
        state.initial = value;
        state.reshow = value < 0 ? -1 : value / 5;
        state.autopop = value < 0 ? -1 : value * 10;
      }
      if (wParam == TTDT_INITIAL) state.initial = value;
      if (wParam == TTDT_RESHOW) state.reshow = value;
      if (wParam == TTDT_AUTOPOP) state.autopop = value;
      return 0;
    }
    case TTM_GETDELAYTIME:
      // This returns the effective delay, default or set, never -1.
      return Delay(state, static_cast<int>(wParam));
    // The previous width is returned; before any call it is -1.
    case TTM_SETMAXTIPWIDTH: {
      const int previous = state.maxWidth;
      state.maxWidth = static_cast<int>(lParam);
      return previous;
    }
    default:
      break;
  }
  return DefWindowProc(tip, message, wParam, lParam);
}

// The tooltip that serves windows with EnableToolTips, made on first use, and the windows.
struct SharedTips {
  HWND tip = nullptr;
  std::set<HWND> enabled;
  TOOLINFO last{};  // the tool the hit test found last
  bool hasLast = false;
};

SharedTips& Shared() {
  static SharedTips shared;
  return shared;
}

// A tooltip or a window with tooltips that is gone leaves the lists. The shared tool of a window
// that is gone stays until the next mouse message takes it out of the shared tooltip.
void ForgetToolTipWindow(HWND hwnd) {
  ToolTipWindows().erase(hwnd);
  SharedTips& shared = Shared();
  shared.enabled.erase(hwnd);
  if (shared.tip == hwnd) {
    shared.tip = nullptr;
    shared.hasLast = false;
  }
}

// This counts every window handle the tooltip lists still hold, including the shared tooltip.
size_t CountToolTipWindows() {
  return ToolTipWindows().size() + Shared().enabled.size() + (Shared().tip != nullptr ? 1 : 0);
}

const WindowStateRegistration kToolTipWindows(&ForgetToolTipWindow, &CountToolTipWindows);

// The client mouse range plus non-client moves. Other non-client mouse messages do not reach the
// tooltips.
bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_NCMOUSEMOVE;
}

// Asks the nearest window with tooltips on which tool lies under the pointer, and gives the
// shared tooltip that tool, as MFC's message filter does.
void FilterEnabledWindows(const MSG& msg) {
  SharedTips& shared = Shared();
  // Destroyed windows are dropped first, so the parent walk below never stops at a dead handle.
  std::erase_if(shared.enabled, [](HWND hwnd) { return !IsWindow(hwnd); });
  if (shared.enabled.empty() || !IsWindow(shared.tip)) return;
  HWND owner = msg.hwnd;
  while (owner != nullptr && shared.enabled.count(owner) == 0) owner = GetParent(owner);
  TOOLINFO hit{};
  hit.cbSize = sizeof hit;
  INT_PTR id = -1;
  // Only a mouse move is hit-tested. Any other mouse message leaves id at -1, which removes the
  // shared tool, and the relayed message then hides the tip.
  if (owner != nullptr && msg.message == WM_MOUSEMOVE) {
    CWnd* wnd = CWnd::FromHandle(owner);
    CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    // OnToolHitTest expects the point in the client coordinates of the enabled window. The point
    // is therefore mapped from the window that got the message.
    MapWindowPoints(msg.hwnd, owner, &point, 1);
    id = wnd->OnToolHitTest(point, &hit);
  }
  // The old tool goes before the new one is added. The tooltip thus sees the change of hot tool
  // and uses the reshow delay.
  if (id == -1 || (shared.hasLast && !SameTool(hit, shared.last))) {
    if (shared.hasLast) SendMessage(shared.tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&shared.last));
    shared.hasLast = false;
  }
  if (id != -1 && !shared.hasLast) {
    SendMessage(shared.tip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&hit));
    shared.last = hit;
    shared.hasLast = true;
  }
  // The tooltip sees the message as if for the tool's window.
  MSG relayed = msg;
  // ToolAt tests rectangle tools in their window's client coordinates, so the message is relayed
  // as the owner's, with the mapped point. A window tool is matched by its handle in uId.
  if (shared.hasLast && (hit.uFlags & TTF_IDISHWND) == 0 && owner != nullptr) {
    CPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    MapWindowPoints(msg.hwnd, owner, &point, 1);
    relayed.hwnd = owner;
    relayed.lParam = MAKELPARAM(point.x, point.y);
  } else if (shared.hasLast && (hit.uFlags & TTF_IDISHWND) != 0) {
    relayed.hwnd = reinterpret_cast<HWND>(hit.uId);
  }
  // The message is relayed even when there is no tool, so leaving every tool hides the tip.
  SendMessage(shared.tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

// The set is copied because the relayed messages may create or destroy tooltips. The shared
// tooltip is skipped, because FilterEnabledWindows feeds it. Each other tooltip with a
// TTF_SUBCLASS tool on the message's window gets the message unchanged.
void FilterSubclassedTools(const MSG& msg) {
  const std::set<HWND> windows = ToolTipWindows();
  for (HWND tip : windows) {
    if (tip == Shared().tip || !IsWindow(tip)) continue;
    const ToolTipState& state = StateOf<ToolTipState>(tip);
    const bool watched = std::any_of(state.tools.begin(), state.tools.end(), [&](const Tool& tool) {
      if ((tool.info.uFlags & TTF_SUBCLASS) == 0) return false;
      const HWND window = (tool.info.uFlags & TTF_IDISHWND) != 0
                              ? reinterpret_cast<HWND>(tool.info.uId)
                              : tool.info.hwnd;
      return window == msg.hwnd;
    });
    if (watched) SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
}

}  // namespace

// The class saves the bits under the tip and uses the arrow cursor.
void RegisterToolTipClass() {
  AddClass(WNDCLASS{CS_SAVEBITS, ToolTipProc, 0, 0, nullptr, nullptr, LoadCursor(nullptr, IDC_ARROW),
                    nullptr, nullptr, TOOLTIPS_CLASS},
           true);
}

// Messages with no window are ignored. Tooltips with subclassed tools see the message before the
// shared tooltip.
void FilterToolTipMessage(const MSG& msg) {
  if (!IsMouseMessage(msg.message) || msg.hwnd == nullptr) return;
  FilterSubclassedTools(msg);
  FilterEnabledWindows(msg);
}

namespace test {

// Returns the first tooltip whose tip is both marked shown and visible, or an empty string.
CString ShownToolTipText() {
  for (HWND tip : ToolTipWindows()) {
    const ToolTipState& state = StateOf<ToolTipState>(tip);
    if (state.shown && IsWindowVisible(tip)) return state.shownText;
  }
  return CString();
}

}  // namespace test
}  // namespace vex::ui

// A window's own tooltips

BOOL CWnd::EnableToolTips(BOOL enable) {
  // Disabling drops the window and takes its tool out of the shared tooltip. The tooltip window
  // itself stays.
  vex::ui::SharedTips& shared = vex::ui::Shared();
  if (!enable) {
    shared.enabled.erase(m_hWnd);
    if (shared.hasLast && shared.last.hwnd == m_hWnd && ::IsWindow(shared.tip)) {
      ::SendMessage(shared.tip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&shared.last));
      shared.hasLast = false;
    }
    return TRUE;
  }
  // The shared tooltip is made on first use, or again after it was destroyed. If it cannot be
  // made, the window is not enabled.
  if (!::IsWindow(shared.tip)) {
    shared.tip = ::CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0,
                                  0, nullptr, nullptr, nullptr, nullptr);
    if (shared.tip == nullptr) return FALSE;
  }
  shared.enabled.insert(m_hWnd);
  return TRUE;
}

// Children are searched in GW_CHILD then GW_HWNDNEXT order, which is the order of the children
// list, and the first visible child under the point wins.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFO* info) const {
  // The visible child control under the point is the tool, its text asked for by TTN_NEEDTEXT.
  HWND found = nullptr;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    // Converts the child's window rectangle to this window's client coordinates, one corner at a
    // time.
    CRect rect;
    ::GetWindowRect(child, &rect);
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect.right));
    if (::IsWindowVisible(child) && rect.PtInRect(point)) {
      found = child;
      break;
    }
  }
  // -1 means no tool: FilterEnabledWindows then removes the shared tool.
  if (found == nullptr) return -1;
  if (info != nullptr) {
    info->hwnd = m_hWnd;
    info->uId = reinterpret_cast<UINT_PTR>(found);
    // The caller's flags are kept; FilterEnabledWindows passes a zeroed TOOLINFO.
    info->uFlags |= TTF_IDISHWND;
    info->lpszText = LPSTR_TEXTCALLBACK;
  }
  // The control id is what the hit test returns; the tool itself is identified by the child's
  // handle in uId.
  return ::GetDlgCtrlID(found);
}

// CToolTipCtrl

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
  // WS_POPUP is added to whatever style is given.
  return CreateEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, CRect(0, 0, 0, 0), parent, 0);
}

// With id 0, the tool is wnd itself: it is keyed by wnd's handle as uId under its parent, with
// TTF_IDISHWND. Otherwise it is a rectangle of wnd keyed by idTool. A null wnd gives a null
// window.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& info, CWnd* wnd, UINT_PTR idTool) const {
  info = TOOLINFO{};
  info.cbSize = sizeof info;
  const HWND hwnd = wnd != nullptr ? wnd->m_hWnd : nullptr;
  if (idTool == 0) {
    info.hwnd = ::GetParent(hwnd);
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(hwnd);
  } else {
    info.hwnd = hwnd;
    info.uId = idTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rectTool, UINT_PTR idTool) {
  TOOLINFO info;
  FillInToolInfo(info, wnd, idTool);
  // A window tool watches its window's messages itself; a rectangle tool needs RelayEvent.
  if (idTool == 0) info.uFlags |= TTF_SUBCLASS;
  // Without a rectangle, the zeroed rect from FillInToolInfo is kept, and a rectangle tool then
  // matches no point.
  if (rectTool != nullptr) info.rect = *rectTool;
  // The text may be LPSTR_TEXTCALLBACK (the default), a resource id or a string; SetToolText sorts
  // them out.
  info.lpszText = const_cast<LPTSTR>(text);
  return static_cast<BOOL>(::SendMessage(m_hWnd, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
}

// SetToolText loads the string from the resource id.
BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT idText, LPCRECT rectTool, UINT_PTR idTool) {
  return AddTool(wnd, MAKEINTRESOURCE(idText), rectTool, idTool);
}

// The same key as AddTool must be built, or FindTool finds nothing.
void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR idTool) {
  TOOLINFO info;
  FillInToolInfo(info, wnd, idTool);
  ::SendMessage(m_hWnd, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR idTool) {
  TOOLINFO info;
  FillInToolInfo(info, wnd, idTool);
  info.lpszText = const_cast<LPTSTR>(text);
  ::SendMessage(m_hWnd, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT idText, CWnd* wnd, UINT_PTR idTool) {
  UpdateTipText(MAKEINTRESOURCE(idText), wnd, idTool);
}

// The buffer starts zeroed. An unknown tool, for which TTM_GETTEXT writes nothing, gives an empty
// string, and a callback tool gives empty too.
void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR idTool) const {
  TOOLINFO info;
  FillInToolInfo(info, wnd, idTool);
  char buffer[1024] = {};
  info.lpszText = buffer;
  ::SendMessage(m_hWnd, TTM_GETTEXT, 0, reinterpret_cast<LPARAM>(&info));
  text = buffer;
}

// A null rect sends the zeroed rectangle.
void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR idTool, LPCRECT rect) {
  TOOLINFO info;
  FillInToolInfo(info, wnd, idTool);
  if (rect != nullptr) info.rect = *rect;
  ::SendMessage(m_hWnd, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::RelayEvent(LPMSG msg) {
  ::SendMessage(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

void CToolTipCtrl::Activate(BOOL activate) {
  ::SendMessage(m_hWnd, TTM_ACTIVATE, static_cast<WPARAM>(activate), 0);
}

// Sets all three delays at once, the reshow and autopop derived from the one value.
void CToolTipCtrl::SetDelayTime(UINT delay) {
  ::SendMessage(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(delay, 0));
}

void CToolTipCtrl::SetDelayTime(DWORD duration, int time) {
  ::SendMessage(m_hWnd, TTM_SETDELAYTIME, duration, MAKELPARAM(time, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD duration) const {
  return static_cast<int>(::SendMessage(m_hWnd, TTM_GETDELAYTIME, duration, 0));
}

// The width goes in lParam; the previous width comes back.
int CToolTipCtrl::SetMaxTipWidth(int width) {
  return static_cast<int>(::SendMessage(m_hWnd, TTM_SETMAXTIPWIDTH, 0, width));
}

int CToolTipCtrl::GetToolCount() const {
  return static_cast<int>(::SendMessage(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}

void CToolTipCtrl::Pop() {
  ::SendMessage(m_hWnd, TTM_POP, 0, 0);
}
