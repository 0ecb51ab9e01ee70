// CInPlaceEditor: the end of an in-place edit, common to the edit and the list.
#include "outside/gridctrl/in_place_editor.h"

#include "outside/gridctrl/grid_ctrl.h"

CInPlaceEditor::CInPlaceEditor(CGridCtrl* grid, int row, int col, const CString& initialText)
    : m_grid(grid), m_row(row), m_col(col), m_initialText(initialText) {}

CInPlaceEditor::~CInPlaceEditor() = default;

UINT CInPlaceEditor::DisposeMessage() {
  static const UINT message = RegisterWindowMessage("VexGridEditorDispose");
  return message;
}

bool CInPlaceEditor::EndsEdit(UINT key) {
  return key == VK_RETURN || key == VK_TAB || key == VK_ESCAPE || key == VK_UP || key == VK_DOWN;
}

void CInPlaceEditor::Finish(UINT key, BOOL backwards) {
  if (m_ended) return;
  m_ended = TRUE;
  const BOOL cancelled = key == VK_ESCAPE;
  const CString text = cancelled ? m_initialText : CurrentText();
  const int index = cancelled ? -1 : CurrentIndex();
  CWnd* window = Window();
  // The window goes with the next message round: the edit may end inside its own handling.
  if (window->m_hWnd != nullptr) ::PostMessage(window->m_hWnd, DisposeMessage(), 0, 0);
  if (m_grid != nullptr) m_grid->EditorEnded(this, text, key, backwards, index, cancelled);
}

void CInPlaceEditor::PassRButtonUp(UINT flags, CPoint point) {
  if (m_grid == nullptr || m_grid->m_hWnd == nullptr) return;
  Window()->MapWindowPoints(m_grid, &point, 1);
  m_grid->SendMessage(WM_RBUTTONUP, flags, MAKELPARAM(point.x, point.y));
}

void CInPlaceEditor::Dispose() {
  CWnd* window = Window();
  if (window->m_hWnd != nullptr) window->DestroyWindow();
}
