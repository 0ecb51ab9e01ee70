// CTitleTip: the popup showing a cut-off cell text in full.
#include "outside/gridctrl/title_tip.h"

#include <algorithm>

#include "platform/ui/window_dc.h"

namespace {

// Registers the window class on the first call only, through the static's one-time initialization;
// the name is returned whether or not registration succeeded, so a failed registration shows up as
// a failed CreateEx.
LPCTSTR TitleTipClass() {
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = "VexGridTitleTip";
    return RegisterClass(&wc) != FALSE;
  }();
  (void)registered;
  return "VexGridTitleTip";
}

}  // namespace

// The grid is stored again on each call, but an existing window is kept; the 1x1 size is only a
// start, and Show sets the real one.
BOOL CTitleTip::CreateTip(CWnd* grid) {
  m_grid = grid;
  if (m_hWnd != nullptr) return TRUE;
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, TitleTipClass(), "", WS_POPUP | WS_BORDER,
                  CRect(0, 0, 1, 1), grid, 0);
}

void CTitleTip::Show(const CRect& rect, const CString& text, const LOGFONT* font) {
  if (m_hWnd == nullptr || m_grid == nullptr) return;
  m_font.DeleteObject();
  if (font != nullptr) m_font.CreateFontIndirect(font);
  SetWindowText(text);
  CClientDC dc(this);
  // The text is measured with the same font the paint uses, so the tip fits what is drawn.
  CFont* old = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
  const CSize extent = dc.GetTextExtent(text);
  if (old != nullptr) dc.SelectObject(old);
  CRect tip = rect;
  // Six pixels of slack leave room for the paint's 2-pixel left inset: a 100x16 text gives a tip
  // 106 wide and at least 18 high.
  tip.right = tip.left + extent.cx + 6;
  tip.bottom = std::max<LONG>(tip.bottom, tip.top + extent.cy + 2);
  // A popup is placed in screen coordinates, hence the conversion from the grid's client ones;
  // SWP_NOACTIVATE keeps the focus with the grid.
  m_grid->ClientToScreen(&tip);
  SetWindowPos(nullptr, tip.left, tip.top, tip.Width(), tip.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate();
}

void CTitleTip::Hide() {
  if (m_hWnd != nullptr && IsWindowVisible()) ShowWindow(SW_HIDE);
  // Clearing the cell rectangle leaves CellRect empty after each hide.
  m_cellRect.SetRectEmpty();
}

void CTitleTip::OnTipPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  dc.SetBkMode(TRANSPARENT);
  CFont* old = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
  CString text;
  GetWindowText(text);
  client.left += 2;
  dc.DrawText(text, &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (old != nullptr) dc.SelectObject(old);
}

LRESULT CTitleTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    OnTipPaint();
    return 0;
  }
  const bool mouse = message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN ||
                     message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
                     message == WM_RBUTTONDOWN || message == WM_RBUTTONUP ||
                     message == WM_MOUSEWHEEL;
  if (mouse && m_grid != nullptr && m_grid->m_hWnd != nullptr) {
    // The tip lies over the cell: what the mouse does on it is meant for the grid.
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Wheel positions already arrive in screen coordinates; the others are mapped from the tip's
    // client area to the grid's. Any click hides the tip first, so the grid acts on the cell
    // beneath it.
    if (message != WM_MOUSEWHEEL) MapWindowPoints(m_grid, &point, 1);
    if (message != WM_MOUSEMOVE) Hide();
    return m_grid->SendMessage(message, wParam,
                               message == WM_MOUSEWHEEL ? lParam : MAKELPARAM(point.x, point.y));
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
