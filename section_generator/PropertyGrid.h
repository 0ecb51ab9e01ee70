// CPropertyGrid: the section edit dialog's property grid. Every finished edit and changed choice
// makes the dialog apply the values; a button asks it to pick a profile for the button's row.
#pragma once

#include "section_generator/SimpleGrid.h"

class CDlgEdit;

class CPropertyGrid : public CSimpleGrid {
 public:
  void OnComboSelChanged(int row, int col, int index) override;
  void OnButtonClicked(int row, int col) override;
  void OnValueChanged(int row, int col, int type) override;

  CDlgEdit* m_pDlg = nullptr;  // not owned; NULL tells no one
};
