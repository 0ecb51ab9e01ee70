// CreateWindowEx, DestroyWindow, DefWindowProc, CallWindowProc, the window tree (GetParent,
// SetParent, GetWindow, GetDlgItem, GetDlgCtrlID, IsChild), Get/SetWindowLongPtr, ShowWindow,
// IsWindowVisible, EnableWindow, IsWindowEnabled, SetWindowPos, MoveWindow, GetWindowRect,
// GetClientRect, ClientToScreen, ScreenToClient, MapWindowPoints, WindowFromPoint, window text.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/ui/menu.h"
#include "platform/ui/window_stacking.h"
#include "platform/ui/window_table.h"
#include "platform/ui/wnd.h"

// This is the error for a child window created without a parent.
#define ERROR_TLW_WITH_WSCHILD 1406L

namespace vex::ui {

// A CWnd placed here before CreateWindowEx is attached to the next window created. It is taken and
// cleared at the start of that call, even when creation fails.
CWnd*& PendingAttach() {
  static CWnd* pending = nullptr;
  return pending;
}

// Attaching happens before WM_NCCREATE, so the object's WindowProc receives the creation messages.
void AttachObject(WindowRecord& window, CWnd* object) {
  window.permanent = object;
  if (object != nullptr) object->m_hWnd = window.hwnd;
}

// Every message in this file is delivered directly, not queued. An attached object's WindowProc
// comes first, else the class procedure, else DefWindowProc. An unknown handle gets 0.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return 0;
  if (window->permanent != nullptr) return window->permanent->WindowProc(message, wParam, lParam);
  WNDPROC proc = window->proc;
  return proc != nullptr ? proc(hwnd, message, wParam, lParam)
                         : ::DefWindowProc(hwnd, message, wParam, lParam);
}

// The rectangle is in window coordinates, and it is empty without both a caption and a system
// menu. With SM_CXSIZE and SM_CYSIZE of 18, a 200-wide window and a frame of 4, it is (178, 6,
// 194, 20).
CRect CloseButtonRect(const WindowRecord& window) {
  if ((window.style & WS_CAPTION) != WS_CAPTION || (window.style & WS_SYSMENU) == 0)
    return CRect();
  const NonClientMetrics nc = NonClientOf(window.style, window.exStyle);
  const int width = GetSystemMetrics(SM_CXSIZE) - 2;
  const int height = GetSystemMetrics(SM_CYSIZE) - 4;
  const int right = window.rect.Width() - nc.frameX - 2;
  return CRect(right - width, nc.frameY + 2, right, nc.frameY + 2 + height);
}

namespace {

// A window whose parent record is gone falls back to the top-level list.
std::vector<HWND>& SiblingsOf(const WindowRecord& window) {
  if (window.parent != nullptr) {
    if (WindowRecord* parent = Find(window.parent)) return parent->children;
  }
  return TopLevelWindows();
}

// WM_DESTROY from the top down, WM_NCDESTROY from the bottom up, as Windows sends them.
void DestroyTree(HWND hwnd) {
  // The destroying flag makes a DestroyWindow call from a handler return TRUE without starting
  // over.
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return;
  window->destroying = true;
  Deliver(hwnd, WM_DESTROY, 0, 0);
  // Each handler may destroy the window itself, so the record is looked up again after every
  // delivery.
  window = Find(hwnd);
  if (window == nullptr) return;
  // Children are iterated over a copy, because each one erases itself from this list as it goes.
  const std::vector<HWND> children = window->children;
  for (HWND child : children) DestroyTree(child);
  // ForgetWindow runs before WM_NCDESTROY and RemoveWindow after it, so the record is still found
  // while the last message is handled.
  ForgetWindow(hwnd);
  Deliver(hwnd, WM_NCDESTROY, 0, 0);
  window = Find(hwnd);
  if (window == nullptr) return;
  if (window->systemMenu != nullptr) ::DestroyMenu(window->systemMenu);
  std::erase(SiblingsOf(*window), hwnd);
  if (window->temporary) window->temporary->m_hWnd = nullptr;
  if (window->permanent != nullptr) window->permanent->m_hWnd = nullptr;
  RemoveWindow(hwnd);
}

// A window answering HTTRANSPARENT lets the point fall to the next sibling.
bool IsTransparentToMouse(HWND hwnd, POINT screen) {
  return static_cast<int>(Deliver(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y))) ==
         HTTRANSPARENT;
}

