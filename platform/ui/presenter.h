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
  // One wait as WaitForInput does it; true when something came (and was handled) before the
  // deadline. A presenter without a person never has anything.
  virtual bool WaitOnce(DWORD) { return false; }
  // The id a person chose in a popup menu, 0 when it was dismissed.
  virtual UINT ChooseMenuItem(HMENU menu, HWND owner, POINT position) = 0;
  virtual void CursorChanged(HCURSOR cursor) = 0;
  // The screen in pixels (SM_CXSCREEN, SM_CYSCREEN); without a display, 1280 x 1024.
  virtual CSize ScreenSize() const { return CSize(1280, 1024); }
  // Something was drawn on the surface of the top-level window top.
  virtual void SurfaceChanged(HWND) {}
  // The window is destroyed: what the presenter keeps for it goes, and it leaves the screen
  // even when the program's loop does not wait again for a while (its own windows below it
  // show their pictures again when it does).
  virtual void WindowDestroyed(HWND) {}
  // UpdateWindow or RedrawWindow painted a window of top at once: the program may go on
  // working for a long time before its loop waits again, so what it painted shows now.
  virtual void PaintedAtOnce(HWND) {}
  // The characters the key press of keyDown typed, as the keyboard layout gives them; false
  // when the presenter leaves that to TranslateMessage's own table.
  virtual bool TypedText(const MSG&, CString*) { return false; }
  // The program put text on its clipboard; the display's other programs may paste it.
  virtual void ClipboardChanged(const CString&) {}
  // The clipboard's text when another program of the display holds it; false leaves the
  // program's own clipboard as it is.
  virtual bool ClipboardFromDisplay(CString*) { return false; }
};

Presenter& ThePresenter();
// Makes presenter the one in force (NULL: the headless one).
void SetPresenter(Presenter* presenter);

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
