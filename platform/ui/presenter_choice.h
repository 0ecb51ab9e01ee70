// Which presenter shows a program's windows. A program started through AfxWinMain shows them on
// the X display of DISPLAY; without one it stops with one line, unless it works without a
// screen. VEX_PRESENTER=headless keeps every window in memory (the test programs set it).
#pragma once

#include <functional>

#include "platform/base/export.h"
#include "platform/ui/winuser.h"

namespace vex::ui {

enum class DisplayNeed { Required, Optional };

// Declared by a program before AfxWinMain; the default is Required.
VEX_EXPORT void SetProgramDisplayNeed(DisplayNeed need);
// Chooses the presenter for a program as described above; false (after one line on standard
// error) when the program needs a display and has none.
VEX_EXPORT bool ChooseProgramPresenter(const char* program);

// Shows windows on the named X display (NULL: DISPLAY) from now on; false when it cannot be
// opened, and the presenter stays as it was.
VEX_EXPORT bool UseX11Presenter(const char* display);
// Back to the headless presenter; the X connection closes.
VEX_EXPORT void UseHeadlessPresenter();
VEX_EXPORT bool IsX11PresenterInUse();

// For tests and tools driving a display: called whenever the interactive presenter is about to
// wait for a person, with nothing left to do. It returns true when it did something the
// message loop should look at before waiting.
using PresenterIdleHook = std::function<bool()>;
VEX_EXPORT PresenterIdleHook SetPresenterIdleHook(PresenterIdleHook hook);
// Waits up to timeout milliseconds for something to handle (input from the display, a timer
// falling due); false when nothing came. The headless presenter never waits.
VEX_EXPORT bool WaitForPresenterInput(DWORD timeout);
// The X window that shows a top-level window, 0 when it has none (yet).
VEX_EXPORT unsigned long X11WindowOf(HWND hwnd);

}  // namespace vex::ui
