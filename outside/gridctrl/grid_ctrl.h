// CGridCtrl: the editable grid window ("MFCGridCtrl") the extended grid derives from. It keeps
// a table of cells with fixed rows and columns, paints them, scrolls by whole rows and
// columns, keeps a focus cell and a selection, edits cells in place, shows title tips on
// cut-off texts, and tells a subclass through its virtual hooks what the user did.
//
// A dialog template holds a control of the class "MFCGridCtrl" and DDX_Control attaches the
// object; Create makes one from code.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "outside/gridctrl/cell_range.h"
#include "outside/gridctrl/grid_cell.h"
#include "outside/gridctrl/title_tip.h"
#include "platform/ui/wnd.h"

#define GRIDCTRL_CLASSNAME "MFCGridCtrl"

class CInPlaceEditor;

class VEX_EXPORT CGridCtrl : public CWnd {
  DECLARE_DYNAMIC(CGridCtrl)

 public:
  CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
  ~CGridCtrl() override;

  BOOL Create(const RECT& rect, CWnd* parent, UINT id,
              DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);

  // Structure. Counts below zero are refused; the fixed counts grow the table when needed.
  BOOL SetRowCount(int rows);
  BOOL SetColumnCount(int cols);
  BOOL SetFixedRowCount(int fixedRows);
  BOOL SetFixedColumnCount(int fixedCols);
  int GetRowCount() const { return static_cast<int>(m_rowHeights.size()); }
  int GetColumnCount() const { return static_cast<int>(m_colWidths.size()); }
  int GetFixedRowCount() const { return m_fixedRows; }
  int GetFixedColumnCount() const { return m_fixedCols; }
  // A height or width of 0 hides the row or column.
  int GetRowHeight(int row) const;
  BOOL SetRowHeight(int row, int height);
  int GetColumnWidth(int col) const;
  BOOL SetColumnWidth(int col, int width);
  int GetDefaultRowHeight() const { return m_defaultRowHeight; }
  // Widens the last column whose width is not 0 so the columns fill the client width.
  void ExpandLastColumn();

  // Cells
  CGridCell* GetCell(int row, int col) const;  // NULL outside the table
  BOOL IsValid(int row, int col) const;
  BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
  // Replaces the cell object by one of cellClass (a CGridCell class), keeping text, state,
  // format, colours and font.
  BOOL SetCellClass(int row, int col, CRuntimeClass* cellClass);
  // The defaults of normal, fixed-row, fixed-column and corner cells.
  CGridCell* GetDefaultCell(BOOL fixedRow, BOOL fixedCol) const;
  BOOL IsFixedCell(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }

  CString GetItemText(int row, int col) const;
  BOOL SetItemText(int row, int col, LPCTSTR text);
  UINT GetItemState(int row, int col) const;
  BOOL SetItemState(int row, int col, UINT state);
  UINT GetItemFormat(int row, int col) const;
  BOOL SetItemFormat(int row, int col, UINT format);
  COLORREF GetItemFgColour(int row, int col) const;
  BOOL SetItemFgColour(int row, int col, COLORREF colour = CLR_DEFAULT);
  COLORREF GetItemBkColour(int row, int col) const;
  BOOL SetItemBkColour(int row, int col, COLORREF colour = CLR_DEFAULT);
  // The cell's font, or the effective one (its default cell's) when it has none.
  const LOGFONT* GetItemFont(int row, int col) const;
  BOOL SetItemFont(int row, int col, const LOGFONT* font);

  // Switches
  void SetListMode(BOOL on = TRUE) { m_listMode = on; }
  BOOL GetListMode() const { return m_listMode; }
  void EnableSelection(BOOL on = TRUE);
  BOOL IsSelectable() const { return m_enableSelection; }
  void SetHandleTabKey(BOOL on = TRUE) { m_handleTabKey = on; }
  BOOL GetHandleTabKey() const { return m_handleTabKey; }
  // VK_TAB: Enter after an edit moves on as Tab does; 0: Enter just ends the edit.
  void SetKeyOnEnter(UINT key) { m_keyOnEnter = key; }
  UINT GetKeyOnEnter() const { return m_keyOnEnter; }
  void SetEmptyAreaColour(COLORREF colour);
  COLORREF GetEmptyAreaColour() const { return m_emptyAreaColour; }
  void SetGridLineColour(COLORREF colour) { m_gridLineColour = colour; }
  COLORREF GetGridLineColour() const { return m_gridLineColour; }
  void EnableTitleTips(BOOL on = TRUE) { m_titleTips = on; }
  BOOL GetTitleTips() const { return m_titleTips; }

