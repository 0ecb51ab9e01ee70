// CVEXGridCtrl: what the user does with the grid: editing number and formula cells, the context
// menu with its per-range items and the formula variables, focus entry and Tab exit, mouse.
#include <algorithm>
#include <map>

#include "common/GridNumberFormat.h"
#include "common/MenuCreator.h"
#include "common/VEXGridCellRich.h"
#include "common/VEXGridCtrl.h"
#include "common/VEXParser.h"

namespace {

CString WithPoints(CString text) {
  text.Replace(',', '.');
  return text;
}

// The grid's own in-place editor is an edit control too: focus going there keeps the focus cell.
bool IsEditControl(HWND window) {
  char name[64] = {};
  ::GetClassName(window, name, sizeof name);
  return CString(name).CompareNoCase("Edit") == 0;
}

// A formula text that ends in an operator or a bracket takes the variable as its operand.
bool AwaitsOperand(const CString& text) {
  if (text.IsEmpty()) return false;
  const char last = text[text.GetLength() - 1];
  return last == '+' || last == '-' || last == '*' || last == '/' || last == '(';
}

}  // namespace

// Editing

void CVEXGridCtrl::OnEditCell(int row, int col, CPoint point, UINT key) {
  cellInfo* info = FindInfo(row, col);
  const int type = info != nullptr ? info->type : ctText;
  // A cell the base opens no editor on keeps the text it shows: a read-only value keeps its
  // unit, a read-only formula its value.
  const CGridCell* cell = GetCell(row, col);
  const bool opens = cell != nullptr && !cell->IsReadOnly() && !cell->IsEditing();
  // The editor shows the full value, not the formatted one ("2.50 [cm]" is edited as 2.5).
  if (opens &&
      (type == ctDouble || (type == ctFormula && info->formula && info->formula->m_bIsNumber))) {
    double value = 0.0;
    if (ScanGridDouble(WithPoints(GetItemText(row, col)), info->inputFormat, value))
      SetItemText(row, col, FormatGridDouble("%lg", value));
  }
  // Tabbing through the grid opens no lists and no rich text.
  if ((type == ctCombo || type == ctComboList || type == ctRich) && key == VK_TAB) return;
  if (opens && type == ctFormula && info->formula && !info->formula->m_bIsNumber)
    SetItemText(row, col, info->formula->m_strText);
  const CWnd* before = GetEditorWnd();
  CGridCtrl::OnEditCell(row, col, point, key);
  if (GetEditorWnd() != nullptr && GetEditorWnd() != before) OnBeginEdit(row, col, type);
}

void CVEXGridCtrl::OnBeginEdit(int row, int col, int) {
  SetFocusCell(row, col);
  m_hasFocus = true;
}

void CVEXGridCtrl::OnEndEditCell(int row, int col, CString text) {
  // The edit may end again while this runs (a getter, a hook); the first end counts.
  if (m_inEndEdit) return;
  m_inEndEdit = TRUE;
  cellInfo* info = FindInfo(row, col);
  const int type = info != nullptr ? info->type : ctText;
  if (type == ctDouble) {
    double value = 0.0;
    if (ScanGridDouble(WithPoints(text), "%lf", value))
      text = FormatGridDouble(info->outputFormat, value);
  } else if (type == ctFormula && !text.IsEmpty()) {
    double value = 0.0;
    if (info->formula) {
      *info->formula = text;
      value = info->formula->GetValue();
      SetUnderline(row, col, !info->formula->m_bIsNumber);
    } else {
      ScanGridDouble(WithPoints(text), info->inputFormat, value);
    }
    text = FormatGridDouble(info->outputFormat, value);
  } else if (type == ctFormula && info->formula) {
    *info->formula = 0.0;
  }
  CGridCtrl::OnEndEditCell(row, col, text);
  OnValueChanged(row, col, type);
  m_inEndEdit = FALSE;
}

// Painting

void CVEXGridCtrl::OnDraw(CDC* dc) {
  if (GetRowCount() > GetFixedRowCount())
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row)
      for (int col = GetFixedColumnCount(); col < GetColumnCount(); ++col)
        if (auto* rich = dynamic_cast<CVEXGridCellRich*>(GetCell(row, col)))
          rich->DestroyRichWindow();
  CGridCtrl::OnDraw(dc);
}

// Context menu

void CVEXGridCtrl::AddMenuItem(int minRow, int minCol, int maxRow, int maxCol, LPCTSTR text,
                               int id, int flags) {
  m_menuItems.Add(menuItem(minRow, minCol, maxRow, maxCol, text, id, flags));
}

void CVEXGridCtrl::AddMenuItem(LPCTSTR text, int id, int flags) {
  menuItem item;
  item.text = text;
  item.id = id;
  item.flags = flags;
  m_menuItems.Add(item);
}

