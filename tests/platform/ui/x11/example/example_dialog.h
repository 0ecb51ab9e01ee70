// A small dialog with a few controls, a context menu and counters, shown by `make run` so a
// person can try the controls, and driven by the display tests.
#pragma once

#include <vector>

#include "platform/ui/afxwin.h"

class ExampleDialog : public CDialog {
 public:
  enum : int {
    kCount = 1001,
    kText = 1002,
    kCheck = 1003,
    kSteel = 1004,
    kList = 1005,
    kMenuZoom = 2001,
    kMenuFit = 2002,
  };

  explicit ExampleDialog(CWnd* parent = nullptr);
  // The same dialog without its own loop.
  BOOL CreateModeless(CWnd* parent = nullptr);

  int m_clicks = 0;
  CString m_text;                  // the edit's text at its last change
  std::vector<UINT> m_commands;    // menu commands that arrived
  int m_menusShown = 0;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnCount();
  afx_msg void OnTextChange();
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnMenuCommand(UINT id);

  DECLARE_MESSAGE_MAP()
};
