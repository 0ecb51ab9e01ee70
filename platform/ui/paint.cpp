// InvalidateRect, ValidateRect, GetUpdateRect, UpdateWindow, RedrawWindow, BeginPaint, EndPaint,
// GetDC, GetWindowDC, ReleaseDC and the WM_PAINT messages the queue makes for windows with an
// update rectangle.
#include "platform/ui/classic_painter.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

// RedrawWindow's own calls of UpdateWindow for the children show nothing yet: the outermost
// call shows the top-level window once, when all of it is painted.
int& RedrawDepth() {
  static int depth = 0;
  return depth;
}

void ShowPainted(HWND hwnd) {
  if (RedrawDepth() == 0 && IsWindowVisible(hwnd))
    ThePresenter().PaintedAtOnce(GetTopLevelWindow(hwnd));
}

struct PaintInProgress {
  HWND hwnd = nullptr;
  unsigned serial = 0;
};

PaintInProgress& LastPaint() {
  static PaintInProgress last;
  return last;
}

CRect ClientRectOf(const WindowRecord& window) {
  const CRect client = ClientAreaInWindow(window);
  return CRect(0, 0, client.Width(), client.Height());
}

void AddUpdate(WindowRecord& window, const CRect& area, bool erase) {
  if (window.paintPending)
    window.invalid |= area;
  else
    window.invalid = area;
  window.paintPending = true;
  window.erasePending = window.erasePending || erase;
  ++window.invalidSerial;
}

// Parent before children, so a child paints over what its parent painted.
HWND FindPending(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr || (window->style & WS_VISIBLE) == 0) return nullptr;
  if (window->paintPending) return hwnd;
  for (auto it = window->children.rbegin(); it != window->children.rend(); ++it)
    if (HWND found = FindPending(*it)) return found;
  return nullptr;
}

}  // namespace

void SchedulePaint(HWND hwnd) {
  if (WindowRecord* window = Find(hwnd)) {
    AddUpdate(*window, ClientRectOf(*window), true);
    window->framePending = true;
  }
}

void InvalidateTree(HWND hwnd) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return;
  AddUpdate(*window, ClientRectOf(*window), true);
  window->framePending = true;
  for (HWND child : std::vector<HWND>(window->children)) InvalidateTree(child);
}

bool NextPaintMessage(MSG* msg, HWND filter) {
  HWND found = nullptr;
  if (filter != nullptr) {
    const WindowRecord* window = Find(filter);
    if (window != nullptr && window->paintPending && IsWindowVisible(filter)) found = filter;
  } else {
    for (HWND top : TopLevelWindows())
      if ((found = FindPending(top)) != nullptr) break;
  }
  if (found == nullptr) return false;
  LastPaint() = PaintInProgress{found, Find(found)->invalidSerial};
  *msg = MSG{found, WM_PAINT, 0, 0, Now(), Input().cursorPos};
  return true;
}

void AfterPaintMessage(HWND hwnd) {
  // Windows would send WM_PAINT again and again to a handler that does not validate; here that
  // would hang the loop, so an untouched update rectangle is taken as painted.
  WindowRecord* window = Find(hwnd);
  if (window != nullptr && window->paintPending && LastPaint().hwnd == hwnd &&
      LastPaint().serial == window->invalidSerial) {
    window->paintPending = false;
    window->erasePending = false;
  }
  LastPaint() = PaintInProgress{};
}

void PaintNonClient(HWND hwnd) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr || !IsWindowVisible(hwnd)) return;
  window->framePending = false;
  const CRect whole(0, 0, window->rect.Width(), window->rect.Height());
  if (ClientAreaInWindow(*window) == whole) return;
  HDC hdc = AcquireWindowDC(hwnd, true, nullptr);
  if (hdc == nullptr) return;
  const bool closeEnabled =
      window->systemMenu == nullptr ||
      (GetMenuState(window->systemMenu, SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
  classic::DrawNonClient(hdc, whole, window->style, window->exStyle, window->text,
                         window->captionActive, closeEnabled);
  PaintWindowScrollBars(hwnd, hdc);
  ReleaseWindowDC(hwnd, hdc);
}

}  // namespace vex::ui

