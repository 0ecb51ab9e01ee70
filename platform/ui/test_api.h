// For tests and tools: input the way a person makes it, the virtual clock of the headless
// presenter, the current cursor, and scoped hooks. Points are in the client coordinates of the
// window given; input goes to whatever window lies there, as a click would, and each call
// pumps the messages it causes before it returns.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/winuser.h"

namespace vex::ui::test {

enum class MouseButton { Left, Right, Middle };

// Moves the pointer to point of hwnd (one WM_MOUSEMOVE when it moves).
VEX_EXPORT void MoveTo(HWND hwnd, CPoint point);
VEX_EXPORT void ClickAt(HWND hwnd, CPoint point, MouseButton button = MouseButton::Left);
// The same with keys held (VK_CONTROL, VK_SHIFT): down before the press, up after the release.
VEX_EXPORT void ClickAt(HWND hwnd, CPoint point, MouseButton button,
                        std::initializer_list<UINT> held);
// Two presses within the double-click time and distance.
VEX_EXPORT void DoubleClickAt(HWND hwnd, CPoint point, MouseButton button = MouseButton::Left);
VEX_EXPORT void PressAt(HWND hwnd, CPoint point, MouseButton button = MouseButton::Left);
VEX_EXPORT void ReleaseAt(HWND hwnd, CPoint point, MouseButton button = MouseButton::Left);
// Press at from, moves in steps along the line, release at to.
VEX_EXPORT void DragFromTo(HWND hwnd, CPoint from, CPoint to,
                           MouseButton button = MouseButton::Left, int steps = 4);
// notches of WHEEL_DELTA each, positive away from the user, with the pointer at point.
VEX_EXPORT void Wheel(HWND hwnd, CPoint point, int notches);
// Each character as its key press and release; characters without a key of their own arrive
// as WM_CHAR only.
VEX_EXPORT void TypeText(LPCTSTR text);
// A key press and release with the given keys (VK_SHIFT, VK_CONTROL, VK_MENU) held.
VEX_EXPORT void PressKey(UINT virtualKey, std::initializer_list<UINT> held = {});
// Clicks the middle of the dialog's control with this id.
VEX_EXPORT void ClickControl(HWND dialog, int id);

// Holds keys (VK_CONTROL, VK_SHIFT) down for its lifetime, so that the presses, moves, drags
// and wheel turns made meanwhile carry MK_CONTROL and MK_SHIFT; released in reverse order.
class VEX_EXPORT HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<UINT> keys);
  ~HeldKeys();
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  std::vector<UINT> m_keys;
};

// Moves the virtual clock on, firing the timers that fall due in their order, with the
// messages each causes pumped before the next.
VEX_EXPORT void AdvanceClock(DWORD milliseconds);
VEX_EXPORT DWORD ClockNow();

VEX_EXPORT HCURSOR CurrentCursor();

// Paints what is pending in the window's top-level window, then writes the window as it shows
// (frame and children included) to a PNG file; path in inside form. FALSE when it cannot.
VEX_EXPORT BOOL SaveWindowAsPng(HWND hwnd, LPCTSTR path);
// The colour shown at point of the window's client area, after painting what is pending;
// CLR_INVALID outside the window or for a window that is no more.
VEX_EXPORT COLORREF PixelAt(HWND hwnd, CPoint point);

// Destroys every window and forgets queued messages, timers, focus, capture, key state and
// hooks, so each test starts from an empty desktop.
VEX_EXPORT void ResetDesktop();
// The entries of every table that keeps something about windows beside their records (control
// and scroll bar states, timers, posted messages, surfaces, tooltip and menu windows, focus and
// capture): a window's handle is never reused, so nothing but this count shows what a destroyed
// window left behind.
VEX_EXPORT size_t WindowStateEntries();

// Installs a modal hook for its lifetime: each DoModal runs the next queued step; a DoModal
// without a step left ends with IDCANCEL.
class VEX_EXPORT ModalScript {
 public:
  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  void Then(std::function<void(CDialog&)> step) { m_steps.push_back(std::move(step)); }
  int Runs() const { return m_runs; }

 private:
  ModalHook m_previous;
  std::deque<std::function<void(CDialog&)>> m_steps;
  int m_runs = 0;
};

// Installs a menu hook for its lifetime: each TrackPopupMenu takes the next queued choice, by
// item text (a path through submenus, "Export\\DXF") or id; none left dismisses the menu.
class VEX_EXPORT MenuScript {
 public:
  MenuScript();
  ~MenuScript();
  MenuScript(const MenuScript&) = delete;
  MenuScript& operator=(const MenuScript&) = delete;

  void Choose(LPCTSTR text);
  void ChooseId(UINT id);
  void Dismiss() { ChooseId(0); }
  // The menus shown, for a look at their items; valid until they are destroyed.
  const std::vector<HMENU>& Shown() const { return m_shown; }

 private:
  struct Choice {
    CString text;
    UINT id;
  };
  MenuHook m_previous;
  std::deque<Choice> m_choices;
  std::vector<HMENU> m_shown;
};

}  // namespace vex::ui::test
