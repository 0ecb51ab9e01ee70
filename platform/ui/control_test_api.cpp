// The test helpers of the controls: lookups, state readers, and clicks and typing that go
// through the input queue like a person's.
#include "platform/ui/control_test_api.h"

#include "platform/ui/control_set.h"
#include "platform/ui/control_support.h"

namespace vex::ui::test {
namespace {

// Each '&' is dropped and the character after it is kept, so "Save &As" gives "Save As" and "&&"
// gives one '&'; a trailing '&' stays, since nothing follows it.
CString WithoutMnemonics(const CString& text) {
  CString plain;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] == '&' && i + 1 < text.GetLength()) ++i;
    plain += text[i];
  }
  return plain;
}

// Depth first, each child tested before its own descendants, so the first match in that order
// wins; root itself is never tested. The loop walks a copy of the children, so a match that
// changes the tree does not disturb it.
template <class Match>
HWND Search(HWND root, const Match& match) {
  const WindowRecord* window = Find(root);
  if (window == nullptr) return nullptr;
  for (HWND child : std::vector<HWND>(window->children)) {
    if (match(child)) return child;
    if (HWND found = Search(child, match)) return found;
  }
  return nullptr;
}

// Empty for a handle the window table does not know.
CString ClassOf(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  return window != nullptr ? window->windowClass->name : CString();
}

bool IsCombo(HWND hwnd) {
  return ClassOf(hwnd).CompareNoCase("COMBOBOX") == 0;
}

}  // namespace

HWND FindControl(HWND root, int id) {
  return Search(root, [id](HWND hwnd) { return GetDlgCtrlID(hwnd) == id; });
}

HWND FindControlByText(HWND root, LPCTSTR text) {
  const CString wanted = WithoutMnemonics(text);
  return Search(root, [&](HWND hwnd) {
    const WindowRecord* window = Find(hwnd);
    return window != nullptr && WithoutMnemonics(window->text) == wanted;
  });
}

CString ControlText(HWND control) {
  CString text;
  // The buffer holds length characters plus the terminator.
  const int length = GetWindowTextLength(control);
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  GetWindowText(control, buffer.data(), length + 1);
  return buffer.data();
}

int CheckState(HWND control) {
  return static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
}

int SelectedIndex(HWND control) {
  // Anything that is not a combo box is asked as a list box.
  return static_cast<int>(
      SendMessage(control, IsCombo(control) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

std::vector<int> SelectedIndices(HWND control) {
  // The count comes first, then exactly that many indices; 0, or a negative answer such as LB_ERR,
  // gives an empty vector without a second message.
  const int count = static_cast<int>(SendMessage(control, LB_GETSELCOUNT, 0, 0));
  if (count <= 0) return {};
  std::vector<int> items(static_cast<size_t>(count));
  SendMessage(control, LB_GETSELITEMS, static_cast<WPARAM>(count),
              reinterpret_cast<LPARAM>(items.data()));
  return items;
}

std::vector<CString> Items(HWND control) {
  const bool combo = IsCombo(control);
  const int count = static_cast<int>(SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  std::vector<CString> items;
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(
        SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
    // A negative length (CB_ERR or LB_ERR) is clamped to 0, so the buffer still has room for the
    // terminator.
    std::vector<char> buffer(static_cast<size_t>(std::max(length, 0)) + 1);
    SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                reinterpret_cast<LPARAM>(buffer.data()));
    items.emplace_back(buffer.data());
  }
  return items;
}

bool IsEnabled(HWND control) {
  return IsWindowEnabled(control) != FALSE;
}

bool IsVisible(HWND control) {
  return IsWindowVisible(control) != FALSE;
}

void Click(HWND control) {
  CRect client;
  GetClientRect(control, &client);
  // ClickAt goes through the input queue; a client area of 100 by 20 is clicked at (50, 10).
  ClickAt(control, client.CenterPoint());
}

void TypeInto(HWND control, LPCTSTR text) {
  HWND target = control;
  // A combo's first child is taken as its edit field; a combo without children is clicked itself.
  // VK_END puts the caret after the existing text, so the typed text is appended.
  if (IsCombo(control)) {
    const WindowRecord* window = Find(control);
    if (window != nullptr && !window->children.empty()) target = window->children.front();
  }
  Click(target);
  PressKey(VK_END);
  TypeText(text);
}

bool ChooseComboItem(HWND combo, int index) {
  // A closed list is dropped by clicking on the arrow, half a scroll bar width plus 2 in from the
  // right edge and halfway down: with a client width of 120 and a scroll bar width of 17 that is x
  // = 120 - 8 - 2 = 110.
  if (SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) == 0) {
    CRect client;
    GetClientRect(combo, &client);
    ClickAt(combo,
            CPoint(client.right - GetSystemMetrics(SM_CXVSCROLL) / 2 - 2, client.Height() / 2));
  }
  CRect item;
  const HWND list = DroppedListOf(combo, &item, index);
  if (list == nullptr) return false;
  CRect client;
  GetClientRect(list, &client);
  // An item whose centre is scrolled out of the list's client area cannot be clicked, so the call
  // fails without clicking.
  if (!client.PtInRect(item.CenterPoint())) return false;
  ClickAt(list, item.CenterPoint());
  // Success means the list closed after the click, that is, the combo took the item.
  return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) == 0;
}

bool ChooseComboItem(HWND combo, LPCTSTR text) {
  // Starting after -1 searches the whole list; a negative answer (not found) returns false before
  // any click.
  const int index = static_cast<int>(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(text)));
  return index >= 0 && ChooseComboItem(combo, index);
}

bool ClickListItem(HWND list, int index, std::initializer_list<UINT> held) {
  RECT item;
  CRect client;
  GetClientRect(list, &client);
  // Fails before queueing any input when the item rectangle cannot be had or its centre lies
  // outside the client area.
  if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                  reinterpret_cast<LPARAM>(&item)) == LB_ERR ||
      !client.PtInRect(CRect(item).CenterPoint()))
    return false;
  // The held keys go down before the click and up after it, as a person holds them.
  for (UINT key : held) {
    RawInput input{RawInput::Kind::KeyDown};
    input.key = key;
    QueueInput(input);
  }
  // Pumping here lets the key-down messages be handled, so the key state is already in place when
  // the click is handled.
  PumpWaitingMessages();
  ClickAt(list, CRect(item).CenterPoint());
  for (UINT key : held) {
    RawInput input{RawInput::Kind::KeyUp};
    input.key = key;
    QueueInput(input);
  }
  PumpWaitingMessages();
  return true;
}

bool Tick(HWND checkBox, int checked) {
  // Stops as soon as the state matches; three clicks are enough to go round a three-state cycle,
  // and the state is read once more for the answer.
  for (int i = 0; i < 3 && CheckState(checkBox) != checked; ++i) Click(checkBox);
  return CheckState(checkBox) == checked;
}

}  // namespace vex::ui::test