// Child rectangles are in the parent's client coordinates. A client origin of (100, 50) turns the
// screen point (130, 70) into (30, 20). The first child in the list that qualifies wins; for
// input, disabled and transparent children are passed over.
HWND ChildAt(HWND parent, POINT screen, bool forInput) {
  WindowRecord* window = Find(parent);
  if (window == nullptr) return nullptr;
  const CPoint origin = ClientOrigin(parent);
  const std::vector<HWND> children = window->children;
  for (HWND child : children) {
    const WindowRecord* record = Find(child);
    if (record == nullptr || (record->style & WS_VISIBLE) == 0) continue;
    if (!record->rect.PtInRect(CPoint(screen) - CSize(origin.x, origin.y))) continue;
    if (forInput && (record->style & WS_DISABLED) != 0) continue;
    if (forInput && IsTransparentToMouse(child, screen)) continue;
    return child;
  }
  return nullptr;
}

// Parts are tested in order: client, scroll bars, caption, then border. In the caption, the close
// button comes first, then the system menu icon, a square as wide as the caption height at the
// left.
LRESULT HitTest(HWND hwnd, POINT screen) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return HTNOWHERE;
  CRect windowRect;
  GetWindowRect(hwnd, &windowRect);
  if (!windowRect.PtInRect(screen)) return HTNOWHERE;
  const CPoint inWindow(screen.x - windowRect.left, screen.y - windowRect.top);
  const CRect client = ClientAreaInWindow(*window);
  if (client.PtInRect(inWindow)) return HTCLIENT;
  if (const int bar = WindowScrollBarHit(hwnd, inWindow); bar != HTNOWHERE) return bar;
  const NonClientMetrics nc = NonClientOf(window->style, window->exStyle);
  if (nc.caption > 0 && inWindow.y >= nc.frameY && inWindow.y < nc.frameY + nc.caption) {
    if (CloseButtonRect(*window).PtInRect(inWindow)) return HTCLOSE;
    if ((window->style & WS_SYSMENU) != 0 && inWindow.x < nc.frameX + nc.caption) return HTSYSMENU;
    return HTCAPTION;
  }
  return HTBORDER;
}

// WM_SIZE carries the client size. WM_MOVE carries the client origin in the parent's client
// coordinates, the space that rect is kept in.
void SendSizeAndMove(HWND hwnd) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return;
  const CRect client = ClientAreaInWindow(*window);
  CPoint origin = window->rect.TopLeft() + client.TopLeft();
  Deliver(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  Deliver(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// Only a child invalidates anything; its rect is already in the parent's client coordinates.
void InvalidateParentArea(const WindowRecord& window) {
  if (window.parent == nullptr) return;
  ::InvalidateRect(window.parent, &window.rect, TRUE);
}

// The system menu below the caption's icon; the choice comes back as WM_SYSCOMMAND.
void TrackSystemMenu(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr) return;
  CRect windowRect;
  GetWindowRect(hwnd, &windowRect);
  const NonClientMetrics nc = NonClientOf(window->style, window->exStyle);
  // With TPM_RETURNCMD the choice comes back here and is posted, not sent, as WM_SYSCOMMAND.
  const UINT chosen =
      TrackPopupMenu(::GetSystemMenu(hwnd, FALSE), TPM_RETURNCMD, windowRect.left + nc.frameX,
                     windowRect.top + nc.frameY + nc.caption, 0, hwnd, nullptr);
  if (chosen != 0) ::PostMessage(hwnd, WM_SYSCOMMAND, chosen, 0);
}

}  // namespace

// Top-level windows are tried in list order on a copy, and the first visible one under the point
// is taken. For input, a disabled one under the point yields null rather than the window below.
// The search then descends through ChildAt.
HWND WindowAt(POINT screen, bool forInput) {
  for (HWND top : std::vector<HWND>(TopLevelWindows())) {
    const WindowRecord* record = Find(top);
    if (record == nullptr || (record->style & WS_VISIBLE) == 0) continue;
    if (!record->rect.PtInRect(screen)) continue;
    if (forInput && (record->style & WS_DISABLED) != 0) return nullptr;
    HWND found = top;
    while (HWND child = ChildAt(found, screen, forInput)) found = child;
    return found;
  }
  return nullptr;
}

}  // namespace vex::ui

using namespace vex::ui;

HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                    LPVOID param) {
  // The pending object is taken before any check can fail, so it never leaks into a later
  // creation.
  CWnd* object = PendingAttach();
  PendingAttach() = nullptr;
  const WindowClass* windowClass = FindClass(className);
  if (windowClass == nullptr) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // A window is a child only with WS_CHILD and without WS_POPUP.
  const bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
  if (child && Find(parent) == nullptr) {
    SetLastError(parent == nullptr ? ERROR_TLW_WITH_WSCHILD : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // A window that is neither child nor popup gets a caption and WS_CLIPSIBLINGS.
  if (!child && (style & WS_POPUP) == 0) style |= WS_CAPTION | WS_CLIPSIBLINGS;
  // A default x sets both coordinates to 100 for top-level windows and 0 for children. A default
  // width gives 640 by 480, or 0 by 0 for a child.
  if (x == CW_USEDEFAULT) x = y = child ? 0 : 100;
  if (width == CW_USEDEFAULT) {
    width = child ? 0 : 640;
    height = child ? 0 : 480;
  }

  WindowRecord& window = NewWindow();
  const HWND hwnd = window.hwnd;
  window.windowClass = windowClass;
  window.proc = windowClass->proc;
  window.text = windowName;
  // WS_VISIBLE is held back so that ShowWindow at the end shows the window, with WM_SHOWWINDOW,
  // after WM_SIZE and WM_MOVE.
  window.style = style & ~static_cast<DWORD>(WS_VISIBLE);
  window.exStyle = exStyle;
  // Negative sizes become 0.
  window.rect = CRect(x, y, x + std::max(width, 0), y + std::max(height, 0));
  window.instance = instance;
  if (child) {
    window.parent = parent;
    // For a child, the menu argument is the control id.
    window.id = static_cast<int>(reinterpret_cast<INT_PTR>(menuOrId));
    Find(parent)->children.push_back(hwnd);  // bottom of the z-order: tab order is creation order
  } else {
    // The owner is always a top-level window, found from any window passed as parent.
    window.owner = parent != nullptr ? GetTopLevelWindow(parent) : nullptr;
    BringToTop(hwnd);
  }
  AttachObject(window, object);

  // The fields follow CREATESTRUCT's own order: param first, extended style last.
  CREATESTRUCT cs{param,  instance,          menuOrId,          parent, height, width, y, x,
                  static_cast<LONG>(style), windowName, className, exStyle};
  // WM_NCCREATE returning FALSE, or WM_CREATE returning -1, destroys the window and yields null.
  if (!Deliver(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      Deliver(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // A window destroyed during creation also yields null.
  if (WindowRecord* created = Find(hwnd)) created->created = true;
  else return nullptr;
  SendSizeAndMove(hwnd);
  if ((style & WS_VISIBLE) != 0 && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  // A call made while the window is already being destroyed returns TRUE and does nothing more.
  if (window->destroying) return TRUE;
  window->destroying = true;
  // The window is hidden at once, and its area in the parent is marked for repainting.
  if ((window->style & WS_VISIBLE) != 0) {
    window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    InvalidateParentArea(*window);
  }
  // Owned popups go first, as in Windows.
  if (window->parent == nullptr) {
    // Only a top-level window owns others. Each owned window is destroyed, with its own owned
    // windows, before this one.
    for (HWND top : std::vector<HWND>(TopLevelWindows())) {
      const WindowRecord* other = Find(top);
      if (other != nullptr && other->owner == hwnd) DestroyWindow(top);
    }
  }
  // The focus and the capture leave before WM_DESTROY, as when Windows hides the window.
  const HWND focus = GetFocus();
  // Focus moves to the parent, or to no window for a top-level window.
  if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(Find(hwnd) ? Find(hwnd)->parent : nullptr);
  const HWND capture = GetCapture();
  if (capture == hwnd || IsChild(hwnd, capture)) ReleaseCapture();
  window = Find(hwnd);
  if (window == nullptr) return TRUE;
  window->destroying = false;
  DestroyTree(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  return Find(hwnd) != nullptr;
}

// A null procedure falls back to DefWindowProc.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (proc == nullptr) return ::DefWindowProc(hwnd, message, wParam, lParam);
  return proc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = Find(hwnd);
  // A handle with no record gets 0, and so does every message not listed below.
  if (window == nullptr) return 0;
  switch (message) {
    // TRUE lets creation go on.
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are masked off before comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) Deliver(hwnd, WM_CLOSE, 0, 0);
      // Alt+Space opens the system menu, as a click on the caption's icon does.
      if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == ' ') TrackSystemMenu(hwnd);
      return 0;
    case WM_SYSCHAR:
      // Alt+Space goes to the top-level window as SC_KEYMENU with a space, which opens its system
      // menu.
      if (wParam == ' ')
        Deliver(GetTopLevelWindow(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(' '));
      return 0;
    // F1 becomes WM_HELP, about this window and its control id, at the pointer's position.
    case WM_KEYF1: {
      HELPINFO info{};
      info.cbSize = sizeof info;
      info.iContextType = HELPINFO_WINDOW;
      info.iCtrlId = static_cast<int>(window->id);
      info.hItemHandle = hwnd;
      GetCursorPos(&info.MousePos);
      return Deliver(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    }
    case WM_HELP: {
      // Unhandled help goes up to the parent, or from a top-level window to its owner.
      const HWND up = window->parent != nullptr ? window->parent : window->owner;
      // Help that no window takes ends at the top with TRUE.
      return up != nullptr ? Deliver(up, WM_HELP, wParam, lParam) : TRUE;
    }
    case WM_SETTEXT:
      window->text = reinterpret_cast<LPCTSTR>(lParam);
      // Only a window with a caption repaints its frame for the new text.
      if (NonClientOf(window->style, window->exStyle).caption > 0) PaintNonClient(hwnd);
      return TRUE;
    case WM_NCPAINT:
      PaintNonClient(hwnd);
      return 0;
    case WM_NCACTIVATE:
      window->captionActive = wParam != 0;
      PaintNonClient(hwnd);
      return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      // Text on a window background for edits and lists, on the button face for the rest.
      const bool onWindow = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      const int background = onWindow ? COLOR_WINDOW : COLOR_BTNFACE;
      HDC hdc = reinterpret_cast<HDC>(wParam);
      SetTextColor(hdc, GetSysColor(onWindow ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
      SetBkColor(hdc, GetSysColor(background));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
    }
    case WM_GETTEXT:
      // wParam is the buffer size, passed to CopyToBuffer.
      return CopyToBuffer(window->text, reinterpret_cast<LPTSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return window->text.GetLength();
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // An empty BeginPaint/EndPaint pair is the whole default painting.
      BeginPaint(hwnd, &paint);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_NCHITTEST:
      return HitTest(hwnd, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_NCLBUTTONDOWN:
      // A click on the close button posts SC_CLOSE, and one on the icon opens the system menu.
      if (wParam == HTCLOSE) ::PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)
        PressWindowScrollBar(hwnd, static_cast<int>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      if (wParam == HTSYSMENU) TrackSystemMenu(hwnd);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A quick second click on a bar's arrow scrolls again, as the first did.
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)
        PressWindowScrollBar(hwnd, static_cast<int>(wParam),
                             CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)
        TrackWindowScrollBar(hwnd, message, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_SETCURSOR: {
      // A parent may choose the cursor for its children first.
      if (window->parent != nullptr && Deliver(window->parent, WM_SETCURSOR, wParam, lParam))
        return TRUE;
      // The parent's handler may have destroyed this window.
      window = Find(hwnd);
      if (window == nullptr) return FALSE;
      // The class cursor applies in the client area and the arrow elsewhere; with no cursor, FALSE
      // is returned.
      HCURSOR cursor = LOWORD(lParam) == HTCLIENT ? window->windowClass->cursor
                                                   : ::LoadCursor(nullptr, IDC_ARROW);
      if (cursor != nullptr) ::SetCursor(cursor);
      return cursor != nullptr;
    }
    case WM_MOUSEWHEEL:
      // PassWheelOn decides whether the wheel goes on to the parent.
      return PassWheelOn(hwnd, window->parent, wParam, lParam);
    case WM_CONTEXTMENU:
      // An unhandled context menu request goes up one level.
      if (window->parent != nullptr) Deliver(window->parent, message, wParam, lParam);
      return 0;
    // The keyboard asks for the context menu with Shift+F10 and on the menu key's release; the
    // point (-1, -1) leaves the window to place the menu at its focus, as Windows does.
    case WM_SYSKEYDOWN:
      if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000) != 0)
        Deliver(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
      // Alt+F4 closes the top-level window, as its system menu's Schließen says.
      if (wParam == VK_F4)
        ::PostMessage(GetTopLevelWindow(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_APPS)
        Deliver(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(-1, -1));
      return 0;
    case WM_RBUTTONUP: {
      POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &screen);
      // WM_CONTEXTMENU carries screen coordinates, so the client point from the button message is
      // converted.
      Deliver(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
      return 0;
    }
    case WM_ACTIVATE:
      // An activated top-level window takes the focus itself.
      if (LOWORD(wParam) != 0 && window->parent == nullptr) ::SetFocus(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_GETICON:
      // Slot 1 holds the big icon; any other wParam uses slot 0.
      return reinterpret_cast<LRESULT>(window->icons[wParam == ICON_BIG ? 1 : 0]);
    case WM_SETICON: {
      HICON& slot = window->icons[wParam == ICON_BIG ? 1 : 0];
      HICON previous = slot;
      slot = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    default:
      return 0;
  }
}

// A child gets its parent and a top-level window its owner, which may be null.
HWND GetParent(HWND hwnd) {
  const WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return nullptr;
  return window->parent != nullptr ? window->parent : window->owner;
}

// A parent handle with no record fails with no change. A new parent puts the window at the bottom
// of its children and clears the owner. A null parent makes it a top-level window at the top. The
// old parent, or the desktop handle for a top-level window, is returned.
HWND SetParent(HWND hwnd, HWND newParent) {
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr || (newParent != nullptr && Find(newParent) == nullptr)) return nullptr;
  const HWND previous = window->parent;
  std::erase(SiblingsOf(*window), hwnd);
  window->parent = newParent;
  if (newParent != nullptr) {
    Find(newParent)->children.push_back(hwnd);
    window->owner = nullptr;
  } else {
    BringToTop(hwnd);
  }
  return previous != nullptr ? previous : GetDesktopWindow();
}

// Climbs parents, not owners; a handle with no record gives null.
HWND GetTopLevelWindow(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  while (window != nullptr && window->parent != nullptr) {
    hwnd = window->parent;
    window = Find(hwnd);
  }
  return window != nullptr ? hwnd : nullptr;
}

HWND GetDesktopWindow() {
  // The desktop is no window of ours; a fixed handle that no window table entry uses.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10));
}

// Siblings are in z-order with the top at the front; GW_HWNDNEXT moves toward the bottom. GW_CHILD
// gives the topmost child.
HWND GetWindow(HWND hwnd, UINT relation) {
  const WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return nullptr;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (relation == GW_OWNER) return window->owner;
  const std::vector<HWND>& siblings = SiblingsOf(*window);
  const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return it + 1 < siblings.end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV:
      return it != siblings.begin() ? *(it - 1) : nullptr;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

// Only direct children are searched, and the first with the id wins.
HWND GetDlgItem(HWND dialog, int id) {
  const WindowRecord* window = Lookup(dialog);
  if (window == nullptr) return nullptr;
  for (HWND child : window->children) {
    const WindowRecord* record = Find(child);
    if (record != nullptr && record->id == id) return child;
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

// A top-level window has no control id, so it gives 0.
int GetDlgCtrlID(HWND hwnd) {
  const WindowRecord* window = Lookup(hwnd);
  return window != nullptr && window->parent != nullptr ? window->id : 0;
}

// This is true for descendants at any depth, but not for the window itself or for owned windows.
BOOL IsChild(HWND parent, HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  while (window != nullptr && window->parent != nullptr) {
    if (window->parent == parent) return TRUE;
    window = Find(window->parent);
  }
  return FALSE;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  const WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return 0;
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(window->exStyle);
    case GWL_ID:
      return window->id;
    case GWLP_USERDATA:
      return window->userData;
    case DWLP_MSGRESULT:
      return window->dialogResult;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return 0;
  // The old value is read through GetWindowLongPtr. An unsupported index returns 0 without
  // changing anything. Styles change here without messages or repainting.
  LONG_PTR previous = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_STYLE:
      window->style = static_cast<DWORD>(value);
      break;
    case GWL_EXSTYLE:
      window->exStyle = static_cast<DWORD>(value);
      break;
    case GWL_ID:
      window->id = static_cast<int>(value);
      break;
    case GWLP_USERDATA:
      window->userData = value;
      break;
    case DWLP_MSGRESULT:
      window->dialogResult = value;
      break;
    default:
      return 0;
  }
  return previous;
}

BOOL ShowWindow(HWND hwnd, int command) {
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  const bool wasVisible = (window->style & WS_VISIBLE) != 0;
  // Every command other than SW_HIDE shows the window.
  const bool show = command != SW_HIDE;
  if (show != wasVisible) {
    // WM_SHOWWINDOW comes before the style changes, and its handler may destroy the window, in
    // which case the old visibility is returned.
    Deliver(hwnd, WM_SHOWWINDOW, show, 0);
    window = Find(hwnd);
    if (window == nullptr) return wasVisible;
    if (show) {
      window->style |= WS_VISIBLE;
      // Showing repaints the whole tree. Hiding repaints the uncovered parent area and moves focus
      // out of the window.
      InvalidateTree(hwnd);
    } else {
      window->style &= ~static_cast<DWORD>(WS_VISIBLE);
      InvalidateParentArea(*window);
      const HWND focus = GetFocus();
      if (focus == hwnd || IsChild(hwnd, focus))
        SetFocus(window->parent != nullptr ? window->parent : nullptr);
    }
  }
  // A top-level window is activated by an activating command, even when it was already visible.
  const bool activates = command != SW_HIDE && command != SW_SHOWNA &&
                         command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
  if (activates && window->parent == nullptr) SetActiveWindow(hwnd);
  return wasVisible;
}

// The window and every ancestor must have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  while (window != nullptr) {
    if ((window->style & WS_VISIBLE) == 0) return FALSE;
    if (window->parent == nullptr) return TRUE;
    window = Find(window->parent);
  }
  return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  const bool wasDisabled = (window->style & WS_DISABLED) != 0;
  // Without a change of state, no WM_ENABLE is sent. The return value is the previous disabled
  // state.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    window->style &= ~static_cast<DWORD>(WS_DISABLED);
  } else {
    window->style |= WS_DISABLED;
    const HWND focus = GetFocus();
    // Focus is dropped entirely, not passed to the parent.
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(nullptr);
    // A control's capture goes too (a scroll thumb held as a modal box disables its dialog),
    // or the box's clicks would go to the control.
    const HWND capture = GetCapture();
    if (capture == hwnd || IsChild(hwnd, capture)) ReleaseCapture();
  }
  Deliver(hwnd, WM_ENABLE, enable, 0);
  // A control shows whether it is enabled. A top-level window looks the same either way, and
  // repainting it, as a modal dialog's owner is re-enabled, would paint over children its
  // handlers have just painted.
  window = Find(hwnd);
  if (window != nullptr && (window->style & WS_CHILD) != 0) ::InvalidateRect(hwnd, nullptr, TRUE);
  return wasDisabled;
}

// No window is ever minimized here.
BOOL IsIconic(HWND) {
  return FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  return window != nullptr && (window->style & WS_DISABLED) == 0;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowRecord* window = Lookup(hwnd);
  if (window == nullptr) return FALSE;
  // A top-level window goes to the top for anything but HWND_BOTTOM; the given window is not used.
  // A child is placed after insertAfter, which means below it, or at the top when that window is
  // not a sibling.
  if ((flags & SWP_NOZORDER) == 0) {
    std::vector<HWND>& siblings = SiblingsOf(*window);
    if (window->parent == nullptr && insertAfter != HWND_BOTTOM) {
      BringToTop(hwnd);
    } else {
      std::erase(siblings, hwnd);
      auto position = siblings.begin();
      if (insertAfter == HWND_BOTTOM) {
        position = siblings.end();
      } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST) {
        const auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        position = after == siblings.end() ? siblings.begin() : after + 1;
      }
      siblings.insert(position, hwnd);
    }
  }
  CRect rect = window->rect;
  // x and y are in the parent's client coordinates, the space rect is kept in. With SWP_NOMOVE, cx
  // 200 and cy 100 keep the corner and make the window 200 by 100.
  if ((flags & SWP_NOMOVE) == 0) rect.OffsetRect(x - rect.left, y - rect.top);
  if ((flags & SWP_NOSIZE) == 0) {
    rect.right = rect.left + std::max(cx, 0);
    rect.bottom = rect.top + std::max(cy, 0);
  }
  // Messages and repainting happen only when the position or size actually changes.
  const bool moved = rect.TopLeft() != window->rect.TopLeft();
  const bool sized = rect.Size() != window->rect.Size();
  if (moved || sized) {
    // The old area is invalidated before rect changes; InvalidateTree covers the new area
    // afterwards.
    if ((flags & SWP_NOREDRAW) == 0) InvalidateParentArea(*window);
    window->rect = rect;
    const CRect client = ClientAreaInWindow(*window);
    if (moved) {
      const CPoint origin = rect.TopLeft() + client.TopLeft();
      Deliver(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    }
    if (sized && IsWindow(hwnd))
      Deliver(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    if ((flags & SWP_NOREDRAW) == 0 && IsWindow(hwnd)) InvalidateTree(hwnd);
  }
  // A handler that destroyed the window ends the call with TRUE.
  if (!IsWindow(hwnd)) return TRUE;
  if ((flags & SWP_SHOWWINDOW) != 0)
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
  if ((flags & SWP_HIDEWINDOW) != 0) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

// Passing repaint as FALSE becomes SWP_NOREDRAW.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// A child's rect is moved by its parent's client origin into screen coordinates.
BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  const WindowRecord* window = Lookup(hwnd);
  if (window == nullptr || rect == nullptr) return FALSE;
  CRect result = window->rect;
  if (window->parent != nullptr) {
    const CPoint origin = ClientOrigin(window->parent);
    result.OffsetRect(origin.x, origin.y);
  }
  *rect = result;
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  const WindowRecord* window = Lookup(hwnd);
  if (window == nullptr || rect == nullptr) return FALSE;
  const CRect client = ClientAreaInWindow(*window);
  *rect = CRect(0, 0, client.Width(), client.Height());
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  if (Lookup(hwnd) == nullptr || point == nullptr) return FALSE;
  const CPoint origin = ClientOrigin(hwnd);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  if (Lookup(hwnd) == nullptr || point == nullptr) return FALSE;
  const CPoint origin = ClientOrigin(hwnd);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

// An unknown or null handle stands for the screen, with origin (0, 0). Mapping from origin (100,
// 50) to origin (40, 20) moves (5, 5) to (65, 35) and returns 60 and 30 in the low and high words.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  const CPoint fromOrigin = Find(from) != nullptr ? ClientOrigin(from) : CPoint(0, 0);
  const CPoint toOrigin = Find(to) != nullptr ? ClientOrigin(to) : CPoint(0, 0);
  const int dx = fromOrigin.x - toOrigin.x;
  const int dy = fromOrigin.y - toOrigin.y;
  for (UINT i = 0; points != nullptr && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

// The input rules apply: disabled windows and children transparent to hit tests are passed over.
HWND WindowFromPoint(POINT screenPoint) {
  return WindowAt(screenPoint, true);
}

// The text goes through WM_SETTEXT, so the window's handlers see the change.
BOOL SetWindowText(HWND hwnd, LPCTSTR text) {
  if (Lookup(hwnd) == nullptr) return FALSE;
  return static_cast<BOOL>(Deliver(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowText(HWND hwnd, LPTSTR buffer, int size) {
  if (Lookup(hwnd) == nullptr) return 0;
  return static_cast<int>(Deliver(hwnd, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (Lookup(hwnd) == nullptr) return 0;
  return static_cast<int>(Deliver(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text) {
  return SetWindowText(GetDlgItem(dialog, id), text);
}

// The buffer is emptied first, so a missing item leaves an empty string.
UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  return static_cast<UINT>(GetWindowText(GetDlgItem(dialog, id), buffer, size));
}

// A signed value is formatted as an int: 0xFFFFFFFF gives "-1" when signed and "4294967295"
// otherwise.
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  CString text;
  if (isSigned)
    text.Format("%d", static_cast<int>(value));
  else
    text.Format("%u", value);
  return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return 0;
  CString text;
  const int length = GetWindowTextLength(item);
  // The buffer is sized to the text, and the size passed allows one more for the terminator.
  GetWindowText(item, text.GetBufferSetLength(length), length + 1);
  text.ReleaseBuffer();
  text.Trim();
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  // " 42 " gives 42 with translated set. "12a", an empty text, "-5" when unsigned, and
  // "3000000000" when signed all give 0 with translated FALSE. A signed "-5" comes back as the
  // UINT bit pattern of -5.
  if (text.IsEmpty() || *end != '\0' || errno != 0 || (!isSigned && value < 0) ||
      value > (isSigned ? 0x7FFFFFFFLL : 0xFFFFFFFFLL) || value < -0x80000000LL)
    return 0;
  if (translated != nullptr) *translated = TRUE;
  return static_cast<UINT>(value);
}

// A missing item yields 0 without sending.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SendMessage(item, message, wParam, lParam) : 0;
}
