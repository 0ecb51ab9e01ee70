// CVEXGridCellRadio: the radio cell.
#include "common/VEXGridCellRadio.h"

#include <algorithm>

#include "outside/gridctrl/grid_ctrl.h"

IMPLEMENT_DYNCREATE(CVEXGridCellRadio, CGridCell)

void CVEXGridCellRadio::InvalidateLastRect() {
  CGridCtrl* grid = GetGrid();
  // Nothing is redrawn before the first Draw, while the rect is empty, or while the grid has no
  // window.
  if (m_lastRect.IsRectEmpty() || grid == nullptr || grid->m_hWnd == nullptr) return;
  grid->InvalidateRect(&m_lastRect);
}

int CVEXGridCellRadio::SetCheck(int checked) {
  const int previous = m_checked;
  m_checked = checked;
  InvalidateLastRect();
  return previous;
}

int CVEXGridCellRadio::SetDisabled(int disabled) {
  const int previous = m_disabled;
  m_disabled = disabled;
  InvalidateLastRect();
  return previous;
}

CRect CVEXGridCellRadio::MarkRect() const {
  // Example: scroll width 17, margin 2, cell 100 wide with left 10: the square starts at 11 and
  // ends at 28, then shift (100 - 17) / 2 = 41 moves it to 52..69.
  const int side = GetSystemMetrics(SM_CXHSCROLL);
  const int margin = static_cast<int>(GetMargin());
  CRect mark(m_lastRect.left + margin - 1, m_lastRect.top + margin - 1, 0, 0);
  mark.right = mark.left + side;
  mark.bottom = mark.top + side;
  const int shift = (m_lastRect.Width() - side) / 2;
  if (shift >= 1) mark.OffsetRect(shift, 0);
  return mark;
}

BOOL CVEXGridCellRadio::Activate() {
  // A disabled cell returns TRUE without toggling or notifying the grid.
  if (m_disabled) return TRUE;
  SetCheck(!m_checked);
  if (CGridCtrl* grid = GetGrid()) grid->OnCheckChanged(GetRow(), GetColumn());
  return TRUE;
}

void CVEXGridCellRadio::OnClick(CPoint point) {
  if (m_disabled) return;
  // The click point is cell-relative while MarkRect is in grid client coordinates, so it is
  // shifted by the last drawn rect first.
  point.Offset(m_lastRect.left, m_lastRect.top);
  if (!MarkRect().PtInRect(point)) return;
  m_checked = !m_checked;
  InvalidateLastRect();
  if (CGridCtrl* grid = GetGrid()) grid->OnCheckChanged(GetRow(), GetColumn());
}

BOOL CVEXGridCellRadio::Draw(CDC* dc, int row, int col, CRect rect, BOOL erase) {
  if (dc == nullptr) return FALSE;
  const BOOL drawn = CGridCell::Draw(dc, row, col, rect, erase);
  // Stored before MarkRect, which reads it, so the mark and later clicks use the current position.
  m_lastRect = rect;
  CRect mark = MarkRect();
  mark.right -= 1;
  mark.bottom -= 1;
  UINT state = DFCS_BUTTONRADIO;
  if (m_checked) state |= DFCS_CHECKED;
  if (m_disabled) state |= DFCS_INACTIVE;
  dc->DrawFrameControl(&mark, DFC_BUTTON, state);
  return drawn;
}

BOOL CVEXGridCellRadio::GetTextRect(LPRECT rect) {
  if (!CGridCell::GetTextRect(rect)) return FALSE;
  const int side = GetSystemMetrics(SM_CXHSCROLL);
  // Text begins past the mark and a margin on each side, capped at the right edge so a narrow cell
  // gets an empty rect.
  rect->left = std::min<LONG>(rect->left + side + 2 * static_cast<int>(GetMargin()), rect->right);
  return TRUE;
}

CSize CVEXGridCellRadio::GetCellExtent(CDC* dc) {
  const int extra = GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
  const CSize size = CGridCell::GetCellExtent(dc);
  return CSize(size.cx + extra, size.cy + extra);
}
