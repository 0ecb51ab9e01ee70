// CGridCtrl: the window class, the table of cells, its rows and columns, the default cells and
// the cell properties.
#include "outside/gridctrl/grid_ctrl.h"

#include <algorithm>
#include <cstring>

#include "outside/gridctrl/in_place_editor.h"
#include "platform/ui/window_dc.h"

namespace {

// A dialog template names the class before any grid object exists, so it is registered when
// the library loads.
BOOL RegisterGridClass() {
  WNDCLASS wc{};
  // When the class already exists, it is not registered again. This lets the constructor call this
  // function as well without failing.
  if (GetClassInfo(nullptr, GRIDCTRL_CLASSNAME, &wc)) return TRUE;
  wc.style = CS_DBLCLKS;
  // The class's own procedure is DefWindowProc; the grid's message handlers apply once the object
  // is attached to the window.
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = GRIDCTRL_CLASSNAME;
  return RegisterClass(&wc);
}

const BOOL s_classRegistered = RegisterGridClass();

// Normal cells are drawn left-aligned and fixed cells centred. Both use a single line with an
// ellipsis when the text is cut off.
constexpr DWORD kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr DWORD kFixedFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

// The index is 0 for a normal cell, 1 for a fixed row, 2 for a fixed column and 3 for the corner.
// For example, (TRUE, FALSE) gives 1.
int DefaultIndex(BOOL fixedRow, BOOL fixedCol) { return (fixedRow ? 1 : 0) + (fixedCol ? 2 : 0); }

}  // namespace

IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols)
    : m_emptyAreaColour(GetSysColor(COLOR_WINDOW)) {
  RegisterGridClass();
  LOGFONT font{};
  ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  // Index 0 is the normal default cell; indexes 1 to 3 are fixed ones and get the centred format
  // and button colours. All four get a copy of the GUI font, so GetItemFont has a font to fall
  // back on.
  for (int i = 0; i < 4; ++i) {
    const bool fixed = i != 0;
    auto cell = std::make_unique<CGridCell>();
    cell->SetGrid(this);
    cell->SetFormat(fixed ? kFixedFormat : kTextFormat);
    cell->SetTextClr(GetSysColor(fixed ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
    cell->SetBackClr(GetSysColor(fixed ? COLOR_BTNFACE : COLOR_WINDOW));
    cell->SetFont(&font);
    m_defaultCells[i] = std::move(cell);
  }
  // The default row height is computed before any rows exist, so the rows made by SetRowCount take
  // the font-based height.
  InitGrid();
  SetRowCount(rows);
  SetColumnCount(cols);
  // The fixed counts are set last; each grows the table if it exceeds the rows or columns already
  // made.
  SetFixedRowCount(fixedRows);
  SetFixedColumnCount(fixedCols);
}

CGridCtrl::~CGridCtrl() {
  // Our own handlers must still run while the window goes.
  if (m_hWnd != nullptr) DestroyWindow();
  // The HFONTs made by FontFor belong to the grid and are freed only here, after the window is
  // gone.
  for (auto& entry : m_fonts) ::DeleteObject(entry.second);
}

// The default row height fits the font's text and a check mark with the cell margin around.
void CGridCtrl::InitGrid() {
  const LOGFONT* font = m_defaultCells[0]->GetFont();
  // 13 is used when there is no font, no screen DC or no text metrics.
  int textHeight = 13;
  if (font != nullptr) {
    HDC dc = ::GetDC(nullptr);
    if (dc != nullptr) {
      HGDIOBJ old = ::SelectObject(dc, FontFor(font));
      TEXTMETRIC metrics{};
      if (::GetTextMetrics(dc, &metrics)) textHeight = metrics.tmHeight;
      ::SelectObject(dc, old);
      ::ReleaseDC(nullptr, dc);
    }
  }
  const int margin = static_cast<int>(m_defaultCells[0]->GetMargin());
  // For example, tmHeight 16, SM_CXHSCROLL 17 and margin 3 give max(16, 17) + 6 = 23. Only rows
  // added afterwards get this height; rows already in m_rowHeights keep theirs.
  m_defaultRowHeight = std::max(textHeight, GetSystemMetrics(SM_CXHSCROLL)) + 2 * margin;
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
  // WS_CHILD is always added, whatever style the caller passes.
  return CWnd::Create(GRIDCTRL_CLASSNAME, "", style | WS_CHILD, rect, parent, id);
}

void CGridCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ResetScrollBars();
}

// Structure

void CGridCtrl::ResizeTable(int rows, int cols) {
  // A running edit is ended first, so no editor stays over a cell that this resize may remove.
  EndEditing();
  const int oldCols = GetColumnCount();
  // Existing row heights and column widths are kept. New rows and columns get the defaults, and
  // shrinking drops entries from the end.
  m_rowHeights.resize(static_cast<size_t>(rows), m_defaultRowHeight);
  m_colWidths.resize(static_cast<size_t>(cols), m_defaultColWidth);
  m_cells.resize(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    auto& line = m_cells[static_cast<size_t>(row)];
    const size_t before = line.size();
    line.resize(static_cast<size_t>(cols));
    for (size_t col = before; col < line.size(); ++col) {
      auto cell = std::make_unique<CGridCell>();
      cell->SetGrid(this);
      // A new cell copies only its default cell's format, taken from the fixed counts at this
      // moment. Its colours stay CLR_DEFAULT and it has no font, so these resolve to the default
      // cell's when drawn.
      cell->SetFormat(GetDefaultCell(row < m_fixedRows, static_cast<int>(col) < m_fixedCols)->GetFormat());
      line[col] = std::move(cell);
    }
  }
  (void)oldCols;
  // The fixed counts are capped at the new size; SetFixed*Count raises the size first when it
  // needs to.
  m_fixedRows = std::min(m_fixedRows, rows);
  m_fixedCols = std::min(m_fixedCols, cols);
  if (!IsValid(m_focusCell)) m_focusCell = CCellID();
  // A selection that reaches outside the table in any part is cleared whole, not trimmed.
  if (m_selection.IsValid() &&
      (m_selection.GetMaxRow() >= rows || m_selection.GetMaxCol() >= cols))
    m_selection = CCellRange();
  // The upper bound is raised to at least the fixed count, so std::clamp always has lo <= hi. For
  // example, rows=10, fixed=1, top=12 gives 9; rows=0 gives 0.
  m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, rows - 1));
  m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, cols - 1));
  // Every cell is renumbered, so each cell's stored row and column match its slot after any
  // resize.
  RenumberCells();
  if (m_hWnd != nullptr) {
    ResetScrollBars();
    Invalidate();
  }
}

void CGridCtrl::RenumberCells() {
  for (size_t row = 0; row < m_cells.size(); ++row)
    for (size_t col = 0; col < m_cells[row].size(); ++col)
      m_cells[row][col]->SetCoords(static_cast<int>(row), static_cast<int>(col));
}

BOOL CGridCtrl::SetRowCount(int rows) {
  if (rows < 0) return FALSE;
  ResizeTable(rows, GetColumnCount());
  return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int cols) {
  if (cols < 0) return FALSE;
  ResizeTable(GetRowCount(), cols);
  return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int fixedRows) {
  if (fixedRows < 0) return FALSE;
  // The table is grown first, so the fixed rows always exist.
  if (fixedRows > GetRowCount()) ResizeTable(fixedRows, GetColumnCount());
  m_fixedRows = fixedRows;
  // A same-size resize runs again, clamping the top row against the new fixed count.
  ResizeTable(GetRowCount(), GetColumnCount());
  return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int fixedCols) {
  if (fixedCols < 0) return FALSE;
  if (fixedCols > GetColumnCount()) ResizeTable(GetRowCount(), fixedCols);
  m_fixedCols = fixedCols;
  ResizeTable(GetRowCount(), GetColumnCount());
  return TRUE;
}

