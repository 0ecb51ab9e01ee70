// DefDlgProc, IsDialogMessage (Tab, arrows, Enter, Escape), GetNextDlgTabItem,
// GetNextDlgGroupItem, EndDialog, CheckDlgButton, IsDlgButtonChecked, CheckRadioButton.
#include <algorithm>
#include <vector>

#include "platform/ui/window_table.h"
#include "platform/ui/wnd.h"

namespace {

bool CanTakeFocus(HWND hwnd) {
  return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// Copies the window table's child list in its stored order; an unknown handle gives an empty list.
std::vector<HWND> Controls(HWND dialog) {
  const vex::ui::WindowRecord* window = vex::ui::Find(dialog);
  return window != nullptr ? window->children : std::vector<HWND>();
}

// The control of the dialog that holds hwnd (hwnd itself, or the child it lies in).
HWND ControlOf(HWND dialog, HWND hwnd) {
  // Climbs the table's parent links until it reaches a direct child of dialog. A window outside
  // dialog or with a missing record gives NULL, as does a NULL hwnd.
  while (hwnd != nullptr && GetParent(hwnd) != dialog) {
    const vex::ui::WindowRecord* window = vex::ui::Find(hwnd);
    if (window == nullptr || window->parent == nullptr) return nullptr;
    hwnd = window->parent;
  }
  return hwnd;
}

bool IsControlParent(HWND hwnd) {
  return (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

// The controls in Tab order: a shown child with WS_EX_CONTROLPARENT (a property sheet's page)
// gives its own controls in its place, as Windows tabs into it.
std::vector<HWND> TabOrder(HWND dialog) {
  // E.g. [OK, page, Cancel], with a shown, enabled page holding [edit1, edit2], gives [OK, edit1,
  // edit2, Cancel]. A hidden or disabled page stays one entry, which then fails the focus test.
  std::vector<HWND> order;
  for (HWND child : Controls(dialog)) {
    if (IsControlParent(child) && CanTakeFocus(child)) {
      const std::vector<HWND> inner = TabOrder(child);
      order.insert(order.end(), inner.begin(), inner.end());
    } else {
      order.push_back(child);
    }
  }
  return order;
}

// The entry of order that holds hwnd, NULL for none.
HWND EntryOf(const std::vector<HWND>& order, HWND hwnd) {
  // Walks up from hwnd, so focus inside a control's own child maps to that control's entry.
  for (; hwnd != nullptr; hwnd = GetParent(hwnd))
    if (std::find(order.begin(), order.end(), hwnd) != order.end()) return hwnd;
  return nullptr;
}

// The window whose controls form hwnd's group: the nearest control parent below dialog.
HWND GroupContainer(HWND dialog, HWND hwnd) {
  // Controls inside a page that is a control parent group among the page's children, not the
  // dialog's.
  for (HWND parent = GetParent(hwnd); parent != nullptr && parent != dialog;
       parent = GetParent(parent))
    if (IsControlParent(parent) && IsChild(dialog, parent)) return parent;
  return dialog;
}

UINT DialogCode(HWND hwnd, MSG* msg) {
  return static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0,
                                       reinterpret_cast<LPARAM>(msg)));
}

void PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  // A disabled button cannot be pressed, not even by its key.
  if (button != nullptr && !IsWindowEnabled(button)) return;
  // The command goes to the dialog even when no control has the id, with a NULL lParam, so Escape
  // still cancels a dialog without a Cancel button.
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(button));
}

