// CGridCellButton: the push-button cell.
#include "common/GridCellButton.h"

#include "outside/gridctrl/grid_ctrl.h"

// Draw records the cell's rectangle in m_lastRect; OnClick and FaceRect depend on it. Before the
// first Draw it is the empty rect, so FaceRect deflates to (1,1,-1,-1) and PtInRect fails for
// every click.
IMPLEMENT_DYNCREATE(CGridCellButton, CGridCell)

CRect CGridCellButton::FaceRect() const {
  CRect face = m_lastRect;
  face.DeflateRect(1, 1);
  return face;
}

BOOL CGridCellButton::Activate() {
  // Reached by the space key. The grid hears of it just as it does a mouse click, and TRUE is
  // returned even when the cell has no grid.
  if (CGridCtrl* grid = GetGrid()) grid->OnButtonClicked(GetRow(), GetColumn());
  return TRUE;
}

BOOL CGridCellButton::Draw(CDC* dc, int row, int col, CRect rect, BOOL erase) {
  if (dc == nullptr) return FALSE;
  // Saved so that OnClick can move its cell-relative point into grid client coordinates.
  m_lastRect = rect;
  // The first pass paints the background and the text; the frame drawn next covers that text.
  CGridCell::Draw(dc, row, col, rect, erase);
  CRect face = FaceRect();
  dc->DrawFrameControl(&face, DFC_BUTTON, DFCS_BUTTONPUSH);
  // Once more without the background, so the caption lies on the face.
  return CGridCell::Draw(dc, row, col, rect, FALSE);
}

BOOL CGridCellButton::GetTextRect(LPRECT rect) {
  // Only the left, right and bottom sides move in by the margin; the top stays where the base
  // class put it.
  if (!CGridCell::GetTextRect(rect)) return FALSE;
  const int margin = static_cast<int>(GetMargin());
  rect->left += margin;
  rect->right -= margin;
  rect->bottom -= margin;
  return TRUE;
}

CSize CGridCellButton::GetCellExtent(CDC* dc) {
  // Width and height both grow by the scroll bar height plus two margins; for example, 17 and a
  // margin of 2 add 21 to each.
  const int extra = GetSystemMetrics(SM_CXHSCROLL) + 2 * static_cast<int>(GetMargin());
  const CSize size = CGridCell::GetCellExtent(dc);
  return CSize(size.cx + extra, size.cy + extra);
}

void CGridCellButton::OnClick(CPoint point) {
  // point comes relative to the cell's top-left corner.
  point.Offset(m_lastRect.left, m_lastRect.top);
  if (!FaceRect().PtInRect(point)) return;
  CGridCtrl* grid = GetGrid();
  if (grid == nullptr) return;
  // Invalidation needs a live window; the click is reported either way.
  if (grid->m_hWnd != nullptr) grid->InvalidateRect(&m_lastRect);
  grid->OnButtonClicked(GetRow(), GetColumn());
}
