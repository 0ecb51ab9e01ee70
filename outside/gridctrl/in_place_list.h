// CInPlaceList: the combo box a list cell is edited in, opened dropped down. A choice from the
// list ends the edit and reports the list's selection; Escape ends it with the starting text
// and no selection.
#pragma once

#include "outside/gridctrl/in_place_editor.h"
#include "platform/base/carray.h"
#include "platform/ui/combobox.h"

class VEX_EXPORT CInPlaceList : public CComboBox, public CInPlaceEditor {
 public:
  CInPlaceList(CGridCtrl* grid, int row, int col, const CString& text);
  // style: CBS_DROPDOWN (editable) or CBS_DROPDOWNLIST.
  BOOL CreateEditor(const CRect& rect, DWORD style, UINT id, const LOGFONT* font,
                    const CStringArray& options);

  CWnd* Window() override { return this; }
  // The ending keys are taken before the control (or a combo's edit field) sees them.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  CString CurrentText() override;
  int CurrentIndex() override;
  void PostNcDestroy() override;

  afx_msg UINT OnGetDlgCode();
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg void OnSelEndOk();
  afx_msg void OnCloseUp();
  afx_msg void OnKillFocusNotify();
  afx_msg LRESULT OnDispose(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
  BOOL m_chosen = FALSE;
};
