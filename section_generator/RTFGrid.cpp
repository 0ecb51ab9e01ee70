// CRTFGrid and its cells.
#include "section_generator/RTFGrid.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/SortHelpers.h"
#include "outside/rubrel/rubrel.h"

namespace {

// Texts and units go into RTF: a backslash would start a control word and a brace would
// unbalance the groups, which makes some readers refuse the whole file.
CString EscapeRtf(LPCTSTR text) {
  // A null text gives an empty result; "a{b}" becomes "a\{b\}".
  CString escaped;
  for (LPCTSTR p = text; p != nullptr && *p != '\0'; ++p) {
    if (*p == '\\' || *p == '{' || *p == '}') escaped += '\\';
    escaped += *p;
  }
  return escaped;
}

// Keeps "5.00 mm" spaced while a cell without unit ends at its number.
LPCTSTR UnitBlank(const CString& unit) {
  return unit.IsEmpty() ? "" : " ";
}

}  // namespace

// ---- cells ----

CString CRTFGrid::CGridEntry::GetPrefix() const {
  // Only one alignment is written, centre before right before left; each control word ends with a
  // space so following text is not read as part of it.
  CString prefix;
  if (m_nFlags & kCentre)
    prefix = "\\qc ";
  else if (m_nFlags & kRight)
    prefix = "\\qr ";
  else if (m_nFlags & kLeft)
    prefix = "\\ql ";
  if (m_nFlags & kBold) prefix += "\\b ";
  if (m_nFlags & kItalic) prefix += "\\i ";
  return prefix;
}

CRTFGrid::CGridString::CGridString(LPCTSTR text, int flags)
    : CGridEntry(kKindText, flags), m_strText(text) {}

void CRTFGrid::CGridString::WriteRTF() const {
  CString text;
  text.Format("%s%s", (LPCTSTR)GetPrefix(), (LPCTSTR)EscapeRtf(m_strText));
  vx_rtf_write(text);
}

void CRTFGrid::CGridString::GetDisplayText(CString& text) const {
  text = m_strText;
}

CString CRTFGrid::CGridString::GetSortText() const {
  return m_strText;
}

CRTFGrid::CGridInt::CGridInt(LONG value, int flags, LPCTSTR text)
    : CGridEntry(kKindInt, flags), m_nValue(value), m_strText(text) {}

void CRTFGrid::CGridInt::WriteRTF() const {
  CString text;
  text.Format("%s%ld", (LPCTSTR)GetPrefix(), m_nValue);
  vx_rtf_write(text);
}

void CRTFGrid::CGridInt::GetDisplayText(CString& text) const {
  text.Format("%ld", m_nValue);
}

CString CRTFGrid::CGridInt::GetSortText() const {
  CString text;
  text.Format("%ld", m_nValue);
  return text;
}

CRTFGrid::CGridDouble::CGridDouble(double value, LPCTSTR unit, BOOL scientific, int decimals,
                                   int flags)
    : CGridEntry(kKindDouble, flags),
      m_dValue(value),
      m_strUnit(unit),
      m_bScientific(scientific),
      m_nDecimals(decimals) {}

// Scientific cells carry no alignment prefix. Zero, non-finite values and magnitudes from 0.01
// up to 10^decimals are written plainly; the others as mantissa, centred dot and a raised power
// of ten, where the exponent comes from the magnitude and the mantissa keeps the sign.
void CRTFGrid::CGridDouble::WriteRTF() const {
  // Values within 1e-12 of zero become exactly 0, so rounding noise is written plainly instead of
  // as a tiny power of ten.
  const double value = std::fabs(m_dValue) < 1e-12 ? 0.0 : m_dValue;
  const double magnitude = std::fabs(value);
  const CString unit = EscapeRtf(m_strUnit);
  CString text;
  if (!m_bScientific) {
    text.Format("%s%.*lf%s%s", (LPCTSTR)GetPrefix(), m_nDecimals, value, UnitBlank(unit),
                (LPCTSTR)unit);
  } else if (value != 0 && std::isfinite(value) &&
             (magnitude > std::pow(10.0, m_nDecimals) || magnitude < 0.01)) {
    // Example with 2 decimals: 12345 exceeds 10^2, log10 is 4.09, exponent 4, mantissa written as
    // 1.23; 0.005 has log10 -2.3, truncated to -2 and lowered to -3, mantissa 5.00.
    LONG exponent = static_cast<LONG>(std::log10(magnitude));
    if (magnitude < 0.01) exponent -= 1;
    text.Format("%.*lf%c10{\\super %ld}%s%s", m_nDecimals, value / std::pow(10.0, exponent),
                static_cast<char>(183), exponent, UnitBlank(unit), (LPCTSTR)unit);
  } else {
    text.Format("%.*lf%s%s", m_nDecimals, value, UnitBlank(unit), (LPCTSTR)unit);
  }
  vx_rtf_write(text);
}

