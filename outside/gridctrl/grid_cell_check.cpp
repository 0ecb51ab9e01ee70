// CGridCellCheck: the check box cell.
#include "outside/gridctrl/grid_cell_check.h"

#include <algorithm>

#include "outside/gridctrl/grid_ctrl.h"

// Checkbox cells are created through their runtime class, like every other cell class, so
// SetCellClass can make this cell type.
IMPLEMENT_DYNCREATE(CGridCellCheck, CGridCell)

CRect CGridCellCheck::MarkRect(const CRect& rect) const {
  const int side = GetSystemMetrics(SM_CXHSCROLL);
  const int margin = static_cast<int>(GetMargin());
  CRect mark(rect.left + margin - 1, rect.top + margin - 1, 0, 0);
  mark.right = mark.left + side;
  mark.bottom = mark.top + side;
  const int shift = (rect.Width() - side) / 2;
  if (shift >= 1) mark.OffsetRect(shift, 0);
  return mark;
}

void CGridCellCheck::InvalidateLastRect() {
  CGridCtrl* grid = GetGrid();
  // Nothing is repainted before the cell's first Draw, because the rectangle is still empty, or
  // while the grid has no window.
  if (m_lastRect.IsRectEmpty() || grid == nullptr || grid->m_hWnd == nullptr) return;
  grid->InvalidateRect(&m_lastRect);
}

// Changing the value here does not call OnCheckChanged; only a user toggle does.
BOOL CGridCellCheck::SetCheck(BOOL checked) {
  const BOOL previous = m_checked;
  m_checked = checked;
  InvalidateLastRect();
  return previous;
}

BOOL CGridCellCheck::SetDisabled(BOOL disabled) {
  const BOOL previous = m_disabled;
  m_disabled = disabled;
  InvalidateLastRect();
  return previous;
}

void CGridCellCheck::Toggle() {
  // The new value is stored before the hook runs, so OnCheckChanged sees it through GetCheck.
  SetCheck(!m_checked);
  if (CGridCtrl* grid = GetGrid()) grid->OnCheckChanged(GetRow(), GetColumn());
}

BOOL CGridCellCheck::Activate() {
  if (m_disabled) return FALSE;
  Toggle();
  return TRUE;
}

void CGridCellCheck::OnClick(CPoint point) {
  if (m_disabled) return;
  // OnClick gets a point relative to the cell, so it is moved into grid client coordinates. That
  // matches MarkRect(m_lastRect), which makes the hit test depend on the rectangle of the last
  // Draw.
  point.Offset(m_lastRect.left, m_lastRect.top);
  if (MarkRect(m_lastRect).PtInRect(point)) Toggle();
}

BOOL CGridCellCheck::Draw(CDC* dc, int row, int col, CRect rect, BOOL erase) {
  if (dc == nullptr) return FALSE;
  // The outer rectangle is saved before DrawBackground shrinks rect to its inner part. Clicks,
  // repaints and the text and mark placement all use this saved rectangle.
  m_lastRect = rect;
  DrawBackground(dc, row, col, rect, erase);
  CRect text = m_lastRect;
  if (GetTextRect(&text)) DrawCellText(dc, row, col, text, GetText(), GetFormat());
  CRect mark = MarkRect(m_lastRect);
  // The frame control is drawn one pixel smaller than the hit-test square.
  mark.right -= 1;
  mark.bottom -= 1;
  UINT state = DFCS_BUTTONCHECK;
  if (m_checked) state |= DFCS_CHECKED;
  if (m_disabled) state |= DFCS_INACTIVE;
  dc->DrawFrameControl(&mark, DFC_BUTTON, state);
  return TRUE;
}

BOOL CGridCellCheck::GetTextRect(LPRECT rect) {
  if (!CGridCell::GetTextRect(rect)) return FALSE;
  const int side = GetSystemMetrics(SM_CXHSCROLL);
  // Text starts past one mark width and two margins, capped at right, so the rectangle never gets
  // a negative width.
  rect->left = std::min<LONG>(rect->left + side + 2 * static_cast<int>(GetMargin()), rect->right);
  return TRUE;
}

CSize CGridCellCheck::GetCellExtent(CDC* dc) {
  // The mark and two margins are added to both the width and the height the text needs.
  const int extra = GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
  const CSize size = CGridCell::GetCellExtent(dc);
  return CSize(size.cx + extra, size.cy + extra);
}
