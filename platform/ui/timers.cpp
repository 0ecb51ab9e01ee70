// SetTimer, KillTimer and the WM_TIMER messages the queue makes from them on the presenter's
// clock (the virtual clock when headless).
#include <algorithm>
#include <vector>

#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  DWORD due;
  unsigned long order;  // ties in due time fire in the order the timers were set
};

struct TimerTable {
  std::vector<Timer> timers;
  unsigned long nextOrder = 0;
  UINT_PTR nextThreadTimerId = 0x7FFF;
};

TimerTable& Timers() {
  static TimerTable table;
  return table;
}

// Clock values wrap; a timer is due when the time since its due time is not negative.
bool IsDue(DWORD due, DWORD now) {
  return static_cast<int32_t>(now - due) >= 0;
}

Timer* Earliest(HWND filter) {
  Timer* earliest = nullptr;
  const DWORD now = Now();
  for (Timer& timer : Timers().timers) {
    if (filter != nullptr && timer.hwnd != filter) continue;
    if (earliest == nullptr) {
      earliest = &timer;
      continue;
    }
    const int32_t a = static_cast<int32_t>(timer.due - now);
    const int32_t b = static_cast<int32_t>(earliest->due - now);
    if (a < b || (a == b && timer.order < earliest->order)) earliest = &timer;
  }
  return earliest;
}

// A window's timers go with its record, after WM_NCDESTROY, so its handlers may still kill them.
void ForgetTimers(HWND hwnd) {
  std::erase_if(Timers().timers, [hwnd](const Timer& timer) { return timer.hwnd == hwnd; });
}

size_t CountWindowTimers() {
  return static_cast<size_t>(std::count_if(Timers().timers.begin(), Timers().timers.end(),
                                           [](const Timer& timer) { return timer.hwnd != nullptr; }));
}

const WindowStateRegistration kWindowTimers(&ForgetTimers, &CountWindowTimers);

}  // namespace

bool NextTimerDue(DWORD* due) {
  const Timer* earliest = Earliest(nullptr);
  if (earliest == nullptr) return false;
  *due = earliest->due;
  return true;
}

bool NextTimerMessage(MSG* msg, HWND filter, bool remove) {
  Timer* timer = Earliest(filter);
  const DWORD now = Now();
  if (timer == nullptr || !IsDue(timer->due, now)) return false;
  *msg = MSG{timer->hwnd, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->proc), now,
             Input().cursorPos};
  if (remove) {
    // Missed periods are not made up: one WM_TIMER, then the next period from its due time,
    // or from now when it fell more than a period behind.
    timer->due += timer->elapse;
    if (IsDue(timer->due, now)) timer->due = now + timer->elapse;
  }
  return true;
}

}  // namespace vex::ui

using namespace vex::ui;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  if (hwnd != nullptr && Lookup(hwnd) == nullptr) return 0;
  // Windows raises shorter periods to its minimum of 10 ms.
  elapse = std::max<UINT>(elapse, 10);
  TimerTable& table = Timers();
  if (hwnd == nullptr) id = ++table.nextThreadTimerId;
  const Timer timer{hwnd, id, elapse, proc, Now() + elapse, table.nextOrder++};
  for (Timer& existing : table.timers) {
    if (existing.hwnd == hwnd && existing.id == id) {
      existing = timer;
      return hwnd != nullptr ? (id != 0 ? id : 1) : id;
    }
  }
  table.timers.push_back(timer);
  return hwnd != nullptr ? (id != 0 ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (hwnd != nullptr && Lookup(hwnd) == nullptr) return FALSE;
  const size_t removed = std::erase_if(Timers().timers, [&](const Timer& timer) {
    return timer.hwnd == hwnd && timer.id == id;
  });
  if (removed == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
