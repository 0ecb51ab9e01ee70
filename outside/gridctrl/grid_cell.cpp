// CGridCell: properties, drawing of a text cell, and its in-place edit.
#include "outside/gridctrl/grid_cell.h"

#include "outside/gridctrl/grid_ctrl.h"
#include "outside/gridctrl/in_place_edit.h"

// Lets cells be created from their runtime class.
IMPLEMENT_DYNCREATE(CGridCell, CObject)

CGridCell::CGridCell() = default;
CGridCell::~CGridCell() = default;

// Copies the text, state, format, colours, font and margin. The grid and position the cell belongs
// to are not copied.
void CGridCell::CopyProperties(const CGridCell& from) {
  SetText(from.GetText());
  m_state = from.m_state;
  m_format = from.m_format;
  m_textColour = from.m_textColour;
  m_backColour = from.m_backColour;
  m_font = from.m_font;
  m_margin = from.m_margin;
}

// NULL drops the cell's own font, so the default cell's font applies again.
void CGridCell::SetFont(const LOGFONT* font) {
  if (font != nullptr)
    m_font = *font;
  else
    m_font.reset();
}

namespace {

// The default cell that stands behind (row, col), or NULL without a grid.
const CGridCell* DefaultFor(const CGridCtrl* grid, int row, int col) {
  // A negative row or column counts as not fixed when the default cell is chosen.
  if (grid == nullptr) return nullptr;
  return grid->GetDefaultCell(row >= 0 && row < grid->GetFixedRowCount(),
                              col >= 0 && col < grid->GetFixedColumnCount());
}

}  // namespace

COLORREF CGridCell::EffectiveTextColour(int row, int col) const {
  // Checks the cell's own colour first, then the default cell's, then the system window-text
  // colour. The default cell is skipped when it is this very cell, whose colour was just checked.
  if (m_textColour != CLR_DEFAULT) return m_textColour;
  const CGridCell* fallback = DefaultFor(m_grid, row, col);
  if (fallback != nullptr && fallback != this && fallback->m_textColour != CLR_DEFAULT)
    return fallback->m_textColour;
  return GetSysColor(COLOR_WINDOWTEXT);
}

COLORREF CGridCell::EffectiveBackColour(int row, int col) const {
  if (m_backColour != CLR_DEFAULT) return m_backColour;
  const CGridCell* fallback = DefaultFor(m_grid, row, col);
  if (fallback != nullptr && fallback != this && fallback->m_backColour != CLR_DEFAULT)
    return fallback->m_backColour;
  return GetSysColor(COLOR_WINDOW);
}

// Falls back to the default cell's font. The result is null when neither cell has a font set.
const LOGFONT* CGridCell::EffectiveFont() const {
  if (m_font) return &*m_font;
  const CGridCell* fallback = DefaultFor(m_grid, m_row, m_col);
  return fallback != nullptr ? fallback->GetFont() : nullptr;
}

void CGridCell::DrawBackground(CDC* dc, int row, int col, CRect& rect, BOOL erase) {
  // A cell counts as fixed by its own state flag or by its position in the grid's fixed rows or
  // columns.
  const bool fixed = (m_state & GCS_FIXED) != 0 || (m_grid != nullptr && m_grid->IsFixedCell(row, col));
  // Only selected or drop-target cells that are neither fixed nor focused take the highlight
  // colour.
  const bool highlighted = !fixed && (IsSelected() || IsDropHighlighted()) && !IsFocused();
  if (erase) {
    const COLORREF back = highlighted ? GetSysColor(COLOR_HIGHLIGHT) : EffectiveBackColour(row, col);
    dc->FillSolidRect(&rect, back);
  }
  if (fixed) {
    CRect edge = rect;
    dc->DrawEdge(&edge, BDR_RAISEDINNER, BF_RECT);
  } else if (IsFocused()) {
    // The focus cell is framed rather than highlighted, so its text stays readable.
    CBrush frame(GetSysColor(COLOR_WINDOWTEXT));
    dc->FrameRect(&rect, &frame);
  }
  // rect is a reference, so Draw receives the area shrunk by 1 inside the edge or frame.
  rect.DeflateRect(1, 1);
}

