// CResizeCtrl: keeps the controls of a resizable dialog at percentage-plus-offset edges of its
// client area. The about box registers its controls once and calls Resize on every WM_SIZE.
#pragma once

#include "platform/base/afx.h"
#include "platform/ui/winuser.h"

class CResizeCtrl {
 public:
  CResizeCtrl() = default;
  virtual ~CResizeCtrl() = default;
  CResizeCtrl(const CResizeCtrl&) = delete;
  CResizeCtrl& operator=(const CResizeCtrl&) = delete;

  // Percentages are of the client width (left, right) or height (top, bottom); offsets in
  // pixels. The same window may be added more than once.
  void Add(HWND window, int leftPercent, int topPercent, int rightPercent, int bottomPercent,
           int leftOffset, int topOffset, int rightOffset, int bottomOffset);
  // The values of the window's last entry; the outputs stay as they are when it has none.
  void Get(HWND window, int& leftPercent, int& topPercent, int& rightPercent, int& bottomPercent,
           int& leftOffset, int& topOffset, int& rightOffset, int& bottomOffset) const;
  // Overwrites every entry of the window.
  void Set(HWND window, int leftPercent, int topPercent, int rightPercent, int bottomPercent,
           int leftOffset, int topOffset, int rightOffset, int bottomOffset);
  // Places every control for the rectangle, normally the dialog's client rectangle; an empty
  // one (a minimised dialog) leaves them where they are.
  void Resize(const CRect& rect);

  // The window's screen rectangle relative to the top-left corner of the reference window's;
  // FALSE, rect untouched, when either is not a window.
  static BOOL GetRelativeRect(HWND reference, HWND window, CRect& rect);
  static int GetRelativeWidth(HWND reference, HWND window);
  static int GetRelativeHeight(HWND reference, HWND window);
  static void GetRelativePosition(HWND reference, HWND window, int& left, int& top);

 private:
  CArray<HWND, HWND> m_windows;
  CArray<int, int> m_leftOffsets;
  CArray<int, int> m_topOffsets;
  CArray<int, int> m_rightOffsets;
  CArray<int, int> m_bottomOffsets;
  CArray<int, int> m_leftPercents;
  CArray<int, int> m_topPercents;
  CArray<int, int> m_rightPercents;
  CArray<int, int> m_bottomPercents;
};
