// Scroll bars: the system class "SCROLLBAR" (CScrollBar) and the scroll bars of a window with
// WS_HSCROLL or WS_VSCROLL, set through SetScrollInfo and read through GetScrollInfo; a click
// sends WM_HSCROLL or WM_VSCROLL to the window that owns the bar.
#pragma once

#include "platform/ui/control_defs.h"
#include "platform/ui/wnd.h"

// bar is SB_HORZ or SB_VERT for a window's own bars, SB_CTL for a scroll bar control. The
// position is kept within min .. max - max(page - 1, 0). A window's bar shows while its range
// exceeds its page (always with SIF_DISABLENOSCROLL), which changes the client area.
VEX_EXPORT int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
VEX_EXPORT BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
// The previous position.
VEX_EXPORT int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
VEX_EXPORT int GetScrollPos(HWND hwnd, int bar);
VEX_EXPORT BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
VEX_EXPORT BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
VEX_EXPORT BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
VEX_EXPORT BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

class VEX_EXPORT CScrollBar : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetScrollPos() const;
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  void GetScrollRange(int* minPos, int* maxPos) const;
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
  void ShowScrollBar(BOOL show = TRUE);
  BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH);
  BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL);
  int GetScrollLimit();
};
