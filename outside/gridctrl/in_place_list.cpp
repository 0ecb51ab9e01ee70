// CInPlaceList: the combo box a list cell is edited in.
#include "outside/gridctrl/in_place_list.h"

#include "outside/gridctrl/grid_ctrl.h"

namespace {
UINT s_disposeMessage = RegisterWindowMessage("VexGridEditorDispose");
constexpr int kDroppedHeight = 200;
}  // namespace

BEGIN_MESSAGE_MAP(CInPlaceList, CComboBox)
  ON_WM_GETDLGCODE()
  ON_WM_RBUTTONUP()
  ON_CONTROL_REFLECT(CBN_SELENDOK, OnSelEndOk)
  ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
  ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocusNotify)
  ON_REGISTERED_MESSAGE(s_disposeMessage, OnDispose)
END_MESSAGE_MAP()

CInPlaceList::CInPlaceList(CGridCtrl* grid, int row, int col, const CString& text)
    : CInPlaceEditor(grid, row, col, text) {}

BOOL CInPlaceList::CreateEditor(const CRect& rect, DWORD style, UINT id, const LOGFONT* font,
                                const CStringArray& options) {
  CRect dropped = rect;
  dropped.bottom = rect.top + kDroppedHeight;
  if (!Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, dropped, m_grid, id)) return FALSE;
  if (font != nullptr && m_font.CreateFontIndirect(font)) SetFont(&m_font, FALSE);
  for (INT_PTR i = 0; i < options.GetSize(); ++i) AddString(options[i]);
  const int current = FindStringExact(-1, m_initialText);
  if (current >= 0)
    SetCurSel(current);
  else if ((style & 0x3) == CBS_DROPDOWN)
    SetWindowText(m_initialText);
  SetFocus();
  ShowDropDown(TRUE);
  return TRUE;
}

CString CInPlaceList::CurrentText() {
  CString text;
  if (m_hWnd == nullptr) return text;
  const int index = GetCurSel();
  if ((GetStyle() & 0x3) == CBS_DROPDOWNLIST) {
    if (index >= 0) GetLBText(index, text);
  } else {
    GetWindowText(text);
  }
  return text;
}

int CInPlaceList::CurrentIndex() { return m_hWnd != nullptr ? GetCurSel() : -1; }

BOOL CInPlaceList::PreTranslateMessage(MSG* msg) {
  // The edit field of an editable list is a window of its own.
  if (msg->message == WM_RBUTTONUP && msg->hwnd != m_hWnd && ::IsChild(m_hWnd, msg->hwnd)) {
    CPoint point(GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam));
    ::MapWindowPoints(msg->hwnd, m_hWnd, &point, 1);
    PassRButtonUp(static_cast<UINT>(msg->wParam), point);
    return TRUE;
  }
  if (msg->message != WM_KEYDOWN || m_ended ||
      (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)))
    return CComboBox::PreTranslateMessage(msg);
  const UINT key = static_cast<UINT>(msg->wParam);
  // Up, Down and, while the list is open, Enter belong to the list.
  const bool forList = key == VK_UP || key == VK_DOWN || (key == VK_RETURN && GetDroppedState());
  if (forList || !EndsEdit(key)) return CComboBox::PreTranslateMessage(msg);
  if (GetDroppedState()) {
    m_chosen = FALSE;  // closing the list here is no choice of its own
    ShowDropDown(FALSE);
  }
  Finish(key, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
  return TRUE;
}

void CInPlaceList::OnSelEndOk() { m_chosen = TRUE; }

void CInPlaceList::OnCloseUp() {
  // A choice ends the edit; a list closed without one leaves the box open for typing.
  if (m_chosen && !m_ended) Finish(0, FALSE);
}

void CInPlaceList::OnKillFocusNotify() {
  HWND focus = ::GetFocus();
  if (focus == m_hWnd || (focus != nullptr && ::IsChild(m_hWnd, focus))) return;
  Finish(0, FALSE);
}

UINT CInPlaceList::OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CInPlaceList::OnRButtonUp(UINT flags, CPoint point) { PassRButtonUp(flags, point); }

LRESULT CInPlaceList::OnDispose(WPARAM, LPARAM) {
  Dispose();
  return 0;
}

void CInPlaceList::PostNcDestroy() { delete this; }
