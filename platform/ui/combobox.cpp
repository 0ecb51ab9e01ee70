// The system class "COMBOBOX", its dropped list "ComboLBox" and CComboBox: items, the
// selection and its notifications, the edit field of CBS_DROPDOWN, dropping and closing the
// list by mouse and keyboard, scrolling a long dropped list by its bar and the wheel, typing a
// letter to choose an item.
#include "platform/ui/combobox.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ui/control_support.h"
#include "platform/ui/list_items.h"
#include "platform/ui/scrollbar.h"

namespace vex::ui {
namespace {

// Control ID given to the edit child. WM_COMMAND from the edit is recognised by its window handle,
// not by this ID.
constexpr int kEditId = 1001;

// Per-combo state, reached through StateOf on the combo's handle. Indexes are positions in items,
// and -1 means no item. current is the selection shown in the field; hover is the item the dropped
// list would take on Enter or a click.
struct ComboState {
  ListItems items;
  int current = -1;
  int hover = -1;  // the highlighted item of the dropped list
  int top = 0;     // the first item the dropped list shows
  HWND edit = nullptr;
  HWND popup = nullptr;
  // Create replaces this with the template height less the field. DropDown never makes the list
  // taller than this value.
  int droppedHeight = 100;
  // Zero means the list is as wide as the combo. CB_GETDROPPEDWIDTH and DropDown never go below
  // the combo's width, so this value can only widen the list.
  int droppedWidth = 0;
  // Zero or less means not yet measured. ItemHeight fills it from the font, and WM_SETFONT resets
  // it to zero.
  int itemHeight = 0;
  // While set, EditNotification withholds CBN_EDITUPDATE and CBN_EDITCHANGE for notices from the
  // edit.
  bool settingEdit = false;  // the combo itself writes the edit field
};

// The popup list's only state is the combo it belongs to, set just after the popup is created.
// PopupProc hands every message to DefWindowProc while it is null.
struct PopupState {
  HWND combo = nullptr;
};

// The EDIT class procedure, captured in Create. ComboEditProc forwards every message it does not
// take itself to this procedure.
WNDPROC& EditClassProc() {
  static WNDPROC proc = nullptr;
  return proc;
}

// The low two style bits hold the kind: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
DWORD Kind(HWND combo) {
  return Find(combo)->style & 0x3;
}

// Only the drop-down list kind has no edit field; that kind shows the current item's text itself.
bool HasEdit(HWND combo) {
  const DWORD kind = Kind(combo);
  return kind == CBS_DROPDOWN || kind == CBS_SIMPLE;
}

// Cached: the first call measures the combo's line height, and later calls reuse it until a font
// change or CB_SETITEMHEIGHT.
int ItemHeight(HWND combo, ComboState& state) {
  if (state.itemHeight <= 0) state.itemHeight = LineHeight(combo);
  return state.itemHeight;
}

// The closed combo's height is one item plus eight pixels, e.g. 16-pixel items give a 24-pixel
// field.
int FieldHeight(HWND combo, ComboState& state) {
  return ItemHeight(combo, state) + 8;
}

// The drop button is as wide as a vertical scroll bar.
int ButtonWidth() {
  return GetSystemMetrics(SM_CXVSCROLL);
}

// The selection field shows the current item: the edit's text, or the combo's own text.
void ShowCurrent(HWND combo, ComboState& state) {
  // An invalid current, such as -1 after a reset, empties the field.
  const CString text =
      state.items.Valid(state.current) ? state.items.At(state.current).text : CString();
  if (state.edit != nullptr) {
    // The flag is raised around SetWindowText so that any EN_UPDATE or EN_CHANGE arriving
    // meanwhile is not reported as the user's edit.
    state.settingEdit = true;
    SetWindowText(state.edit, text);
    state.settingEdit = false;
    // The whole text is selected after a new item is shown.
    SendMessage(state.edit, EM_SETSEL, 0, -1);
  } else {
    // Without an edit, the text is the combo's window text, which PaintField draws.
    Find(combo)->text = text;
  }
  InvalidateRect(combo, nullptr, TRUE);
}

// Counts how many whole rows the dropped list holds, at least one. For example, a 100-pixel client
// with 16-pixel rows holds 6. While closed, it counts 1.
int VisibleItems(HWND combo, ComboState& state) {
  if (state.popup == nullptr) return 1;
  CRect client;
  GetClientRect(state.popup, &client);
  return std::max(1, client.Height() / ItemHeight(combo, state));
}

// A closed list keeps top, but rows are then counted from the first item.
int FirstVisible(const ComboState& state) {
  return state.popup == nullptr ? 0 : state.top;
}

// Scrolls the dropped list to show top first; its bar follows.
void SetTop(HWND combo, ComboState& state, int top) {
  // While closed there is nothing to scroll, and top stays as it was.
  if (state.popup == nullptr) return;
  const int visible = VisibleItems(combo, state);
  // Top is clamped so the last page stays full. With 20 items and 6 visible rows, tops 0 to 14 are
  // allowed; fewer items than rows keep top at 0.
  state.top = std::clamp(top, 0, std::max(0, state.items.Count() - visible));
  // The bar's range spans every item, with a page of the visible rows, so its position equals top.
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                  std::max(0, state.items.Count() - 1), static_cast<UINT>(visible), state.top, 0};
  SetScrollInfo(state.popup, SB_VERT, &info, TRUE);
  InvalidateRect(state.popup, nullptr, TRUE);
}

// Scrolls the dropped list just enough to show the highlighted item.
void ShowHover(HWND combo, ComboState& state) {
  // Nothing is scrolled while the list is closed or nothing is highlighted.
  if (state.popup == nullptr || state.hover < 0) return;
  const int visible = VisibleItems(combo, state);
  // If the highlight is above the view, it becomes the top row; if below, it becomes the bottom
  // row. For example, top 3, 6 visible and hover 10 give top 5, showing items 5 to 10.
  if (state.hover < state.top)
    SetTop(combo, state, state.hover);
  else if (state.hover >= state.top + visible)
    SetTop(combo, state, state.hover - visible + 1);
}

// A change of the selection by the user: CBN_SELCHANGE once, when it changed.
void ChooseItem(HWND combo, ComboState& state, int index) {
  // An out-of-range or unchanged index sends no notification, but the highlight falls back to the
  // selection.
  if (!state.items.Valid(index) || index == state.current) {
    state.hover = state.current;
    return;
  }
  state.current = state.hover = index;
  ShowCurrent(combo, state);
  // While dropped, the new item is kept in view and the highlight is redrawn.
  if (state.popup != nullptr) {
    ShowHover(combo, state);
    InvalidateRect(state.popup, nullptr, TRUE);
  }
  // Sent last, after the field shows the new text, so a handler reading the field sees the new
  // choice.
  NotifyCommand(combo, CBN_SELCHANGE);
}

// Closes the dropped list. With accept, the highlighted item becomes the selection; otherwise the
// selection stays as it was.
void CloseUp(HWND combo, ComboState& state, bool accept) {
  if (state.popup == nullptr) return;
  const HWND popup = state.popup;
  // Cleared before the capture is released and the popup destroyed. The WM_CAPTURECHANGED these
  // cause then finds the list already closed and does not close it again.
  state.popup = nullptr;
  if (GetCapture() == popup) ReleaseCapture();
  DestroyWindow(popup);
  // If the combo is gone by now, there is no state to update and no one to notify.
  if (!IsWindow(combo)) return;
  InvalidateRect(combo, nullptr, TRUE);
  // Any CBN_SELCHANGE comes before CBN_SELENDOK or CBN_SELENDCANCEL, and CBN_CLOSEUP always comes
  // last.
  if (accept && state.hover >= 0) ChooseItem(combo, state, state.hover);
  NotifyCommand(combo, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  NotifyCommand(combo, CBN_CLOSEUP);
}

// Opens the list below the combo on the screen, holding the mouse capture until it closes.
void DropDown(HWND combo, ComboState& state) {
  if (state.popup != nullptr) return;
  // The parent hears of the drop before the list exists. Its handler may destroy the combo or drop
  // the list itself, hence the check that follows.
  NotifyCommand(combo, CBN_DROPDOWN);
  if (!IsWindow(combo) || state.popup != nullptr) return;
  CRect rect;
  GetWindowRect(combo, &rect);
  // An empty list still gets one row. The height is the rows plus 2 for the border, capped at
  // droppedHeight: 3 rows of 16 give 50, which is under a cap of 100.
  const int count = std::max(1, state.items.Count());
  const int height = std::min(state.droppedHeight, count * ItemHeight(combo, state) + 2);
  const int width = std::max(rect.Width(), state.droppedWidth);
  // The highlight starts on the selection.
  state.hover = state.current;
  // A topmost tool window owned by the combo, placed at the bottom edge of the combo's screen
  // rectangle and at least one row high.
  state.popup =
      CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER,
                     rect.left, rect.bottom, width, std::max(height, ItemHeight(combo, state) + 2),
                     combo, nullptr, nullptr, nullptr);
  if (state.popup == nullptr) return;
  // Until this link is set, PopupProc leaves every message to DefWindowProc, including those sent
  // during creation.
  StateOf<PopupState>(state.popup).combo = combo;
  // More items than fit take the list's own bar; the chosen item is the first line shown, as
  // far as the list reaches.
  SetTop(combo, state, std::max(state.current, 0));
  // The list is shown without activation, so the active window keeps the focus and keys still
  // reach the combo or its edit.
  ShowWindow(state.popup, SW_SHOWNA);
  // With the capture, every mouse message comes to the popup in its client coordinates. This is
  // how a press outside the list is noticed.
  SetCapture(state.popup);
  InvalidateRect(combo, nullptr, TRUE);
}

// A mouse toggle closes the list without accepting the highlighted item.
void Toggle(HWND combo, ComboState& state) {
  if (state.popup != nullptr)
    CloseUp(combo, state, false);
  else
    DropDown(combo, state);
}

// Keys the combo answers itself, from its own focus or from its edit field; true when used.
bool ComboKey(HWND combo, ComboState& state, UINT key) {
  // The high bit of GetKeyState is set while the key is held down.
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  // F4, or Alt with an up or down arrow, opens a closed list and closes an open one, accepting the
  // highlight.
  if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP))) {
    if (state.popup != nullptr)
      CloseUp(combo, state, true);
    else
      DropDown(combo, state);
    return true;
  }
  // Enter accepts and Escape cancels, but only while dropped. When the list is closed, these keys
  // are not used here.
  if (state.popup != nullptr && (key == VK_RETURN || key == VK_ESCAPE)) {
    CloseUp(combo, state, key == VK_RETURN);
    return true;
  }
  const int count = state.items.Count();
  // With no items, the up and down arrows are still reported as used, and every other key is not.
  if (count == 0) return key == VK_UP || key == VK_DOWN;
  // While dropped, keys move from the highlight, but ChooseItem still changes the selection at
  // once.
  const int from = state.popup != nullptr ? state.hover : state.current;
  int to = from;
  switch (key) {
    case VK_UP:
      // With nothing selected, Up goes to the first item.
      to = from < 0 ? 0 : from - 1;
      break;
    case VK_DOWN:
      to = from + 1;
      break;
    case VK_PRIOR:
      // Page keys step eight items and are clamped at the ends, so Page Up from item 3 lands on 0.
      to = from - 8;
      break;
    case VK_NEXT:
      to = from + 8;
      break;
    case VK_HOME:
      // When there is an edit, Home and End are left to it.
      if (HasEdit(combo)) return false;
      to = 0;
      break;
    case VK_END:
      if (HasEdit(combo)) return false;
      to = count - 1;
      break;
    default:
      return false;
  }
  // Clamping keeps every key in range. At either end ChooseItem sees no change and sends nothing.
  ChooseItem(combo, state, std::clamp(to, 0, count - 1));
  return true;
}

