// CSetupInfo: the installation data in its edit, and the copy button.
#include "suite_services/setup_info.h"

#include "outside/parlance/parlance.h"
#include "suite_services/about_info.h"
#include "suite_services/about_resource.h"
#include "suite_services/version_check.h"

BEGIN_MESSAGE_MAP(CSetupInfo, CDialog)
  ON_BN_CLICKED(IDC_SETUPINFO_COPY, OnCopy)
END_MESSAGE_MAP()

CSetupInfo::CSetupInfo(CWnd* parent) : CDialog(IDD_SETUPINFO, parent) {}

void CSetupInfo::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_SETUPINFO_TEXT, m_edit);
}

BOOL CSetupInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  PRL_HWNDTranslate("VEX Eingabe", "kamsel", "SetupInfo", m_hWnd);
  CVersionCheck check;
  check.ReadInstalledVersions();
  const CString text = SetupInfoText(check);

  CEdit* edit = &m_edit;
  // The values start at 200 average characters of the edit's font, counted in the dialog
  // units tab stops are given in.
  int average = 0;
  if (CDC* dc = edit->GetDC()) {
    CFont* previous = dc->SelectObject(edit->GetFont());
    TEXTMETRIC metrics{};
    if (dc->GetTextMetrics(&metrics)) average = metrics.tmAveCharWidth;
    dc->SelectObject(previous);
    edit->ReleaseDC(dc);
  }
  CRect tenUnits(0, 0, 10, 0);
  MapDialogRect(&tenUnits);
  if (average > 0 && tenUnits.Width() > 0) edit->SetTabStops(200 * average / tenUnits.Width());
  edit->SetWindowText(text);
  return TRUE;
}

void CSetupInfo::OnCopy() {
  m_edit.SetSel(0, -1);
  m_edit.SendMessage(WM_COPY);
  m_edit.SetSel(-1, 0);
}
