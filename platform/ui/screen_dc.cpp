// GetDC(NULL): a DC on the presenter's virtual screen. Its pixels are composed from the visible
// top-level windows, bottom of the z-order first, whenever a blit reads from it, so a capture
// sees the windows as they show at that moment.
#include <map>

#include "platform/gdi/surface.h"
#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

struct ScreenDC {
  HBITMAP pixels = nullptr;
  HGDIOBJ original = nullptr;
};

std::map<HDC, ScreenDC>& ScreenDCs() {
  static std::map<HDC, ScreenDC> dcs;
  return dcs;
}

void Compose(HDC dc) {
  const auto it = ScreenDCs().find(dc);
  if (it == ScreenDCs().end()) return;
  ScreenDC& screen = it->second;
  const SIZE size = GdiGetScreenSize();
  if (screen.pixels == nullptr) {
    screen.pixels = CreateCompatibleBitmap(dc, size.cx, size.cy);
    if (screen.pixels == nullptr) return;
    screen.original = SelectObject(dc, screen.pixels);
  }
  const RECT whole{0, 0, size.cx, size.cy};
  FillRect(dc, &whole, GetSysColorBrush(COLOR_BACKGROUND));
  const std::vector<HWND> tops = TopLevelWindows();
  HDC source = CreateCompatibleDC(dc);
  for (auto top = tops.rbegin(); top != tops.rend(); ++top) {
    if (!IsWindowVisible(*top)) continue;
    RECT rect{};
    GetWindowRect(*top, &rect);
    HBITMAP image = CopyWindowImage(*top);
    if (image == nullptr) continue;
    HGDIOBJ saved = SelectObject(source, image);
    BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0,
           SRCCOPY);
    SelectObject(source, saved);
    DeleteObject(image);
  }
  DeleteDC(source);
}

}  // namespace

HDC AcquireScreenDC() {
  GdiSetScreenSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return nullptr;
  ScreenDCs()[dc] = ScreenDC{};
  GdiSetPixelSource(dc, &Compose);
  return dc;
}

bool ReleaseScreenDC(HDC dc) {
  const auto it = ScreenDCs().find(dc);
  if (it == ScreenDCs().end()) return false;
  const ScreenDC screen = it->second;
  ScreenDCs().erase(it);
  if (screen.pixels != nullptr) SelectObject(dc, screen.original);
  DeleteDC(dc);
  if (screen.pixels != nullptr) DeleteObject(screen.pixels);
  return true;
}

}  // namespace vex::ui
