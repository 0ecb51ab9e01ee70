// CPropertyGrid's hooks.
#include "section_generator/PropertyGrid.h"

#include "section_generator/DlgEdit.h"

// Changed choice is applied at once through the dialog's Refresh(1).
void CPropertyGrid::OnComboSelChanged(int, int, int) {
  if (m_pDlg != nullptr) m_pDlg->Refresh(1);
}

// Column is ignored; the dialog fills the chapter shown in that row.
void CPropertyGrid::OnButtonClicked(int row, int) {
  if (m_pDlg != nullptr) m_pDlg->OnPickDatabaseProfile(row);
}

void CPropertyGrid::OnValueChanged(int, int, int) {
  if (m_pDlg != nullptr) m_pDlg->Refresh(1);
}
