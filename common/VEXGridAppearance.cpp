// CVEXGridCtrl: read-only and disabled cells, fonts, colours, header texts and the highlighted
// row. Every colour goes through the base's item setters, so CLR_DEFAULT stays recognisable.
#include <cstring>

#include "common/GridCellButton.h"
#include "common/VEXGridCellRadio.h"
#include "common/VEXGridCtrl.h"
#include "outside/gridctrl/grid_cell_check.h"

namespace {

// SetCellReadOnly, EnableCell and HighlightRow switch backgrounds among these values; when a row
// loses the highlight its non-button cells get kReadOnlyBack or kEditableBack back, so a
// background set by SetCellColours on that row is lost.
constexpr COLORREF kEditableBack = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kReadOnlyBack = RGB(0xE0, 0xE0, 0xE0);
constexpr COLORREF kNormalText = RGB(0, 0, 0);
constexpr COLORREF kDisabledText = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kHighlightBack = 0xFFC080;
constexpr COLORREF kHighlightReadOnlyBack = 0xC8A078;
constexpr DWORD kHeaderFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 37

// dynamic_cast of a null pointer gives null, so a missing cell counts as no button.
bool IsButton(const CGridCell* cell) { return dynamic_cast<const CGridCellButton*>(cell) != nullptr; }

// Check and radio cells are switched by their disabled flag, not by the read-only state.
bool HasDisabledSwitch(const CGridCell* cell) {
  return dynamic_cast<const CGridCellCheck*>(cell) != nullptr ||
         dynamic_cast<const CVEXGridCellRadio*>(cell) != nullptr;
}

}  // namespace

// Read-only and enabling

BOOL CVEXGridCtrl::IsCellEditable(int row, int col) const {
  // Check and radio cells answer from their disabled flag before GCS_READONLY is looked at, so the
  // read-only bit has no effect on them here; a missing cell is not editable.
  const CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return FALSE;
  if (auto* check = dynamic_cast<const CGridCellCheck*>(cell)) return !check->IsDisabled();
  if (auto* radio = dynamic_cast<const CVEXGridCellRadio*>(cell)) return !radio->IsDisabled();
  return (cell->GetState() & GCS_READONLY) == 0;
}

void CVEXGridCtrl::SetDisabledSwitch(int row, int col, BOOL disabled) {
  CGridCell* cell = GetCell(row, col);
  if (auto* check = dynamic_cast<CGridCellCheck*>(cell)) check->SetDisabled(disabled);
  if (auto* radio = dynamic_cast<CVEXGridCellRadio*>(cell)) radio->SetDisabled(disabled);
}

// Three cases: check and radio cells only flip their disabled flag; buttons keep the default
// background and grey only their text; other cells swap between kReadOnlyBack and kEditableBack
// and set or clear GCS_READONLY, text colour untouched.
void CVEXGridCtrl::SetCellReadOnly(int row, int col, BOOL readOnly) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return;
  if (HasDisabledSwitch(cell)) {
    SetDisabledSwitch(row, col, readOnly);
    return;
  }
  if (IsButton(cell)) {
    SetItemBkColour(row, col, CLR_DEFAULT);
    SetItemFgColour(row, col, readOnly ? kDisabledText : kNormalText);
    SetItemState(row, col, GetItemState(row, col) | GCS_READONLY);
    return;
  }
  SetItemBkColour(row, col, readOnly ? kReadOnlyBack : kEditableBack);
  const UINT state = GetItemState(row, col) & ~GCS_READONLY;
  SetItemState(row, col, readOnly ? state | GCS_READONLY : state);
}

void CVEXGridCtrl::SetColumnReadOnly(int col, BOOL readOnly) {
  for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) SetCellReadOnly(row, col, readOnly);
}

// Unlike SetCellReadOnly, an ordinary cell also gets grey or black text, so disabled reads as grey
// text on the read-only background; check, radio and button cells go to SetCellReadOnly with the
// flag inverted.
void CVEXGridCtrl::EnableCell(int row, int col, BOOL enable) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr) return;
  if (HasDisabledSwitch(cell) || IsButton(cell)) {
    SetCellReadOnly(row, col, !enable);
    return;
  }
  SetItemBkColour(row, col, enable ? kEditableBack : kReadOnlyBack);
  SetItemFgColour(row, col, enable ? kNormalText : kDisabledText);
  const UINT state = GetItemState(row, col) & ~GCS_READONLY;
  SetItemState(row, col, enable ? state : state | GCS_READONLY);
}

