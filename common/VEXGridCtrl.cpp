// CVEXGridCtrl: construction, rows and columns, proportional widths and the header grid.
#include "common/VEXGridCtrl.h"

#include <algorithm>

namespace {

// Menu items without a range are offered everywhere.
constexpr int kWholeGrid = 0x40000000;

// Drawn centred in one line, this is the format of every title cell the header grid gets on its
// first layout.
constexpr DWORD kHeaderFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 37

// One column group of the header grid: its title and the widths of its columns.
struct ColumnGroup {
  CString title;
  // The summed width of the group's columns: each column adds its current width to the group it
  // falls in.
  int width = 0;
};

}  // namespace

BEGIN_MESSAGE_MAP(CVEXGridCtrl, CGridCtrl)
  ON_WM_SHOWWINDOW()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CVEXGridCtrl::menuItem::menuItem() : menuItem(0, 0, kWholeGrid, kWholeGrid, "", 0, 0) {}

// The default constructor delegates here with kWholeGrid as both maxima, so an item added with
// only a text matches every cell from row 0 and column 0 on.
CVEXGridCtrl::menuItem::menuItem(int minRow, int minCol, int maxRow, int maxCol, LPCTSTR text,
                                 int id, int flags)
    : minRow(minRow), minCol(minCol), maxRow(maxRow), maxCol(maxCol), text(text), id(id),
      flags(flags) {}

// Tab leaves the grid at its last cell (OnTabOut) instead of being the dialog's.
CVEXGridCtrl::CVEXGridCtrl() { SetHandleTabKey(TRUE); }

CVEXGridCtrl::~CVEXGridCtrl() {
  // Our own handlers must still run while the window goes.
  if (m_hWnd != nullptr) DestroyWindow();
  // The header grid is a child of the grid's parent, not of the grid, so destroying the grid's
  // window leaves it standing and it needs its own call.
  if (m_headerGrid.m_hWnd != nullptr) m_headerGrid.DestroyWindow();
}

// Layout and structure

void CVEXGridCtrl::SetupGrid(int rows, int cols, int fixedRows, int fixedCols) {
  // Any negative count leaves the grid, its records and m_setUp exactly as they were.
  if (rows < 0 || cols < 0 || fixedRows < 0 || fixedCols < 0) return;
  CWnd* parent = GetParent();
  if (m_hWnd != nullptr) {
    // The grid takes its parent's font and loses its border and client edge, as the header grid
    // does in CreateHeaderGrid.
    if (parent != nullptr) SendMessage(WM_SETFONT, parent->SendMessage(WM_GETFONT), TRUE);
    ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  }
  GetDefaultCell(FALSE, FALSE)->SetBackClr(RGB(255, 255, 255));

  m_rows = rows;
  m_cols = cols;
  m_fixedRowCount = fixedRows;
  m_fixedColCount = fixedCols;
  SetKeyOnEnter(VK_TAB);

  // Every column restarts with weight 1 and visible; the saved heights are filled in below once
  // the base has its rows.
  m_columnWeights.assign(static_cast<size_t>(cols), 1);
  m_columnVisible.assign(static_cast<size_t>(cols), 1);
  m_savedRowHeights.assign(static_cast<size_t>(rows), 0);

  // Records of cells a smaller table no longer has would type its cells when it grows again.
  std::erase_if(m_cellInfos, [&](const auto& entry) {
    // Keys are (row, col): with rows 3 and cols 4 a record at (3, 0) or at (0, 4) goes.
    return entry.first.first >= rows || entry.first.second >= cols;
  });
  SetRowCount(rows);
  SetColumnCount(cols);
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
  SetListMode(FALSE);
  EnableSelection(FALSE);

  for (int row = 0; row < fixedRows && row < rows; ++row) SetRowHeight(row, GetRowHeight(row));
  // These are the heights ShowRow brings back, so they must be taken before any row is hidden with
  // height 0.
  for (int row = 0; row < rows; ++row) m_savedRowHeights[static_cast<size_t>(row)] = GetRowHeight(row);
  // Fixed rows never get InitRow.
  for (int row = fixedRows; row < rows; ++row) InitRow(row);

  m_groupTitles.RemoveAll();
  // One empty title per column; SetColumnGroupTitle throws for any column at cols or beyond.
  m_groupTitles.SetSize(cols);

  if (m_headerGridEnabled && m_hWnd != nullptr && parent != nullptr) CreateHeaderGrid(parent);
  // Until this is set FitColumnsToWidth does nothing.
  m_setUp = TRUE;
}

