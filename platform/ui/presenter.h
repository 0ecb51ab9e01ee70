// Internal: the presenter shows top-level windows and turns a person's input into messages.
// The headless presenter (the default) has no screen: its clock is virtual, nobody answers a
// menu or a modal dialog, and input comes only from the test API.
#pragma once

#include "platform/ui/winuser.h"

namespace vex::ui {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // A person can answer: modal loops wait for input instead of giving up.
  virtual bool IsInteractive() const = 0;
  // Milliseconds for timers, double clicks and message times.
  virtual DWORD Now() const = 0;
  // Waits until input may have arrived or the clock reached deadline; false when nothing can
  // ever arrive, so a loop waiting for a person must end.
  virtual bool WaitForInput(DWORD deadline) = 0;
  // The id a person chose in a popup menu, 0 when it was dismissed.
  virtual UINT ChooseMenuItem(HMENU menu, HWND owner, POINT position) = 0;
  virtual void CursorChanged(HCURSOR cursor) = 0;
};

Presenter& ThePresenter();

class HeadlessPresenter : public Presenter {
 public:
  bool IsInteractive() const override { return false; }
  DWORD Now() const override { return m_clock; }
  bool WaitForInput(DWORD) override { return false; }
  UINT ChooseMenuItem(HMENU, HWND, POINT) override { return 0; }
  void CursorChanged(HCURSOR) override {}

  void SetClock(DWORD now) { m_clock = now; }

 private:
  DWORD m_clock = 0;
};

HeadlessPresenter& TheHeadlessPresenter();

}  // namespace vex::ui
