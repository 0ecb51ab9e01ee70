// Timers on the virtual clock.
#include <gtest/gtest.h>

#include "ui_fixture.h"

using Log = std::vector<std::string>;

namespace {

class TimersTest : public UiTest {};

TEST_F(TimersTest, TimersFireInOrderOnTheVirtualClock) {
  Log log;
  LoggingWnd window(&log);
  ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // Timer entries carry the absolute clock, so expected times are start plus an offset.
  const DWORD start = vex::ui::test::ClockNow();
  EXPECT_EQ(window.SetTimer(1, 100, nullptr), 1u);
  EXPECT_EQ(window.SetTimer(2, 250, nullptr), 2u);
  // 99 ms is one short of the first 100 ms period, so nothing fires yet.
  vex::ui::test::AdvanceClock(99);
  EXPECT_TRUE(Only(log, {"timer"}).empty());
  // This brings the total to 550 ms. Timer 1 fires at 100, 200, 300, 400 and 500, and timer 2 at
  // 250 and 500. Both are due at 500, and timer 1 is logged first.
  vex::ui::test::AdvanceClock(451);
  auto at = [start](int id, DWORD offset) {
    return "timer" + std::to_string(id) + "@" + std::to_string(start + offset);
  };
  EXPECT_EQ(Only(log, {"timer"}), Log({at(1, 100), at(1, 200), at(2, 250), at(1, 300), at(1, 400), at(1, 500),
                      at(2, 500)}));
}

TEST_F(TimersTest, KillTimerStopsItAndSetTimerAgainRestartsThePeriod) {
  Log log;
  LoggingWnd window(&log);
  ASSERT_TRUE(window.CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  window.SetTimer(7, 100, nullptr);
  // 150 ms covers one 100 ms tick, at 100.
  vex::ui::test::AdvanceClock(150);
  EXPECT_EQ(Only(log, {"timer"}).size(), 1u);
  window.SetTimer(7, 100, nullptr);  // replaces the running one: next in 100 from now
  vex::ui::test::AdvanceClock(90);
  EXPECT_EQ(Only(log, {"timer"}).size(), 1u);
  // 90 + 10 makes 100 ms since the reset. Had the old schedule been kept, the tick due at 200
  // would already have come after 50.
  vex::ui::test::AdvanceClock(10);
  EXPECT_EQ(Only(log, {"timer"}).size(), 2u);
  EXPECT_TRUE(window.KillTimer(7));
  vex::ui::test::AdvanceClock(1000);
  EXPECT_EQ(Only(log, {"timer"}).size(), 2u);
  // The timer is gone, so a second kill reports FALSE.
  EXPECT_FALSE(window.KillTimer(7));
}

TEST_F(TimersTest, DestroyingTheWindowEndsItsTimers) {
  Log log;
  auto* window = new LoggingWnd(&log);
  ASSERT_TRUE(window->CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  window->SetTimer(1, 50, nullptr);
  // Deleting the CWnd destroys the window and its timer, so four 50 ms periods pass with no log
  // entry.
  delete window;
  vex::ui::test::AdvanceClock(200);
  EXPECT_EQ(Only(log, {"timer"}), Log());
}

int g_procCalls = 0;
// A global is used because the callback has no object to count in. Only WM_TIMER calls are
// counted.
void CountingProc(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER) ++g_procCalls;
}

TEST_F(TimersTest, TimerProcIsCalledInsteadOfTheWindow) {
  g_procCalls = 0;
  // With no window and id 0, SetTimer picks a nonzero id itself. 120 / 40 gives three calls.
  const UINT_PTR id = ::SetTimer(nullptr, 0, 40, CountingProc);
  EXPECT_NE(id, 0u);
  vex::ui::test::AdvanceClock(120);
  EXPECT_EQ(g_procCalls, 3);
  EXPECT_TRUE(::KillTimer(nullptr, id));
}

}  // namespace
