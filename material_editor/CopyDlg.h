// CCopyDlg: asks for the new name, the target database and the priority of a material object
// that is copied; shows the path of the object it copies.
#pragma once

#include "platform/ui/afxwin.h"

class CCopyDlg : public CDialog {
 public:
  enum {
    IDD = 129,
    IDC_COPY_KAT = 1013,
    IDC_COPY_UKAT = 1014,
    IDC_COPY_NORM = 1015,
    IDC_COPY_SOURCE = 1016,
    IDC_COPY_NEWNAME = 1017,
    IDC_COPY_USERDB = 1018,
    IDC_COPY_PRIORITY = 1019,
  };

  explicit CCopyDlg(CWnd* parent = nullptr);

  CString m_kat;
  CString m_ukat;
  CString m_norm;
  CString m_sourceName;
  CString m_newName;
  CString m_priority;
  int m_userDatabase = 1;  // the check box: the copy goes into the user database
  int m_makerMode = 0;     // only the maker chooses the target database and the priority

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
};
