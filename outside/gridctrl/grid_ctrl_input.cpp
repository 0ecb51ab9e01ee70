// CGridCtrl: focus cell and selection, mouse, keyboard, in-place editing, title tips, and the
// hooks a subclass overrides.
#include <algorithm>

#include "outside/gridctrl/grid_ctrl.h"
#include "outside/gridctrl/in_place_editor.h"
#include "outside/gridctrl/in_place_list.h"
#include "platform/ui/window_dc.h"

namespace {
// Control id given to every in-place editor window that OnEditCell creates through the cell.
constexpr UINT kEditorId = 1000;
}

// Routes the window messages below to the CGridCtrl handlers in this and the view file; WM_SETFONT
// and WM_GETFONT go through ON_MESSAGE and so reach their handlers as raw WPARAM and LPARAM.
BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_GETDLGCODE()
  ON_MESSAGE(WM_SETFONT, OnSetFont)
  ON_MESSAGE(WM_GETFONT, OnGetFont)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

// The hooks

void CGridCtrl::OnCheckChanged(int, int) {}
void CGridCtrl::OnComboSelChanged(int, int, int) {}
void CGridCtrl::OnButtonClicked(int, int) {}
// Runs inside SelectFocusCell after the focus has moved and before the selection is set; an
// override may move the focus again or destroy the window, and SelectFocusCell checks for both.
void CGridCtrl::OnCellSelected(int, int) {}
void CGridCtrl::OnKeyNavigate(int, int, UINT) {}
// An empty result makes UpdateTitleTip fall back to the cell's own text.
CString CGridCtrl::GetCellTipText(int, int) { return CString(); }
// Returning TRUE, the default, makes TabMove stop before moving; an override returns FALSE to let
// Tab walk on to the next cell that can be activated.
BOOL CGridCtrl::OnTabOut(int, int, BOOL) { return TRUE; }
// Also reached from in-place editors, whose right-button release PassRButtonUp resends to the grid
// in grid client coordinates.
void CGridCtrl::OnRButtonUp(UINT, CPoint) {}

// Focus cell and selection

void CGridCtrl::SetFocusCell(int row, int col) {
  // Any out-of-range pair becomes the empty CCellID, so an invalid row or column clears the focus.
  const CCellID cell = IsValid(row, col) ? CCellID(row, col) : CCellID();
  // Focusing the cell that already has focus changes no state and repaints nothing.
  if (cell == m_focusCell) return;
  // The focus flag is cleared and the old cell repainted only when GetCell yields a cell for the
  // previous focus.
  if (CGridCell* old = GetCell(m_focusCell.row, m_focusCell.col)) {
    old->SetState(old->GetState() & ~GCS_FOCUSED);
    InvalidateCell(m_focusCell);
  }
  m_focusCell = cell;
  if (CGridCell* now = GetCell(cell.row, cell.col)) {
    now->SetState(now->GetState() | GCS_FOCUSED);
    InvalidateCell(cell);
  }
}

// Walks every cell and flips GCS_SELECTED only where it differs from membership in range, so only
// cells whose state changed are repainted. An invalid range deselects everything and leaves
// m_selection empty.
void CGridCtrl::SetSelectedRange(const CCellRange& range, BOOL redraw) {
  for (int row = 0; row < GetRowCount(); ++row)
    for (int col = 0; col < GetColumnCount(); ++col) {
      CGridCell* cell = GetCell(row, col);
      const bool selected = range.InRange(row, col);
      if (selected == static_cast<bool>(cell->IsSelected())) continue;
      cell->SetState(selected ? cell->GetState() | GCS_SELECTED : cell->GetState() & ~GCS_SELECTED);
      if (redraw) InvalidateCell(CCellID(row, col));
    }
  m_selection = range.IsValid() ? range : CCellRange();
}

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, BOOL redraw) {
  SetSelectedRange(CCellRange(minRow, minCol, maxRow, maxCol), redraw);
}

