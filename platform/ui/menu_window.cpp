// The window a popup menu shows in while TrackPopupMenu runs: a top-level window of the class
// "#32768", as large as the painter measures the menu, placed at the point TrackPopupMenu was
// given and kept on the screen.
#include <algorithm>
#include <map>

#include "platform/ui/classic_painter.h"
#include "platform/ui/menu.h"
#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

struct ShownMenu {
  HMENU menu = nullptr;
  int highlighted = -1;
};

std::map<HWND, ShownMenu>& ShownMenus() {
  static std::map<HWND, ShownMenu> shown;
  return shown;
}

const WindowStateRegistration kShownMenus([](HWND hwnd) { ShownMenus().erase(hwnd); },
                                          [] { return ShownMenus().size(); });

int Aligned(int at, int size, int screen, bool center, bool far) {
  int start = center ? at - size / 2 : far ? at - size : at;
  // A menu that runs off the screen opens to the other side of the point, as Windows opens it.
  if (start + size > screen) start = at - size;
  return std::clamp(start, 0, std::max(screen - size, 0));
}

bool IsSeparator(HMENU menu, int item) {
  return (GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

// The item the key moves the highlight to: the arrows step over separators and wrap around, as
// Windows' menus do; Home and End go to the first and the last item.
int ItemAfterKey(HMENU menu, int highlighted, UINT key) {
  const int count = GetMenuItemCount(menu);
  if (count <= 0) return -1;
  int step = 0;
  int item = highlighted;
  switch (key) {
    case VK_DOWN:
      step = 1;
      break;
    case VK_UP:
      step = -1;
      break;
    case VK_HOME:
      step = 1;
      item = -1;
      break;
    case VK_END:
      step = -1;
      item = count;
      break;
    default:
      return highlighted;
  }
  if (item < 0 && step < 0) item = count;
  for (int tried = 0; tried < count; ++tried) {
    item += step;
    if (key == VK_DOWN || key == VK_UP) item = (item + count) % count;
    if (item < 0 || item >= count) break;
    if (!IsSeparator(menu, item)) return item;
  }
  return highlighted;
}

}  // namespace

int HighlightedMenuItem(HWND menuWindow) {
  const auto it = ShownMenus().find(menuWindow);
  return it != ShownMenus().end() ? it->second.highlighted : -1;
}

LRESULT PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(hwnd, &paint);
      const auto it = ShownMenus().find(hwnd);
      if (hdc != nullptr && it != ShownMenus().end()) {
        CRect client;
        GetClientRect(hwnd, &client);
        classic::DrawPopupMenu(hdc, client, it->second.menu, it->second.highlighted);
      }
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const auto it = ShownMenus().find(hwnd);
      if (it == ShownMenus().end()) return 0;
      HDC hdc = AcquireWindowDC(nullptr, false, nullptr);
      const int item = classic::PopupMenuItemAt(hdc, it->second.menu,
                                                CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      ReleaseWindowDC(nullptr, hdc);
      if (item != it->second.highlighted) {
        it->second.highlighted = item;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      const auto it = ShownMenus().find(hwnd);
      if (it == ShownMenus().end()) return 0;
      const int item =
          ItemAfterKey(it->second.menu, it->second.highlighted, static_cast<UINT>(wParam));
      if (item != it->second.highlighted) {
        it->second.highlighted = item;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

HWND ShowPopupMenuWindow(HMENU menu, POINT at, UINT flags) {
  HDC hdc = AcquireWindowDC(nullptr, false, nullptr);
  const CSize size = classic::MeasurePopupMenu(hdc, menu);
  ReleaseWindowDC(nullptr, hdc);
  const int x = Aligned(at.x, size.cx, GetSystemMetrics(SM_CXSCREEN),
                        (flags & TPM_CENTERALIGN) != 0, (flags & TPM_RIGHTALIGN) != 0);
  const int y = Aligned(at.y, size.cy, GetSystemMetrics(SM_CYSCREEN),
                        (flags & TPM_VCENTERALIGN) != 0, (flags & TPM_BOTTOMALIGN) != 0);
  const HWND hwnd = CreateWindowEx(WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, x, y, size.cx, size.cy,
                                   nullptr, nullptr, nullptr, nullptr);
  if (hwnd == nullptr) return nullptr;
  ShownMenus()[hwnd].menu = menu;
  ShowWindow(hwnd, SW_SHOWNA);
  UpdateWindow(hwnd);
  return hwnd;
}

}  // namespace vex::ui
