// Internal: what the control procedures share: state kept beside a window and dropped with
// it, notifying the parent, the keyboard's modifier state, measuring text in the control's
// font, painting on WM_PAINT or into the device of WM_PRINTCLIENT, and the clipboard.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/ui/control_defs.h"
#include "platform/ui/window_table.h"

namespace vex::ui {

template <class State>
void DropState(HWND hwnd);
template <class State>
size_t CountStates();

// One State per window, made on first use and dropped with the window's record.
template <class State>
std::unordered_map<HWND, std::unique_ptr<State>>& StatesOf() {
  static std::unordered_map<HWND, std::unique_ptr<State>> states;
  static const WindowStateRegistration registration(&DropState<State>, &CountStates<State>);
  return states;
}

template <class State>
State& StateOf(HWND hwnd) {
  if (Find(hwnd) == nullptr) {
    // A window that is gone keeps nothing: a fresh State whose changes are lost.
    static State scratch;
    scratch = State();
    return scratch;
  }
  auto& slot = StatesOf<State>()[hwnd];
  if (!slot) slot = std::make_unique<State>();
  return *slot;
}

template <class State>
void DropState(HWND hwnd) {
  StatesOf<State>().erase(hwnd);
}

template <class State>
size_t CountStates() {
  return StatesOf<State>().size();
}

// WM_COMMAND with the control's id and code to its parent (the owner for a popup).
void NotifyCommand(HWND control, WORD code);
// WM_NOTIFY with hdr filled from the control, to its parent; the parent's answer.
LRESULT NotifyParent(HWND control, NMHDR& hdr, UINT code);

bool ShiftDown();
bool ControlDown();

// Text metrics in the control's font (WM_GETFONT, the GUI font without one).
int TextWidth(HWND hwnd, const char* text, int count);
int LineHeight(HWND hwnd);

// Runs paint on the device of WM_PAINT (BeginPaint) or of WM_PRINTCLIENT (wParam); true when
// the message was one of them. A NULL device (no surface yet) skips the painter.
bool HandlePaint(HWND hwnd, UINT message, WPARAM wParam,
                 const std::function<void(HDC, const CRect& client)>& paint);
// Selects the control's font into dc for the painter's lifetime.
class FontScope {
 public:
  FontScope(HWND hwnd, HDC dc);
  ~FontScope();
  FontScope(const FontScope&) = delete;
  FontScope& operator=(const FontScope&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

// The process's clipboard: Cut, Copy and Paste of the edit controls within this process.
CString& ClipboardText();

// The dropped list of a combo box, NULL when it is closed; itemRect (may be NULL) receives
// where item index lies in the list's client area.
HWND DroppedListOf(HWND combo, CRect* itemRect, int index);

}  // namespace vex::ui
