// CEdit: the MFC class over the system class "EDIT" (edit.cpp), each member one message.
#include "platform/ui/edit.h"

// Passes no window text; the edit window starts empty and its contents come later through
// messages.
BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("EDIT", nullptr, style, rect, parent, id);
}

// The start is in the low word and the end in the high word of the reply, as EM_GETSEL packs them,
// so positions above 65535 do not fit; the two-argument overload reads them through pointers
// instead.
DWORD CEdit::GetSel() const {
  return static_cast<DWORD>(::SendMessage(m_hWnd, EM_GETSEL, 0, 0));
}

void CEdit::GetSel(int& start, int& end) const {
  // Both start at 0, so a window that leaves the pointers unwritten reports an empty selection at
  // 0.
  DWORD from = 0;
  DWORD to = 0;
  ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  start = static_cast<int>(from);
  end = static_cast<int>(to);
}

// EM_SCROLLCARET follows unless noScroll is set, bringing the caret into view after the selection
// moves.
void CEdit::SetSel(int start, int end, BOOL noScroll) {
  ::SendMessage(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
  if (!noScroll) ::SendMessage(m_hWnd, EM_SCROLLCARET, 0, 0);
}

// Undoes GetSel's packing; each half goes through short so 0xFFFF arrives as -1, not 65535.
// Example: 0x0005FFFF gives start -1 and end 5.
void CEdit::SetSel(DWORD selection, BOOL noScroll) {
  SetSel(static_cast<int>(static_cast<short>(LOWORD(selection))),
         static_cast<int>(static_cast<short>(HIWORD(selection))), noScroll);
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL canUndo) {
  ::SendMessage(m_hWnd, EM_REPLACESEL, static_cast<WPARAM>(canUndo),
                reinterpret_cast<LPARAM>(text));
}

void CEdit::Clear() {
  ::SendMessage(m_hWnd, WM_CLEAR, 0, 0);
}

void CEdit::Cut() {
  ::SendMessage(m_hWnd, WM_CUT, 0, 0);
}

void CEdit::Copy() {
  ::SendMessage(m_hWnd, WM_COPY, 0, 0);
}

void CEdit::Paste() {
  ::SendMessage(m_hWnd, WM_PASTE, 0, 0);
}

BOOL CEdit::Undo() {
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_UNDO, 0, 0));
}

BOOL CEdit::CanUndo() const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_CANUNDO, 0, 0));
}

void CEdit::EmptyUndoBuffer() {
  ::SendMessage(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0);
}

// LimitText and SetLimitText send different messages, but both carry the count in wParam.
void CEdit::LimitText(int maxChars) {
  ::SendMessage(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
}

void CEdit::SetLimitText(UINT maxChars) {
  ::SendMessage(m_hWnd, EM_SETLIMITTEXT, maxChars, 0);
}

UINT CEdit::GetLimitText() const {
  return static_cast<UINT>(::SendMessage(m_hWnd, EM_GETLIMITTEXT, 0, 0));
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETREADONLY, static_cast<WPARAM>(readOnly), 0));
}

BOOL CEdit::GetModify() const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0));
}

void CEdit::SetModify(BOOL modified) {
  ::SendMessage(m_hWnd, EM_SETMODIFY, static_cast<WPARAM>(modified), 0);
}

// Only the low byte of ch is sent, so a character above 255 loses its upper bits.
void CEdit::SetPasswordChar(TCHAR ch) {
  ::SendMessage(m_hWnd, EM_SETPASSWORDCHAR, static_cast<BYTE>(ch), 0);
}

TCHAR CEdit::GetPasswordChar() const {
  return static_cast<TCHAR>(::SendMessage(m_hWnd, EM_GETPASSWORDCHAR, 0, 0));
}

int CEdit::GetLineCount() const {
  return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0));
}

int CEdit::LineIndex(int line) const {
  return static_cast<int>(::SendMessage(m_hWnd, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
}

int CEdit::LineLength(int charIndex) const {
  return static_cast<int>(::SendMessage(m_hWnd, EM_LINELENGTH, static_cast<WPARAM>(charIndex), 0));
}

int CEdit::LineFromChar(int charIndex) const {
  return static_cast<int>(
      ::SendMessage(m_hWnd, EM_LINEFROMCHAR, static_cast<WPARAM>(charIndex), 0));
}

// EM_GETLINE reads the buffer's size from its first WORD, so the buffer must hold at least two
// characters; a null or smaller buffer returns 0 without sending anything. The size written there
// is maxLength itself.
int CEdit::GetLine(int line, LPTSTR buffer, int maxLength) const {
  if (buffer == nullptr || maxLength < 2) return 0;
  *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(maxLength);
  return static_cast<int>(::SendMessage(m_hWnd, EM_GETLINE, static_cast<WPARAM>(line),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int CEdit::GetFirstVisibleLine() const {
  return static_cast<int>(::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0));
}

// EM_LINESCROLL takes the horizontal count in wParam and the vertical one in lParam, the reverse
// of this method's argument order.
void CEdit::LineScroll(int lines, int chars) {
  ::SendMessage(m_hWnd, EM_LINESCROLL, static_cast<WPARAM>(chars), lines);
}

CEdit::~CEdit() = default;

// A count of 0 with no array, which the edit control takes as a request for its default stops.
void CEdit::SetTabStops() {
  ::SendMessage(m_hWnd, EM_SETTABSTOPS, 0, 0);
}

BOOL CEdit::SetTabStops(const int& eachStop) {
  // A count of 1: the single value is the distance between every pair of neighbouring stops.
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&eachStop)));
}

BOOL CEdit::SetTabStops(int count, LPINT stops) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, EM_SETTABSTOPS, static_cast<WPARAM>(count),
                                         reinterpret_cast<LPARAM>(stops)));
}