// The header grid takes the top of the grid's place, as tall as the grid's fixed rows.
void CVEXGridCtrl::CreateHeaderGrid(CWnd* parent) {
  GetWindowRect(&m_gridRect);
  parent->ScreenToClient(&m_gridRect);
  const int height = FixedHeight();
  // The header grid is created once; later calls only restyle it and move the grid.
  if (m_headerGrid.m_hWnd == nullptr) {
    const CRect rect(m_gridRect.left, m_gridRect.top, m_gridRect.right, m_gridRect.top + height);
    if (!m_headerGrid.Create(rect, parent, 0, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP))
      return;
  }
  m_headerGrid.SendMessage(WM_SETFONT, parent->SendMessage(WM_GETFONT), TRUE);
  m_headerGrid.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
  m_headerGrid.ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
  m_headerGrid.SetListMode(FALSE);
  m_headerGrid.EnableSelection(FALSE);
  m_headerGrid.SetEmptyAreaColour(GetSysColor(COLOR_MENU));
  // Example: a grid at top 10, 200 high, with fixed rows 24 high gets the header at 10 to 34 and
  // is itself moved to top 35 with height 175.
  MoveWindow(m_gridRect.left, m_gridRect.top + height + 1, m_gridRect.Width(),
             std::max(0, m_gridRect.Height() - height - 1));
  // Re-read after the move, so m_gridRect holds the grid's new place in parent coordinates;
  // LayOutHeaderGroups puts the header just above it.
  GetWindowRect(&m_gridRect);
  parent->ScreenToClient(&m_gridRect);
}

void CVEXGridCtrl::SetNumberOfRows(int rows) {
  if (rows < 0) return;
  const int before = GetRowCount();
  m_rows = rows;
  SetRowCount(rows);
  m_savedRowHeights.resize(static_cast<size_t>(rows), 0);
  // Records of removed rows go, so a row added later starts untyped.
  if (rows < before) DeleteRowRecords(rows);
  // Example: 1 row before, 2 fixed rows, 5 rows now: heights are saved for rows 1 to 4, InitRow
  // runs for rows 2 to 4.
  const int firstInit = std::max(before, GetFixedRowCount());
  for (int row = before; row < rows; ++row)
    m_savedRowHeights[static_cast<size_t>(row)] = GetRowHeight(row);
  for (int row = firstInit; row < rows; ++row) InitRow(row);
  FitColumnsToWidth();
}

void CVEXGridCtrl::DeleteRowRecords(int fromRow) {
  std::erase_if(m_cellInfos, [&](const auto& entry) { return entry.first.first >= fromRow; });
}

void CVEXGridCtrl::AddRow() { SetNumberOfRows(GetRowCount() + 1); }

// On an empty grid this asks for -1 rows, which SetNumberOfRows ignores.
void CVEXGridCtrl::RemoveLastRow() { SetNumberOfRows(GetRowCount() - 1); }

void CVEXGridCtrl::SetColumnWeight(int col, int weight) {
  if (col < 0 || col >= static_cast<int>(m_columnWeights.size())) return;
  // Nothing is laid out again until the next FitColumnsToWidth.
  m_columnWeights[static_cast<size_t>(col)] = weight;
}