void CVEXGridCtrl::EnableCellAndClear(int row, int col, BOOL enable, BOOL clear) {
  EnableCell(row, col, enable);
  if (!enable && clear) SetItemText(row, col, "");
}

void CVEXGridCtrl::EnableColumn(int col, BOOL enable) {
  // Only cells with a FindInfo entry change; the grid is redrawn once after the loop, not once per
  // cell.
  for (int row = GetFixedRowCount(); row < GetRowCount(); ++row)
    if (FindInfo(row, col) != nullptr) EnableCell(row, col, enable);
  RedrawGrid();
}

void CVEXGridCtrl::EnableRow(int row, BOOL enable) {
  for (int col = GetFixedColumnCount(); col < GetColumnCount(); ++col)
    if (FindInfo(row, col) != nullptr) EnableCell(row, col, enable);
  RedrawGrid();
}

namespace {

// The text colour of the fixed default cells, which draw the headers.
void ColourFixedDefaults(const CGridCtrl& grid, COLORREF colour) {
  // Each flag pair picks one fixed default cell; the (FALSE, FALSE) default used by ordinary cells
  // is not recoloured.
  grid.GetDefaultCell(TRUE, FALSE)->SetTextClr(colour);
  grid.GetDefaultCell(FALSE, TRUE)->SetTextClr(colour);
  grid.GetDefaultCell(TRUE, TRUE)->SetTextClr(colour);
}

}  // namespace

void CVEXGridCtrl::EnableGrid(BOOL enable) { EnableGridFrom(-1, enable); }

// With a column, every typed cell and every cell left of it follow; cells left of it that were
// enabled are read-only again afterwards. Without one (-1), only the untyped cells follow.
void CVEXGridCtrl::EnableGridFrom(int col, BOOL enable) {
  const COLORREF text = enable ? kNormalText : kDisabledText;
  // Headers are recoloured in this grid and in m_headerGrid before the body loop, so they follow
  // even when no body cell is changed.
  ColourFixedDefaults(*this, text);
  ColourFixedDefaults(m_headerGrid, text);
  const bool fromColumn = col >= 0;
  for (int row = GetFixedRowCount(); row < GetRowCount(); ++row)
    for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c) {
      const bool typed = FindInfo(row, c) != nullptr;
      // Example with col = 3 and one fixed column: columns 1 and 2 change whatever their type,
      // columns 3 and on only where FindInfo finds an entry; with col = -1 only cells without an
      // entry change.
      if (fromColumn ? (typed || c < col) : !typed) EnableCell(row, c, enable);
    }
  // Only when enabling: the cells left of col get the read-only background and bit back through
  // SetCellReadOnly, keeping the normal text colour EnableCell gave them.
  if (fromColumn && enable)
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row)
      for (int c = GetFixedColumnCount(); c < col && c < GetColumnCount(); ++c)
        SetCellReadOnly(row, c, TRUE);
  if (m_hWnd != nullptr) EnableWindow(enable);
  RedrawGrid();
}

BOOL CVEXGridCtrl::IsCellEmpty(int row, int col) const {
  // Only formula cells can be empty; any other cell, typed or not, reports FALSE even without
  // text.
  if (InfoOfType(row, col, {ctFormula}) == nullptr) return FALSE;
  return GetItemText(row, col).IsEmpty();
}

// Appearance. Fonts change only the cell's own font, copied from the one it draws with.

void CVEXGridCtrl::SetCellFont(int row, int col, LPCTSTR faceName, BOOL italic, BOOL underline,
                               int height, int weight) {
  // Starts from the font the cell draws with, so charset, width and similar fields carry over;
  // with none, nothing changes.
  const LOGFONT* effective = GetItemFont(row, col);
  if (effective == nullptr) return;
  LOGFONT font = *effective;
  // Zero-filling and copying at most LF_FACESIZE - 1 characters keeps the face terminated even
  // when faceName is longer.
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  std::strncpy(font.lfFaceName, faceName != nullptr ? faceName : "", LF_FACESIZE - 1);
  font.lfItalic = italic ? 1 : 0;
  font.lfUnderline = underline ? 1 : 0;
  font.lfWeight = weight;
  if (height != -1) font.lfHeight = height;
  SetItemFont(row, col, &font);
}

