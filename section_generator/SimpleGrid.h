// CSimpleGrid: the extended grid as a list of properties. Each entry is a label and one value
// cell of a given kind, bound to a variable of the caller; ExchangeData copies between the cells
// and the variables. Entries are one per row (label, value) or, with m_horizontal, one per
// column (label above value).
#pragma once

#include "common/VEXGridCtrl.h"
#include "platform/base/afx.h"

class CSimpleGrid : public CVEXGridCtrl {
 public:
  // The kinds beyond the grid's cell types.
  enum { kHeader = 8 };

  CSimpleGrid() = default;
  ~CSimpleGrid() override;
  CSimpleGrid(const CSimpleGrid&) = delete;
  CSimpleGrid& operator=(const CSimpleGrid&) = delete;

  // Each appends one entry and returns its index. Choice lists are copied.
  int AddHeaderRow(LPCTSTR label);
  int AddButtonHeaderRow(LPCTSTR label, CString* buttonText);
  int AddFormulaRow(LPCTSTR label, CDouble* value, LPCTSTR format);
  int AddChoiceRow(LPCTSTR label, int* index, const CStringArray& choices);
  int AddComboRow(LPCTSTR label, CString* text, const CStringArray& choices);
  int AddDoubleRow(LPCTSTR label, double* value, LPCTSTR format, double factor);
  int AddCheckRow(LPCTSTR label, int* checked);
  int AddIntRow(LPCTSTR label, int* value);
  int AddTextRow(LPCTSTR label, CString* text);

  // Each makes an existing entry one of its kind; an index beyond the last entry is ignored.
  void SetHeaderRow(int row, LPCTSTR label);
  void SetButtonHeaderRow(int row, LPCTSTR label, CString* buttonText);
  void SetFormulaRow(int row, LPCTSTR label, CDouble* value, LPCTSTR format);
  void SetChoiceRow(int row, LPCTSTR label, int* index, const CStringArray& choices);
  void SetComboRow(int row, LPCTSTR label, CString* text, const CStringArray& choices);
  void SetDoubleRow(int row, LPCTSTR label, double* value, LPCTSTR format, double factor);
  void SetCheckRow(int row, LPCTSTR label, int* checked);
  void SetIntRow(int row, LPCTSTR label, int* value);
  void SetTextRow(int row, LPCTSTR label, CString* text);

  // Deletes the choice lists and every entry.
  void RemoveAllRows();
  int GetEntryCount() const { return static_cast<int>(m_labels.GetSize()); }

  // Lays the entries out as cells: read-only labels, typed value cells.
  void BuildGrid() override;
  // toData non-zero: value cells into the variables; 0: variables into the cells. Returns 1.
  virtual int ExchangeData(int toData);

  int m_horizontal = 0;
  CString m_title;  // when not empty, the group title of column 0

 protected:
  // The cell of entry i's label or value.
  int LabelRow(int i) const { return m_horizontal != 0 ? 0 : i; }
  int LabelCol(int i) const { return m_horizontal != 0 ? i : 0; }
  int ValueRow(int i) const { return m_horizontal != 0 ? 1 : i; }
  int ValueCol(int i) const { return m_horizontal != 0 ? i : 1; }

  // One entry in each array, parallel by index.
  CStringArray m_labels;
  CArray<int> m_kinds;
  CArray<void*> m_data;  // CString*, int*, double* or CDouble* by kind; NULL for a header
  CStringArray m_formats;
  CArray<double> m_factors;
  CArray<CStringArray*> m_choices;  // owned

 private:
  int Append(LPCTSTR label, int kind, void* data, LPCTSTR format, double factor,
             const CStringArray* choices);
  void Replace(int row, LPCTSTR label, int kind, void* data, LPCTSTR format, double factor,
               const CStringArray* choices);
  void BuildEntry(int i);
  void ToData(int i);
  void ToCell(int i);
};
