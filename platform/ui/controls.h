// The window-only controls a dialog needs to run: static text (CStatic) and buttons (CButton:
// push buttons, check boxes, radio buttons, group boxes). The other controls come with the
// control set; CScrollBar is named here for the scroll handlers' signature.
#pragma once

#include "platform/ui/wnd.h"

class VEX_EXPORT CStatic : public CWnd {
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
};

class VEX_EXPORT CButton : public CWnd {
 public:
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
};

#include "platform/ui/scrollbar.h"
