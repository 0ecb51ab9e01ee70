// CInPlaceEditor: what the grid needs of a cell's in-place editor window, and the common end
// of an edit. An editor reports its end once, through CGridCtrl::EditorEnded, then leaves: its
// window goes with the next message round, never inside its own message handling.
#pragma once

#include "platform/gdi/afxgdi.h"
#include "platform/ui/wnd.h"

class CGridCtrl;

class VEX_EXPORT CInPlaceEditor {
 public:
  CInPlaceEditor(CGridCtrl* grid, int row, int col, const CString& initialText);
  virtual ~CInPlaceEditor();
  CInPlaceEditor(const CInPlaceEditor&) = delete;
  CInPlaceEditor& operator=(const CInPlaceEditor&) = delete;

  virtual CWnd* Window() = 0;
  // Ends the edit as a focus loss does: the typed text is kept.
  void EndEdit() { Finish(0, FALSE); }
  // The grid is going: no report any more.
  void ForgetGrid() { m_grid = nullptr; }
  int GetRow() const { return m_row; }
  int GetColumn() const { return m_col; }
  BOOL HasEnded() const { return m_ended; }

 protected:
  // The text to store and, for a list, the selection to report (-1: none).
  virtual CString CurrentText() = 0;
  virtual int CurrentIndex() { return -1; }
  // Ends the edit with key (0, VK_RETURN, VK_TAB, VK_UP, VK_DOWN, VK_ESCAPE); Escape stores the
  // starting text.
  void Finish(UINT key, BOOL backwards);
  // Keys that end an edit, and what the editor's keyboard messages do with them.
  static bool EndsEdit(UINT key);
  // A right-button release, passed to the grid in grid client coordinates.
  void PassRButtonUp(UINT flags, CPoint point);
  // Called by the dispose message: destroys the window.
  void Dispose();

  static UINT DisposeMessage();

  CGridCtrl* m_grid;
  int m_row;
  int m_col;
  CString m_initialText;
  BOOL m_ended = FALSE;
};
