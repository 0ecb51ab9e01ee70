// CDlgInfo2: the suite's about box over a host program's name, version and description, with
// the maker's contact data, the buttons to the web page, the support wizard and the version
// descriptions, and F1 for the installation data.
#pragma once

#include "outside/buttonst/BkDialogST.h"
#include "outside/buttonst/ButtonST.h"
#include "suite_services/resize_ctrl.h"

class CDlgInfo2 : public CBkDialogST {
 public:
  explicit CDlgInfo2(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // F1 is taken before the dialog's navigation sees it.
  BOOL PreTranslateMessage(MSG* msg) override;

  CButtonST m_btnWeb;       // 1058
  CButtonST m_btnDocument;  // 1060
  CButtonST m_btnNewest;    // 1061
  CButtonST m_btnMail;      // 1059
  CString m_strTitle;        // 1049; becomes the caption
  CString m_strDescription;  // 1056
  CString m_strDocument;     // inside form; empty when there is none
  CString m_strName;
  CResizeCtrl m_resize;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnWeb();
  afx_msg void OnMail();
  afx_msg void OnDocument();
  afx_msg void OnNewest();
  DECLARE_MESSAGE_MAP()

 private:
  // Registers the controls with m_resize the first time, then places them for the client area
  // and repaints.
  void Layout();
  void RegisterControls();

  BOOL m_bRegistered = FALSE;
};
