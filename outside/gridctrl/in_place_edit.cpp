// CInPlaceEdit: the edit control a text cell is edited in.
#include "outside/gridctrl/in_place_edit.h"

#include "outside/gridctrl/grid_ctrl.h"

namespace {
// Registered under the same name as CInPlaceEditor::DisposeMessage, so RegisterWindowMessage gives
// the same id and the message Finish posts reaches OnDispose.
UINT s_disposeMessage = RegisterWindowMessage("VexGridEditorDispose");
}

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
  ON_WM_RBUTTONUP()
  ON_REGISTERED_MESSAGE(s_disposeMessage, OnDispose)
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(CGridCtrl* grid, int row, int col, const CString& text)
    : CInPlaceEditor(grid, row, col, text) {}

// A typed character replaces the text with that character and puts the caret after it; any other
// starting key shows the starting text fully selected. The editor then takes focus, so losing
// focus later ends the edit.
BOOL CInPlaceEdit::CreateEditor(const CRect& rect, DWORD style, UINT id, const LOGFONT* font,
                                UINT key) {
  if (!Create(style, rect, m_grid, id)) return FALSE;
  if (font != nullptr && m_font.CreateFontIndirect(font)) SetFont(&m_font, FALSE);
  // A typed character starts the text afresh, as typing over a selected cell does.
  const bool typed = key >= ' ' && key != VK_LBUTTON && key < 256 && key != VK_RETURN &&
                     key != VK_TAB && key != VK_F2;
  if (typed) {
    const char first[2] = {static_cast<char>(key), '\0'};
    SetWindowText(first);
    SetSel(1, 1);
  } else {
    SetWindowText(m_initialText);
    SetSel(0, -1);
  }
  SetFocus();
  return TRUE;
}

CString CInPlaceEdit::CurrentText() {
  CString text;
  if (m_hWnd != nullptr) GetWindowText(text);
  return text;
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* msg) {
  // Once m_ended is set, ending keys are no longer intercepted.
  if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && !m_ended &&
      EndsEdit(static_cast<UINT>(msg->wParam))) {
    Finish(static_cast<UINT>(msg->wParam), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
    return TRUE;
  }
  return CEdit::PreTranslateMessage(msg);
}

void CInPlaceEdit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  // Does nothing if the edit has already ended, because Finish checks m_ended.
  Finish(0, FALSE);
}

UINT CInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CInPlaceEdit::OnRButtonUp(UINT flags, CPoint point) { PassRButtonUp(flags, point); }

LRESULT CInPlaceEdit::OnDispose(WPARAM, LPARAM) {
  Dispose();
  return 0;
}

// The object deletes itself once its window is destroyed by the dispose message.
void CInPlaceEdit::PostNcDestroy() { delete this; }