void CVEXGridCtrl::ShowColumn(int col, BOOL visible, BOOL relayout) {
  if (col < 0 || col >= static_cast<int>(m_columnVisible.size())) return;
  const int flag = visible ? 1 : 0;
  const bool changed = m_columnVisible[static_cast<size_t>(col)] != flag;
  m_columnVisible[static_cast<size_t>(col)] = flag;
  if (changed && relayout) FitColumnsToWidth();
}

BOOL CVEXGridCtrl::IsColumnVisible(int col) const {
  if (col < 0 || col >= static_cast<int>(m_columnVisible.size())) return FALSE;
  return m_columnVisible[static_cast<size_t>(col)] != 0;
}

void CVEXGridCtrl::ShowRow(int row, BOOL visible) {
  if (row < 0 || row >= static_cast<int>(m_savedRowHeights.size()) || row >= GetRowCount())
    AfxThrowInvalidArgException();
  // Hidden means height 0, so a row already in the asked state returns without a redraw.
  if ((visible != FALSE) == IsRowVisible(row)) return;
  SetRowHeight(row, visible ? m_savedRowHeights[static_cast<size_t>(row)] : 0);
  RedrawGrid();
}

// Any row of height 0 counts as hidden, whether or not ShowRow made it so.
BOOL CVEXGridCtrl::IsRowVisible(int row) const { return GetRowHeight(row) != 0; }

BOOL CVEXGridCtrl::IsCellVisible(int row, int col) const {
  return CGridCtrl::IsCellVisible(row, col) && IsRowVisible(row);
}

// Visible columns share the client width by weight; the last one takes what rounding leaves.
void CVEXGridCtrl::FitColumnsToWidth() {
  if (!m_setUp || GetRowCount() == 0 || m_hWnd == nullptr) return;
  // The smaller count keeps the loops inside the weight and visibility vectors when the base has
  // more columns.
  const int cols = std::min(GetColumnCount(), static_cast<int>(m_columnVisible.size()));
  int lastVisible = -1;
  int visibleCount = 0;
  double sum = 0.0;
  for (int col = 0; col < cols; ++col) {
    if (!IsColumnVisible(col)) continue;
    lastVisible = col;
    ++visibleCount;
    sum += m_columnWeights[static_cast<size_t>(col)];
  }
  // With every column hidden there is nothing to share the width with.
  if (lastVisible < 0) return;
  // Weights that sum to nothing count as equal.
  const bool equal = sum == 0.0;
  // With sum set to the visible count, each visible column's share below uses weight 1.
  if (equal) sum = visibleCount;
  CRect client;
  GetClientRect(&client);
  const double width = client.Width();
  for (int col = 0; col < cols; ++col) {
    int colWidth = 0;
    if (col == lastVisible) {
      // The last visible column starts at 1 and ExpandLastColumn widens it over the rest; hidden
      // columns get 0.
      colWidth = 1;
    } else if (IsColumnVisible(col)) {
      const double weight = equal ? 1.0 : m_columnWeights[static_cast<size_t>(col)];
      // Example: client width 300, weights 1, 2, 1 all visible: sum 4, column 0 gets 75, column 1
      // gets 150, column 2 the remainder. A negative weight gives 0.
      colWidth = std::max(0, static_cast<int>(weight * width / sum + 0.5));
    }
    SetColumnWidth(col, colWidth);
  }
  ExpandLastColumn();
  if (m_headerGridEnabled && m_headerGrid.m_hWnd != nullptr) LayOutHeaderGroups();
  RedrawGrid();
}