void CGridCell::DrawCellText(CDC* dc, int row, int col, const CRect& rect, LPCTSTR text,
                             DWORD format) {
  // Empty text or an empty rectangle draws nothing and changes nothing in the DC.
  if (text == nullptr || *text == '\0' || rect.IsRectEmpty()) return;
  const bool fixed = (m_state & GCS_FIXED) != 0 || (m_grid != nullptr && m_grid->IsFixedCell(row, col));
  const bool highlighted = !fixed && (IsSelected() || IsDropHighlighted()) && !IsFocused();
  dc->SetTextColor(highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : EffectiveTextColour(row, col));
  dc->SetBkMode(TRANSPARENT);
  HGDIOBJ oldFont = nullptr;
  // The old font is put back only when a font was selected here.
  if (m_grid != nullptr) oldFont = dc->SelectObject(m_grid->FontFor(EffectiveFont()));
  CRect textRect = rect;
  dc->DrawText(text, -1, &textRect, format);
  if (oldFont != nullptr) dc->SelectObject(oldFont);
}

BOOL CGridCell::Draw(CDC* dc, int row, int col, CRect rect, BOOL erase) {
  if (dc == nullptr) return FALSE;
  DrawBackground(dc, row, col, rect, erase);
  CRect textRect = rect;
  // Background drawing already took 1 pixel, so margin - 1 makes the total horizontal inset equal
  // the margin. A margin of 4 gives 1 + 3.
  textRect.DeflateRect(static_cast<int>(m_margin) - 1, 0);
  DrawCellText(dc, row, col, textRect, GetText(), m_format);
  return TRUE;
}

BOOL CGridCell::GetTextRect(LPRECT rect) {
  if (rect == nullptr) return FALSE;
  CRect inner(*rect);
  // Only the sides are inset. A 6-pixel-wide cell with a margin of 4 becomes empty and returns
  // FALSE.
  inner.DeflateRect(static_cast<int>(m_margin), 0);
  *rect = inner;
  return !inner.IsRectEmpty();
}

CSize CGridCell::GetCellExtent(CDC* dc) {
  const int margin = static_cast<int>(m_margin);
  // Without a DC or a grid, the extent is the margins alone.
  if (dc == nullptr || m_grid == nullptr) return CSize(2 * margin, 2 * margin);
  HGDIOBJ oldFont = dc->SelectObject(m_grid->FontFor(EffectiveFont()));
  const CString text = GetText();
  // An empty text is measured as " " so that the height is still one line. Its width is then set
  // to 0 below.
  CSize size = dc->GetTextExtent(text.IsEmpty() ? CString(" ") : text);
  dc->SelectObject(oldFont);
  if (text.IsEmpty()) size.cx = 0;
  return CSize(size.cx + 2 * margin, size.cy + 2 * margin);
}

// A click does nothing on a plain text cell.
void CGridCell::OnClick(CPoint) {}

CInPlaceEditor* CGridCell::Edit(int row, int col, CRect rect, CPoint, UINT id, UINT key) {
  if (m_grid == nullptr) return nullptr;
  // The editor starts with the current text. On success it is returned to the caller.
  auto* editor = new CInPlaceEdit(m_grid, row, col, GetText());
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  // The editor uses the cell's alignment: DT_RIGHT becomes ES_RIGHT, otherwise DT_CENTER becomes
  // ES_CENTER, otherwise the text is left-aligned.
  if ((m_format & DT_RIGHT) != 0)
    style |= ES_RIGHT;
  else if ((m_format & DT_CENTER) != 0)
    style |= ES_CENTER;
  // If the editor window cannot be created, the editor is deleted and null is returned.
  if (!editor->CreateEditor(rect, style, id, EffectiveFont(), key)) {
    delete editor;
    return nullptr;
  }
  return editor;
}
