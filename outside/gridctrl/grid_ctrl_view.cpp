// CGridCtrl: cell geometry, scrolling by whole rows and columns, and painting.
#include <algorithm>
#include <climits>

#include "outside/gridctrl/grid_ctrl.h"
#include "platform/ui/window_dc.h"

// Returns an empty rect before the window exists, so the geometry methods work without a window.
CRect CGridCtrl::ClientRect() const {
  CRect client(0, 0, 0, 0);
  if (m_hWnd != nullptr) GetClientRect(&client);
  return client;
}

// Height of the fixed rows, which stay at the top whatever the scroll position.
int CGridCtrl::FixedHeight() const {
  int height = 0;
  for (int row = 0; row < m_fixedRows; ++row) height += GetRowHeight(row);
  return height;
}

int CGridCtrl::FixedWidth() const {
  int width = 0;
  for (int col = 0; col < m_fixedCols; ++col) width += GetColumnWidth(col);
  return width;
}

// Fixed rows and columns are placed from 0; scrolled ones come after the fixed band, counting from
// m_topRow or m_leftCol. Cells scrolled past fail, while cells beyond the client's edge still get
// a rect. With one fixed row, all rows 20 px and top row 5, row 7 starts at 20 + 20 + 20 = 60.
BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT rect) const {
  if (!IsValid(row, col) || rect == nullptr) return FALSE;
  if (row >= m_fixedRows && row < m_topRow) return FALSE;
  if (col >= m_fixedCols && col < m_leftCol) return FALSE;
  int top = 0;
  if (row < m_fixedRows) {
    for (int r = 0; r < row; ++r) top += GetRowHeight(r);
  } else {
    top = FixedHeight();
    for (int r = m_topRow; r < row; ++r) top += GetRowHeight(r);
  }
  int left = 0;
  if (col < m_fixedCols) {
    for (int c = 0; c < col; ++c) left += GetColumnWidth(c);
  } else {
    left = FixedWidth();
    for (int c = m_leftCol; c < col; ++c) left += GetColumnWidth(c);
  }
  *rect = CRect(left, top, left + GetColumnWidth(col), top + GetRowHeight(row));
  return TRUE;
}

// A cell is visible when it has a non-empty rect that overlaps the client area.
BOOL CGridCtrl::IsCellVisible(int row, int col) const {
  CRect cell;
  if (!GetCellRect(row, col, &cell) || cell.IsRectEmpty()) return FALSE;
  CRect shown;
  return shown.IntersectRect(&cell, ClientRect());
}

// Inverse of GetCellRect: on each axis the fixed band is searched first, then the scrolled items
// from the first shown. A point past the last item gives -1 and so an invalid cell. With a 20 px
// fixed band, 20 px rows and top row 5, y = 45 falls in row 6.
CCellID CGridCtrl::GetCellFromPt(CPoint point) const {
  const CRect client = ClientRect();
  if (!client.PtInRect(point)) return CCellID();
  auto find = [](int at, int fixedCount, int first, int count, int fixedExtent,
                 auto extentOf) -> int {
    if (at < fixedExtent) {
      int edge = 0;
      for (int i = 0; i < fixedCount; ++i) {
        edge += extentOf(i);
        if (at < edge) return i;
      }
      return -1;
    }
    int edge = fixedExtent;
    for (int i = first; i < count; ++i) {
      edge += extentOf(i);
      if (at < edge) return i;
    }
    return -1;
  };
  const int row = find(point.y, m_fixedRows, m_topRow, GetRowCount(), FixedHeight(),
                       [this](int r) { return GetRowHeight(r); });
  const int col = find(point.x, m_fixedCols, m_leftCol, GetColumnCount(), FixedWidth(),
                       [this](int c) { return GetColumnWidth(c); });
  if (row < 0 || col < 0) return CCellID();
  return CCellID(row, col);
}

namespace {

// How many of the items before end fit into space, counted backwards from the last.
template <typename Extent>
int FittingAtEnd(int first, int end, int space, Extent extentOf) {
  // Counting stops at the first item that overflows; with extents 20, 30, 25 and space 50, the
  // last (25) fits and 25 + 30 does not, giving 1.
  int used = 0;
  int count = 0;
  for (int i = end - 1; i >= first; --i) {
    used += extentOf(i);
    if (used > space) break;
    ++count;
  }
  return count;
}

// How many of the items from first on fit into space.
template <typename Extent>
int FittingFrom(int first, int end, int space, Extent extentOf) {
  // Only whole items count; with extents 20, 30, 25 and space 50, the running totals 20 and 50 fit
  // and 75 does not, giving 2.
  int used = 0;
  int count = 0;
  for (int i = first; i < end; ++i) {
    used += extentOf(i);
    if (used > space) break;
    ++count;
  }
  return count;
}

}  // namespace

// Whole rows from first that fit below the fixed rows; this is the page for PgUp, PgDn, scroll
// pages and EnsureVisible.
int CGridCtrl::RowsFitting(int first) const {
  return FittingFrom(first, GetRowCount(), ClientRect().Height() - FixedHeight(),
                     [this](int r) { return GetRowHeight(r); });
}

