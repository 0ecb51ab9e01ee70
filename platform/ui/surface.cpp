// The seam between windows and the drawing device: the device a window paints on, erasing
// with a class brush, and the CDC wrapper of a device handle. The drawing device is not wired
// in yet, so windows have no device: painting is the bookkeeping of update rectangles and
// paint messages only, and handlers get a NULL device.
#include "platform/ui/message_map.h"
#include "platform/ui/window_table.h"

namespace vex::ui {

HDC AcquireWindowDC(HWND, bool, const RECT*) {
  return nullptr;
}

void ReleaseWindowDC(HWND, HDC) {}

HFONT CreateDialogFont(LPCTSTR, int) {
  return nullptr;
}

LRESULT EraseBackground(HWND hwnd, HDC) {
  const WindowRecord* window = Find(hwnd);
  return window != nullptr && window->windowClass->background != nullptr;
}

CDC* DcFromHandle(HDC) {
  return nullptr;
}

}  // namespace vex::ui