  // Focus cell and selection
  CCellID GetFocusCell() const { return m_focusCell; }
  // (-1, -1) clears it.
  void SetFocusCell(int row, int col);
  void SetFocusCell(const CCellID& cell) { SetFocusCell(cell.row, cell.col); }
  // An invalid range clears the selection.
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL redraw = TRUE);
  void SetSelectedRange(const CCellRange& range, BOOL redraw = TRUE);
  CCellRange GetSelectedRange() const { return m_selection; }
  // Scrolls so the cell is shown whole (as far as the client area allows).
  void EnsureVisible(int row, int col);
  void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
  // Some part of the cell lies inside the client area.
  BOOL IsCellVisible(int row, int col) const;
  // The cell's rectangle in client coordinates, grid lines included; FALSE when it is scrolled
  // out of the view.
  BOOL GetCellRect(int row, int col, LPRECT rect) const;
  // The cell under point (client coordinates); invalid outside the cells.
  CCellID GetCellFromPt(CPoint point) const;
  // The first non-fixed row and column shown.
  int GetTopRow() const { return m_topRow; }
  int GetLeftColumn() const { return m_leftCol; }

  // Editing
  // Ends a running in-place edit as a focus loss would; nothing when none runs.
  void EndEditing();
  BOOL IsEditing() const { return m_editor != nullptr; }
  // The running editor's window, for tests and subclasses; NULL when none runs.
  CWnd* GetEditorWnd() const;
  // The title tip's window; NULL while none was shown yet.
  CWnd* GetTitleTipWnd() const { return m_titleTip.m_hWnd != nullptr ? const_cast<CTitleTip*>(&m_titleTip) : nullptr; }
  // Opens the cell's in-place editor unless the cell is read-only or editing.
  virtual void OnEditCell(int row, int col, CPoint point, UINT key);
  // Stores the edited text.
  virtual void OnEndEditCell(int row, int col, CString text);

  // The hooks, empty here.
  virtual void OnCheckChanged(int row, int col);
  virtual void OnComboSelChanged(int row, int col, int index);
  virtual void OnButtonClicked(int row, int col);
  virtual void OnCellSelected(int row, int col);
  virtual void OnKeyNavigate(int row, int col, UINT key);
  virtual CString GetCellTipText(int row, int col);
  // Tab with the handle-Tab switch on; TRUE ends the key's handling, FALSE lets the grid move
  // to the next (backwards: previous) activatable cell.
  virtual BOOL OnTabOut(int row, int col, BOOL backwards);
  // Paints the whole client area.
  virtual void OnDraw(CDC* dc);
  afx_msg virtual void OnRButtonUp(UINT flags, CPoint point);

  // Called by an in-place editor when its edit ends (once): key is the ending key, text the
  // text to store, index the list's selection or -1.
  void EditorEnded(CInPlaceEditor* editor, const CString& text, UINT key, BOOL backwards,
                   int index, BOOL cancelled);

  // The font cells draw with for a LOGFONT, kept while the grid lives.
  HFONT FontFor(const LOGFONT* font);

 protected:
  void PreSubclassWindow() override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* oldWnd);
  afx_msg void OnKillFocus(CWnd* newWnd);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg UINT OnGetDlgCode();
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  // Makes cell the focus cell as the user does: focus cell, OnCellSelected, then the
  // selection.
  void SelectFocusCell(const CCellID& cell);
  // Tab and Shift+Tab: OnTabOut, then the next activatable cell; afterEdit opens its editor.
  void TabMove(BOOL backwards, BOOL afterEdit);
  // The navigation keys; TRUE when key was one.
  BOOL NavigateKey(UINT key);
  void ResetScrollBars();
  // How many non-fixed rows (columns) from first on fit into the client area.
  int RowsFitting(int first) const;
  int ColumnsFitting(int first) const;
  CRect ClientRect() const;
  int FixedHeight() const;
  int FixedWidth() const;

 private:
  void InitGrid();
  void RenumberCells();
  void ResizeTable(int rows, int cols);
  CCellID NextTabCell(const CCellID& from, BOOL backwards) const;
  CCellID MovedCell(const CCellID& from, UINT key) const;
  void UpdateTitleTip(CPoint point);
  void ScrollTo(int topRow, int leftCol);
  std::optional<int> ScrolledFirst(int bar, UINT code, UINT pos, int current, int firstScrolling,
                                   int page);
  void DrawCells(CDC* dc, const CRect& client);
  void InvalidateCell(const CCellID& cell);
  BOOL IsShown(int row, int col) const {
    return GetRowHeight(row) > 0 && GetColumnWidth(col) > 0;
  }

  std::vector<std::vector<std::unique_ptr<CGridCell>>> m_cells;
  std::vector<int> m_rowHeights;
  std::vector<int> m_colWidths;
  int m_fixedRows = 0;
  int m_fixedCols = 0;
  std::unique_ptr<CGridCell> m_defaultCells[4];
  int m_defaultRowHeight = 22;
  int m_defaultColWidth = 64;

  BOOL m_listMode = FALSE;
  BOOL m_enableSelection = TRUE;
  BOOL m_handleTabKey = FALSE;
  UINT m_keyOnEnter = 0;
  BOOL m_titleTips = TRUE;
  COLORREF m_emptyAreaColour;
  COLORREF m_gridLineColour = RGB(192, 192, 192);

  CCellID m_focusCell;
  CCellRange m_selection;
  CCellID m_pressedCell;
  int m_topRow = 0;
  int m_leftCol = 0;
  bool m_resettingBars = false;
  bool m_spaceActivated = false;

  CInPlaceEditor* m_editor = nullptr;
  CTitleTip m_titleTip;
  HFONT m_font = nullptr;
  std::map<std::string, HFONT> m_fonts;
};
