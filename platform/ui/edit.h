// CEdit: the system class "EDIT", single-line and multi-line, with selection, caret, limit,
// read-only, password and number-only styles, and Cut, Copy and Paste within the process.
#pragma once

#include "platform/ui/control_defs.h"
#include "platform/ui/wnd.h"

class VEX_EXPORT CEdit : public CWnd {
 public:
  CEdit() = default;
  // Out of line, so that the class's type information lives in this library alone and not in
  // every module that holds an edit member.
  ~CEdit() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Start and end of the selection; the DWORD form packs them as LOWORD and HIWORD.
  DWORD GetSel() const;
  void GetSel(int& start, int& end) const;
  // end -1 selects to the end; start -1 removes the selection.
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void SetSel(DWORD selection, BOOL noScroll = FALSE);
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  void Clear();
  void Cut();
  void Copy();
  void Paste();
  BOOL Undo();
  BOOL CanUndo() const;
  void EmptyUndoBuffer();

  void LimitText(int maxChars = 0);
  void SetLimitText(UINT maxChars);
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  void SetPasswordChar(TCHAR ch);
  TCHAR GetPasswordChar() const;

  int GetLineCount() const;
  int LineIndex(int line = -1) const;
  int LineLength(int charIndex = -1) const;
  int LineFromChar(int charIndex = -1) const;
  // Copies the line into buffer (no terminator, as Windows does); the characters copied.
  int GetLine(int line, LPTSTR buffer, int maxLength) const;
  int GetFirstVisibleLine() const;
  // Tab stops of a multi-line edit in dialog units: every 32, every eachStop, or the given ones.
  void SetTabStops();
  BOOL SetTabStops(const int& eachStop);
  BOOL SetTabStops(int count, LPINT stops);
  void LineScroll(int lines, int chars = 0);
};
