// The grid in which the material editor shows and edits the properties of one material object,
// one row per property. The dialog fills the arrays through the entry calls, ExchangeData(FALSE)
// moves them into the cells and ExchangeData(TRUE) back. Formula rows are recomputed while the
// user types.
#pragma once

#include "common/VEXGridCtrl.h"
#include "material_editor/FenuValueText.h"
#include "platform/base/afx.h"

class CFenuGrid : public CVEXGridCtrl {
 public:
  enum { kValueCount = 9, kColumnCount = 16 };

  struct Entry {
    CString shortName;
    CString name;  // untranslated: the catalogue's key
    CString formula;
    int formulaFlag = 0;
    CString values[kValueCount];  // "Wert01" to "Wert09"
    CString dimension;
    CString unit;
    CString levelName;
  };

  CFenuGrid();

  // The row of an Eigenschaft element: its attributes, and the "Name" of the level that holds it.
  static Entry EntryFromProperty(int element);

  void SetMakerMode(int on) { m_makerMode = on; }
  void SetUserObject(int on) { m_userObject = on; }
  int GetMakerMode() const { return m_makerMode; }
  int GetUserObject() const { return m_userObject; }

  void ClearEntries();
  void AddEntry(const Entry& entry);
  int GetEntryCount() const { return static_cast<int>(m_names.GetSize()); }
  Entry GetEntry(int index) const;

  void BuildGrid() override;
  void InitRow(int row) override;
  void OnCheckChanged(int row, int col) override;
  void OnValueChanged(int row, int col, int type) override;
  virtual int ExchangeData(BOOL save);

 private:
  BOOL Editable() const { return m_makerMode || m_userObject; }
  BOOL RowHasFormula(int row) { return GetCheck(row, 2) != 0; }
  void RecomputeFormulaRows();
  CString ShownFirstValue(int entry) const;

  CStringArray m_shortNames;
  CStringArray m_names;
  CStringArray m_formulas;
  CArray<int> m_formulaFlags;
  CStringArray m_values[kValueCount];
  CStringArray m_dimensions;
  CStringArray m_units;
  CStringArray m_levelNames;
  // "Wert01" as the dialog loaded it, and the text column 4 shows for it; a cell that still shows
  // that text leaves the value held in m_values[0] as it is.
  CStringArray m_loadedValues;
  CStringArray m_shownValues;
  int m_makerMode = 0;
  int m_userObject = 0;
};
