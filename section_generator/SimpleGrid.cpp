// CSimpleGrid: entries, their cells, and the exchange with the bound variables.
#include "section_generator/SimpleGrid.h"

#include <cstring>

// RemoveAllRows frees the choice lists the grid copied; the variables bound to the entries belong
// to the caller and are left alone.
CSimpleGrid::~CSimpleGrid() {
  RemoveAllRows();
}

// ---------------------------------------------------------------------------------------------
// Entries

int CSimpleGrid::Append(LPCTSTR label, int kind, void* data, LPCTSTR format, double factor,
                        const CStringArray* choices) {
  // One slot is added to each of the six parallel arrays, so index i names the same entry in all
  // of them; the index that m_choices returns is therefore the entry's index in every array.
  m_labels.Add(label);
  m_kinds.Add(kind);
  m_data.Add(data);
  // A null format is stored as an empty string, so BuildEntry and ToCell always find a format to
  // pass to SetCellFormat.
  m_formats.Add(format != nullptr ? format : "");
  m_factors.Add(factor);
  CStringArray* copy = nullptr;
  if (choices != nullptr) {
    // The caller's list is copied, so it may go out of scope after the call; the copy is freed by
    // Replace or RemoveAllRows, and kinds without choices store nullptr.
    copy = new CStringArray;
    copy->Copy(*choices);
  }
  return static_cast<int>(m_choices.Add(copy));
}

void CSimpleGrid::Replace(int row, LPCTSTR label, int kind, void* data, LPCTSTR format,
                          double factor, const CStringArray* choices) {
  // A negative row or one at or past GetEntryCount changes nothing; Replace never appends an
  // entry.
  if (row < 0 || row >= GetEntryCount()) return;
  m_labels[row] = label;
  m_kinds[row] = kind;
  m_data[row] = data;
  m_formats[row] = format != nullptr ? format : "";
  m_factors[row] = factor;
  // The old list is freed before a new one is copied in, so a combo row turned into, say, an int
  // row keeps no choices.
  delete m_choices[row];
  m_choices[row] = nullptr;
  if (choices != nullptr) {
    m_choices[row] = new CStringArray;
    m_choices[row]->Copy(*choices);
  }
}

int CSimpleGrid::AddHeaderRow(LPCTSTR label) {
  // A header binds no variable, so ExchangeData skips it because its data is null.
  return Append(label, kHeader, nullptr, nullptr, 0.0, nullptr);
}
int CSimpleGrid::AddButtonHeaderRow(LPCTSTR label, CString* buttonText) {
  // The button text goes only one way: ToCell writes it into the cell, and ToData has no case for
  // buttons.
  return Append(label, ctButton, buttonText, nullptr, 0.0, nullptr);
}
int CSimpleGrid::AddFormulaRow(LPCTSTR label, CDouble* value, LPCTSTR format) {
  return Append(label, ctFormula, value, format, 0.0, nullptr);
}
int CSimpleGrid::AddChoiceRow(LPCTSTR label, int* index, const CStringArray& choices) {
  // A choice row binds the selected index (ctComboList), while a combo row binds the text
  // (ctCombo).
  return Append(label, ctComboList, index, nullptr, 0.0, &choices);
}
int CSimpleGrid::AddComboRow(LPCTSTR label, CString* text, const CStringArray& choices) {
  return Append(label, ctCombo, text, nullptr, 0.0, &choices);
}
int CSimpleGrid::AddDoubleRow(LPCTSTR label, double* value, LPCTSTR format, double factor) {
  // Only double rows keep a factor; every other kind stores 0.0.
  return Append(label, ctDouble, value, format, factor, nullptr);
}
int CSimpleGrid::AddCheckRow(LPCTSTR label, int* checked) {
  return Append(label, ctCheck, checked, nullptr, 0.0, nullptr);
}
int CSimpleGrid::AddIntRow(LPCTSTR label, int* value) {
  return Append(label, ctInt, value, nullptr, 0.0, nullptr);
}
int CSimpleGrid::AddTextRow(LPCTSTR label, CString* text) {
  return Append(label, ctText, text, nullptr, 0.0, nullptr);
}

