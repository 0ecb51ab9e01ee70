// The message box as a dialog of the window system: the icon, the text and the buttons of its
// style, with the German captions of the system's Windows. It answers MessageBox when no
// message-box hook is installed and someone can answer: a person at the screen, or a test's
// modal hook that clicks its buttons.
#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/presenter.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;
constexpr int kMargin = 11;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

struct ButtonText {
  int id;
  LPCTSTR text;
};

std::vector<ButtonText> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "Abbrechen"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "&Abbrechen"}, {IDRETRY, "&Wiederholen"}, {IDIGNORE, "&Ignorieren"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "&Ja"}, {IDNO, "&Nein"}, {IDCANCEL, "Abbrechen"}};
    case MB_YESNO:
      return {{IDYES, "&Ja"}, {IDNO, "&Nein"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "&Wiederholen"}, {IDCANCEL, "Abbrechen"}};
    default:
      return {{IDOK, "OK"}};
  }
}

LPCTSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
    default:
      return nullptr;
  }
}

class MessageBoxDialogWnd : public CDialog {
 public:
  MessageBoxDialogWnd(LPCTSTR text, UINT type) : m_text(text), m_type(type), m_buttons(ButtonsOf(type)) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    Layout();
    const int defaultId = MessageBoxDefaultButton(m_type);
    CWnd* button = GetDlgItem(defaultId);
    SetDefID(static_cast<UINT>(defaultId));
    if (button != nullptr) GotoDlgCtrl(button);
    return FALSE;
  }

  // Each button ends the box with its id.
  BOOL OnCmdMsg(UINT id, int code, NMHDR* notify, LRESULT* result) override {
    if (notify == nullptr && code == BN_CLICKED && IsButton(static_cast<int>(id)) &&
        id != IDCANCEL) {
      EndDialog(static_cast<int>(id));
      return TRUE;
    }
    return CDialog::OnCmdMsg(id, code, notify, result);
  }

  // Escape and the close box answer Cancel, or OK in a box with only OK; boxes without
  // either keep waiting for a button, as on Windows.
  void OnCancel() override {
    if (IsButton(IDCANCEL)) EndDialog(IDCANCEL);
    else if ((m_type & MB_TYPEMASK) == MB_OK) EndDialog(IDOK);
  }

  bool IsButton(int id) const {
    return std::any_of(m_buttons.begin(), m_buttons.end(),
                       [id](const ButtonText& button) { return button.id == id; });
  }

  // The answer: a result that is none of the box's buttons (the box ended unanswered) is its
  // default button.
  int Answer(INT_PTR result) const {
    return IsButton(static_cast<int>(result)) ? static_cast<int>(result)
                                              : MessageBoxDefaultButton(m_type);
  }

  std::vector<DialogItemTemplate> Items() const {
    std::vector<DialogItemTemplate> items;
    if (IconOf(m_type) != nullptr) items.push_back({"STATIC", "", kIconId, {0, 0, 21, 20}, SS_ICON});
    items.push_back({"STATIC", m_text, kTextId, {0, 0, 10, 8}, SS_LEFT | SS_NOPREFIX});
    for (const ButtonText& button : m_buttons)
      items.push_back({"BUTTON",
                       button.text,
                       button.id,
                       {0, 0, 50, 14},
                       static_cast<DWORD>(BS_PUSHBUTTON | WS_TABSTOP |
                                          (button.id == m_buttons.front().id ? WS_GROUP : 0))});
    return items;
  }

 private:
  // Places icon, text and buttons in pixels once the font is known, and sizes the box to them.
  void Layout() {
    CWnd* icon = GetDlgItem(kIconId);
    if (icon != nullptr) static_cast<CStatic*>(icon)->SetIcon(LoadIcon(nullptr, IconOf(m_type)));
    CRect text(0, 0, 400, 0);
    {
      CClientDC dc(this);
      CFont* old = dc.SelectObject(GetFont());
      dc.DrawText(m_text, text, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
      dc.SelectObject(old);
    }
    const int iconSpace = icon != nullptr ? 32 + kMargin : 0;
    const int textHeight = std::max<int>(text.Height(), icon != nullptr ? 32 : 0);
    const int buttonsWidth = static_cast<int>(m_buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int width = std::max(iconSpace + text.Width(), buttonsWidth) + 2 * kMargin;
    const int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;
    if (icon != nullptr) icon->MoveWindow(kMargin, kMargin, 32, 32);
    const int textTop = kMargin + (textHeight - text.Height()) / 2;
    GetDlgItem(kTextId)->MoveWindow(kMargin + iconSpace, textTop, text.Width() + 2, text.Height());
    int x = (width - buttonsWidth) / 2;
    for (const ButtonText& button : m_buttons) {
      GetDlgItem(button.id)->MoveWindow(x, height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight);
      x += kButtonWidth + kButtonGap;
    }
    CRect frame(0, 0, width, height);
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    if (!IsButton(IDCANCEL) && (m_type & MB_TYPEMASK) != MB_OK) {
      // Without Cancel the close box does nothing, so it shows disabled.
      CMenu* menu = GetSystemMenu(FALSE);
      if (menu != nullptr) menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
  }

  CString m_text;
  UINT m_type;
  std::vector<ButtonText> m_buttons;
};

int ShowMessageBoxDialog(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  try {
    if (MessageBoxDefaultButton(type) == 0) return 0;
    if (!ThePresenter().IsInteractive() && !ModalHookInstalled()) return 0;
    RegisterSystemClasses();
    MessageBoxDialogWnd box(text, type);
    const std::vector<DialogItemTemplate> items = box.Items();
    const DialogTemplate dialogTemplate{0,
                                        caption,
                                        {0, 0, 100, 50},
                                        DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                        0,
                                        "MS Shell Dlg",
                                        8,
                                        items};
    box.InitModalIndirect(dialogTemplate, owner != nullptr ? CWnd::FromHandle(owner) : nullptr);
    const INT_PTR result = box.DoModal();
    if (result == -1) return 0;
    return box.Answer(result);
  } catch (...) {
    return 0;  // the caller answers as if no one could
  }
}

// Installed when the window system is loaded, so MessageBox finds it from then on.
const bool kInstalled = [] {
  SetMessageBoxDialog(&ShowMessageBoxDialog);
  return true;
}();

}  // namespace
}  // namespace vex::ui
