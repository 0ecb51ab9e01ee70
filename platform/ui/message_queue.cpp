// SendMessage, PostMessage, PostQuitMessage, GetMessage, PeekMessage, TranslateMessage,
// DispatchMessage, GetMessageTime, GetMessagePos, RegisterWindowMessage, PumpWaitingMessages.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>

#include "platform/ui/presenter.h"
#include "platform/ui/window_table.h"
#include "platform/ui/wnd.h"

namespace vex::ui {
namespace {

struct Queue {
  std::deque<MSG> posted;
  bool quit = false;
  int quitCode = 0;
  MSG last{};
};

// The system has one UI thread; each thread still gets its own queue, as in Windows.
Queue& TheQueue() {
  thread_local Queue queue;
  return queue;
}

bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (hwnd != nullptr && msg.hwnd != hwnd) return false;
  if (filterMin == 0 && filterMax == 0) return true;
  return msg.message >= filterMin && msg.message <= filterMax;
}

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, Now(), Input().cursorPos};
}

}  // namespace

void ForgetQueuedMessages(HWND hwnd) {
  std::erase_if(TheQueue().posted, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
}

namespace {

// Once more after WM_NCDESTROY, for what its handlers posted.
const WindowStateRegistration kPosted(&ForgetQueuedMessages, [] {
  const std::deque<MSG>& posted = TheQueue().posted;
  return static_cast<size_t>(
      std::count_if(posted.begin(), posted.end(), [](const MSG& msg) { return msg.hwnd != nullptr; }));
});

}  // namespace

void PushFrontMessage(const MSG& msg) {
  TheQueue().posted.push_front(msg);
}

}  // namespace vex::ui

using namespace vex::ui;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Lookup(hwnd) == nullptr) return 0;
  return Deliver(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd != nullptr && Lookup(hwnd) == nullptr) return FALSE;
  TheQueue().posted.push_back(MakeMessage(hwnd, message, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  TheQueue().quit = true;
  TheQueue().quitCode = exitCode;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
  if (msg == nullptr) return FALSE;
  Queue& queue = TheQueue();
  const bool removing = (remove & PM_REMOVE) != 0;
  for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
    if (!Matches(*it, hwnd, filterMin, filterMax)) continue;
    *msg = *it;
    if (removing) queue.posted.erase(it);
    queue.last = *msg;
    return TRUE;
  }
  if (queue.quit && hwnd == nullptr) {
    *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
    if (removing) queue.quit = false;
    queue.last = *msg;
    return TRUE;
  }
  // Input is turned into messages without filters: the loops that pass one do not want it.
  const bool unfiltered = hwnd == nullptr && filterMin == 0 && filterMax == 0;
  if (unfiltered && NextInputMessage(msg, removing)) {
    queue.last = *msg;
    return TRUE;
  }
  if (NextPaintMessage(msg, hwnd) && Matches(*msg, hwnd, filterMin, filterMax)) {
    queue.last = *msg;
    return TRUE;
  }
  MSG timer;
  if (NextTimerMessage(&timer, hwnd, false) && Matches(timer, hwnd, filterMin, filterMax)) {
    if (removing) NextTimerMessage(&timer, hwnd, true);
    *msg = timer;
    queue.last = *msg;
    return TRUE;
  }
  return FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr) return -1;
  for (;;) {
    if (PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE)) return msg->message != WM_QUIT;
    DWORD due = 0;
    if (!NextTimerDue(&due)) due = INFINITE;
    if (!ThePresenter().WaitForInput(due)) {
      *msg = MakeMessage(nullptr, WM_QUIT, 0, 0);
      return FALSE;
    }
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  // Alt+Space asks for the system menu; the other Alt keys choose nothing here.
  if (msg->message == WM_SYSKEYDOWN && msg->wParam == VK_SPACE) {
    MSG charMessage = *msg;
    charMessage.message = WM_SYSCHAR;
    charMessage.wParam = ' ';
    PushFrontMessage(charMessage);
    return TRUE;
  }
  if (msg->message != WM_KEYDOWN) return FALSE;
  // F1 asks the focus window for help, which goes up to whichever window gives it.
  if (msg->wParam == VK_F1) {
    MSG helpMessage = *msg;
    helpMessage.message = WM_KEYF1;
    helpMessage.wParam = 0;
    helpMessage.lParam = 0;
    PushFrontMessage(helpMessage);
    return TRUE;
  }
  CString typed;
  if (ThePresenter().TypedText(*msg, &typed)) {
    // The keyboard layout of the display decides; the characters come next, in order.
    for (int i = typed.GetLength() - 1; i >= 0; --i) {
      MSG charMessage = *msg;
      charMessage.message = WM_CHAR;
      charMessage.wParam = static_cast<BYTE>(typed[i]);
      PushFrontMessage(charMessage);
    }
    return !typed.IsEmpty();
  }
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const UINT key = static_cast<UINT>(msg->wParam);
  char ch = 0;
  if (key >= 'A' && key <= 'Z')
    ch = static_cast<char>(shift ? key : key - 'A' + 'a');
  else if (key >= '0' && key <= '9' && !shift)
    ch = static_cast<char>(key);
  else {
    switch (key) {
      case VK_SPACE: ch = ' '; break;
      case VK_RETURN: ch = '\r'; break;
      case VK_ESCAPE: ch = 0x1B; break;
      case VK_BACK: ch = '\b'; break;
      case VK_TAB: ch = '\t'; break;
      case VK_OEM_COMMA: ch = shift ? ';' : ','; break;
      case VK_OEM_PERIOD: ch = shift ? ':' : '.'; break;
      case VK_OEM_MINUS: ch = shift ? '_' : '-'; break;
      case VK_OEM_PLUS: ch = shift ? '*' : '+'; break;
      default: return FALSE;
    }
  }
  MSG charMessage = *msg;
  charMessage.message = WM_CHAR;
  charMessage.wParam = static_cast<BYTE>(ch);
  // The character comes next, before anything else waiting.
  PushFrontMessage(charMessage);
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER,
                                             static_cast<UINT_PTR>(msg->wParam), msg->time);
    return 0;
  }
  if (msg->hwnd == nullptr || Find(msg->hwnd) == nullptr) return 0;
  const LRESULT result = Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) AfterPaintMessage(msg->hwnd);
  return result;
}

DWORD GetMessageTime() {
  return TheQueue().last.time;
}

DWORD GetMessagePos() {
  const POINT pt = TheQueue().last.pt;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
}

UINT RegisterWindowMessage(LPCTSTR name) {
  if (name == nullptr || *name == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Names compare without regard to case; numbers come from Windows' range for them.
  static std::map<CString, UINT> registered;
  CString key(name);
  key.MakeUpper();
  const auto it = registered.find(key);
  if (it != registered.end()) return it->second;
  const UINT number = 0xC000 + static_cast<UINT>(registered.size());
  registered.emplace(key, number);
  return number;
}

int PumpWaitingMessages() {
  // A window that keeps posting to itself would hold a test here for ever; such a loop is a
  // fault of its own, so it is reported and cut off.
  constexpr int kLimit = 100000;
  int handled = 0;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!AfxPreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (++handled == kLimit) {
      std::fprintf(stderr, "FIXME: PumpWaitingMessages stopped after %d messages\n", kLimit);
      break;
    }
  }
  return handled;
}