void CSimpleGrid::SetHeaderRow(int row, LPCTSTR label) {
  Replace(row, label, kHeader, nullptr, nullptr, 0.0, nullptr);
}
void CSimpleGrid::SetButtonHeaderRow(int row, LPCTSTR label, CString* buttonText) {
  Replace(row, label, ctButton, buttonText, nullptr, 0.0, nullptr);
}
void CSimpleGrid::SetFormulaRow(int row, LPCTSTR label, CDouble* value, LPCTSTR format) {
  Replace(row, label, ctFormula, value, format, 0.0, nullptr);
}
void CSimpleGrid::SetChoiceRow(int row, LPCTSTR label, int* index, const CStringArray& choices) {
  Replace(row, label, ctComboList, index, nullptr, 0.0, &choices);
}
void CSimpleGrid::SetComboRow(int row, LPCTSTR label, CString* text,
                              const CStringArray& choices) {
  Replace(row, label, ctCombo, text, nullptr, 0.0, &choices);
}
void CSimpleGrid::SetDoubleRow(int row, LPCTSTR label, double* value, LPCTSTR format,
                               double factor) {
  Replace(row, label, ctDouble, value, format, factor, nullptr);
}
void CSimpleGrid::SetCheckRow(int row, LPCTSTR label, int* checked) {
  Replace(row, label, ctCheck, checked, nullptr, 0.0, nullptr);
}
void CSimpleGrid::SetIntRow(int row, LPCTSTR label, int* value) {
  Replace(row, label, ctInt, value, nullptr, 0.0, nullptr);
}
void CSimpleGrid::SetTextRow(int row, LPCTSTR label, CString* text) {
  Replace(row, label, ctText, text, nullptr, 0.0, nullptr);
}

void CSimpleGrid::RemoveAllRows() {
  // Each owned list is deleted before the arrays are emptied; null slots are harmless to delete.
  for (INT_PTR i = 0; i < m_choices.GetSize(); ++i) delete m_choices[i];
  m_choices.RemoveAll();
  m_labels.RemoveAll();
  m_kinds.RemoveAll();
  m_data.RemoveAll();
  m_formats.RemoveAll();
  m_factors.RemoveAll();
}

// ---------------------------------------------------------------------------------------------
// Cells

void CSimpleGrid::BuildGrid() {
  const int n = GetEntryCount();
  // Cells kept from an earlier layout would keep their class, type record, state and font (a
  // header's value cell would still be the button that was there): every layout starts from
  // new cells, as a grid that never showed anything else would.
  SetNumberOfRows(0);
  // With LabelRow, ValueRow and their column partners, a horizontal grid of 3 entries puts labels
  // at (0,0), (0,1) and (0,2) and values at (1,0), (1,1) and (1,2); a vertical grid puts entry 2
  // at (2,0) and (2,1).
  if (m_horizontal != 0) {
    SetupGrid(2, n, 0, 0);
    for (int col = 0; col < n; ++col) SetColumnWeight(col, 100);
  } else {
    SetupGrid(n, 2, 0, 0);
    SetColumnWeight(0, 100);
    SetColumnWeight(1, 100);
  }
  // Entries are built only after the grid has its final size, since BuildEntry addresses cells by
  // row and column.
  for (int i = 0; i < n; ++i) BuildEntry(i);
  // A horizontal grid without entries has no column 0 to carry the title.
  if (!m_title.IsEmpty() && m_groupTitles.GetSize() > 0) SetColumnGroupTitle(0, m_title);
  FitColumnsToWidth();
}

