// CDlgEdit.
#include "section_generator/DlgEdit.h"

CDlgEdit::CDlgEdit(CWnd* parent) : CDialog(IDD, parent) {
  m_grid.m_pDlg = this;
}

// FIXME: the dialog's refresh comes with the dialog itself.
void CDlgEdit::Refresh(int) {}

// FIXME: the profile pick comes with the profile databases.
void CDlgEdit::OnPickDatabaseProfile(int) {}
