// The system class "LISTBOX" and CListBox over it: the item list, single, multiple
// (LBS_MULTIPLESEL) and extended (LBS_EXTENDEDSEL) selection by mouse and keyboard, typing a
// letter to jump to an item, scrolling by top index, and the notifications of LBS_NOTIFY.
#include "platform/ui/listbox.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/ui/control_support.h"
#include "platform/ui/list_items.h"
#include "platform/ui/scrollbar.h"

namespace vex::ui {
namespace {

// Per-window state of one list, reached through StateOf. Single-selection lists keep their
// selection in current; multiple and extended lists keep it in each item's selected flag and leave
// current alone.
struct ListBoxState {
  ListItems items;
  int current = -1;  // the selected item of a single-selection list
  int caret = 0;     // the item with the focus rectangle
  int anchor = 0;    // where a Shift selection of an extended list starts
  // Index of the item drawn in the first row; SetTop keeps it between 0 and the count minus the
  // visible rows.
  int top = 0;
  // Zero means not yet measured: ItemHeight fills it from the font on first use, and WM_SETFONT
  // resets it so the next use measures again.
  int itemHeight = 0;
  // Set while a left-button drag in a single or extended list moves the selection; the mouse is
  // captured for as long as it is set.
  bool tracking = false;
  // The bars the list was created with: shown only while the items need them, as the list's
  // own style bits come and go with them.
  bool barsKnown = false;
  // Whether the list was created with WS_VSCROLL; UpdateScrollBar does nothing without it.
  bool verticalBar = false;
};

// Reads the style from the window record on every call, so a style changed after creation takes
// effect at once. Reached only from ListBoxProc after its check that the record exists.
DWORD StyleOf(HWND hwnd) {
  return Find(hwnd)->style;
}

bool IsMulti(HWND hwnd) {
  return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// Measures lazily, so a font set before the first paint is the one used.
int ItemHeight(HWND hwnd, ListBoxState& state) {
  if (state.itemHeight <= 0) state.itemHeight = LineHeight(hwnd);
  return state.itemHeight;
}

// Counts whole rows only, and at least one, so paging and SetTop never divide or step by zero: a
// 100-pixel client with 16-pixel rows gives 6.
int VisibleCount(HWND hwnd, ListBoxState& state) {
  CRect client;
  GetClientRect(hwnd, &client);
  return std::max(1, client.Height() / ItemHeight(hwnd, state));
}

// LBN_SELCHANGE is sent only when the list has LBS_NOTIFY.
void SelChanged(HWND hwnd) {
  if ((StyleOf(hwnd) & LBS_NOTIFY) != 0) NotifyCommand(hwnd, LBN_SELCHANGE);
}

// The range is 0 to count - 1 and the page is the visible row count, so 10 items with 6 visible
// give a range of 0..9 with a 6-row thumb. With no more items than rows the bar is hidden, or only
// disabled under LBS_DISABLENOSCROLL.
void UpdateScrollBar(HWND hwnd, ListBoxState& state) {
  if (!state.verticalBar) return;
  const bool keep = (StyleOf(hwnd) & LBS_DISABLENOSCROLL) != 0;
  SCROLLINFO info{
      sizeof(SCROLLINFO),
      SIF_RANGE | SIF_PAGE | SIF_POS | (keep ? static_cast<UINT>(SIF_DISABLENOSCROLL) : 0u),
      0,
      std::max(0, state.items.Count() - 1),
      static_cast<UINT>(VisibleCount(hwnd, state)),
      state.top,
      0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// Clamps so the last page is always full when there are enough items: 10 items with 6 visible
// allow a top of 0 to 4. Then it updates the bar and repaints everything.
void SetTop(HWND hwnd, ListBoxState& state, int top) {
  const int last = std::max(0, state.items.Count() - VisibleCount(hwnd, state));
  state.top = std::clamp(top, 0, last);
  UpdateScrollBar(hwnd, state);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Scrolls the least needed to bring index into view: with top 0 and 6 visible rows, index 8 makes
// the top 3, so the item sits in the bottom row.
void ShowItem(HWND hwnd, ListBoxState& state, int index) {
  const int visible = VisibleCount(hwnd, state);
  if (index < state.top)
    SetTop(hwnd, state, index);
  else if (index >= state.top + visible)
    SetTop(hwnd, state, index - visible + 1);
}

// Moves the focus rectangle and scrolls it into view; it never changes the selection.
void SetCaret(HWND hwnd, ListBoxState& state, int index) {
  state.caret = index;
  ShowItem(hwnd, state, index);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Selects exactly first..last of a multiple-selection list; true when anything changed.
bool SelectOnly(ListBoxState& state, int first, int last) {
  // The order of first and last does not matter. Items outside the range are cleared, so this
  // replaces the whole selection rather than adding to it.
  bool changed = false;
  for (int i = 0; i < state.items.Count(); ++i) {
    const bool select = i >= std::min(first, last) && i <= std::max(first, last);
    changed = changed || state.items.At(i).selected != select;
    state.items.At(i).selected = select;
  }
  return changed;
}

// What a click or a key does to the item index, as the list's selection style has it.
void Choose(HWND hwnd, ListBoxState& state, int index, bool toggle, bool extend) {
  if (!state.items.Valid(index) || (StyleOf(hwnd) & LBS_NOSEL) != 0) return;
  bool changed = false;
  if ((StyleOf(hwnd) & LBS_MULTIPLESEL) != 0) {
    if (toggle) {
      state.items.At(index).selected = !state.items.At(index).selected;
      changed = true;
    }
  } else if ((StyleOf(hwnd) & LBS_EXTENDEDSEL) != 0) {
    if (extend) {
      // Shift selects exactly the run from the anchor to index. The anchor stays put, so later
      // Shift moves grow or shrink that run.
      changed = SelectOnly(state, state.anchor, index);
    } else if (toggle) {
      state.items.At(index).selected = !state.items.At(index).selected;
      state.anchor = index;
      changed = true;
    } else {
      changed = SelectOnly(state, index, index);
      state.anchor = index;
    }
  } else {
    // Choosing the already selected item counts as no change, so clicking it again sends no
    // LBN_SELCHANGE.
    changed = state.current != index;
    state.current = index;
  }
  // The caret moves and scrolls into view before the notification, so a parent reading the
  // selection sees the list already updated.
  SetCaret(hwnd, state, index);
  if (changed) SelChanged(hwnd);
}

int IndexAt(HWND hwnd, ListBoxState& state, CPoint point) {
  // A point above the client area counts as row 0. The result can lie past the last item, so
  // callers check it: with top 5 and 16-pixel rows, y = 40 gives 5 + 2 = 7.
  return state.top + std::max(0, point.y) / ItemHeight(hwnd, state);
}

void KeyDown(HWND hwnd, ListBoxState& state, UINT key) {
  const int count = state.items.Count();
  if (count == 0) return;
  // A multiple list moves from the caret; a single list moves from its selection, or from item 0
  // when nothing is selected.
  const int from = IsMulti(hwnd) ? state.caret : std::max(state.current, 0);
  int to = from;
  switch (key) {
    case VK_UP:
      to = from - 1;
      break;
    case VK_DOWN:
      // With no selection in a single list, Down selects item 0 instead of skipping to item 1.
      to = state.current < 0 && !IsMulti(hwnd) ? 0 : from + 1;
      break;
    case VK_PRIOR:
      // Page keys move by one row less than a page, so the edge row stays in view: from item 10
      // with 6 visible rows, Page Up goes to 5.
      to = from - VisibleCount(hwnd, state) + 1;
      break;
    case VK_NEXT:
      to = from + VisibleCount(hwnd, state) - 1;
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = count - 1;
      break;
    case VK_SPACE:
      // Space toggles only in LBS_MULTIPLESEL lists; other lists ignore it.
      if ((StyleOf(hwnd) & LBS_MULTIPLESEL) != 0) Choose(hwnd, state, state.caret, true, false);
      return;
    default:
      return;
  }
  // Moves past either end stop at the first or the last item.
  to = std::clamp(to, 0, count - 1);
  // Arrows in a multiple-selection list only move the focus rectangle.
  if ((StyleOf(hwnd) & LBS_MULTIPLESEL) != 0)
    SetCaret(hwnd, state, to);
  else
    Choose(hwnd, state, to, false, ShiftDown());
}

void Paint(HWND hwnd, ListBoxState& state, HDC dc, const CRect& client) {
  const bool disabled = (StyleOf(hwnd) & WS_DISABLED) != 0;
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  FontScope font(hwnd, dc);
  SetBkMode(dc, TRANSPARENT);
  const int height = ItemHeight(hwnd, state);
  // Drawing starts at the top item. The loop stops after the first row that begins below the
  // client area, so a partly visible last row is still drawn.
  for (int i = state.top; i < state.items.Count(); ++i) {
    CRect row(client.left, (i - state.top) * height, client.right, (i - state.top + 1) * height);
    if (row.top >= client.bottom) break;
    // For multiple and extended lists the flags decide what is highlighted; for single lists only
    // current does.
    const bool selected = IsMulti(hwnd) ? state.items.At(i).selected : i == state.current;
    if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    // A disabled list greys all text, selected rows included, but keeps their highlight fill.
    SetTextColor(dc, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                 : selected ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_WINDOWTEXT));
    CRect text = row;
    text.left += 2;
    DrawText(dc, state.items.At(i).text, -1, &text,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_EXPANDTABS);
    // The focus rectangle shows only while the list has the focus; WM_SETFOCUS and WM_KILLFOCUS
    // repaint so it appears and disappears.
    if (i == state.caret && GetFocus() == hwnd) DrawFocusRect(dc, &row);
  }
}

LRESULT ItemMessage(HWND hwnd, ListBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  ListItems& items = state.items;
  // For these messages wParam holds the item index; for the find messages it holds the start
  // index.
  const int index = static_cast<int>(wParam);
  switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      // Only LB_ADDSTRING honours LBS_SORT; LB_INSERTSTRING keeps the given position even in a
      // sorted list.
      const bool sorted = message == LB_ADDSTRING && (StyleOf(hwnd) & LBS_SORT) != 0;
      const int at = items.Insert(message == LB_ADDSTRING ? -1 : index,
                                  reinterpret_cast<LPCTSTR>(lParam), sorted);
      if (at < 0) return LB_ERR;
      // Keeps the same item selected when an item goes in at or before it: with current 3, an
      // insert at 1 makes it 4.
      if (state.current >= at) ++state.current;
      UpdateScrollBar(hwnd, state);
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case LB_DELETESTRING:
      if (!items.Erase(index)) return LB_ERR;
      // Deleting the selected item leaves nothing selected; deleting an item before it shifts it
      // down by one.
      if (state.current == index)
        state.current = -1;
      else if (state.current > index)
        --state.current;
      // The caret is pulled back into range and becomes 0 when the list is empty.
      state.caret = std::clamp(state.caret, 0, std::max(0, items.Count() - 1));
      // Clamps the top again for the shorter list, which also updates the bar and repaints.
      SetTop(hwnd, state, state.top);
      // Returns the number of items left, as LB_DELETESTRING does.
      return items.Count();
    case LB_RESETCONTENT:
      items.Clear();
      state.current = -1;
      state.caret = state.anchor = 0;
      SetTop(hwnd, state, 0);
      return 0;
    case LB_GETCOUNT:
      return items.Count();
    case LB_GETTEXT:
      if (!items.Valid(index) || lParam == 0) return LB_ERR;
      // Copies the text with its terminator and returns the length without it; the caller's buffer
      // must hold LB_GETTEXTLEN + 1 characters.
      std::memcpy(reinterpret_cast<char*>(lParam), items.At(index).text.GetString(),
                  static_cast<size_t>(items.At(index).text.GetLength()) + 1);
      return items.At(index).text.GetLength();
    case LB_GETTEXTLEN:
      return items.Valid(index) ? items.At(index).text.GetLength() : LB_ERR;
    case LB_GETITEMDATA:
      return items.Valid(index) ? static_cast<LRESULT>(items.At(index).data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!items.Valid(index)) return LB_ERR;
      items.At(index).data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      // A start of -1 searches from the top; the search wraps past the end back to the start.
      return items.Find(index, reinterpret_cast<LPCTSTR>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      // Prefix search only. Multiple lists refuse it. The new selection is not reported with
      // LBN_SELCHANGE, since only Choose notifies.
      const int found = items.Find(index, reinterpret_cast<LPCTSTR>(lParam), false);
      if (found < 0 || IsMulti(hwnd)) return LB_ERR;
      state.current = found;
      SetCaret(hwnd, state, found);
      return found;
    }
    default:
      return LB_ERR;
  }
}

LRESULT SelectionMessage(HWND hwnd, ListBoxState& state, UINT message, WPARAM wParam,
                         LPARAM lParam) {
  ListItems& items = state.items;
  switch (message) {
    case LB_SETCURSEL: {
      const int index = static_cast<int>(wParam);
      if (IsMulti(hwnd)) return LB_ERR;
      // Any index out of range, -1 included, clears the selection, and the call then returns
      // LB_ERR.
      state.current = items.Valid(index) ? index : -1;
      if (state.current >= 0) SetCaret(hwnd, state, index);
      InvalidateRect(hwnd, nullptr, TRUE);
      return state.current >= 0 ? index : LB_ERR;
    }
    case LB_GETCURSEL:
      // A multiple list answers with the caret, or LB_ERR when it is empty.
      if (IsMulti(hwnd)) return items.Count() > 0 ? state.caret : LB_ERR;
      return state.current;
    case LB_SETSEL: {
      // Here the index travels in lParam and the select flag in wParam; an index of -1 applies the
      // flag to every item.
      const int index = static_cast<int>(lParam);
      if (!IsMulti(hwnd) || (index != -1 && !items.Valid(index))) return LB_ERR;
      for (int i = 0; i < items.Count(); ++i)
        if (index == -1 || i == index) items.At(i).selected = wParam != 0;
      if (index >= 0) state.caret = index;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_GETSEL: {
      const int index = static_cast<int>(wParam);
      if (!items.Valid(index)) return LB_ERR;
      return IsMulti(hwnd) ? items.At(index).selected : index == state.current;
    }
    case LB_GETSELCOUNT: {
      if (!IsMulti(hwnd)) return LB_ERR;
      int count = 0;
      for (int i = 0; i < items.Count(); ++i) count += items.At(i).selected ? 1 : 0;
      return count;
    }
    case LB_GETSELITEMS: {
      if (!IsMulti(hwnd)) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      int count = 0;
      // Writes at most wParam indexes into the caller's array, in ascending order, and returns how
      // many it wrote.
      for (int i = 0; i < items.Count() && count < static_cast<int>(wParam); ++i)
        if (items.At(i).selected) out[count++] = i;
      return count;
    }
    case LB_SETCARETINDEX:
      if (!items.Valid(static_cast<int>(wParam))) return LB_ERR;
      SetCaret(hwnd, state, static_cast<int>(wParam));
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return state.caret;
    default:
      return LB_ERR;
  }
}

LRESULT GeometryMessage(HWND hwnd, ListBoxState& state, UINT message, WPARAM wParam,
                        LPARAM lParam) {
  switch (message) {
    case LB_GETTOPINDEX:
      return state.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted even when the list is empty; SetTop then clamps, so a valid index near
      // the end may still leave a lower top.
      if (!state.items.Valid(static_cast<int>(wParam)) && wParam != 0) return LB_ERR;
      SetTop(hwnd, state, static_cast<int>(wParam));
      return 0;
    case LB_GETITEMHEIGHT:
      return ItemHeight(hwnd, state);
    case LB_SETITEMHEIGHT:
      // Only the low word of lParam counts and must be 1 to 255. wParam is ignored, so all items
      // share the one height.
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
      state.itemHeight = LOWORD(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETITEMRECT: {
      const int index = static_cast<int>(wParam);
      if (!state.items.Valid(index) || lParam == 0) return LB_ERR;
      CRect client;
      GetClientRect(hwnd, &client);
      const int height = ItemHeight(hwnd, state);
      *reinterpret_cast<RECT*>(lParam) =
          CRect(0, (index - state.top) * height, client.right, (index - state.top + 1) * height);
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      CRect client;
      GetClientRect(hwnd, &client);
      const int count = state.items.Count();
      // The low word is the nearest item, clamped into the list; the high word is 1 when the point
      // is outside the client area or below the last item. With 4 items, a point under the last
      // row gives item 3 and outside 1.
      const int index = std::clamp(IndexAt(hwnd, state, point), 0, std::max(0, count - 1));
      const bool outside = !client.PtInRect(point) || IndexAt(hwnd, state, point) >= count;
      return MAKELRESULT(index, outside ? 1 : 0);
    }
    default:
      return LB_ERR;
  }
}

void VerticalScroll(HWND hwnd, ListBoxState& state, WPARAM wParam) {
  const int page = VisibleCount(hwnd, state);
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      SetTop(hwnd, state, state.top - 1);
      break;
    case SB_LINEDOWN:
      SetTop(hwnd, state, state.top + 1);
      break;
    case SB_PAGEUP:
      // Scroll bar paging moves a full page, one row more than Page Up and Page Down do.
      SetTop(hwnd, state, state.top - page);
      break;
    case SB_PAGEDOWN:
      SetTop(hwnd, state, state.top + page);
      break;
    case SB_TOP:
      SetTop(hwnd, state, 0);
      break;
    case SB_BOTTOM:
      // Asking for a top equal to the count lets SetTop clamp it to the last full page.
      SetTop(hwnd, state, state.items.Count());
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The thumb position is the signed 16-bit high word.
      SetTop(hwnd, state, static_cast<short>(HIWORD(wParam)));
      break;
    default:
      break;
  }
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return 0;
  ListBoxState& state = StateOf<ListBoxState>(hwnd);
  // Runs once, on WM_CREATE, to record the bars the style asked for and bring the vertical bar
  // into line with the empty list.
  if (!state.barsKnown && message == WM_CREATE) {
    // A list has no horizontal extent here, so its horizontal bar is never needed; the vertical
    // one shows once the items do not fit.
    state.barsKnown = true;
    state.verticalBar = (window->style & WS_VSCROLL) != 0;
    // The horizontal bar is hidden unless LBS_DISABLENOSCROLL asks to keep it.
    if ((window->style & (WS_HSCROLL | LBS_DISABLENOSCROLL)) == WS_HSCROLL)
      ShowScrollBar(hwnd, SB_HORZ, FALSE);
    UpdateScrollBar(hwnd, state);
    // The record is looked up again after the scroll bar calls, and the message is dropped if the
    // window no longer exists.
    window = Find(hwnd);
    if (window == nullptr) return 0;
  }
  if (HandlePaint(hwnd, message, wParam,
                  [&](HDC dc, const CRect& client) { Paint(hwnd, state, dc, client); }))
    return 0;
  // All LB_ messages go to three helpers by kind; any not listed for the first two reaches
  // ItemMessage, whose default returns LB_ERR.
  if (message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT) {
    switch (message) {
      case LB_SETCURSEL:
      case LB_GETCURSEL:
      case LB_SETSEL:
      case LB_GETSEL:
      case LB_GETSELCOUNT:
      case LB_GETSELITEMS:
      case LB_SETCARETINDEX:
      case LB_GETCARETINDEX:
        return SelectionMessage(hwnd, state, message, wParam, lParam);
      case LB_GETTOPINDEX:
      case LB_SETTOPINDEX:
      case LB_GETITEMHEIGHT:
      case LB_SETITEMHEIGHT:
      case LB_GETITEMRECT:
      case LB_ITEMFROMPOINT:
        return GeometryMessage(hwnd, state, message, wParam, lParam);
      default:
        return ItemMessage(hwnd, state, message, wParam, lParam);
    }
  }
  switch (message) {
    case WM_GETDLGCODE:
      // Asks a dialog to pass on arrow keys and typed characters, so keyboard navigation and
      // type-ahead reach the list.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      // Dropping the cached height makes the next use measure with the new font; the low word of
      // lParam asks for a redraw.
      state.itemHeight = 0;
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    case WM_ERASEBKGND:
      // Claims the background as erased because Paint fills the whole client area itself.
      return TRUE;
    case WM_ENABLE:
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      if ((window->style & LBS_NOTIFY) != 0)
        NotifyCommand(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: {
      // Takes the focus first, so the focus rectangle appears at the clicked item.
      SetFocus(hwnd);
      const int index = IndexAt(hwnd, state, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      const bool multiple = (window->style & LBS_MULTIPLESEL) != 0;
      // In an LBS_MULTIPLESEL list every click toggles; in an extended list Ctrl toggles and Shift
      // extends. A click below the last item changes nothing, because Choose ignores invalid
      // indexes.
      Choose(hwnd, state, index, multiple || (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
      // Multiple lists do not track drags; the other lists capture the mouse so moves outside the
      // list still reach it.
      state.tracking = !multiple;
      if (state.tracking) SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      // Dragging with the button down moves a single or extended selection along.
      if (state.tracking && GetCapture() == hwnd && (wParam & MK_LBUTTON) != 0) {
        const int index = IndexAt(hwnd, state, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        // Acts only on entering a different valid item. Extended lists extend from the anchor,
        // while single lists just move the selection.
        if (state.items.Valid(index) && index != state.caret)
          Choose(hwnd, state, index, false, (window->style & LBS_EXTENDEDSEL) != 0);
      }
      return 0;
    case WM_LBUTTONUP:
      state.tracking = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK:
      // A double click reports LBN_DBLCLK only over an item, and only with LBS_NOTIFY.
      if ((window->style & LBS_NOTIFY) != 0 &&
          state.items.Valid(
              IndexAt(hwnd, state, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))))
        NotifyCommand(hwnd, LBN_DBLCLK);
      return 0;
    case WM_KEYDOWN:
      KeyDown(hwnd, state, static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR: {
      const char typed[2] = {static_cast<char>(wParam), '\0'};
      // Space and control characters are ignored.
      if (static_cast<BYTE>(wParam) <= ' ') return 0;
      // Searching from the item after the current one makes repeated presses cycle. With Apple,
      // Avocado and Banana and item 0 selected, 'a' goes to 1 and then wraps back to 0.
      const int found = state.items.Find(IsMulti(hwnd) ? state.caret : state.current, typed, false);
      if (found >= 0) {
        // A multiple list only moves the caret to the found item.
        if ((window->style & LBS_MULTIPLESEL) != 0)
          SetCaret(hwnd, state, found);
        else
          Choose(hwnd, state, found, false, false);
      }
      return 0;
    }
    case WM_VSCROLL:
      VerticalScroll(hwnd, state, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      // Each WHEEL_DELTA notch scrolls three rows, up for a positive delta: 240 moves the top up
      // by 6. The division is integer, so a delta under one notch scrolls nothing.
      SetTop(hwnd, state, state.top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterListBoxClass() {
  // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive at all.
  AddClass(WNDCLASS{CS_DBLCLKS | CS_PARENTDC, ListBoxProc, 0, 0, nullptr, nullptr,
                    LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr, "LISTBOX"},
           true);
}

}  // namespace vex::ui

// CListBox

namespace {

int Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  // Narrows the result to int; LB_ERR and the small counts and indexes of these messages fit.
  return static_cast<int>(::SendMessage(hwnd, message, wParam, lParam));
}

}  // namespace

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("LISTBOX", nullptr, style, rect, parent, id);
}

int CListBox::GetCount() const {
  return Send(m_hWnd, LB_GETCOUNT);
}
int CListBox::AddString(LPCTSTR text) {
  return Send(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}
int CListBox::InsertString(int index, LPCTSTR text) {
  return Send(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
}
int CListBox::DeleteString(UINT index) {
  return Send(m_hWnd, LB_DELETESTRING, index);
}
void CListBox::ResetContent() {
  Send(m_hWnd, LB_RESETCONTENT);
}
int CListBox::GetText(int index, LPTSTR buffer) const {
  return Send(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
}
void CListBox::GetText(int index, CString& text) const {
  // Asks for the length first and sizes the buffer one larger for the terminator; an invalid index
  // leaves text empty.
  const int length = GetTextLen(index);
  if (length == LB_ERR) {
    text.Empty();
    return;
  }
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  GetText(index, buffer.data());
  text = buffer.data();
}
int CListBox::GetTextLen(int index) const {
  return Send(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index));
}
int CListBox::GetCurSel() const {
  return Send(m_hWnd, LB_GETCURSEL);
}
int CListBox::SetCurSel(int index) {
  return Send(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index));
}
int CListBox::GetSel(int index) const {
  return Send(m_hWnd, LB_GETSEL, static_cast<WPARAM>(index));
}
int CListBox::SetSel(int index, BOOL select) {
  // The select flag goes in wParam and the index in lParam, as the LB_SETSEL handler reads them.
  return Send(m_hWnd, LB_SETSEL, static_cast<WPARAM>(select), index);
}
int CListBox::GetSelCount() const {
  return Send(m_hWnd, LB_GETSELCOUNT);
}
int CListBox::GetSelItems(int maxItems, int* items) const {
  return Send(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(maxItems),
              reinterpret_cast<LPARAM>(items));
}
int CListBox::SelItemRange(BOOL select, int first, int last) {
  // Stops at the first failure, leaving the items before it changed.
  for (int i = first; i <= last; ++i)
    if (SetSel(i, select) == LB_ERR) return LB_ERR;
  return 0;
}
int CListBox::FindString(int startAfter, LPCTSTR text) const {
  return Send(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(startAfter),
              reinterpret_cast<LPARAM>(text));
}
int CListBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return Send(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter),
              reinterpret_cast<LPARAM>(text));
}
int CListBox::SelectString(int startAfter, LPCTSTR text) {
  return Send(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(startAfter),
              reinterpret_cast<LPARAM>(text));
}
DWORD_PTR CListBox::GetItemData(int index) const {
  // Uses SendMessage directly so the data keeps its full pointer width instead of going through
  // Send's int.
  return static_cast<DWORD_PTR>(
      ::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
  return Send(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}
void* CListBox::GetItemDataPtr(int index) const {
  return reinterpret_cast<void*>(GetItemData(index));
}
int CListBox::SetItemDataPtr(int index, void* data) {
  return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
int CListBox::GetTopIndex() const {
  return Send(m_hWnd, LB_GETTOPINDEX);
}
int CListBox::SetTopIndex(int index) {
  return Send(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(index));
}
int CListBox::GetItemHeight(int index) const {
  // The index is passed on but ignored by the handler, since all items share one height.
  return Send(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(index));
}
int CListBox::SetItemHeight(int index, UINT height) {
  return Send(m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0));
}
int CListBox::GetItemRect(int index, LPRECT rect) const {
  return Send(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}
UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const {
  const DWORD result =
      static_cast<DWORD>(::SendMessage(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y)));
  // The high word is 1 when the point is outside the client area or below the last item, as the
  // handler reports it.
  outside = HIWORD(result);
  return LOWORD(result);
}
int CListBox::SetCaretIndex(int index, BOOL) {
  // The scroll flag is dropped; the caret item is always scrolled into view.
  return Send(m_hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(index));
}
int CListBox::GetCaretIndex() const {
  return Send(m_hWnd, LB_GETCARETINDEX);
}