// Sets the label, locks it, and gives the value cell its type, format or options; no value is
// written here, as ExchangeData(0) fills the cells.
void CSimpleGrid::BuildEntry(int i) {
  const int labelRow = LabelRow(i), labelCol = LabelCol(i);
  const int row = ValueRow(i), col = ValueCol(i);
  SetItemText(labelRow, labelCol, m_labels[i]);
  SetCellReadOnly(labelRow, labelCol, TRUE);
  const int kind = m_kinds[i];
  if (kind == kHeader) {
    // Bold in another face, the rest of the cell's font (its height above all) kept.
    if (const LOGFONT* current = GetItemFont(labelRow, labelCol)) {
      LOGFONT font = *current;
      // strncpy does not terminate a truncated copy, so the last byte is set explicitly; an
      // lfWeight of 700 is bold.
      std::strncpy(font.lfFaceName, "Arial", sizeof(font.lfFaceName) - 1);
      font.lfFaceName[sizeof(font.lfFaceName) - 1] = '\0';
      font.lfWeight = 700;
      SetItemFont(labelRow, labelCol, &font);
    }
    // A plain cell, whatever the row was before the grid was rebuilt for another type.
    SetCellType(row, col, ctText);
    SetItemText(row, col, "");
    SetCellReadOnly(row, col, TRUE);
    return;
  }
  SetCellType(row, col, kind);
  // Doubles are read with "%lf" and shown through the entry's format and factor.
  if (kind == ctDouble) SetCellFormat(row, col, "%lf", m_formats[i], m_factors[i]);
  // Choice and combo entries added through AddChoiceRow or AddComboRow always carry a list, since
  // those calls take it by reference.
  if ((kind == ctCombo || kind == ctComboList) && m_choices[i] != nullptr)
    SetComboOptions(row, col, *m_choices[i]);
}

// ---------------------------------------------------------------------------------------------
// Exchange

int CSimpleGrid::ExchangeData(int toData) {
  // Entries with null data are skipped in both directions, and the result is 1 whatever the
  // entries hold.
  for (int i = 0; i < GetEntryCount(); ++i) {
    if (m_data[i] == nullptr) continue;
    if (toData != 0)
      ToData(i);
    else
      ToCell(i);
  }
  return 1;
}

// The pointer is cast by the kind stored with it, so a variable must be of the type its Add or Set
// call declared.
void CSimpleGrid::ToData(int i) {
  const int row = ValueRow(i), col = ValueCol(i);
  void* data = m_data[i];
  switch (m_kinds[i]) {
    case ctText:
      *static_cast<CString*>(data) = GetCellString(row, col);
      break;
    case ctInt:
      *static_cast<int*>(data) = GetCellInt(row, col);
      break;
    case ctDouble:
      *static_cast<double*>(data) = GetCellDouble(row, col);
      break;
    case ctCheck:
      *static_cast<int*>(data) = GetCheck(row, col);
      break;
    case ctCombo:
      *static_cast<CString*>(data) = GetComboText(row, col);
      break;
    case ctComboList:
      *static_cast<int*>(data) = GetComboIndex(row, col);
      break;
    case ctFormula:
      // Value, expression and the parser the cell's formula is bound to.
      *static_cast<CDouble*>(data) = GetCellCDouble(row, col);
      break;
    default:  // buttons and headers give nothing back
      break;
  }
}

void CSimpleGrid::ToCell(int i) {
  const int row = ValueRow(i), col = ValueCol(i);
  void* data = m_data[i];
  switch (m_kinds[i]) {
    case ctText:
      SetCellString(row, col, *static_cast<CString*>(data));
      break;
    case ctInt:
      SetCellInt(row, col, *static_cast<int*>(data));
      break;
    case ctDouble:
      // The format is set again before every write, so the value shown uses this entry's format
      // and factor.
      SetCellFormat(row, col, "%lf", m_formats[i], m_factors[i]);
      SetCellDouble(row, col, *static_cast<double*>(data));
      break;
    case ctCheck:
      SetCheck(row, col, *static_cast<int*>(data));
      break;
    case ctCombo:
      SetComboText(row, col, *static_cast<CString*>(data));
      break;
    case ctComboList:
      SetComboIndex(row, col, *static_cast<int*>(data));
      break;
    case ctButton:
      SetButtonText(row, col, *static_cast<CString*>(data));
      break;
    case ctFormula:
      // Formula entries store a factor of 0.0 from Append; 1.0 is passed here instead.
      SetCellFormat(row, col, "%lf", m_formats[i], 1.0);
      SetCellCDouble(row, col, *static_cast<CDouble*>(data));
      break;
    default:
      break;
  }
}
