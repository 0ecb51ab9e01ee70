// Internal: the X11 presenter, made by the presenter choice (presenter_choice.cpp).
#pragma once

#include <memory>

#include "platform/ui/presenter.h"
#include "platform/ui/presenter_choice.h"

namespace vex::ui {

// A presenter on the named X display (NULL: DISPLAY); NULL when it cannot be opened.
std::unique_ptr<Presenter> OpenX11Presenter(const char* display);
// The X window showing hwnd, 0 when presenter is no X11 presenter or has none for it.
unsigned long X11WindowOf(Presenter& presenter, HWND hwnd);
PresenterIdleHook& TheIdleHook();

}  // namespace vex::ui