void CVEXGridCtrl::AddRowMenuItems(int lastColumn) {
  static const char* const kTexts[] = {"Zeile löschen", "Zeile kopieren", "Zeile einfügen",
                                       "Zeile duplizieren", "Leerzeile einfügen"};
  RemoveAllMenuItems();
  const int maxCol = lastColumn < 0 ? GetColumnCount() : lastColumn;
  for (int i = 0; i < 5; ++i) AddMenuItem(1, 0, GetRowCount() - 1, maxCol, kTexts[i], i + 1, 0);
}

void CVEXGridCtrl::OnRButtonUp(UINT flags, CPoint point) {
  const CCellID cell = GetCellFromPt(point);
  if (!IsValid(cell)) return;
  const int row = cell.row;
  const int col = cell.col;

  CMenuCreator menu;
  int largestId = 0;
  for (INT_PTR i = 0; i < m_menuItems.GetSize(); ++i) {
    const menuItem& item = m_menuItems[i];
    if (row < item.minRow || row > item.maxRow || col < item.minCol || col > item.maxCol) continue;
    menu.AddItem(item.text, static_cast<UINT>(item.id), item.text.Find("Separator") >= 0,
                 item.flags != 0);
    largestId = std::max(largestId, item.id);
  }
  // Variables get the ids after the items'; choosing one inserts its name into the formula.
  std::map<int, CString> variables;
  const cellInfo* info = InfoOfType(row, col, {ctFormula});
  if (info != nullptr && info->formula && info->formula->m_pParser != nullptr) {
    CStringArray items;
    CStringArray names;
    info->formula->m_pParser->BuildVariableMenu(items, names);
    if (!menu.IsEmpty()) menu.AddItem("Seperator1", static_cast<UINT>(-1), TRUE, FALSE);
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      const int id = largestId + 1 + static_cast<int>(i);
      menu.AddItem(items[i], static_cast<UINT>(id), FALSE, FALSE);
      variables[id] = names[i];
    }
  }
  if (menu.IsEmpty()) return;

  HighlightRow(row);
  UpdateWindow();
  CPoint screen = point;
  ClientToScreen(&screen);
  const int chosen = static_cast<int>(menu.TrackMenu(screen.x, screen.y, this));
  if (chosen == 0) return;
  const auto variable = variables.find(chosen);
  if (variable != variables.end()) {
    InsertVariable(row, col, variable->second);
    return;
  }
  m_inMouseHandler = true;
  CGridCtrl::OnRButtonUp(flags, point);
  m_inMouseHandler = false;
  OnMenuCommand(row, col, chosen);
}

// A request from the keyboard comes at (-1, -1): the menu is the focus cell's and opens at its
// middle, or at the grid's corner without a focus cell in sight, as Windows lists place theirs.
// One with a point (a child's right click passed up) is the cell's there.
void CVEXGridCtrl::OnContextMenu(CWnd*, CPoint point) {
  CPoint client(1, 1);
  CRect cell;
  if (point != CPoint(-1, -1)) {
    client = point;
    ScreenToClient(&client);
  } else if (IsValid(GetFocusCell()) &&
             GetCellRect(GetFocusCell().row, GetFocusCell().col, &cell)) {
    client = cell.CenterPoint();
  }
  OnRButtonUp(0, client);
}

// The name completes a formula waiting for an operand, or replaces it; the editor then opens on
// the new text, so the user can go on typing.
void CVEXGridCtrl::InsertVariable(int row, int col, const CString& name) {
  if (IsEditing()) EndEditing();
  CDouble value = GetCellCDouble(row, col);
  const CString text = value.GetText();
  value = AwaitsOperand(text) ? text + name : name;
  SetCellCDouble(row, col, value);
  OnValueChanged(row, col, ctFormula);
  if (!IsEditing()) OnEditCell(row, col, CPoint(-1, -1), 1);
}

// Selection and focus

void CVEXGridCtrl::OnCellSelected(int row, int col) {
  (void)col;
  if (m_highlightOnSelection || m_highlightSelectedRow) HighlightRow(row);
  for (CVEXGridCtrl* linked : m_linkedGrids) {
    linked->HighlightRow(-1);
    linked->SetFocusCell(-1, -1);
  }
}

void CVEXGridCtrl::SelectCell(int row, int col) {
  if (m_hWnd != nullptr && GetFocus() != this) SetFocus();
  if (IsValid(row, col)) EnsureVisible(row, col);
  SetFocusCell(row, col);
  OnCellSelected(row, col);
  SetSelectedRange(row, col, row, col);
}