void CRTFGrid::CGridDouble::GetDisplayText(CString& text) const {
  text.Format("%.*lf%s%s", m_nDecimals, m_dValue, UnitBlank(m_strUnit), (LPCTSTR)m_strUnit);
}

CString CRTFGrid::CGridDouble::GetSortText() const {
  CString text;
  // Sort text uses the shortest general form, not the display decimals, so values rounding to the
  // same display still sort apart.
  text.Format("%lg", m_dValue);
  return text;
}

// ---- the table ----

CRTFGrid::~CRTFGrid() {
  DeleteCells();
}

void CRTFGrid::DeleteCells() {
  // Grid owns every cell object; null entries are skipped by delete.
  for (int i = 0; i < m_Cells.GetSize(); ++i) delete m_Cells[i];
  m_Cells.RemoveAll();
}

void CRTFGrid::Init(int rows, int cols, double totalWidth) {
  DeleteCells();
  rows = rows > 0 ? rows : 0;
  cols = cols > 0 ? cols : 0;
  // Guards the product rows * cols used for the cell array size; an oversized grid is left with no
  // rows or columns.
  if (static_cast<long long>(rows) * cols > INT_MAX) rows = cols = 0;
  m_nRows = rows;
  m_nCols = cols;
  m_dTotalWidth = totalWidth;
  m_Cells.SetSize(rows * cols);
  m_ColWidths.SetSize(cols);
  m_ColVisible.SetSize(cols);
  m_RowVisible.SetSize(rows);
  for (int col = 0; col < cols; ++col) {
    // Widths are relative weights: WriteRTF scales them to the total width, so equal defaults give
    // equal columns.
    m_ColWidths[col] = 10;
    m_ColVisible[col] = 1;
  }
  for (int row = 0; row < rows; ++row) m_RowVisible[row] = 1;
}

int CRTFGrid::AddRow() {
  // One row of new cell slots is appended at the end; returns the index the row gets.
  m_Cells.SetSize(m_Cells.GetSize() + m_nCols);
  m_RowVisible.Add(1);
  return m_nRows++;
}

void CRTFGrid::Clear() {
  DeleteCells();
  m_ColWidths.RemoveAll();
  m_ColVisible.RemoveAll();
  m_RowVisible.RemoveAll();
  m_nRows = m_nCols = 0;
  // Clear also restores width sharing, which Init leaves as it was.
  bShareWidth = 1;
}

void CRTFGrid::SetColWidth(int col, int width) {
  if (col >= 0 && col < m_nCols) m_ColWidths[col] = width;
}

void CRTFGrid::SetColVisible(int col, BOOL visible) {
  if (col >= 0 && col < m_nCols) m_ColVisible[col] = visible;
}

void CRTFGrid::SetRowVisible(int row, BOOL visible) {
  if (row >= 0 && row < m_nRows) m_RowVisible[row] = visible;
}

void CRTFGrid::SetCell(int row, int col, CGridEntry* cell) {
  // Grid takes the cell in every case, so a cell aimed outside the grid is deleted here rather
  // than leaked.
  if (!IsInside(row, col)) {
    delete cell;
    return;
  }
  CGridEntry*& place = m_Cells[row * m_nCols + col];
  // Setting the same pointer again must not delete the cell that is being kept.
  if (place != cell) delete place;
  place = cell;
}

void CRTFGrid::SetString(int row, int col, LPCTSTR text, int flags) {
  SetCell(row, col, new CGridString(text, flags));
}

void CRTFGrid::SetInt(int row, int col, LONG value, int flags, LPCTSTR text) {
  SetCell(row, col, new CGridInt(value, flags, text));
}

void CRTFGrid::SetDouble(int row, int col, double value, LPCTSTR unit, BOOL scientific,
                         int decimals, int flags) {
  SetCell(row, col, new CGridDouble(value, unit, scientific, decimals, flags));
}

void CRTFGrid::SetCellFlags(int row, int col, int flags) {
  if (CGridEntry* cell = GetCell(row, col)) cell->SetFlags(flags);
}

void CRTFGrid::SetColFlags(int col, int flags) {
  // Only cells that exist take the flags; empty places stay empty.
  for (int row = 0; row < m_nRows; ++row) SetCellFlags(row, col, flags);
}