void FocusControl(HWND dialog, HWND control) {
  if (control == nullptr) return;
  SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void SetDefaultButton(HWND dialog, int id) {
  vex::ui::WindowRecord* window = vex::ui::Find(dialog);
  if (window == nullptr) return;
  // A stored id of 0 stands for IDOK. Only a default push button is demoted and only an ordinary
  // push button is promoted, so other controls keep their style.
  const int previous = window->defaultId != 0 ? window->defaultId : IDOK;
  window->defaultId = id;
  // The buttons show which one Enter presses.
  if (HWND old = GetDlgItem(dialog, previous); old != nullptr && previous != id &&
                                               (DialogCode(old, nullptr) & DLGC_DEFPUSHBUTTON))
    SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (HWND now = GetDlgItem(dialog, id);
      now != nullptr && (DialogCode(now, nullptr) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

}  // namespace

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  vex::ui::WindowRecord* window = vex::ui::Find(dialog);
  if (window == nullptr) return 0;
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    // A Cancel button that is present but disabled makes closing the window do nothing.
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(dialog, IDCANCEL);
      if (cancel == nullptr || IsWindowEnabled(cancel)) PressButton(dialog, IDCANCEL);
      return 0;
    }
    case WM_ACTIVATE:
    case WM_SETFOCUS: {
      // Deactivation (low word 0) is ignored. On activation or focus, the last focused control is
      // restored if it is still a shown, enabled child; otherwise the first Tab stop gets the
      // focus.
      if (message == WM_ACTIVATE && LOWORD(wParam) == 0) return 0;
      HWND target = window->lastFocus;
      if (target == nullptr || !IsChild(dialog, target) || !CanTakeFocus(target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
      if (target != nullptr && GetFocus() != target) SetFocus(target);
      return 0;
    }
    case DM_GETDEFID:
      // The default id sits in the low word and DC_HASDEFID in the high word; IsDialogMessage's
      // Enter handling reads it back with LOWORD.
      return MAKELRESULT(window->defaultId != 0 ? window->defaultId : IDOK, DC_HASDEFID);
    case DM_SETDEFID:
      SetDefaultButton(dialog, static_cast<int>(wParam));
      return TRUE;
    case WM_NEXTDLGCTL: {
      // A zero lParam means moving in Tab order from the focus, backwards when wParam is nonzero.
      // The select-all below also applies when a control is given directly.
      HWND target = lParam != 0 ? reinterpret_cast<HWND>(wParam)
                                : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target != nullptr) SetFocus(target);
      // Tabbing into an edit selects all of its text.
      if (target != nullptr && (DialogCode(target, nullptr) & DLGC_HASSETSEL) != 0)
        SendMessage(target, EM_SETSEL, 0, -1);
      return 0;
    }
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> controls = TabOrder(dialog);
  const int count = static_cast<int>(controls.size());
  if (count == 0) return nullptr;
  control = EntryOf(controls, control);
  // E.g. with 4 entries and control not found, forward starts at 3 and steps to 0; backward starts
  // at 0 and steps to (-1 % 4 + 4) % 4 = 3. The double modulo undoes % keeping a negative sign.
  int start = previous ? 0 : count - 1;  // so that the first step lands on the first or last
  for (int i = 0; i < count; ++i)
    if (controls[static_cast<size_t>(i)] == control) start = i;
  const int step = previous ? -1 : 1;
  // n runs up to count, so control itself is tried last and is returned when it is the only
  // focusable Tab stop; with none, the result is NULL.
  for (int n = 1; n <= count; ++n) {
    const HWND candidate = controls[static_cast<size_t>(((start + step * n) % count + count) % count)];
    if ((GetWindowLongPtr(candidate, GWL_STYLE) & WS_TABSTOP) != 0 && CanTakeFocus(candidate))
      return candidate;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (control != nullptr) dialog = GroupContainer(dialog, control);
  const std::vector<HWND> controls = Controls(dialog);
  const int count = static_cast<int>(controls.size());
  control = ControlOf(dialog, control);
  int index = -1;
  for (int i = 0; i < count; ++i)
    if (controls[static_cast<size_t>(i)] == control) index = i;
  if (index < 0) return nullptr;
  auto startsGroup = [&](int i) {
    return (GetWindowLongPtr(controls[static_cast<size_t>(i)], GWL_STYLE) & WS_GROUP) != 0;
  };
  // A group runs from the nearest WS_GROUP control at or before index to the control before the
  // next WS_GROUP. In [A(group), B, C, D(group)], starting from C the size is 3 and forward wraps
  // to A.
  int first = index;
  while (first > 0 && !startsGroup(first)) --first;
  int last = index;
  while (last + 1 < count && !startsGroup(last + 1)) ++last;
  const int size = last - first + 1;
  for (int n = 1; n < size; ++n) {
    const int offset = ((index - first + (previous ? -n : n)) % size + size) % size;
    const HWND candidate = controls[static_cast<size_t>(first + offset)];
    if (CanTakeFocus(candidate)) return candidate;
  }
  // A group with no other shown, enabled control leaves the focus where it is.
  return control;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (msg == nullptr || vex::ui::Find(dialog) == nullptr) return FALSE;
  // Only key-downs inside this dialog are handled; everything else gets FALSE.
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message != WM_KEYDOWN) return FALSE;
  const UINT code = DialogCode(msg->hwnd, msg);
  // A control asking for all keys keeps them, before any Tab or arrow test.
  if ((code & DLGC_WANTMESSAGE) != 0) return FALSE;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (msg->wParam) {
    case VK_TAB:
      if ((code & DLGC_WANTTAB) != 0) return FALSE;
      FocusControl(dialog, GetNextDlgTabItem(dialog, GetFocus(), shift));
      return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if ((code & DLGC_WANTARROWS) != 0) return FALSE;
      const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
      const HWND next = GetNextDlgGroupItem(dialog, GetFocus(), back);
      // The key is consumed even when the group offers nowhere to go.
      if (next == nullptr) return TRUE;
      FocusControl(dialog, next);
      // Moving onto a radio button of the group chooses it.
      if ((DialogCode(next, nullptr) & DLGC_RADIOBUTTON) != 0) SendMessage(next, BM_CLICK, 0, 0);
      return TRUE;
    }
    case VK_RETURN: {
      const HWND focus = GetFocus();
      const UINT focusCode = focus != nullptr ? DialogCode(focus, nullptr) : 0;
      // Enter presses the default button, unless the focus is itself a push button in this dialog;
      // that button is pressed instead.
      int id = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
      if ((focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0 && IsChild(dialog, focus))
        id = GetDlgCtrlID(focus);
      PressButton(dialog, id);
      return TRUE;
    }
    case VK_ESCAPE:
      PressButton(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (vex::ui::Lookup(dialog) == nullptr) return FALSE;
  // Only a window that FromHandlePermanent maps to a CWnd has its modal loop ended; other known
  // windows still get TRUE.
  if (CWnd* wnd = CWnd::FromHandlePermanent(dialog)) wnd->EndModalLoop(static_cast<int>(result));
  return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (button == nullptr) return FALSE;
  SendMessage(button, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button != nullptr ? static_cast<UINT>(SendMessage(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  // Ids missing from the range are skipped, and a checkId outside firstId..lastId unchecks them
  // all; the result is TRUE regardless.
  for (int id = firstId; id <= lastId; ++id)
    if (HWND button = GetDlgItem(dialog, id))
      SendMessage(button, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}
