// GetSystemMetrics, AdjustWindowRectEx and the non-client geometry behind them:
// the classic look of a Windows desktop at 96 dots per inch, as large as the presenter's screen.
#include "platform/ui/presenter.h"
#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

// Works out the frame and caption sizes of a window from its style bits, and reports the fixed
// metrics of a 96-dpi desktop. NonClientOf is the one source of these sizes. ClientAreaInWindow,
// ClientOrigin and AdjustWindowRectEx use it, so client rectangles, screen positions and window
// sizing always agree. GetSystemMetrics takes only the screen size from the presenter.
constexpr int kCaption = 19;  // 18 for the bar, 1 for the line under it
constexpr int kSmallCaption = 16;
constexpr int kSizingFrame = 4;
constexpr int kFixedFrame = 3;

}  // namespace

// A thick frame takes precedence over a dialog frame, which takes precedence over a plain border.
// Client and static edges add to whichever applies: WS_THICKFRAME with WS_EX_CLIENTEDGE gives 4 +
// 2 = 6 on each side.
NonClientMetrics NonClientOf(DWORD style, DWORD exStyle) {
  NonClientMetrics metrics;
  int frame = 0;
  if ((style & WS_THICKFRAME) != 0)
    frame = kSizingFrame;
  else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0)
    frame = kFixedFrame;
  else if ((style & WS_BORDER) != 0)
    frame = 1;
  if ((exStyle & WS_EX_CLIENTEDGE) != 0) frame += 2;
  if ((exStyle & WS_EX_STATICEDGE) != 0) frame += 1;
  metrics.frameX = metrics.frameY = frame;
  // WS_CAPTION is two bits, and both must be set. WS_BORDER alone gives only the one-pixel frame
  // and no caption.
  if ((style & WS_CAPTION) == WS_CAPTION)
    metrics.caption = (exStyle & WS_EX_TOOLWINDOW) != 0 ? kSmallCaption : kCaption;
  return metrics;
}

CRect ClientAreaInWindow(const WindowRecord& window) {
  const NonClientMetrics nc = NonClientOf(window.style, window.exStyle);
  // The result is in window coordinates. For a 200x100 window with a thick frame and a caption, it
  // is (4, 23, 196, 96).
  CRect client(nc.frameX, nc.frameY + nc.caption, window.rect.Width() - nc.frameX,
               window.rect.Height() - nc.frameY);
  // The window's own scroll bars take their strips off the client area.
  if ((window.style & WS_VSCROLL) != 0) client.right -= GetSystemMetrics(SM_CXVSCROLL);
  if ((window.style & WS_HSCROLL) != 0) client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window too small for its frame gets an empty client area, not an inverted one.
  if (client.right < client.left) client.right = client.left;
  if (client.bottom < client.top) client.bottom = client.top;
  return client;
}

CPoint ClientOrigin(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr) return CPoint(0, 0);
  CPoint origin = window->rect.TopLeft() + ClientAreaInWindow(*window).TopLeft();
  // Adding each ancestor's client origin, up to the top-level window, gives screen coordinates.
  if (window->parent != nullptr) origin += ClientOrigin(window->parent);
  return origin;
}

}  // namespace vex::ui

using namespace vex::ui;

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
      return ThePresenter().ScreenSize().cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
      return ThePresenter().ScreenSize().cy;
    case SM_CYFULLSCREEN:
      // The full-screen height leaves room for one caption bar.
      return ThePresenter().ScreenSize().cy - kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return kCaption;
    case SM_CYSMCAPTION:
      return kSmallCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CMONITORS:
    case SM_MOUSEWHEELPRESENT:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
      return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return kCaption - 1;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_CMOUSEBUTTONS:
      return 3;
    // Indices not listed here report 0.
    default:
      return 0;
  }
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const NonClientMetrics nc = NonClientOf(style, exStyle);
  rect->left -= nc.frameX;
  rect->right += nc.frameX;
  // A menu adds a bar of caption height. With a thick frame, a caption and a menu, the top moves
  // up by 4 + 19 + 19 = 42.
  rect->top -= nc.frameY + nc.caption + (menu ? kCaption : 0);
  rect->bottom += nc.frameY;
  return TRUE;
}