// Common path by which mouse, arrow keys and Tab move the focus: scroll the cell into view, focus
// it, run the OnCellSelected hook, then select nothing when selection is off, the row's non-fixed
// cells in list mode, else the one cell. For example, row 4 with one fixed column and six columns
// selects (4,1) to (4,5) in list mode.
void CGridCtrl::SelectFocusCell(const CCellID& cell) {
  if (!IsValid(cell)) return;
  EnsureVisible(cell);
  SetFocusCell(cell);
  OnCellSelected(cell.row, cell.col);
  // After the hook the window may be gone or the focus elsewhere; the selection is then left as
  // the hook made it.
  if (m_hWnd == nullptr || m_focusCell != cell) return;  // the hook moved on
  if (!m_enableSelection)
    SetSelectedRange(CCellRange());
  else if (m_listMode)
    SetSelectedRange(cell.row, m_fixedCols, cell.row, GetColumnCount() - 1);
  else
    SetSelectedRange(cell.row, cell.col, cell.row, cell.col);
}

// Focus

void CGridCtrl::OnSetFocus(CWnd* oldWnd) {
  CWnd::OnSetFocus(oldWnd);
  InvalidateCell(m_focusCell);
}

void CGridCtrl::OnKillFocus(CWnd* newWnd) {
  CWnd::OnKillFocus(newWnd);
  // Focus leaving hides any title tip; the focus cell is repainted here as on gaining focus.
  m_titleTip.Hide();
  InvalidateCell(m_focusCell);
}

// Tells the dialog manager the grid wants arrow keys and characters, and Tab only when
// m_handleTabKey is set.
UINT CGridCtrl::OnGetDlgCode() {
  UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (m_handleTabKey) code |= DLGC_WANTTAB;
  // Enter and F2 start an edit here rather than press the dialog's default button.
  const MSG* msg = GetCurrentMessage();
  // For WM_GETDLGCODE, lParam points to the message being asked about, or is null.
  const MSG* asked = msg != nullptr ? reinterpret_cast<const MSG*>(msg->lParam) : nullptr;
  if (asked != nullptr && asked->message == WM_KEYDOWN && asked->wParam == VK_RETURN)
    code |= DLGC_WANTMESSAGE;
  return code;
}

// A live editor is detached before the grid goes, so its later Finish reports to no grid; the
// title tip window is destroyed here as well.
void CGridCtrl::OnDestroy() {
  if (m_editor != nullptr) {
    m_editor->ForgetGrid();
    m_editor = nullptr;
  }
  if (m_titleTip.m_hWnd != nullptr) m_titleTip.DestroyWindow();
  CWnd::OnDestroy();
}

// Mouse

void CGridCtrl::OnLButtonDown(UINT, CPoint point) {
  // A press hides the tip, takes focus and ends any edit, storing its text, before recording the
  // pressed cell.
  m_titleTip.Hide();
  if (GetFocus() != this) SetFocus();
  EndEditing();
  m_pressedCell = GetCellFromPt(point);
  if (!IsValid(m_pressedCell)) return;
  // Capture makes the release come here even outside the window; a fixed cell is recorded as
  // pressed but not selected.
  SetCapture();
  if (!IsFixedCell(m_pressedCell.row, m_pressedCell.col)) SelectFocusCell(m_pressedCell);
}

// A click reaches a cell only when press and release land on the same valid cell; the pressed cell
// is cleared in every case.
void CGridCtrl::OnLButtonUp(UINT, CPoint point) {
  if (GetCapture() == this) ReleaseCapture();
  const CCellID pressed = m_pressedCell;
  m_pressedCell = CCellID();
  const CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell) || cell != pressed) return;
  CRect rect;
  if (!GetCellRect(cell.row, cell.col, &rect)) return;
  // OnClick gets the point relative to the cell's top-left corner: (105, 42) in a cell at (100,
  // 40) gives (5, 2).
  GetCell(cell.row, cell.col)->OnClick(CPoint(point.x - rect.left, point.y - rect.top));
}

// A double click on a non-fixed cell starts an edit with VK_LBUTTON as the starting key.
void CGridCtrl::OnLButtonDblClk(UINT, CPoint point) {
  const CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell) || IsFixedCell(cell.row, cell.col)) return;
  // The double click's second press counts as a press of its own.
  m_pressedCell = cell;
  // Capture lets the release still pair with the pressed cell in OnLButtonUp, which then sends
  // OnClick to the cell.
  SetCapture();
  OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
}

