// CRTFGrid: a table of typed cells written as an RTF table through the document library, or as
// tab-separated text.
#pragma once

#include "platform/base/afx.h"

class CRTFGrid {
 public:
  // Cell flags: alignment (left, centred, right; the first set of 2, 4, 1 counts), bold, italic,
  // and the flag that a row's first existing cell hands to the document library.
  enum {
    kLeft = 1,
    kCentre = 2,
    kRight = 4,
    kBold = 8,
    kItalic = 16,
    kRowFlag = 32,
  };
  enum { kKindText = 1, kKindInt = 2, kKindDouble = 3 };

  class CGridEntry {
   public:
    explicit CGridEntry(int flags = 0) : CGridEntry(0, flags) {}
    virtual ~CGridEntry() = default;
    CGridEntry(const CGridEntry&) = delete;
    CGridEntry& operator=(const CGridEntry&) = delete;

    // One vx_rtf_write of the cell's RTF text.
    virtual void WriteRTF() const {}
    // Leaves text untouched here; the typed cells set it.
    virtual void GetDisplayText(CString& text) const { (void)text; }
    virtual CString GetSortText() const { return CString(); }

    int GetKind() const { return m_nKind; }
    int GetFlags() const { return m_nFlags; }
    void SetFlags(int flags) { m_nFlags = flags; }

   protected:
    CGridEntry(int kind, int flags) : m_nKind(kind), m_nFlags(flags) {}
    // "\qc ", "\qr " or "\ql ", then "\b " and "\i ".
    CString GetPrefix() const;

   private:
    int m_nKind;
    int m_nFlags;
  };

  class CGridString : public CGridEntry {
   public:
    CGridString(LPCTSTR text, int flags);
    void WriteRTF() const override;
    void GetDisplayText(CString& text) const override;
    CString GetSortText() const override;

   private:
    CString m_strText;
  };

  class CGridInt : public CGridEntry {
   public:
    // text is kept with the value but never written.
    CGridInt(LONG value, int flags, LPCTSTR text);
    void WriteRTF() const override;
    void GetDisplayText(CString& text) const override;
    CString GetSortText() const override;

   private:
    LONG m_nValue;
    CString m_strText;
  };

  class CGridDouble : public CGridEntry {
   public:
    CGridDouble(double value, LPCTSTR unit, BOOL scientific, int decimals, int flags);
    void WriteRTF() const override;
    void GetDisplayText(CString& text) const override;
    CString GetSortText() const override;

   private:
    double m_dValue;
    CString m_strUnit;
    BOOL m_bScientific;
    int m_nDecimals;
  };

  CRTFGrid() = default;
  ~CRTFGrid();
  CRTFGrid(const CRTFGrid&) = delete;
  CRTFGrid& operator=(const CRTFGrid&) = delete;

  // Empty cells, widths 10, every column and row visible; deletes the cells held before.
  void Init(int rows, int cols, double totalWidth);
  // Appends a visible row of empty cells; returns its index.
  int AddRow();
  // Deletes every cell and empties the table; bShareWidth becomes 1.
  void Clear();

  // Indexes outside the table are ignored by every setter.
  void SetColWidth(int col, int width);
  void SetColVisible(int col, BOOL visible);
  void SetRowVisible(int row, BOOL visible);
  // Takes cell in every case: one outside the table is deleted, and the one it replaces too.
  void SetCell(int row, int col, CGridEntry* cell);
  void SetString(int row, int col, LPCTSTR text, int flags);
  void SetInt(int row, int col, LONG value, int flags, LPCTSTR text);
  void SetDouble(int row, int col, double value, LPCTSTR unit, BOOL scientific, int decimals,
                 int flags);
  // Only cells that exist change.
  void SetCellFlags(int row, int col, int flags);
  void SetColFlags(int col, int flags);
  void SetRowFlags(int row, int flags);

  // The visible rows and columns as one table in the current RTF document.
  void WriteRTF();
  // Every visible row, hidden columns included: display texts joined by tabs, then "\n".
  void AppendText(CString& text);
  // Sorts rows first..last (clipped to the table) by the sort texts of colA, then colB; a
  // non-zero direction sorts ascending. Only the cells move; visibility stays with the row.
  void SortRows(int first, int last, int colA, int colB, int direction);

  int GetRowCount() const { return m_nRows; }
  int GetColCount() const { return m_nCols; }
  double GetTotalWidth() const { return m_dTotalWidth; }
  // NULL for an empty cell or one outside the table.
  CGridEntry* GetCell(int row, int col) const;
  int GetColWidth(int col) const;
  BOOL IsColVisible(int col) const;
  BOOL IsRowVisible(int row) const;

  // 1: the total width is shared among the visible columns only; 0: hidden columns keep their
  // share, so the table is narrower.
  BOOL bShareWidth = 1;

 private:
  bool IsInside(int row, int col) const {
    return row >= 0 && row < m_nRows && col >= 0 && col < m_nCols;
  }
  CString GetSortText(int row, int col) const;
  void DeleteCells();

  int m_nRows = 0;
  int m_nCols = 0;
  double m_dTotalWidth = 0;
  CArray<CGridEntry*, CGridEntry*> m_Cells;  // row * m_nCols + col; NULL for an empty cell
  CArray<int, int> m_ColWidths;
  CArray<BOOL, BOOL> m_ColVisible;
  CArray<BOOL, BOOL> m_RowVisible;
};