void CVEXGridCtrl::LayOutHeaderGroups() {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  GetWindowRect(&m_gridRect);
  parent->ScreenToClient(&m_gridRect);
  // Without fixed rows the header takes the height of the first row that is not hidden, as
  // HeaderHeight does.
  int height = FixedHeight();
  if (GetFixedRowCount() == 0)
    for (int row = 0; row < GetRowCount() && height == 0; ++row) height = GetRowHeight(row);
  m_headerGrid.MoveWindow(m_gridRect.left, m_gridRect.top - height - 1, m_gridRect.Width(),
                          height);

  std::vector<ColumnGroup> groups;
  for (int col = 0; col < GetColumnCount(); ++col) {
    const CString title = col < m_groupTitles.GetSize() ? m_groupTitles[col] : CString();
    // The first column should carry a title; without one it opens an untitled group.
    if (!title.IsEmpty() || groups.empty()) groups.push_back({title, 0});
    // Example: titles "A", "", "B", "" over widths 50, 60, 70, 80 give group A 110 wide and group
    // B 150.
    groups.back().width += GetColumnWidth(col);
  }
  const int count = static_cast<int>(groups.size());
  // After the first layout only widths change, for as many columns as both the groups and the
  // header have; titles then change only through SetGroupHeaderText.
  if (m_headerGrid.GetColumnCount() > 0) {
    for (int i = 0; i < count && i < m_headerGrid.GetColumnCount(); ++i)
      m_headerGrid.SetColumnWidth(i, groups[static_cast<size_t>(i)].width);
  } else {
    m_headerGrid.SetRowCount(1);
    m_headerGrid.SetColumnCount(count);
    m_headerGrid.SetFixedRowCount(1);
    for (int i = 0; i < count; ++i) {
      m_headerGrid.SetItemFormat(0, i, kHeaderFormat);
      m_headerGrid.SetItemText(0, i, groups[static_cast<size_t>(i)].title);
      m_headerGrid.SetColumnWidth(i, groups[static_cast<size_t>(i)].width);
    }
  }
  // With two or more groups the last header column is stretched to the header's width; a single
  // group keeps its summed width.
  if (count >= 2) {
    m_headerGrid.SetColumnWidth(count - 1, 1);
    m_headerGrid.ExpandLastColumn();
  }
  m_headerGrid.Invalidate();
}

void CVEXGridCtrl::SetColumnGroupTitle(int col, LPCTSTR text) {
  if (col < 0 || col >= m_groupTitles.GetSize()) AfxThrowInvalidArgException();
  m_groupTitles[col] = text;
}

void CVEXGridCtrl::SetGroupHeaderText(int col, LPCTSTR text) {
  m_headerGrid.SetItemText(0, col, text);
  if (m_headerGrid.m_hWnd != nullptr) m_headerGrid.Invalidate();
}

void CVEXGridCtrl::RedrawGrid(BOOL erase) {
  if (m_hWnd != nullptr) Invalidate(erase);
  if (m_headerGrid.m_hWnd != nullptr) m_headerGrid.Invalidate(erase);
}

int CVEXGridCtrl::TotalRowHeight() const {
  int total = 0;
  for (int row = 0; row < GetRowCount(); ++row) total += GetRowHeight(row);
  return total;
}

int CVEXGridCtrl::HeaderHeight() const {
  if (!m_headerGridEnabled || m_headerGrid.m_hWnd == nullptr) return 0;
  // 0 when the header grid is off or has no window, so callers can add it unconditionally.
  if (GetFixedRowCount() > 0) return FixedHeight();
  for (int row = 0; row < GetRowCount(); ++row)
    if (GetRowHeight(row) != 0) return GetRowHeight(row);
  return 0;
}

void CVEXGridCtrl::OnShowWindow(BOOL show, UINT status) {
  CGridCtrl::OnShowWindow(show, status);
  // The header grid is a sibling, so it must be shown and hidden along with the grid.
  if (m_headerGrid.m_hWnd != nullptr) m_headerGrid.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The grid's own operations, empty until a derived grid gives them meaning.

void CVEXGridCtrl::BuildGrid() {}
// Called after every ended edit and every inserted variable; here it does nothing.
void CVEXGridCtrl::OnValueChanged(int, int, int) {}
void CVEXGridCtrl::OnCellClicked(int, int) {}
void CVEXGridCtrl::InitRow(int) {}
void CVEXGridCtrl::OnMenuCommand(int, int, int) {}
