// The window-only controls a dialog needs to run: static text (CStatic) and buttons (CButton:
// push buttons, check boxes, radio buttons, group boxes). The other controls come with the
// control set; CScrollBar is named here for the scroll handlers' signature.
#pragma once

#include "platform/ui/control_defs.h"
#include "platform/ui/wnd.h"

class VEX_EXPORT CStatic : public CWnd {
 public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
  // SS_ICON and SS_BITMAP statics; each returns the picture before, which the caller owns.
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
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
  // Shown with BS_BITMAP or BS_ICON; each returns the picture before, which the caller owns.
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;

  // A BS_OWNERDRAW button's painting, reflected from its parent's WM_DRAWITEM.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

#include "platform/ui/scrollbar.h"
