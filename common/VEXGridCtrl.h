// CVEXGridCtrl: the editable table the material editor and the section generator put into their
// dialogs. On top of the grid base it keeps a type record per cell that decides the cell's class
// and how its text is read and written as a number, a formula or a choice; proportional column
// widths with hidden columns; read-only and disabled cells in fixed colours; a highlighted row;
// and an optional header grid with column group titles above the grid.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "common/Double.h"
#include "outside/gridctrl/grid_ctrl.h"

class CVEXGridCtrl : public CGridCtrl {
 public:
  enum preDefCellType {
    ctText = 0,
    ctInt = 1,
    ctDouble = 2,
    ctCheck = 3,
    ctCombo = 4,
    ctComboList = 5,
    ctButton = 6,
    ctFormula = 7,
    // 8 is no type: SetCellType ignores it.
    ctRadio = 9,
    ctRich = 10,
  };

  // How a typed cell's text is read and written.
  class cellInfo {
   public:
    cellInfo() = default;
    cellInfo(int row, int col, preDefCellType type) : row(row), col(col), type(type) {}
    ~cellInfo() = default;
    cellInfo(const cellInfo&) = delete;
    cellInfo& operator=(const cellInfo&) = delete;

    int row = -1;
    int col = -1;
    preDefCellType type = ctDouble;
    CString inputFormat;   // read back with it ("%ld" or "%lf")
    CString outputFormat;  // written with it ("%ld" or "%lg")
    double factor = 1.0;   // a double cell shows value × factor
    std::unique_ptr<CDouble> formula;  // formula cells only
  };

  // A context-menu entry and the cells it is offered in.
  class menuItem {
   public:
    menuItem();
    menuItem(int minRow, int minCol, int maxRow, int maxCol, LPCTSTR text, int id, int flags);
    menuItem(const menuItem& other) = default;
    menuItem& operator=(const menuItem& other) = default;

    int minRow;
    int minCol;
    int maxRow;
    int maxCol;
    CString text;
    int id = 0;
    int flags = 0;
  };

  CVEXGridCtrl();
  ~CVEXGridCtrl() override;

  // Layout and structure
  void SetupGrid(int rows, int cols, int fixedRows, int fixedCols);
  void SetNumberOfRows(int rows);
  void AddRow();
  void RemoveLastRow();
  void SetColumnWeight(int col, int weight);
  void ShowColumn(int col, BOOL visible, BOOL relayout);
  BOOL IsColumnVisible(int col) const;
  // Throws CInvalidArgException for a row outside the grid.
  void ShowRow(int row, BOOL visible);
  BOOL IsRowVisible(int row) const;
  BOOL IsCellVisible(int row, int col) const;
  void FitColumnsToWidth();
  // Throws CInvalidArgException for a column outside the grid.
  void SetColumnGroupTitle(int col, LPCTSTR text);
  void SetGroupHeaderText(int col, LPCTSTR text);
  void RedrawGrid(BOOL erase = TRUE);
  int TotalRowHeight() const;
  int HeaderHeight() const;

  // Types and formats
  int SetCellType(int row, int col, int type);
  int GetCellType(int row, int col) const;
  void SetCellFormat(int row, int col, LPCTSTR inputFormat, LPCTSTR outputFormat, double factor);
  void SetCellTypeAndFormat(int row, int col, int type, LPCTSTR outputFormat);
  // 0 left, 1 centre, 2 right.
  void SetCellAlignment(int row, int col, int alignment);

  // Values. Each getter first ends a running in-place edit; each setter returns the value the
  // getter gave before. A cell of another type gives the neutral value and is left alone.
  CString GetCellString(int row, int col);
  CString SetCellString(int row, int col, LPCTSTR text);
  int GetCellInt(int row, int col);
  int SetCellInt(int row, int col, int value);
  double GetCellDouble(int row, int col);
  double SetCellDouble(int row, int col, double value);
  // A copy that keeps the text and the parser it is bound to.
  CDouble GetCellCDouble(int row, int col);
  CDouble SetCellCDouble(int row, int col, const CDouble& value);
  int GetCheck(int row, int col);
  int SetCheck(int row, int col, int checked);
  int GetRadio(int row, int col);
  int SetRadio(int row, int col, int checked);
  int GetComboIndex(int row, int col);
  int SetComboIndex(int row, int col, int index);
  CString GetComboText(int row, int col);
  CString SetComboText(int row, int col, LPCTSTR text);
  void SetComboOptions(int row, int col, const CStringArray& options);
  void GetComboOptions(int row, int col, CStringArray& options);
  CString GetButtonText(int row, int col);
  CString SetButtonText(int row, int col, LPCTSTR text);
  CString GetRichText(int row, int col);
  CString SetRichText(int row, int col, LPCTSTR text);
  CDouble GetCellCDoubleOr(int row, int col, const CDouble& defaultValue);

