// CGridCell: one cell of a CGridCtrl: text, state bits, DrawText format, colours, an optional
// font, and the drawing, activation and editing a cell class may change. The grid creates
// cells through their runtime class, so a subclass declares DECLARE_DYNCREATE.
#pragma once

#include <optional>

#include "outside/gridctrl/cell_range.h"
#include "platform/base/runtime_class.h"
#include "platform/gdi/afxgdi.h"

// Cell state bits.
#define GCS_FOCUSED 0x0001
#define GCS_SELECTED 0x0002
#define GCS_DROPHIGHLIGHTED 0x0004
#define GCS_READONLY 0x0008
#define GCS_FIXED 0x0010
#define GCS_FIXEDROW 0x0020
#define GCS_FIXEDCOL 0x0040

// "Use the default cell's colour": kept as stored, resolved only when drawing.
#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000u
#endif

class CGridCtrl;
class CInPlaceEditor;

class VEX_EXPORT CGridCell : public CObject {
  DECLARE_DYNCREATE(CGridCell)

 public:
  CGridCell();
  ~CGridCell() override;
  CGridCell(const CGridCell&) = delete;
  CGridCell& operator=(const CGridCell&) = delete;

  // Text, state, format, colours and font of another cell; the grid keeps them when it
  // replaces a cell's class.
  void CopyProperties(const CGridCell& from);

  virtual void SetText(LPCTSTR text) { m_text = text != nullptr ? text : ""; }
  virtual LPCTSTR GetText() const { return m_text; }
  void SetState(DWORD state) { m_state = state; }
  DWORD GetState() const { return m_state; }
  void SetFormat(DWORD format) { m_format = format; }
  DWORD GetFormat() const { return m_format; }
  void SetTextClr(COLORREF colour) { m_textColour = colour; }
  COLORREF GetTextClr() const { return m_textColour; }
  void SetBackClr(COLORREF colour) { m_backColour = colour; }
  COLORREF GetBackClr() const { return m_backColour; }
  // NULL: the default cell's font.
  void SetFont(const LOGFONT* font);
  const LOGFONT* GetFont() const { return m_font ? &*m_font : nullptr; }
  void SetMargin(UINT margin) { m_margin = margin; }
  UINT GetMargin() const { return m_margin; }

  void SetGrid(CGridCtrl* grid) { m_grid = grid; }
  CGridCtrl* GetGrid() const { return m_grid; }
  void SetCoords(int row, int col) {
    m_row = row;
    m_col = col;
  }
  int GetRow() const { return m_row; }
  int GetColumn() const { return m_col; }

  // A cell that shows a window of its own over itself marks itself editing: the grid then
  // opens no in-place editor on it.
  BOOL IsEditing() const { return m_editing; }
  void SetEditing(BOOL editing) { m_editing = editing; }
  BOOL IsReadOnly() const { return (m_state & GCS_READONLY) != 0; }
  BOOL IsFocused() const { return (m_state & GCS_FOCUSED) != 0; }
  BOOL IsSelected() const { return (m_state & GCS_SELECTED) != 0; }
  BOOL IsDropHighlighted() const { return (m_state & GCS_DROPHIGHLIGHTED) != 0; }

  // Space on the focus cell activates it when it can be activated.
  virtual BOOL CanActivate() const { return !IsReadOnly(); }
  virtual BOOL Activate() { return FALSE; }

  // Draws the cell into rect (grid client coordinates, grid lines excluded).
  virtual BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE);
  // The part of rect the text goes into; FALSE when there is none.
  virtual BOOL GetTextRect(LPRECT rect);
  // The size the cell needs for its text in dc, margins included.
  virtual CSize GetCellExtent(CDC* dc);
  // A left-button release over the cell it was pressed on; point relative to the cell's
  // top-left corner.
  virtual void OnClick(CPoint point);

  // Opens the cell's in-place editor over rect as a child of the grid; NULL when the class
  // has none. key is the key that started the edit (a character, VK_RETURN, VK_F2, VK_TAB,
  // VK_LBUTTON).
  virtual CInPlaceEditor* Edit(int row, int col, CRect rect, CPoint point, UINT id, UINT key);

 protected:
  // The colours and font the cell draws with: its own, else those of its default cell.
  COLORREF EffectiveTextColour(int row, int col) const;
  COLORREF EffectiveBackColour(int row, int col) const;
  const LOGFONT* EffectiveFont() const;
  // Background, highlight, edges and focus frame; rect becomes the inner rectangle.
  void DrawBackground(CDC* dc, int row, int col, CRect& rect, BOOL erase);
  void DrawCellText(CDC* dc, int row, int col, const CRect& rect, LPCTSTR text, DWORD format);

 private:
  CString m_text;
  DWORD m_state = 0;
  DWORD m_format = 0;
  COLORREF m_textColour = CLR_DEFAULT;
  COLORREF m_backColour = CLR_DEFAULT;
  std::optional<LOGFONT> m_font;
  UINT m_margin = 3;
  CGridCtrl* m_grid = nullptr;
  int m_row = -1;
  int m_col = -1;
  BOOL m_editing = FALSE;
};