int CGridCtrl::GetRowHeight(int row) const {
  if (row < 0 || row >= GetRowCount()) return -1;
  return m_rowHeights[static_cast<size_t>(row)];
}

BOOL CGridCtrl::SetRowHeight(int row, int height) {
  // A height of 0 is allowed; it hides the row.
  if (row < 0 || row >= GetRowCount() || height < 0) return FALSE;
  m_rowHeights[static_cast<size_t>(row)] = height;
  if (m_hWnd != nullptr) {
    ResetScrollBars();
    Invalidate();
  }
  return TRUE;
}

int CGridCtrl::GetColumnWidth(int col) const {
  if (col < 0 || col >= GetColumnCount()) return -1;
  return m_colWidths[static_cast<size_t>(col)];
}

BOOL CGridCtrl::SetColumnWidth(int col, int width) {
  if (col < 0 || col >= GetColumnCount() || width < 0) return FALSE;
  m_colWidths[static_cast<size_t>(col)] = width;
  if (m_hWnd != nullptr) {
    ResetScrollBars();
    Invalidate();
  }
  return TRUE;
}

void CGridCtrl::ExpandLastColumn() {
  if (m_hWnd == nullptr) return;
  int last = -1;
  int total = 0;
  // The total counts every column. last ends as the highest column whose width is above 0. For
  // example, client 300 and widths 50, 100, 0 give total 150 and last = 1, which becomes 250 wide.
  for (int col = 0; col < GetColumnCount(); ++col) {
    total += GetColumnWidth(col);
    if (GetColumnWidth(col) > 0) last = col;
  }
  const int spare = ClientRect().Width() - total;
  // A negative or zero spare leaves the widths as they are; columns are never narrowed.
  if (last >= 0 && spare > 0) SetColumnWidth(last, GetColumnWidth(last) + spare);
}

// Cells

BOOL CGridCtrl::IsValid(int row, int col) const {
  return row >= 0 && col >= 0 && row < GetRowCount() && col < GetColumnCount();
}

CGridCell* CGridCtrl::GetCell(int row, int col) const {
  if (!IsValid(row, col)) return nullptr;
  return m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)].get();
}

BOOL CGridCtrl::SetCellClass(int row, int col, CRuntimeClass* cellClass) {
  // A class that is not a CGridCell is refused before any object is made.
  if (!IsValid(row, col) || cellClass == nullptr ||
      !cellClass->IsDerivedFrom(RUNTIME_CLASS(CGridCell)))
    return FALSE;
  // A null result or a non-cell object is refused. Until it is accepted, the new object is held by
  // unique_ptr and freed when it goes out of scope.
  std::unique_ptr<CObject> created(cellClass->CreateObject());
  auto* cell = dynamic_cast<CGridCell*>(created.get());
  if (cell == nullptr) return FALSE;
  created.release();
  // An edit on this cell is ended first, so any text the edit stores reaches the old cell before
  // its properties are copied.
  if (m_editor != nullptr && m_editor->GetRow() == row && m_editor->GetColumn() == col)
    EndEditing();
  auto& slot = m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
  // Properties are copied while the slot still holds the old cell; reset then destroys the old
  // cell and takes ownership of the new one.
  cell->CopyProperties(*slot);
  cell->SetGrid(this);
  cell->SetCoords(row, col);
  slot.reset(cell);
  if (m_hWnd != nullptr) InvalidateCell(CCellID(row, col));
  return TRUE;
}

CGridCell* CGridCtrl::GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const {
  return m_defaultCells[DefaultIndex(fixedRow, fixedCol)].get();
}

CString CGridCtrl::GetItemText(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  // A cell outside the table gives an empty string.
  return cell != nullptr ? CString(cell->GetText()) : CString();
}

BOOL CGridCtrl::SetItemText(int row, int col, LPCTSTR text) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetText(text);
  InvalidateCell(CCellID(row, col));
  return TRUE;
}

UINT CGridCtrl::GetItemState(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetState() : 0;
}