  // Dialog data exchange. With editableOnly a cell that is not editable leaves the variable as it
  // is; writing empties such a cell (number, formula, combo text, string) or leaves it (check,
  // radio, combo index).
  int ReadCellInt(int row, int col, int& value, BOOL editableOnly = TRUE);
  double ReadCellDouble(int row, int col, double& value, BOOL editableOnly = TRUE);
  CDouble ReadCellCDouble(int row, int col, CDouble& value, BOOL editableOnly = TRUE);
  int ReadCheck(int row, int col, int& value, BOOL editableOnly = TRUE);
  int ReadRadio(int row, int col, int& value, BOOL editableOnly = TRUE);
  int ReadComboIndex(int row, int col, int& value, BOOL editableOnly = TRUE);
  CString ReadComboText(int row, int col, CString& value, BOOL editableOnly = TRUE);
  CString ReadCellString(int row, int col, CString& value, BOOL editableOnly = TRUE);
  void WriteCellInt(int row, int col, int value, BOOL editableOnly = TRUE);
  void WriteCellDouble(int row, int col, double value, BOOL editableOnly = TRUE);
  void WriteCellCDouble(int row, int col, const CDouble& value, BOOL editableOnly = TRUE);
  void WriteCheck(int row, int col, int value, BOOL editableOnly = TRUE);
  void WriteRadio(int row, int col, int value, BOOL editableOnly = TRUE);
  void WriteComboIndex(int row, int col, int value, BOOL editableOnly = TRUE);
  void WriteComboText(int row, int col, LPCTSTR value, BOOL editableOnly = TRUE);
  void WriteCellString(int row, int col, LPCTSTR value, BOOL editableOnly = TRUE);
  // Whether the cell, read as the read helpers do, differs from value. The int form reads check,
  // combo index, radio or int by the cell's type.
  BOOL CellDiffers(int row, int col, int value, BOOL editableOnly = TRUE);
  BOOL CellDiffers(int row, int col, const CDouble& value, BOOL editableOnly = TRUE);
  BOOL CellDiffers(int row, int col, const CString& value, BOOL editableOnly = TRUE);

  // Read-only and enabling
  BOOL IsCellEditable(int row, int col) const;
  BOOL IsCellReadOnly(int row, int col) const { return !IsCellEditable(row, col); }
  void SetCellReadOnly(int row, int col, BOOL readOnly);
  void SetColumnReadOnly(int col, BOOL readOnly);
  void EnableCell(int row, int col, BOOL enable);
  void EnableCellAndClear(int row, int col, BOOL enable, BOOL clear);
  void EnableColumn(int col, BOOL enable);
  void EnableRow(int row, BOOL enable);
  void EnableGrid(BOOL enable);
  void EnableGridFrom(int col, BOOL enable);
  // Only a formula cell can be empty: its shown text is.
  BOOL IsCellEmpty(int row, int col) const;

  // Appearance
  // A height of -1 keeps the cell's height.
  void SetCellFont(int row, int col, LPCTSTR faceName, BOOL italic, BOOL underline, int height,
                   int weight);
  void SetCellFontStyle(int row, int col, BOOL underline, BOOL italic, BOOL bold);
  void SetCellTextColour(int row, int col, COLORREF colour);
  void SetCellColours(int row, int col, COLORREF text, COLORREF background);
  void SetHeaderText(int row, int col, LPCTSTR text);
  void SetSymbolText(int row, int col, LPCTSTR text, BOOL symbol);
  void SetSymbolString(int row, int col, LPCTSTR text, BOOL symbol);
  void SetHeaderRichText(int row, int col, LPCTSTR text);
  // -1 clears the highlight.
  void HighlightRow(int row);
  int GetHighlightedRow() const { return m_highlightedRow; }
  bool GetFocusCell(int& row, int& col) const;
  int GetFocusRow() const;
  int GetFocusColumn() const;
  using CGridCtrl::GetFocusCell;

  // Context menus: items offered in a range of cells, in the order they were added. A text
  // containing "Separator" makes a separator; non-zero flags a check mark.
  void AddMenuItem(int minRow, int minCol, int maxRow, int maxCol, LPCTSTR text, int id,
                   int flags = 0);
  void AddMenuItem(LPCTSTR text, int id, int flags = 0);
  void RemoveAllMenuItems() { m_menuItems.RemoveAll(); }
  // The row commands 1 to 5 for every row but the first, up to lastColumn (-1: all columns).
  void AddRowMenuItems(int lastColumn = -1);