// A right press only hides the tip and takes focus; the release goes to the OnRButtonUp hook.
void CGridCtrl::OnRButtonDown(UINT, CPoint) {
  m_titleTip.Hide();
  if (GetFocus() != this) SetFocus();
}

void CGridCtrl::OnMouseMove(UINT flags, CPoint point) {
  CWnd::OnMouseMove(flags, point);
  UpdateTitleTip(point);
}

// Shows a tip when a cell's text is wider than its text area. The tip is hidden when tips are off,
// the point is over no visible cell, or the cell is being edited.
void CGridCtrl::UpdateTitleTip(CPoint point) {
  const CCellID cell = GetCellFromPt(point);
  CRect rect;
  if (!m_titleTips || !IsValid(cell) || !GetCellRect(cell.row, cell.col, &rect) ||
      (m_editor != nullptr && m_editor->GetRow() == cell.row && m_editor->GetColumn() == cell.col)) {
    m_titleTip.Hide();
    return;
  }
  // A tip already shown for this cell rect is kept, so moving within one cell does not rebuild it.
  if (m_titleTip.IsShown() && m_titleTip.CellRect() == rect) return;
  m_titleTip.Hide();
  CGridCell* gridCell = GetCell(cell.row, cell.col);
  CRect textRect = rect;
  if (!gridCell->GetTextRect(&textRect)) return;
  const CString text = gridCell->GetText();
  if (text.IsEmpty()) return;
  // The text is measured in the cell's own font, and the DC's previous font is put back
  // afterwards.
  CClientDC dc(this);
  HGDIOBJ old = dc.SelectObject(FontFor(GetItemFont(cell.row, cell.col)));
  const CSize extent = dc.GetTextExtent(text);
  dc.SelectObject(old);
  // Text that fits needs no tip; 80 px of text in a 90 px text area shows none.
  if (extent.cx <= textRect.Width()) return;
  CString tip = GetCellTipText(cell.row, cell.col);
  if (tip.IsEmpty()) tip = text;
  if (!m_titleTip.CreateTip(this)) return;
  m_titleTip.SetCellRect(rect);
  // The tip starts 3 px left of the text and ends 1 px above the cell's bottom, so it lies over
  // the cell's text.
  CRect at(textRect.left - 3, rect.top, textRect.right, rect.bottom - 1);
  m_titleTip.Show(at, tip, GetItemFont(cell.row, cell.col));
  m_titleTip.SetCellRect(rect);
}

// Keys

CCellID CGridCtrl::MovedCell(const CCellID& from, UINT key) const {
  // Computes where a navigation key moves the focus, never stopping on fixed rows or columns, or
  // on hidden ones of zero height or width. Home and End go to the first or last shown column, and
  // with Ctrl also to the first or last row. PgUp and PgDn repeat the one-row step as many times
  // as rows fit from the top row, at least once.
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  auto rowShown = [this](int row) { return GetRowHeight(row) > 0; };
  auto colShown = [this](int col) { return GetColumnWidth(col) > 0; };
  // Walks from at by delta to the first shown index in [first, count) and returns at unchanged if
  // there is none; starting from first - 1 or count finds the first or last shown index.
  auto step = [](int at, int delta, int first, int count, auto shown) {
    for (int i = at + delta; i >= first && i < count; i += delta)
      if (shown(i)) return i;
    return at;
  };
  CCellID to = from;
  const int rows = GetRowCount();
  const int cols = GetColumnCount();
  switch (key) {
    case VK_UP: to.row = step(from.row, -1, m_fixedRows, rows, rowShown); break;
    case VK_DOWN: to.row = step(from.row, 1, m_fixedRows, rows, rowShown); break;
    case VK_LEFT: to.col = step(from.col, -1, m_fixedCols, cols, colShown); break;
    case VK_RIGHT: to.col = step(from.col, 1, m_fixedCols, cols, colShown); break;
    case VK_HOME:
      to.col = step(m_fixedCols - 1, 1, m_fixedCols, cols, colShown);
      if (ctrl) to.row = step(m_fixedRows - 1, 1, m_fixedRows, rows, rowShown);
      break;
    case VK_END:
      to.col = step(cols, -1, m_fixedCols, cols, colShown);
      if (ctrl) to.row = step(rows, -1, m_fixedRows, rows, rowShown);
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      const int page = std::max(1, RowsFitting(m_topRow));
      for (int i = 0; i < page; ++i)
        to.row = step(to.row, key == VK_NEXT ? 1 : -1, m_fixedRows, rows, rowShown);
      break;
    }
    default: break;
  }
  // When Home finds no shown column, step hands back m_fixedCols - 1, and this check keeps the
  // cell where it was.
  if (to.row < m_fixedRows || to.col < m_fixedCols) return from;
  return to;
}

