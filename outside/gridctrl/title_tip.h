// CTitleTip: the small popup that shows the whole text of a cell whose text is cut off. It
// covers the cell, so the mouse input it gets goes on to the grid under it.
#pragma once

#include "platform/gdi/afxgdi.h"
#include "platform/ui/wnd.h"

class VEX_EXPORT CTitleTip : public CWnd {
 public:
  BOOL CreateTip(CWnd* grid);
  // rect in grid client coordinates: where the cell's text starts; the tip grows to fit.
  void Show(const CRect& rect, const CString& text, const LOGFONT* font);
  void Hide();
  BOOL IsShown() const { return m_hWnd != nullptr && IsWindowVisible(); }
  // The grid cell the tip shows, in grid client coordinates.
  const CRect& CellRect() const { return m_cellRect; }
  void SetCellRect(const CRect& rect) { m_cellRect = rect; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTipPaint();

 private:
  CWnd* m_grid = nullptr;
  CFont m_font;
  CRect m_cellRect{0, 0, 0, 0};
};
