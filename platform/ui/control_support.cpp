// What the control procedures share: notifications, modifier keys, text measuring, painting
// on WM_PAINT and WM_PRINTCLIENT, the in-process clipboard.
#include "platform/ui/control_support.h"

#include "platform/gdi/gdi.h"

namespace vex::ui {
namespace {

// Asks the control for its font with WM_GETFONT and falls back to the stock DEFAULT_GUI_FONT when
// it answers NULL, so measuring never selects a null font into the device.
HFONT FontOf(HWND hwnd) {
  HFONT font = reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A memory device to measure on, made once.
HDC MeasuringDC() {
  // A function-local static, so the device is created on the first call only and shared by
  // TextWidth and LineHeight; each of them selects a font in and puts the previous one back, so no
  // font stays selected between calls.
  static HDC dc = CreateCompatibleDC(nullptr);
  return dc;
}

}  // namespace

// A handle unknown to the window table, or a window with neither parent nor owner, sends nothing.
// The id is cut to a WORD for the low half of wParam, so id 0x10005 reaches the parent as 5.
void NotifyCommand(HWND control, WORD code) {
  const WindowRecord* window = Find(control);
  if (window == nullptr) return;
  const HWND parent = window->parent != nullptr ? window->parent : window->owner;
  if (parent == nullptr) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), code),
              reinterpret_cast<LPARAM>(control));
}

// Returns 0 without sending when there is no one to tell; the three NMHDR fields are always
// overwritten here, so callers fill only the fields that follow hdr in their larger structure.
LRESULT NotifyParent(HWND control, NMHDR& hdr, UINT code) {
  const WindowRecord* window = Find(control);
  if (window == nullptr) return 0;
  const HWND parent = window->parent != nullptr ? window->parent : window->owner;
  if (parent == nullptr) return 0;
  hdr.hwndFrom = control;
  hdr.idFrom = static_cast<UINT_PTR>(window->id);
  hdr.code = code;
  return SendMessage(parent, WM_NOTIFY, static_cast<WPARAM>(window->id),
                     reinterpret_cast<LPARAM>(&hdr));
}

bool ShiftDown() {
  return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool ControlDown() {
  return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

int TextWidth(HWND hwnd, const char* text, int count) {
  // A zero or negative count gives 0 without touching the measuring device.
  if (count <= 0) return 0;
  HDC dc = MeasuringDC();
  HGDIOBJ previous = SelectObject(dc, FontOf(hwnd));
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text, count, &size);
  SelectObject(dc, previous);
  return size.cx;
}

int LineHeight(HWND hwnd) {
  HDC dc = MeasuringDC();
  HGDIOBJ previous = SelectObject(dc, FontOf(hwnd));
  TEXTMETRIC metrics{};
  const BOOL measured = GetTextMetrics(dc, &metrics);
  SelectObject(dc, previous);
  // When GetTextMetrics fails or reports no positive height, 13 is returned so callers never lay
  // out lines of zero height.
  return measured && metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : 13;
}

bool HandlePaint(HWND hwnd, UINT message, WPARAM wParam,
                 const std::function<void(HDC, const CRect&)>& paint) {
  CRect client;
  GetClientRect(hwnd, &client);
  // WM_PRINTCLIENT paints into the caller's device without BeginPaint; a zero wParam still counts
  // as handled.
  if (message == WM_PRINTCLIENT) {
    if (wParam != 0) paint(reinterpret_cast<HDC>(wParam), client);
    return true;
  }
  if (message != WM_PAINT) return false;
  PAINTSTRUCT ps;
  // EndPaint runs even when BeginPaint gives no device, keeping the pair balanced.
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc != nullptr) paint(dc, client);
  EndPaint(hwnd, &ps);
  return true;
}

// m_dc is declared before m_previous, so it is set before SelectObject runs; the destructor puts
// m_previous back.
FontScope::FontScope(HWND hwnd, HDC dc) : m_dc(dc), m_previous(SelectObject(dc, FontOf(hwnd))) {}

FontScope::~FontScope() {
  SelectObject(m_dc, m_previous);
}

CString& ClipboardText() {
  // One string for the whole process, shared by every caller; it is not the system clipboard.
  static CString text;
  return text;
}

}  // namespace vex::ui