// Takes only the eight navigation keys and returns FALSE for the rest, so OnKeyDown goes on.
// Without focus it starts from the first non-fixed cell, and if even that is invalid the key is
// swallowed. The hook runs even when the focus did not move.
BOOL CGridCtrl::NavigateKey(UINT key) {
  switch (key) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT:
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT: break;
    default: return FALSE;
  }
  CCellID from = m_focusCell;
  if (!IsValid(from)) from = CCellID(m_fixedRows, m_fixedCols);
  if (!IsValid(from)) return TRUE;
  const CCellID to = MovedCell(from, key);
  if (to != m_focusCell && IsValid(to)) SelectFocusCell(to);
  OnKeyNavigate(m_focusCell.row, m_focusCell.col, key);
  return TRUE;
}

// Tab order runs over the flat index row * cols + col; with 4 columns, (2,3) is 11 and the next is
// (3,0) at 12. Fixed columns, hidden cells and cells that cannot activate are skipped, and running
// off either end gives an invalid cell. Without focus, going forward starts before the first
// non-fixed row and going backward after the last row.
CCellID CGridCtrl::NextTabCell(const CCellID& from, BOOL backwards) const {
  const int cols = GetColumnCount();
  const int firstIndex = m_fixedRows * cols;
  const int lastIndex = GetRowCount() * cols;
  int index = IsValid(from) ? from.row * cols + from.col : (backwards ? lastIndex : firstIndex - 1);
  for (;;) {
    index += backwards ? -1 : 1;
    if (index < firstIndex || index >= lastIndex) return CCellID();
    const int row = index / cols;
    const int col = index % cols;
    if (col < m_fixedCols || !IsShown(row, col)) continue;
    if (GetCell(row, col)->CanActivate()) return CCellID(row, col);
  }
}

// With m_handleTabKey set, OnTabOut is asked first and may take the move. afterEdit opens an
// editor on the new cell unless the selection hook moved the focus elsewhere.
void CGridCtrl::TabMove(BOOL backwards, BOOL afterEdit) {
  if (m_handleTabKey && IsValid(m_focusCell) &&
      OnTabOut(m_focusCell.row, m_focusCell.col, backwards))
    return;
  // OnTabOut may have destroyed the window.
  if (m_hWnd == nullptr) return;
  const CCellID next = NextTabCell(m_focusCell, backwards);
  if (!IsValid(next)) return;
  SelectFocusCell(next);
  if (afterEdit && m_focusCell == next) OnEditCell(next.row, next.col, CPoint(-1, -1), VK_TAB);
}

void CGridCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // m_spaceActivated is cleared on every key press and set only when Space activates the focus
  // cell, so the WM_CHAR that follows does not also start an edit with a space.
  m_spaceActivated = false;
  m_titleTip.Hide();
  if (NavigateKey(key)) return;
  switch (key) {
    case VK_TAB:
      if (m_handleTabKey) TabMove((GetKeyState(VK_SHIFT) & 0x8000) != 0, FALSE);
      return;
    case VK_SPACE:
      if (CGridCell* cell = GetCell(m_focusCell.row, m_focusCell.col))
        if (cell->CanActivate() && cell->Activate()) m_spaceActivated = true;
      return;
    case VK_RETURN:
    case VK_F2:
      // Enter and F2 open the editor, passing the key on as the starting key.
      if (IsValid(m_focusCell)) OnEditCell(m_focusCell.row, m_focusCell.col, CPoint(-1, -1), key);
      return;
    default:
      CWnd::OnKeyDown(key, repeat, flags);
  }
}