BOOL CGridCtrl::SetItemState(int row, int col, UINT state) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return FALSE;
  // Focus and selection belong to the grid: they follow its focus cell and range.
  const UINT kept = cell->GetState() & (GCS_FOCUSED | GCS_SELECTED);
  cell->SetState((state & ~(GCS_FOCUSED | GCS_SELECTED)) | kept);
  InvalidateCell(CCellID(row, col));
  return TRUE;
}

UINT CGridCtrl::GetItemFormat(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetFormat() : 0;
}

BOOL CGridCtrl::SetItemFormat(int row, int col, UINT format) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetFormat(format);
  InvalidateCell(CCellID(row, col));
  return TRUE;
}

COLORREF CGridCtrl::GetItemFgColour(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  // A cell outside the table gives CLR_DEFAULT.
  return cell != nullptr ? cell->GetTextClr() : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemFgColour(int row, int col, COLORREF colour) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetTextClr(colour);
  InvalidateCell(CCellID(row, col));
  return TRUE;
}

COLORREF CGridCtrl::GetItemBkColour(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetBackClr() : CLR_DEFAULT;
}

BOOL CGridCtrl::SetItemBkColour(int row, int col, COLORREF colour) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetBackClr(colour);
  InvalidateCell(CCellID(row, col));
  return TRUE;
}

const LOGFONT* CGridCtrl::GetItemFont(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return nullptr;
  if (cell->GetFont() != nullptr) return cell->GetFont();
  // The default cell is chosen by whether the row and column are fixed, as it is when drawing.
  return GetDefaultCell(row < m_fixedRows, col < m_fixedCols)->GetFont();
}

BOOL CGridCtrl::SetItemFont(int row, int col, const LOGFONT* font) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return FALSE;
  cell->SetFont(font);
  InvalidateCell(CCellID(row, col));
  return TRUE;
}

void CGridCtrl::EnableSelection(BOOL on) {
  m_enableSelection = on;
  // Turning selection off also clears the current selection.
  if (!on) SetSelectedRange(CCellRange());
}

void CGridCtrl::SetEmptyAreaColour(COLORREF colour) {
  m_emptyAreaColour = colour;
  if (m_hWnd != nullptr) Invalidate();
}

HFONT CGridCtrl::FontFor(const LOGFONT* font) {
  // A null font maps to the stock GUI font. It is not cached and not deleted.
  if (font == nullptr) return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  // Bytes after the face name's end are not part of the font.
  LOGFONT clean = *font;
  // The cache key is the raw bytes of the LOGFONT with the face name's padding zeroed. This way
  // two LOGFONTs for "Arial" that differ only after the terminating null share one HFONT.
  const size_t faceLength = strnlen(clean.lfFaceName, LF_FACESIZE);
  std::memset(clean.lfFaceName + faceLength, 0, LF_FACESIZE - faceLength);
  std::string key(reinterpret_cast<const char*>(&clean), sizeof(LOGFONT));
  auto found = m_fonts.find(key);
  if (found != m_fonts.end()) return found->second;
  HFONT created = ::CreateFontIndirect(&clean);
  // Each created font stays cached until the destructor deletes it.
  m_fonts.emplace(std::move(key), created);
  return created;
}

LRESULT CGridCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
  // wParam carries the HFONT and LOWORD(lParam) the redraw flag. The handle is stored even when
  // GetObject fails, so OnGetFont returns it. It is not among the fonts the destructor deletes.
  m_font = reinterpret_cast<HFONT>(wParam);
  LOGFONT font{};
  if (m_font != nullptr && ::GetObject(m_font, sizeof(font), &font) != 0) {
    // All four default cells take the new font, and the default row height is recomputed; rows
    // that already exist keep their heights.
    for (auto& cell : m_defaultCells) cell->SetFont(&font);
    InitGrid();
  }
  if (LOWORD(lParam) != 0 && m_hWnd != nullptr) Invalidate();
  return 0;
}

// Returns the last font set by WM_SETFONT, or NULL before any.
LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_font); }