  // Focus to the grid, and (row, col) the selected focus cell as a click makes it.
  void SelectCell(int row, int col);
  // The next focus entry selects the last enterable cell instead of the first.
  void SetEnterAtLastCell(bool on) { m_enterAtLastCell = on; }
  // The first (last) cell Tab can stop at: shown and activatable. Without one, the first (last)
  // shown cell and FALSE.
  BOOL GetFirstEnterableCell(CCellID& cell) const { return FindEnterableCell(false, cell); }
  BOOL GetLastEnterableCell(CCellID& cell) const { return FindEnterableCell(true, cell); }
  bool HasFocus() const { return m_hasFocus; }

  // The base's operations, given the grid's meaning.
  void OnEditCell(int row, int col, CPoint point, UINT key) override;
  void OnEndEditCell(int row, int col, CString text) override;
  BOOL OnTabOut(int row, int col, BOOL backwards) override;
  void OnDraw(CDC* dc) override;
  void OnRButtonUp(UINT flags, CPoint point) override;
  // Highlights the row when a highlight switch is on, and clears the linked grids.
  void OnCellSelected(int row, int col) override;

  // The grid's own operations, after the base's.
  virtual void BuildGrid();
  virtual void OnValueChanged(int row, int col, int type);
  // After the in-place editor opened: the cell becomes the focus cell, the grid focused.
  virtual void OnBeginEdit(int row, int col, int type);
  virtual void OnCellClicked(int row, int col);
  // For every non-fixed row SetupGrid or SetNumberOfRows creates.
  virtual void InitRow(int row);
  virtual void OnMenuCommand(int row, int col, int id);

  // The header grid, for tests and derived grids; its window exists only when it is enabled.
  CGridCtrl& HeaderGrid() { return m_headerGrid; }

 protected:
  // Switches no grid of the system turns on; a derived grid may.
  void EnableHeaderGrid(BOOL on) { m_headerGridEnabled = on; }
  void SetHighlightOnSelection(BOOL on) { m_highlightOnSelection = on; }
  void SetHighlightSelectedRow(bool on) { m_highlightSelectedRow = on; }
  void AddLinkedGrid(CVEXGridCtrl* grid) { m_linkedGrids.push_back(grid); }

  cellInfo* FindInfo(int row, int col) const;
  // The record of a cell of one of the types, or NULL.
  cellInfo* InfoOfType(int row, int col, std::initializer_list<preDefCellType> types) const;
  // Reads and writes the cell's text as the record's number.
  int ReadInt(const cellInfo& info);
  double ReadDouble(const cellInfo& info);
  void WriteFormula(cellInfo& info, const CDouble& value);
  void SetUnderline(int row, int col, BOOL underline);

  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnSetFocus(CWnd* oldWnd);
  afx_msg void OnKillFocus(CWnd* newWnd);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  // The keyboard's request (Shift+F10, the menu key) opens the menu of the focus cell.
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  DECLARE_MESSAGE_MAP()

  // Members in the order the grid has always kept them.
  std::map<std::pair<int, int>, std::unique_ptr<cellInfo>> m_cellInfos;
  CArray<menuItem> m_menuItems;
  int m_rows = -1;
  int m_cols = -1;
  int m_fixedRowCount = -1;
  int m_fixedColCount = -1;
  int m_highlightedRow = -1;
  std::vector<int> m_columnWeights;
  std::vector<int> m_columnVisible;
  std::vector<int> m_savedRowHeights;
  CGridCtrl m_headerGrid;
  CStringArray m_groupTitles;
  CRect m_gridRect{0, 0, 0, 0};
  BOOL m_setUp = FALSE;
  BOOL m_headerGridEnabled = FALSE;
  BOOL m_highlightOnSelection = FALSE;
  BOOL m_inEndEdit = FALSE;
  std::vector<CVEXGridCtrl*> m_linkedGrids;
  bool m_hasFocus = false;
  bool m_enterAtLastCell = false;
  bool m_inMouseHandler = false;
  bool m_highlightSelectedRow = false;

 private:
  void CreateHeaderGrid(CWnd* parent);
  BOOL FindEnterableCell(bool last, CCellID& cell) const;
  // The tab stop after (before) the grid whose text is not empty; NULL when there is none.
  CWnd* NextFilledTabStop(BOOL backwards) const;
  void InsertVariable(int row, int col, const CString& name);
  void LayOutHeaderGroups();
  void ApplyCellClass(int row, int col, preDefCellType type);
  void DeleteRowRecords(int fromRow);
  void SetDisabledSwitch(int row, int col, BOOL disabled);
  BOOL HasClass(int row, int col, CRuntimeClass* cellClass) const;
};