void PaintField(HWND combo, ComboState& state, HDC dc, const CRect& client) {
  const bool disabled = !IsWindowEnabled(combo);
  CRect frame = client;
  // BF_ADJUST shrinks frame to the inside of the sunken edge, which the fill and the button then
  // use.
  DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &frame, GetSysColorBrush(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
  CRect button(frame.right - ButtonWidth(), frame.top, frame.right, frame.bottom);
  // The button looks pushed and flat while the list is dropped, and inactive when the combo is
  // disabled.
  DrawFrameControl(dc, &button, DFC_SCROLL,
                   DFCS_SCROLLCOMBOBOX | (state.popup != nullptr ? DFCS_PUSHED | DFCS_FLAT : 0) |
                       (disabled ? DFCS_INACTIVE : 0));
  // With an edit, the field's text is left to the edit child.
  if (state.edit != nullptr) return;
  CRect field(frame.left + 1, frame.top + 1, button.left - 1, frame.bottom - 1);
  // The highlight shows only when the combo itself has focus and the list is closed; while
  // dropped, the list's highlight takes its place.
  const bool focused = GetFocus() == combo && state.popup == nullptr;
  if (focused) FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
  FontScope font(combo, dc);
  SetBkMode(dc, TRANSPARENT);
  // The disabled colour wins over the focused one.
  SetTextColor(dc, GetSysColor(disabled  ? COLOR_GRAYTEXT
                               : focused ? COLOR_HIGHLIGHTTEXT
                                         : COLOR_WINDOWTEXT));
  CRect text = field;
  text.left += 2;
  DrawText(dc, Find(combo)->text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (focused) DrawFocusRect(dc, &field);
}

// Fills the popup's client area, then draws rows from top downward, with the hover item
// highlighted.
void PaintList(HWND popup, HWND combo, ComboState& state, HDC dc, const CRect& client) {
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  FontScope font(combo, dc);
  SetBkMode(dc, TRANSPARENT);
  const int height = ItemHeight(combo, state);
  const int first = FirstVisible(state);
  for (int i = first; i < state.items.Count(); ++i) {
    // Row 0 of the client holds the first visible item; with top 4 and 16-pixel rows, item 6 spans
    // pixels 32 to 48.
    CRect row(client.left, (i - first) * height, client.right, (i - first + 1) * height);
    // Rows starting below the client are skipped, but a partly shown last row is drawn.
    if (row.top >= client.bottom) break;
    const bool hot = i == state.hover;
    if (hot) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    row.left += 2;
    DrawText(dc, state.items.At(i).text, -1, &row, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  (void)popup;
}

// Applies a scroll bar request to top through SetTop, which clamps each result. SB_BOTTOM passes
// the item count and lands on the last full page.
void ScrollList(HWND combo, ComboState& state, UINT code, int pos) {
  const int page = VisibleItems(combo, state);
  switch (code) {
    case SB_LINEUP: SetTop(combo, state, state.top - 1); break;
    case SB_LINEDOWN: SetTop(combo, state, state.top + 1); break;
    case SB_PAGEUP: SetTop(combo, state, state.top - page); break;
    case SB_PAGEDOWN: SetTop(combo, state, state.top + page); break;
    case SB_TOP: SetTop(combo, state, 0); break;
    case SB_BOTTOM: SetTop(combo, state, state.items.Count()); break;
    case SB_THUMBTRACK:
    // The thumb position is in items, since the bar's range is set in items by SetTop.
    case SB_THUMBPOSITION: SetTop(combo, state, pos); break;
    default: break;
  }
}

LRESULT PopupProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  // The combo is null until DropDown sets it, and Find fails once the combo is gone; in both cases
  // DefWindowProc answers.
  const HWND combo = StateOf<PopupState>(popup).combo;
  if (combo == nullptr || Find(combo) == nullptr)
    return DefWindowProc(popup, message, wParam, lParam);
  ComboState& state = StateOf<ComboState>(combo);
  if (HandlePaint(popup, message, wParam,
                  [&](HDC dc, const CRect& client) { PaintList(popup, combo, state, dc, client); }))
    return 0;
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  CRect client;
  GetClientRect(popup, &client);
  // Finds the item under the pointer as top plus whole rows down: y 40 with 16-pixel rows and top
  // 5 gives item 7. A point above the list counts as the first row shown.
  const int index = FirstVisible(state) + std::max(0, point.y) / ItemHeight(combo, state);
  switch (message) {
    case WM_MOUSEACTIVATE:
      return 3;  // MA_NOACTIVATE: the dialog keeps the activation
    case WM_MOUSEMOVE:
      // Moving outside the list, or below the last item, keeps the current highlight.
      if (client.PtInRect(point) && state.items.Valid(index) && index != state.hover) {
        state.hover = index;
        InvalidateRect(popup, nullptr, TRUE);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The list holds the capture, so a press on its bar comes as a client one: the bar
      // takes it as its own, and keeps the mouse until the button is let go.
      CPoint screen = point;
      // WM_NCHITTEST takes screen coordinates.
      ClientToScreen(popup, &screen);
      const LRESULT hit = SendMessage(popup, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
      // DefWindowProc's non-client press runs the bar's own tracking, which sends WM_VSCROLL back
      // to this popup.
      if (hit == HTVSCROLL)
        return DefWindowProc(popup, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit),
                             MAKELPARAM(screen.x, screen.y));
      // A press outside the list closes it; on the combo's own field that is all it does.
      if (!client.PtInRect(point)) CloseUp(combo, state, false);
      return 0;
    }
    case WM_VSCROLL:
      // The 16-bit thumb position is sign-extended.
      ScrollList(combo, state, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_MOUSEWHEEL:
      // Scrolls three rows per whole WHEEL_DELTA, back for a positive delta: 120 moves top back by
      // 3 and -240 forward by 6. A delta of 60 divides to zero and does not scroll.
      SetTop(combo, state, state.top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
      return 0;
    case WM_LBUTTONUP:
      // A release outside the list leaves it open; the first release after a press on the combo's
      // field is one such case.
      if (client.PtInRect(point) && state.items.Valid(index)) {
        // hover is set here so that CloseUp accepts this item even if no mouse move came first.
        state.hover = index;
        CloseUp(combo, state, true);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to someone else closes the list, as Windows does.
      if (state.popup == popup && reinterpret_cast<HWND>(lParam) != popup)
        CloseUp(combo, state, false);
      return 0;
    default:
      break;
  }
  return DefWindowProc(popup, message, wParam, lParam);
}

// The edit field of a CBS_DROPDOWN combo: the edit class with the combo's keys in front.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // The edit's parent is its combo.
  const WindowRecord* window = Find(edit);
  const HWND combo = window != nullptr ? window->parent : nullptr;
  if (combo != nullptr && Find(combo) != nullptr) {
    ComboState& state = StateOf<ComboState>(combo);
    // Keys go to the combo first, so arrows and F4 change the selection rather than the caret;
    // keys ComboKey does not use reach the edit.
    if (message == WM_KEYDOWN && ComboKey(combo, state, static_cast<UINT>(wParam))) return 0;
    // Alt combinations arrive as system keys.
    if (message == WM_SYSKEYDOWN && ComboKey(combo, state, static_cast<UINT>(wParam))) return 0;
    if (message == WM_GETDLGCODE) {
      // Returns the edit's own code, adding Enter and Escape key-downs while dropped. A dialog
      // then passes these keys on, and ComboKey closes the list with them.
      LRESULT code = CallWindowProc(EditClassProc(), edit, message, wParam, lParam);
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      if (state.popup != nullptr && msg != nullptr && msg->message == WM_KEYDOWN &&
          (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
  }
  // Messages for an edit with no live combo go straight to the edit class.
  return CallWindowProc(EditClassProc(), edit, message, wParam, lParam);
}

// Called on WM_NCCREATE, before DefWindowProc handles it. It changes the style and height, records
// the dropped height and, for kinds with an edit, adds the edit child.
void Create(HWND combo, ComboState& state, const CREATESTRUCT& cs) {
  WindowRecord* window = Find(combo);
  // The list's scroll bar is the popup's: the combo takes no scroll bar strip.
  window->style &= ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);
  // A template's height covers the dropped list; the combo keeps the field's height.
  const int field = FieldHeight(combo, state);
  // For example, a template height of 150 and a 24-pixel field leave 126 for the list, never less
  // than one row plus border.
  state.droppedHeight = std::max(cs.cy - field, ItemHeight(combo, state) + 2);
  // The combo's own rectangle shrinks to the field height.
  window->rect.bottom = window->rect.top + field;
  if (!HasEdit(combo)) return;
  EditClassProc() = FindClass("EDIT")->proc;
  // The edit sits inside the 2-pixel edge and left of the button. Its right edge is at least 2, so
  // its width is never negative.
  const CRect client(2, 2, std::max(2, cs.cx - 2 - ButtonWidth()), field - 2);
  state.edit =
      CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, client.left, client.top,
                     client.Width(), client.Height(), combo,
                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
  // The procedure is replaced after creation, so the edit's creation messages go to the EDIT class
  // procedure directly.
  if (WindowRecord* edit = Find(state.edit)) edit->proc = ComboEditProc;
}

// Turns the edit's notifications into the combo's own.
void EditNotification(HWND combo, ComboState& state, WORD code) {
  switch (code) {
    case EN_UPDATE:
      if (!state.settingEdit) NotifyCommand(combo, CBN_EDITUPDATE);
      break;
    case EN_CHANGE:
      if (!state.settingEdit) NotifyCommand(combo, CBN_EDITCHANGE);
      break;
    case EN_SETFOCUS:
      NotifyCommand(combo, CBN_SETFOCUS);
      break;
    case EN_KILLFOCUS:
      // The list closes without accepting when the edit loses focus.
      CloseUp(combo, state, false);
      NotifyCommand(combo, CBN_KILLFOCUS);
      break;
    default:
      break;
  }
}

// Handles the item and selection CB_ messages. None of them sends CBN_SELCHANGE, and any message
// without a case returns CB_ERR.
LRESULT ItemMessage(HWND combo, ComboState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  ListItems& items = state.items;
  const int index = static_cast<int>(wParam);
  switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      // Only CB_ADDSTRING honours CBS_SORT; CB_INSERTSTRING places the text at index.
      const bool sorted = message == CB_ADDSTRING && (Find(combo)->style & CBS_SORT) != 0;
      const int at = items.Insert(message == CB_ADDSTRING ? -1 : index,
                                  reinterpret_cast<LPCTSTR>(lParam), sorted);
      if (at < 0) return CB_ERR;
      // The selection follows its item: with current at 2, an insert at 1 or 2 makes it 3.
      if (state.current >= at) ++state.current;
      return at;
    }
    case CB_DELETESTRING:
      // On success the count of remaining items is returned.
      if (!items.Erase(index)) return CB_ERR;
      // Deleting the selected item clears the selection and the field; deleting an earlier item
      // moves the selection down one place.
      if (state.current == index) {
        state.current = -1;
        ShowCurrent(combo, state);
      } else if (state.current > index) {
        --state.current;
      }
      return items.Count();
    case CB_RESETCONTENT:
      items.Clear();
      state.current = state.hover = -1;
      ShowCurrent(combo, state);
      return CB_OKAY;
    case CB_GETCOUNT:
      return items.Count();
    case CB_GETLBTEXT:
      if (!items.Valid(index) || lParam == 0) return CB_ERR;
      // Copies the text with its terminator, so the buffer must hold the CB_GETLBTEXTLEN result
      // plus one.
      std::memcpy(reinterpret_cast<char*>(lParam), items.At(index).text.GetString(),
                  static_cast<size_t>(items.At(index).text.GetLength()) + 1);
      return items.At(index).text.GetLength();
    case CB_GETLBTEXTLEN:
      return items.Valid(index) ? items.At(index).text.GetLength() : CB_ERR;
    case CB_GETITEMDATA:
      return items.Valid(index) ? static_cast<LRESULT>(items.At(index).data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!items.Valid(index)) return CB_ERR;
      items.At(index).data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      // wParam is passed to the search as its starting index.
      return items.Find(index, reinterpret_cast<LPCTSTR>(lParam), message == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      const int found = items.Find(index, reinterpret_cast<LPCTSTR>(lParam), false);
      if (found < 0) return CB_ERR;
      state.current = state.hover = found;
      ShowCurrent(combo, state);
      return found;
    }
    case CB_SETCURSEL:
      // An invalid index, -1 included, clears the selection and returns CB_ERR.
      state.current = state.hover = items.Valid(index) ? index : -1;
      ShowCurrent(combo, state);
      return state.current >= 0 ? index : CB_ERR;
    case CB_GETCURSEL:
      return state.current;
    default:
      return CB_ERR;
  }
}

// The COMBOBOX procedure runs painting first, then the item messages, then the cases below, and
// falls back to DefWindowProc.
LRESULT ComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* window = Find(combo);
  if (window == nullptr) return 0;
  ComboState& state = StateOf<ComboState>(combo);
  if (HandlePaint(combo, message, wParam,
                  [&](HDC dc, const CRect& client) { PaintField(combo, state, dc, client); }))
    return 0;
  // Every CB_ message numbered in this span goes to ItemMessage, which answers CB_ERR for any it
  // has no case for.
  if (message >= CB_ADDSTRING && message <= CB_SETCURSEL && message != CB_SHOWDROPDOWN)
    return ItemMessage(combo, state, message, wParam, lParam);
  // These three item messages lie outside that span.
  if (message == CB_GETITEMDATA || message == CB_SETITEMDATA || message == CB_FINDSTRINGEXACT)
    return ItemMessage(combo, state, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE:
      Create(combo, state, *reinterpret_cast<const CREATESTRUCT*>(lParam));
      return DefWindowProc(combo, message, wParam, lParam);
    case WM_DESTROY:
      // Destroying a combo with its list open sends no close notifications.
      if (state.popup != nullptr) {
        const HWND popup = state.popup;
        state.popup = nullptr;
        DestroyWindow(popup);
      }
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      const MSG* msg = reinterpret_cast<const MSG*>(lParam);
      if (state.popup != nullptr && msg != nullptr && msg->message == WM_KEYDOWN &&
          (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      // The item height is measured again in the new font on next use.
      state.itemHeight = 0;
      if (state.edit != nullptr) SendMessage(state.edit, WM_SETFONT, wParam, lParam);
      // The low word of lParam asks for a redraw.
      if (LOWORD(lParam) != 0) InvalidateRect(combo, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    case WM_ERASEBKGND:
      return TRUE;
    case WM_ENABLE:
      if (state.edit != nullptr) EnableWindow(state.edit, static_cast<BOOL>(wParam));
      InvalidateRect(combo, nullptr, TRUE);
      return 0;
    case WM_SETTEXT:
      // With an edit any text is accepted; without one, the text must match an item exactly.
      if (state.edit != nullptr)
        return SetWindowText(state.edit, reinterpret_cast<LPCTSTR>(lParam));
      {
        // A drop-down list shows only its items: the text chooses one.
        const int found = state.items.Find(-1, reinterpret_cast<LPCTSTR>(lParam), true);
        if (found < 0) return CB_ERR;
        state.current = state.hover = found;
        ShowCurrent(combo, state);
        return TRUE;
      }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      // Without an edit, DefWindowProc answers from the window text that ShowCurrent sets.
      if (state.edit != nullptr) return SendMessage(state.edit, message, wParam, lParam);
      break;
    case WM_SETFOCUS:
      // Focus passes on to the edit, whose EN_SETFOCUS then brings CBN_SETFOCUS.
      if (state.edit != nullptr) {
        SetFocus(state.edit);
        return 0;
      }
      InvalidateRect(combo, nullptr, TRUE);
      NotifyCommand(combo, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // A combo with an edit ignores its own WM_KILLFOCUS; the edit's EN_KILLFOCUS closes the list
      // and sends CBN_KILLFOCUS.
      if (state.edit != nullptr) return 0;
      CloseUp(combo, state, false);
      InvalidateRect(combo, nullptr, TRUE);
      NotifyCommand(combo, CBN_KILLFOCUS);
      return 0;
    case WM_COMMAND:
      if (state.edit != nullptr && reinterpret_cast<HWND>(lParam) == state.edit)
        EditNotification(combo, state, HIWORD(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(combo);
      CRect client;
      GetClientRect(combo, &client);
      // A click counts as on the button within the button's width plus 2 pixels of edge from the
      // right.
      const bool onButton = GET_X_LPARAM(lParam) >= client.right - ButtonWidth() - 2;
      // On a drop-down list any click toggles the list; with an edit, only a click on the button
      // does.
      if (state.edit == nullptr || onButton) Toggle(combo, state);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // An unused WM_KEYDOWN is still swallowed, while an unused WM_SYSKEYDOWN goes on to
      // DefWindowProc.
      if (ComboKey(combo, state, static_cast<UINT>(wParam)) || message == WM_KEYDOWN) return 0;
      break;
    case WM_CHAR: {
      // A letter chooses the next item that starts with it.
      if (state.edit != nullptr || static_cast<BYTE>(wParam) <= ' ') return 0;
      const char typed[2] = {static_cast<char>(wParam), '\0'};
      const int from = state.popup != nullptr ? state.hover : state.current;
      // While dropped, the search starts from the highlight, otherwise from the selection.
      const int found = state.items.Find(from, typed, false);
      if (found >= 0) ChooseItem(combo, state, found);
      return 0;
    }
    case WM_MOUSEWHEEL:
      if (state.popup == nullptr && GetFocus() == combo)
        ComboKey(combo, state, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN);
      return 0;
    case CB_SHOWDROPDOWN:
      if (wParam != 0)
        DropDown(combo, state);
      else
        CloseUp(combo, state, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state.popup != nullptr;
    case CB_GETTOPINDEX:
      return state.top;
    case CB_GETDROPPEDCONTROLRECT: {
      if (lParam == 0) return CB_ERR;
      CRect rect;
      GetWindowRect(combo, &rect);
      rect.bottom += state.droppedHeight;
      *reinterpret_cast<RECT*>(lParam) = rect;
      return TRUE;
    }
    case CB_GETDROPPEDWIDTH: {
      CRect rect;
      GetWindowRect(combo, &rect);
      return std::max(state.droppedWidth, rect.Width());
    }
    case CB_SETDROPPEDWIDTH:
      state.droppedWidth = static_cast<int>(wParam);
      // The width in effect is returned, never less than the combo's own.
      return SendMessage(combo, CB_GETDROPPEDWIDTH, 0, 0);
    case CB_GETITEMHEIGHT:
      // Index -1 asks for the field's height; any other index gives the item height.
      return static_cast<int>(wParam) == -1 ? FieldHeight(combo, state) : ItemHeight(combo, state);
    case CB_SETITEMHEIGHT:
      // Only heights from 1 to 255 are taken.
      if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return CB_ERR;
      // For index -1 nothing is stored, since the field's height always follows the item height.
      if (static_cast<int>(wParam) != -1) state.itemHeight = LOWORD(lParam);
      return 0;
    case CB_LIMITTEXT:
      if (state.edit == nullptr) return FALSE;
      SendMessage(state.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_GETEDITSEL:
      if (state.edit == nullptr) return CB_ERR;
      return SendMessage(state.edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
      if (state.edit == nullptr) return CB_ERR;
      // Both halves are sign-extended, so -1 reaches the edit as -1; for example, 0 and -1 select
      // all.
      SendMessage(state.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                  static_cast<short>(HIWORD(lParam)));
      return TRUE;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
      // Clipboard messages go to the edit, and a drop-down list ignores them.
      if (state.edit != nullptr) return SendMessage(state.edit, message, wParam, lParam);
      return 0;
    default:
      break;
  }
  return DefWindowProc(combo, message, wParam, lParam);
}

}  // namespace

// Registers both window classes. The combo uses CS_PARENTDC and the popup CS_SAVEBITS; both take
// double clicks, which their procedures treat like presses.
void RegisterComboBoxClasses() {
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  AddClass(WNDCLASS{CS_DBLCLKS | CS_PARENTDC, ComboProc, 0, 0, nullptr, nullptr, arrow, nullptr,
                    nullptr, "COMBOBOX"},
           true);
  AddClass(WNDCLASS{CS_DBLCLKS | CS_SAVEBITS, PopupProc, 0, 0, nullptr, nullptr, arrow, nullptr,
                    nullptr, "ComboLBox"},
           true);
}

}  // namespace vex::ui

// CComboBox

namespace {

// Narrows the result to int; the item data and edit selection calls use SendMessage directly
// instead.
int Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return static_cast<int>(::SendMessage(hwnd, message, wParam, lParam));
}

}  // namespace

// CComboBox only sends messages, and all state stays with the window.
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("COMBOBOX", nullptr, style, rect, parent, id);
}

int CComboBox::GetCount() const {
  return Send(m_hWnd, CB_GETCOUNT);
}
int CComboBox::GetCurSel() const {
  return Send(m_hWnd, CB_GETCURSEL);
}
int CComboBox::SetCurSel(int index) {
  return Send(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index));
}
int CComboBox::GetLBText(int index, LPTSTR buffer) const {
  return Send(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
}
// Measures first and throws for an invalid index, then reads into a buffer one longer for the
// terminator.
void CComboBox::GetLBText(int index, CString& text) const {
  const int length = GetLBTextLen(index);
  if (length == CB_ERR) AfxThrowInvalidArgException();
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  GetLBText(index, buffer.data());
  text = buffer.data();
}
int CComboBox::GetLBTextLen(int index) const {
  return Send(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
}
int CComboBox::AddString(LPCTSTR text) {
  return Send(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}
int CComboBox::InsertString(int index, LPCTSTR text) {
  return Send(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
}
int CComboBox::DeleteString(UINT index) {
  return Send(m_hWnd, CB_DELETESTRING, index);
}
void CComboBox::ResetContent() {
  Send(m_hWnd, CB_RESETCONTENT);
}
int CComboBox::FindString(int startAfter, LPCTSTR text) const {
  return Send(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(startAfter),
              reinterpret_cast<LPARAM>(text));
}
int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const {
  return Send(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(startAfter),
              reinterpret_cast<LPARAM>(text));
}
int CComboBox::SelectString(int startAfter, LPCTSTR text) {
  return Send(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(startAfter),
              reinterpret_cast<LPARAM>(text));
}
DWORD_PTR CComboBox::GetItemData(int index) const {
  // Keeps the full width of LRESULT, so stored pointers survive.
  return static_cast<DWORD_PTR>(
      ::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return Send(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}
void* CComboBox::GetItemDataPtr(int index) const {
  return reinterpret_cast<void*>(GetItemData(index));
}
int CComboBox::SetItemDataPtr(int index, void* data) {
  return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
void CComboBox::ShowDropDown(BOOL show) {
  Send(m_hWnd, CB_SHOWDROPDOWN, static_cast<WPARAM>(show));
}
BOOL CComboBox::GetDroppedState() const {
  return Send(m_hWnd, CB_GETDROPPEDSTATE);
}
void CComboBox::GetDroppedControlRect(LPRECT rect) const {
  Send(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
}
int CComboBox::GetDroppedWidth() const {
  return Send(m_hWnd, CB_GETDROPPEDWIDTH);
}
int CComboBox::SetDroppedWidth(UINT width) {
  return Send(m_hWnd, CB_SETDROPPEDWIDTH, width);
}
int CComboBox::GetItemHeight(int index) const {
  return Send(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(index));
}
int CComboBox::SetItemHeight(int index, UINT height) {
  // The height goes in the low word, and CB_SETITEMHEIGHT rejects 0 and anything above 255.
  return Send(m_hWnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(index), MAKELPARAM(height, 0));
}
BOOL CComboBox::LimitText(int maxChars) {
  return Send(m_hWnd, CB_LIMITTEXT, static_cast<WPARAM>(maxChars));
}
DWORD CComboBox::GetEditSel() const {
  return static_cast<DWORD>(::SendMessage(m_hWnd, CB_GETEDITSEL, 0, 0));
}
BOOL CComboBox::SetEditSel(int start, int end) {
  // Start and end are packed into 16 bits each, and the combo sign-extends them.
  return Send(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(start, end));
}
void CComboBox::Clear() {
  Send(m_hWnd, WM_CLEAR);
}
void CComboBox::Copy() {
  Send(m_hWnd, WM_COPY);
}
void CComboBox::Cut() {
  Send(m_hWnd, WM_CUT);
}
void CComboBox::Paste() {
  Send(m_hWnd, WM_PASTE);
}

namespace vex::ui {

// Returns the open list's popup, or null when closed. itemRect gets the row of index in popup
// client coordinates, which lies outside the client when that item is scrolled out of view.
HWND DroppedListOf(HWND combo, CRect* itemRect, int index) {
  if (Find(combo) == nullptr) return nullptr;
  ComboState& state = StateOf<ComboState>(combo);
  if (state.popup == nullptr) return nullptr;
  if (itemRect != nullptr) {
    CRect client;
    GetClientRect(state.popup, &client);
    const int height = ItemHeight(combo, state);
    const int row = index - FirstVisible(state);
    *itemRect = CRect(client.left, row * height, client.right, (row + 1) * height);
  }
  return state.popup;
}

}  // namespace vex::ui