void CRTFGrid::SetRowFlags(int row, int flags) {
  for (int col = 0; col < m_nCols; ++col) SetCellFlags(row, col, flags);
}

CRTFGrid::CGridEntry* CRTFGrid::GetCell(int row, int col) const {
  return IsInside(row, col) ? m_Cells[row * m_nCols + col] : nullptr;
}

int CRTFGrid::GetColWidth(int col) const {
  return col >= 0 && col < m_nCols ? m_ColWidths[col] : 0;
}

BOOL CRTFGrid::IsColVisible(int col) const {
  return col >= 0 && col < m_nCols ? m_ColVisible[col] : FALSE;
}

BOOL CRTFGrid::IsRowVisible(int row) const {
  return row >= 0 && row < m_nRows ? m_RowVisible[row] : FALSE;
}

void CRTFGrid::WriteRTF() {
  double sum = 0;
  std::vector<double> widths;
  for (int col = 0; col < m_nCols; ++col) {
    // With width sharing, hidden columns leave the sum, so visible ones widen to fill the total;
    // e.g. weights 10, 10, 20 with the third hidden and total 8000 give 4000 each, without sharing
    // 2000 each.
    if (m_ColVisible[col] || !bShareWidth) sum += m_ColWidths[col];
  }
  // No width to share means no table is written at all.
  if (sum == 0) return;
  for (int col = 0; col < m_nCols; ++col) {
    if (m_ColVisible[col]) widths.push_back(m_ColWidths[col] * m_dTotalWidth / sum);
  }
  vx_rtf_table(static_cast<int>(widths.size()), widths.data());
  for (int row = 0; row < m_nRows; ++row) {
    if (!m_RowVisible[row]) continue;
    bool rowBegun = false;
    for (int col = 0; col < m_nCols; ++col) {
      if (!m_ColVisible[col]) continue;
      const CGridEntry* cell = GetCell(row, col);
      if (cell == nullptr) {
        vx_rtf_write("");
        continue;
      }
      // Row is begun at its first present visible cell, whose row flag decides the argument of
      // vx_rtf_row.
      if (!rowBegun) vx_rtf_row((cell->GetFlags() & kRowFlag) ? 1 : 0);
      rowBegun = true;
      cell->WriteRTF();
    }
  }
  vx_rtf_table_end();
}

void CRTFGrid::AppendText(CString& text) {
  // Plain text keeps hidden columns but skips hidden rows; cells are separated by tabs and empty
  // cells add nothing between them.
  for (int row = 0; row < m_nRows; ++row) {
    if (!m_RowVisible[row]) continue;
    for (int col = 0; col < m_nCols; ++col) {
      if (col > 0) text += '\t';
      CString cellText;
      if (const CGridEntry* cell = GetCell(row, col)) cell->GetDisplayText(cellText);
      text += cellText;
    }
    text += '\n';
  }
}

CString CRTFGrid::GetSortText(int row, int col) const {
  const CGridEntry* cell = GetCell(row, col);
  return cell != nullptr ? cell->GetSortText() : CString();
}

// Each row's key packs both sort texts and the row number, so the sort of plain texts gives the
// row order; the number is read back after the last "|", which a sort text may contain too.
void CRTFGrid::SortRows(int first, int last, int colA, int colB, int direction) {
  // Range is clamped to existing rows; an empty range after clamping leaves the grid untouched.
  first = first > 0 ? first : 0;
  last = last < m_nRows - 1 ? last : m_nRows - 1;
  if (first > last) return;
  CStringArray keys;
  for (int row = first; row <= last; ++row) {
    CString key;
    // Row 7 with sort texts "Steel" and "12" gets the key "Steel|12|7".
    key.Format("%s|%s|%ld", (LPCTSTR)GetSortText(row, colA), (LPCTSTR)GetSortText(row, colB),
               static_cast<LONG>(row));
    keys.Add(key);
  }
  SortStringArray(keys, direction);
  std::vector<CGridEntry*> sorted;
  for (int i = 0; i < keys.GetSize(); ++i) {
    const int row = atoi(keys[i].Mid(keys[i].ReverseFind('|') + 1));
    // Cell pointers are collected whole rows at a time in sorted order, then written back from the
    // first row, so cells move without being copied or deleted.
    for (int col = 0; col < m_nCols; ++col) sorted.push_back(m_Cells[row * m_nCols + col]);
  }
  for (size_t i = 0; i < sorted.size(); ++i)
    m_Cells[first * m_nCols + static_cast<int>(i)] = sorted[i];
}