BOOL CVEXGridCtrl::FindEnterableCell(bool last, CCellID& cell) const {
  const int firstRow = GetFixedRowCount();
  const int firstCol = GetFixedColumnCount();
  const int rows = GetRowCount();
  const int cols = GetColumnCount();
  CCellID shown;
  for (int i = 0; i < (rows - firstRow) * (cols - firstCol); ++i) {
    const int index = last ? (rows - firstRow) * (cols - firstCol) - 1 - i : i;
    const int row = firstRow + index / (cols - firstCol);
    const int col = firstCol + index % (cols - firstCol);
    if (GetRowHeight(row) == 0 || GetColumnWidth(col) == 0) continue;
    if (!shown.IsValid()) shown = CCellID(row, col);
    if (GetCell(row, col)->CanActivate()) {
      cell = CCellID(row, col);
      return TRUE;
    }
  }
  cell = shown;
  return FALSE;
}

CWnd* CVEXGridCtrl::NextFilledTabStop(BOOL backwards) const {
  CWnd* parent = GetParent();
  if (parent == nullptr) return nullptr;
  const CWnd* from = this;
  // Each tab stop once at most: the walk comes round to the grid after the last.
  for (HWND child = ::GetWindow(parent->m_hWnd, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    CWnd* next = parent->GetNextDlgTabItem(const_cast<CWnd*>(from), backwards);
    if (next == nullptr || next->m_hWnd == m_hWnd) return nullptr;
    if (next->GetWindowTextLength() > 0) return next;
    from = next;
  }
  return nullptr;
}

BOOL CVEXGridCtrl::OnTabOut(int row, int col, BOOL backwards) {
  if (!GetHandleTabKey()) return FALSE;
  CCellID first;
  CCellID last;
  const bool bothFound = GetFirstEnterableCell(first) && GetLastEnterableCell(last);
  const CCellID at(row, col);
  if (bothFound && at != (backwards ? first : last)) return FALSE;
  CWnd* target = NextFilledTabStop(backwards);
  if (target == nullptr) return FALSE;
  HighlightRow(-1);
  SetFocusCell(-1, -1);
  RedrawGrid();
  if (auto* grid = dynamic_cast<CVEXGridCtrl*>(target)) grid->SetEnterAtLastCell(backwards);
  target->SetFocus();
  return TRUE;
}

void CVEXGridCtrl::OnSetFocus(CWnd* oldWnd) {
  CGridCtrl::OnSetFocus(oldWnd);
  if (!GetHandleTabKey()) return;
  const CCellID focus = CGridCtrl::GetFocusCell();
  // A click: the button handler picks the cell.
  if (m_inMouseHandler) {
    SelectCell(focus.row, focus.col);
    return;
  }
  if (m_hasFocus && IsValid(focus)) return;
  CWnd* parent = GetParent();
  CWnd* next = parent != nullptr ? parent->GetNextDlgTabItem(this, FALSE) : nullptr;
  if (next != nullptr && next->m_hWnd == m_hWnd) next = nullptr;
  // Coming back with Shift+Tab from the control after the grid enters at the last cell.
  const bool fromNext = next != nullptr && oldWnd != nullptr && next->m_hWnd == oldWnd->m_hWnd &&
                        !oldWnd->IsKindOf(RUNTIME_CLASS(CGridCtrl));
  const bool atLast = next != nullptr && (fromNext || m_enterAtLastCell);
  m_enterAtLastCell = false;
  CCellID cell;
  FindEnterableCell(atLast, cell);
  SelectCell(cell.row, cell.col);
  m_hasFocus = true;
}

void CVEXGridCtrl::OnKillFocus(CWnd* newWnd) {
  CGridCtrl::OnKillFocus(newWnd);
  CWnd* parent = GetParent();
  if (newWnd == nullptr || newWnd->m_hWnd == nullptr || parent == nullptr || !m_hasFocus) return;
  if (::GetParent(newWnd->m_hWnd) != parent->m_hWnd || IsEditControl(newWnd->m_hWnd)) return;
  m_hasFocus = false;
  HighlightRow(-1);
  SetFocusCell(-1, -1);
  RedrawGrid();
}

// Mouse

void CVEXGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
  m_inMouseHandler = true;
  CGridCtrl::OnLButtonDown(flags, point);
  m_inMouseHandler = false;
}

void CVEXGridCtrl::OnLButtonUp(UINT flags, CPoint point) {
  m_inMouseHandler = true;
  CGridCtrl::OnLButtonUp(flags, point);
  m_inMouseHandler = false;
  const CCellID cell = GetCellFromPt(point);
  if (IsValid(cell)) OnCellClicked(cell.row, cell.col);
}

void CVEXGridCtrl::OnRButtonDown(UINT flags, CPoint point) {
  m_inMouseHandler = true;
  CGridCtrl::OnRButtonDown(flags, point);
  m_inMouseHandler = false;
}