// Printable characters typed without Ctrl start an edit on the focus cell, with the character as
// the starting key. Control characters, Ctrl combinations and a space that already activated a
// cell go to default handling. The Space flag is read and cleared on every character.
void CGridCtrl::OnChar(UINT ch, UINT repeat, UINT flags) {
  const bool activated = m_spaceActivated;
  m_spaceActivated = false;
  if (ch < ' ' || (ch == ' ' && activated) || (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    CWnd::OnChar(ch, repeat, flags);
    return;
  }
  if (IsValid(m_focusCell)) OnEditCell(m_focusCell.row, m_focusCell.col, CPoint(-1, -1), ch);
}

// Editing

CWnd* CGridCtrl::GetEditorWnd() const { return m_editor != nullptr ? m_editor->Window() : nullptr; }

// Ending stores the editor's current text through EditorEnded, which also clears m_editor.
void CGridCtrl::EndEditing() {
  if (m_editor != nullptr) m_editor->EndEdit();
}

// Read-only, already-editing and hidden cells are refused. Otherwise any other edit ends, the cell
// is scrolled into view, and the editor is placed 1 px short on the right and bottom, leaving
// uncovered the grid line DrawCells puts on a cell's last pixel column and row.
void CGridCtrl::OnEditCell(int row, int col, CPoint point, UINT key) {
  CGridCell* cell = GetCell(row, col);
  if (cell == nullptr || m_hWnd == nullptr || cell->IsReadOnly() || cell->IsEditing() ||
      !IsShown(row, col))
    return;
  EndEditing();
  EnsureVisible(row, col);
  CRect rect;
  if (!GetCellRect(row, col, &rect)) return;
  rect.right -= 1;
  rect.bottom -= 1;
  m_titleTip.Hide();
  m_editor = cell->Edit(row, col, rect, point, kEditorId, key);
}

// Default end of an edit: writes the text into the cell, including the starting text when Escape
// cancelled.
void CGridCtrl::OnEndEditCell(int row, int col, CString text) { SetItemText(row, col, text); }

void CGridCtrl::EditorEnded(CInPlaceEditor* editor, const CString& text, UINT key,
                            BOOL backwards, int index, BOOL cancelled) {
  // Only the current editor's report counts; m_editor is cleared below, so any second report is
  // ignored.
  if (editor == nullptr || editor != m_editor) return;
  const int row = editor->GetRow();
  const int col = editor->GetColumn();
  const HWND focus = ::GetFocus();
  const HWND window = editor->Window()->m_hWnd;
  // Focus is checked before anything changes, so the grid takes it back only if the editor or one
  // of its children had it.
  const bool hadFocus = focus != nullptr && (focus == window || ::IsChild(window, focus));
  const bool isList = dynamic_cast<CInPlaceList*>(editor) != nullptr;
  // Detached first: an EndEditing inside the handler finds no edit to end.
  m_editor = nullptr;
  OnEndEditCell(row, col, text);
  // OnEndEditCell and OnComboSelChanged may destroy the grid, after which nothing more is touched.
  if (m_hWnd == nullptr) return;
  if (isList && !cancelled) OnComboSelChanged(row, col, index);
  if (m_hWnd == nullptr) return;
  // The editor window is only hidden here; the dispose message that Finish posted destroys it
  // later.
  if (window != nullptr && ::IsWindow(window)) ::ShowWindow(window, SW_HIDE);
  if (hadFocus) SetFocus();
  InvalidateCell(CCellID(row, col));
  // Tab, or Enter when m_keyOnEnter is VK_TAB, moves to the next cell and opens its editor. When
  // the grid does not handle Tab, a Tab moves focus to the next dialog control instead. Up and
  // Down move the focus as the arrow keys do.
  if (key == VK_TAB || (key == VK_RETURN && m_keyOnEnter == VK_TAB)) {
    if (m_handleTabKey || key == VK_RETURN) {
      TabMove(backwards, TRUE);
    } else if (CWnd* parent = GetParent()) {
      if (CWnd* next = parent->GetNextDlgTabItem(this, backwards)) next->SetFocus();
    }
  } else if (key == VK_UP || key == VK_DOWN) {
    NavigateKey(key);
  }
}
