// CInPlaceEdit: the edit control ("Edit" class) a text cell is edited in. Enter, Tab,
// Shift+Tab, Up, Down and focus loss end the edit with the typed text, Escape with the text it
// started with.
#pragma once

#include "outside/gridctrl/in_place_editor.h"
#include "platform/ui/edit.h"

class VEX_EXPORT CInPlaceEdit : public CEdit, public CInPlaceEditor {
 public:
  // Creates the window over rect in font; key is the key that started the edit: a character
  // replaces the text, any other key keeps it selected.
  CInPlaceEdit(CGridCtrl* grid, int row, int col, const CString& text);
  BOOL CreateEditor(const CRect& rect, DWORD style, UINT id, const LOGFONT* font, UINT key);

  CWnd* Window() override { return this; }
  // The ending keys are taken before the control (or a combo's edit field) sees them.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  CString CurrentText() override;
  void PostNcDestroy() override;

  afx_msg void OnKillFocus(CWnd* newWnd);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnRButtonUp(UINT flags, CPoint point);
  afx_msg LRESULT OnDispose(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CFont m_font;
};
