// The z-order of top-level windows and the activation a person's press or the display's focus
// gives: owned windows above their owner, a disabled owner passing the activation to its modal
// dialog, and the z-order following what the display showed where a press landed.
#include "platform/ui/window_stacking.h"

#include <algorithm>

#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

bool IsTopmost(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  return window != nullptr && (window->exStyle & WS_EX_TOPMOST) != 0;
}

bool TakesInput(const WindowRecord& window) {
  return (window.style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

// Owned windows come along above their owner unless the display put the owner above them.
enum class Owned { Along, Stay };

void PlaceOnTop(HWND hwnd, Owned owned, int depth) {
  std::vector<HWND>& list = TopLevelWindows();
  std::erase(list, hwnd);
  if (Find(hwnd) == nullptr) return;
  auto position = list.begin();
  // Topmost windows (popup menus, tips marked so) stay above the others.
  if (!IsTopmost(hwnd))
    while (position != list.end() && IsTopmost(*position)) ++position;
  list.insert(position, hwnd);
  // The lowest owned window first, so their order stays. An owner chain never loops, but a
  // bound keeps a damaged one from recursing for ever.
  if (owned == Owned::Stay || depth > 64) return;
  std::vector<HWND> windows;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const WindowRecord* other = Find(*it);
    if (other != nullptr && other->owner == hwnd && *it != hwnd) windows.push_back(*it);
  }
  for (HWND window : windows) PlaceOnTop(window, Owned::Along, depth + 1);
}

bool IsOwnedBy(const WindowRecord& window, HWND owner) {
  const WindowRecord* current = &window;
  for (int depth = 0; current != nullptr && current->owner != nullptr && depth < 64; ++depth) {
    if (current->owner == owner) return true;
    current = Find(current->owner);
  }
  return false;
}

}  // namespace

void BringToTop(HWND hwnd) {
  // The owner comes along below an owned window, as on Windows: a modal dialog brought
  // forward shows over its own program window.
  const WindowRecord* window = Find(hwnd);
  HWND root = hwnd;
  for (int depth = 0; window != nullptr && window->owner != nullptr && depth < 64; ++depth) {
    root = window->owner;
    window = Find(root);
  }
  if (root != hwnd && window != nullptr) PlaceOnTop(root, Owned::Along, 0);
  PlaceOnTop(hwnd, Owned::Along, 0);
}

HWND NextActivatable(HWND going) {
  for (HWND top : TopLevelWindows()) {
    const WindowRecord* window = Find(top);
    if (top == going || window == nullptr || !TakesInput(*window)) continue;
    if ((window->exStyle & WS_EX_TOOLWINDOW) != 0) continue;
    return top;
  }
  return nullptr;
}

HWND ActivationTarget(HWND top) {
  const WindowRecord* window = Find(top);
  if (window == nullptr) return nullptr;
  if (TakesInput(*window)) return top;
  for (HWND other : TopLevelWindows()) {
    const WindowRecord* popup = Find(other);
    if (popup != nullptr && TakesInput(*popup) && (popup->exStyle & WS_EX_TOPMOST) == 0 &&
        IsOwnedBy(*popup, top))
      return other;
  }
  return nullptr;
}

void ActivateForPerson(HWND top) {
  const HWND target = ActivationTarget(top);
  if (target == nullptr) return;
  if (target == GetActiveWindow()) BringToTop(target);
  else SetActiveWindow(target);
}

void DisplayFocus::Reported(HWND hwnd) const {
  if (hwnd != m_asked && hwnd != GetActiveWindow()) ActivateForPerson(hwnd);
}

std::vector<HWND> ShownTopLevelWindows() {
  std::vector<HWND> shown;
  for (HWND top : TopLevelWindows()) {
    const WindowRecord* window = Find(top);
    if (window != nullptr && (window->style & WS_VISIBLE) != 0) shown.push_back(top);
  }
  return shown;
}

bool FollowDisplayAt(HWND top, POINT screen) {
  const WindowRecord* pressed = Find(top);
  if (pressed == nullptr || pressed->parent != nullptr) return false;
  for (HWND other : TopLevelWindows()) {
    if (other == top) return false;
    const WindowRecord* window = Find(other);
    if (window == nullptr || (window->style & WS_VISIBLE) == 0 || !window->rect.PtInRect(screen))
      continue;
    // Exactly as the display shows it: the press that follows applies Windows' rules (a
    // disabled owner brings its dialog forward).
    PlaceOnTop(top, Owned::Stay, 0);
    return true;
  }
  return false;
}

}  // namespace vex::ui