using namespace vex::ui;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == nullptr) {
    for (HWND top : std::vector<HWND>(TopLevelWindows())) InvalidateTree(top);
    return TRUE;
  }
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  CRect area = ClientRectOf(*window);
  if (rect != nullptr) area &= *rect;
  if (area.IsRectEmpty()) return TRUE;
  AddUpdate(*window, area, erase != FALSE);
  // Without WS_CLIPCHILDREN the parent paints over its children, so they paint again after it.
  // It paints its whole update rectangle, which may have grown around earlier invalid parts
  // beyond this one: a child there is covered as well, a sibling of a child just shown or
  // hidden, say.
  if ((window->style & WS_CLIPCHILDREN) != 0) return TRUE;
  const CRect painted = window->invalid;
  for (HWND child : std::vector<HWND>(window->children)) {
    const WindowRecord* record = Find(child);
    if (record == nullptr || (record->style & WS_VISIBLE) == 0) continue;
    CRect inChild = painted & record->rect;
    if (inChild.IsRectEmpty()) continue;
    const CRect client = ClientAreaInWindow(*record);
    inChild.OffsetRect(-record->rect.left - client.left, -record->rect.top - client.top);
    InvalidateRect(child, &inChild, erase);
  }
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  // The update region is a rectangle: only a validation that covers it empties it.
  CRect remaining = window->invalid;
  if (rect == nullptr || (CRect(remaining) & *rect) == remaining) {
    window->paintPending = false;
    window->erasePending = false;
    window->invalid.SetRectEmpty();
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  if (rect != nullptr) *rect = window->paintPending ? window->invalid : CRect();
  if (erase && window->paintPending && window->erasePending) {
    window->erasePending = false;
    HDC hdc = AcquireWindowDC(hwnd, false, &window->invalid);
    SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    ReleaseWindowDC(hwnd, hdc);
  }
  window = Find(hwnd);
  return window != nullptr && window->paintPending;
}

BOOL UpdateWindow(HWND hwnd) {
  const WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  if (window->paintPending && IsWindowVisible(hwnd)) {
    LastPaint() = PaintInProgress{hwnd, window->invalidSerial};
    SendMessage(hwnd, WM_PAINT, 0, 0);
    AfterPaintMessage(hwnd);
  }
  ShowPainted(hwnd);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  if (hwnd != nullptr && Lookup(hwnd) == nullptr) return FALSE;
  if ((flags & RDW_INVALIDATE) != 0) {
    if ((flags & RDW_ALLCHILDREN) != 0 && rect == nullptr && hwnd != nullptr)
      InvalidateTree(hwnd);
    else
      InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
    // The frame holds the window's own scroll bars: they are drawn with it, in the WM_NCPAINT
    // that BeginPaint sends, so a WM_PAINT must come even when no client pixel is invalid.
    if ((flags & RDW_FRAME) != 0 && hwnd != nullptr) {
      WindowRecord* window = Find(hwnd);
      window->framePending = true;
      AddUpdate(*window, CRect(), false);
    }
  }
  if ((flags & RDW_UPDATENOW) != 0 && hwnd != nullptr) {
    ++RedrawDepth();
    UpdateWindow(hwnd);
    if ((flags & RDW_ALLCHILDREN) != 0) {
      const WindowRecord* window = Find(hwnd);
      for (HWND child : window != nullptr ? window->children : std::vector<HWND>())
        RedrawWindow(child, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    --RedrawDepth();
    if (IsWindow(hwnd)) ShowPainted(hwnd);
  }
  return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr || paint == nullptr) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->rcPaint = window->paintPending ? window->invalid : CRect();
  const bool erase = window->erasePending;
  if (window->framePending) {
    window->framePending = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    window = Find(hwnd);
    if (window == nullptr) return nullptr;
  }
  window->paintPending = false;
  window->erasePending = false;
  window->invalid.SetRectEmpty();
  paint->hdc = AcquireWindowDC(hwnd, false, &paint->rcPaint);
  if (erase)
    paint->fErase = !SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (paint == nullptr) return FALSE;
  ReleaseWindowDC(hwnd, paint->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (hwnd == nullptr) return AcquireScreenDC();
  if (Lookup(hwnd) == nullptr) return nullptr;
  return AcquireWindowDC(hwnd, false, nullptr);
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd != nullptr && Lookup(hwnd) == nullptr) return nullptr;
  return AcquireWindowDC(hwnd, true, nullptr);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  if (hdc == nullptr) return 0;
  if (ReleaseScreenDC(hdc)) return 1;
  ReleaseWindowDC(hwnd, hdc);
  return 1;
}
