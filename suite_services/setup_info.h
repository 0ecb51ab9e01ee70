// CSetupInfo: the installation data of this computer as text the user copies to the
// clipboard for a support request.
#pragma once

#include "platform/ui/afxwin.h"

class CSetupInfo : public CDialog {
 public:
  explicit CSetupInfo(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  CEdit m_edit;  // 1020

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnCopy();
  DECLARE_MESSAGE_MAP()
};