int CGridCtrl::ColumnsFitting(int first) const {
  return FittingFrom(first, GetColumnCount(), ClientRect().Width() - FixedWidth(),
                     [this](int c) { return GetColumnWidth(c); });
}

// The bars count whole rows and columns: position p shows the non-fixed rows from p on. The
// page is what fits at the end, so the last position shows the last row whole.
void CGridCtrl::ResetScrollBars() {
  // Showing or hiding a bar resizes the client and sends WM_SIZE, which comes back here through
  // OnSize; the flag stops that re-entry.
  if (m_hWnd == nullptr || m_resettingBars) return;
  m_resettingBars = true;
  // Showing a bar narrows the client area, which may call for the other bar.
  for (int round = 0; round < 3; ++round) {
    const CRect before = ClientRect();
    const int rows = GetRowCount() - m_fixedRows;
    const int cols = GetColumnCount() - m_fixedCols;
    const int rowPage = FittingAtEnd(m_fixedRows, GetRowCount(), before.Height() - FixedHeight(),
                                     [this](int r) { return GetRowHeight(r); });
    const int colPage = FittingAtEnd(m_fixedCols, GetColumnCount(), before.Width() - FixedWidth(),
                                     [this](int c) { return GetColumnWidth(c); });
    // The first scrolled row is clamped so the last page is full; with 1 fixed row, 10 scrolling
    // rows and 4 fitting at the end, the top row is at most 1 + 10 - 4 = 7.
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, m_fixedRows + rows - std::max(rowPage, 1)));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, m_fixedCols + cols - std::max(colPage, 1)));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, rows - 1);
    // When everything fits, or there are no rows, a page of rows + 1 is larger than the range and
    // leaves nothing to scroll. Otherwise the last position, nMax - nPage + 1 = rows - page,
    // matches the clamp above: 10 rows with a page of 4 give positions 0 to 6.
    info.nPage = static_cast<UINT>(rows > 0 && rowPage < rows ? std::max(rowPage, 1) : rows + 1);
    // Bar positions count from the first non-fixed row.
    info.nPos = m_topRow - m_fixedRows;
    SetScrollInfo(SB_VERT, &info, TRUE);
    info.nMax = std::max(0, cols - 1);
    info.nPage = static_cast<UINT>(cols > 0 && colPage < cols ? std::max(colPage, 1) : cols + 1);
    info.nPos = m_leftCol - m_fixedCols;
    SetScrollInfo(SB_HORZ, &info, TRUE);
    if (ClientRect() == before) break;
  }
  m_resettingBars = false;
}

// Clamps only to the last row or column; ResetScrollBars applies the tighter clamp to a full last
// page. Any change ends an open edit, resets the bars and repaints the whole control.
void CGridCtrl::ScrollTo(int topRow, int leftCol) {
  const int lastRow = std::max(m_fixedRows, GetRowCount() - 1);
  const int lastCol = std::max(m_fixedCols, GetColumnCount() - 1);
  topRow = std::clamp(topRow, m_fixedRows, lastRow);
  leftCol = std::clamp(leftCol, m_fixedCols, lastCol);
  if (topRow == m_topRow && leftCol == m_leftCol) return;
  EndEditing();
  m_topRow = topRow;
  m_leftCol = leftCol;
  ResetScrollBars();
  Invalidate();
}

// Scrolls as little as needed. A cell before the first shown row becomes the top row; a cell
// beyond what fits moves the top row forward one at a time until it fits. With top row 1 and 4
// rows fitting, row 7 makes the top row 4, where 4 + 4 > 7.
void CGridCtrl::EnsureVisible(int row, int col) {
  if (!IsValid(row, col) || m_hWnd == nullptr) return;
  int top = m_topRow;
  int left = m_leftCol;
  if (row >= m_fixedRows) {
    if (row < top) top = row;
    while (top < row && top + RowsFitting(top) <= row) ++top;
  }
  if (col >= m_fixedCols) {
    if (col < left) left = col;
    while (left < col && left + ColumnsFitting(left) <= col) ++left;
  }
  ScrollTo(top, left);
}

// The first row (column) shown after a scroll message; none for a code that does not scroll.
// The bar's own limit holds past the last position, ScrollTo's before the first.
std::optional<int> CGridCtrl::ScrolledFirst(int bar, UINT code, UINT pos, int current,
                                            int firstScrolling, int page) {
  int first = current;
  switch (code) {
    case SB_LINEUP: --first; break;  // SB_LINELEFT
    case SB_LINEDOWN: ++first; break;
    case SB_PAGEUP: first -= page; break;
    case SB_PAGEDOWN: first += page; break;
    case SB_TOP: first = firstScrolling; break;
    case SB_BOTTOM: first = INT_MAX; break;
    case SB_THUMBTRACK:
    // Thumb positions count from the first scrolling row or column.
    case SB_THUMBPOSITION: first = firstScrolling + static_cast<int>(pos); break;
    default: return std::nullopt;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  GetScrollInfo(bar, &info, SIF_ALL);
  // The upper limit is the bar's last position, nMax - nPage + 1. With nMax 9 and nPage 4 the
  // first is at most firstScrolling + 6, which is where SB_BOTTOM's INT_MAX ends up.
  return std::min(first, firstScrolling + std::max(0, info.nMax - static_cast<int>(info.nPage) + 1));
}

void CGridCtrl::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  // The page is the number of columns fitting from the current left column, at least 1.
  if (const auto left = ScrolledFirst(SB_HORZ, code, pos, m_leftCol, m_fixedCols,
                                      std::max(1, ColumnsFitting(m_leftCol))))
    ScrollTo(m_topRow, *left);
}

void CGridCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  if (const auto top = ScrolledFirst(SB_VERT, code, pos, m_topRow, m_fixedRows,
                                     std::max(1, RowsFitting(m_topRow))))
    ScrollTo(*top, m_leftCol);
}

BOOL CGridCtrl::OnMouseWheel(UINT, short delta, CPoint) {
  // Each WHEEL_DELTA notch scrolls three rows, and a positive delta scrolls up. Integer division
  // drops partial notches, while a delta of -240 scrolls six rows down.
  const int rows = -(delta / WHEEL_DELTA) * 3;
  for (int i = 0; i < std::abs(rows); ++i) OnVScroll(rows > 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
  return TRUE;
}

void CGridCtrl::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A size change caused by ResetScrollBars itself is ignored; any other ends an open edit and
  // recomputes the bars.
  if (m_resettingBars) return;
  EndEditing();
  ResetScrollBars();
}

void CGridCtrl::InvalidateCell(const CCellID& cell) {
  if (m_hWnd == nullptr) return;
  CRect rect;
  // Cells whose rect cannot be found are skipped, and FALSE leaves the background unerased because
  // painting covers it.
  if (GetCellRect(cell.row, cell.col, &rect)) InvalidateRect(&rect, FALSE);
}

// The background is never erased; DrawCells fills everything the cells do not cover.
BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
  // The whole client area is painted: windows that cells create or destroy while drawing
  // must not ask for another paint.
  ValidateRect(nullptr);
}

void CGridCtrl::OnDraw(CDC* dc) {
  if (dc == nullptr) return;
  const CRect client = ClientRect();
  DrawCells(dc, client);
}

// Non-fixed cells draw into a rect 1 px smaller and get a grid line in m_gridLineColour along
// their bottom and right edges; fixed cells draw over their full rect. right and bottom track the
// extent of the cells drawn, for the fill below.
void CGridCtrl::DrawCells(CDC* dc, const CRect& client) {
  CPen line(PS_SOLID, 1, m_gridLineColour);
  int right = 0;
  int bottom = 0;
  auto drawCell = [&](int row, int col, const CRect& rect) {
    if (rect.IsRectEmpty()) return;
    CRect inner = rect;
    const bool fixed = IsFixedCell(row, col);
    if (!fixed) {
      inner.right -= 1;
      inner.bottom -= 1;
    }
    GetCell(row, col)->Draw(dc, row, col, inner, TRUE);
    if (!fixed) {
      CPen* old = dc->SelectObject(&line);
      dc->MoveTo(rect.left, rect.bottom - 1);
      dc->LineTo(rect.right - 1, rect.bottom - 1);
      // The line runs up to rect.top - 1, where it meets the bottom line of the cell above.
      dc->LineTo(rect.right - 1, rect.top - 1);
      dc->SelectObject(old);
    }
    right = std::max<int>(right, rect.right);
    bottom = std::max<int>(bottom, rect.bottom);
  };
  // Rows and columns shown: the fixed ones, then the scrolled ones up to the client's edge.
  std::vector<int> rows;
  std::vector<int> cols;
  int y = 0;
  for (int row = 0; row < GetRowCount() && y < client.bottom; ++row) {
    if (row >= m_fixedRows && row < m_topRow) continue;
    if (GetRowHeight(row) > 0) rows.push_back(row);
    y += GetRowHeight(row);
  }
  int x = 0;
  for (int col = 0; col < GetColumnCount() && x < client.right; ++col) {
    if (col >= m_fixedCols && col < m_leftCol) continue;
    if (GetColumnWidth(col) > 0) cols.push_back(col);
    x += GetColumnWidth(col);
  }
  for (int row : rows)
    for (int col : cols) {
      CRect rect;
      if (GetCellRect(row, col, &rect)) drawCell(row, col, rect);
    }
  // The area right of and below the cells.
  if (right < client.right)
    dc->FillSolidRect(CRect(right, 0, client.right, client.bottom), m_emptyAreaColour);
  // The strip below stops at the cells' right edge, because the strip to the right already covers
  // the rest.
  if (bottom < client.bottom)
    dc->FillSolidRect(CRect(0, bottom, std::min<int>(right, client.right), client.bottom),
                      m_emptyAreaColour);
}