void CVEXGridCtrl::SetCellFontStyle(int row, int col, BOOL underline, BOOL italic, BOOL bold) {
  const LOGFONT* effective = GetItemFont(row, col);
  if (effective == nullptr) return;
  LOGFONT font = *effective;
  font.lfUnderline = underline ? 1 : 0;
  font.lfItalic = italic ? 1 : 0;
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  SetItemFont(row, col, &font);
}

void CVEXGridCtrl::SetCellTextColour(int row, int col, COLORREF colour) {
  SetItemFgColour(row, col, colour);
}

void CVEXGridCtrl::SetCellColours(int row, int col, COLORREF text, COLORREF background) {
  SetItemFgColour(row, col, text);
  SetItemBkColour(row, col, background);
}

void CVEXGridCtrl::SetHeaderText(int row, int col, LPCTSTR text) {
  SetItemFormat(row, col, kHeaderFormat);
  SetItemText(row, col, text);
}

void CVEXGridCtrl::SetSymbolText(int row, int col, LPCTSTR text, BOOL symbol) {
  // The face switch resets italic, underline and weight to plain before the text is set with the
  // centred single-line header format.
  SetCellFont(row, col, symbol ? "Symbol" : "Verdana", FALSE, FALSE, -1, FW_NORMAL);
  SetHeaderText(row, col, text);
}

void CVEXGridCtrl::SetSymbolString(int row, int col, LPCTSTR text, BOOL symbol) {
  SetCellFont(row, col, symbol ? "Symbol" : "Verdana", FALSE, FALSE, -1, FW_NORMAL);
  SetCellString(row, col, text);
}

void CVEXGridCtrl::SetHeaderRichText(int row, int col, LPCTSTR text) {
  if (SetCellType(row, col, ctRich) != ctRich) return;
  // Marking the cell fixed in a fixed row and copying the fixed-row default colours makes it draw
  // like a header cell.
  SetItemState(row, col, GetItemState(row, col) | GCS_FIXED | GCS_FIXEDROW);
  const CGridCell* fixedRow = GetDefaultCell(TRUE, FALSE);
  SetItemFgColour(row, col, fixedRow->GetTextClr());
  SetItemBkColour(row, col, fixedRow->GetBackClr());
  SetHeaderText(row, col, text);
}

void CVEXGridCtrl::HighlightRow(int row) {
  // Only rows between the fixed rows and the row count take part, so -1 or a stale index clears
  // the old highlight without setting a new one.
  const auto nonFixedRow = [this](int r) { return r >= GetFixedRowCount() && r < GetRowCount(); };
  if (nonFixedRow(m_highlightedRow)) {
    for (int col = GetFixedColumnCount(); col < GetColumnCount(); ++col) {
      const CGridCell* cell = GetCell(m_highlightedRow, col);
      if (IsButton(cell)) continue;
      // Check and radio cells always get kReadOnlyBack back, whatever their flag; button cells are
      // skipped in both passes and keep their colour.
      const bool greyed = HasDisabledSwitch(cell) || (cell->GetState() & GCS_READONLY) != 0;
      SetItemBkColour(m_highlightedRow, col, greyed ? kReadOnlyBack : kEditableBack);
    }
  }
  if (nonFixedRow(row)) {
    for (int col = GetFixedColumnCount(); col < GetColumnCount(); ++col) {
      const CGridCell* cell = GetCell(row, col);
      if (IsButton(cell)) continue;
      const bool readOnly = (cell->GetState() & GCS_READONLY) != 0;
      SetItemBkColour(row, col, readOnly ? kHighlightReadOnlyBack : kHighlightBack);
    }
  }
  m_highlightedRow = row;
  RedrawGrid();
}

bool CVEXGridCtrl::GetFocusCell(int& row, int& col) const {
  const CCellID focus = CGridCtrl::GetFocusCell();
  // An invalid focus cell sets both outputs to -1 and returns false.
  const bool valid = IsValid(focus) != FALSE;
  row = valid ? focus.row : -1;
  col = valid ? focus.col : -1;
  return valid;
}

int CVEXGridCtrl::GetFocusRow() const {
  int row = -1;
  int col = -1;
  GetFocusCell(row, col);
  return row;
}

int CVEXGridCtrl::GetFocusColumn() const {
  int row = -1;
  int col = -1;
  GetFocusCell(row, col);
  return col;
}
