// The choice between the headless and the X11 presenter, for programs and for tests.
#include "platform/ui/presenter_choice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/presenter_x11.h"
#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

// Function-local static holding the program's declared need; it stays Required until
// SetProgramDisplayNeed changes it.
DisplayNeed& ProgramDisplayNeed() {
  static DisplayNeed need = DisplayNeed::Required;
  return need;
}

// Owns the X11 presenter while it is in force, since SetPresenter keeps only a raw pointer.
std::unique_ptr<Presenter>& X11() {
  static std::unique_ptr<Presenter> presenter;
  return presenter;
}

// The last path part for the error line, e.g. "/usr/bin/tool" gives "tool"; null or empty gives
// "The program".
const char* BaseName(const char* path) {
  if (path == nullptr || *path == '\0') return "The program";
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

}  // namespace

void SetProgramDisplayNeed(DisplayNeed need) {
  ProgramDisplayNeed() = need;
}

// VEX_PRESENTER=headless wins over any display; when X11 cannot open, an Optional program goes on
// with the headless presenter.
bool ChooseProgramPresenter(const char* program) {
  const char* forced = std::getenv("VEX_PRESENTER");
  if (forced != nullptr && std::strcmp(forced, "headless") == 0) return true;
  const char* display = std::getenv("DISPLAY");
  const bool hasDisplay = display != nullptr && *display != '\0';
  if (hasDisplay && UseX11Presenter(display)) return true;
  if (ProgramDisplayNeed() == DisplayNeed::Optional) return true;
  if (hasDisplay)
    std::fprintf(stderr, "%s needs a display and cannot open %s\n", BaseName(program), display);
  else
    std::fprintf(stderr, "%s needs a display: DISPLAY is not set\n", BaseName(program));
  return false;
}

// The new presenter is put in force before the assignment destroys any previously owned one, so
// the current pointer never dangles.
bool UseX11Presenter(const char* display) {
  std::unique_ptr<Presenter> opened = OpenX11Presenter(display);
  if (opened == nullptr) return false;
  SetPresenter(opened.get());
  X11() = std::move(opened);
  return true;
}

// The pointer goes back to the headless presenter first, so nothing refers to the X11 one while
// reset destroys it.
void UseHeadlessPresenter() {
  SetPresenter(nullptr);
  X11().reset();
}

bool IsX11PresenterInUse() {
  return X11() != nullptr;
}

PresenterIdleHook SetPresenterIdleHook(PresenterIdleHook hook) {
  PresenterIdleHook previous = std::move(TheIdleHook());
  TheIdleHook() = std::move(hook);
  return previous;
}

// A queued message answers at once; otherwise the deadline is Now() plus timeout, and a second
// peek catches what the wait queued.
bool WaitForPresenterInput(DWORD timeout) {
  MSG msg;
  if (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) return true;
  const DWORD deadline = timeout == INFINITE ? INFINITE : Now() + timeout;
  return ThePresenter().WaitOnce(deadline) || PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
}

unsigned long X11WindowOf(HWND hwnd) {
  return X11() != nullptr ? X11WindowOf(*X11(), hwnd) : 0;
}

}  // namespace vex::ui
