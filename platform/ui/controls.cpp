// The system classes "BUTTON" and "STATIC": their window procedures, and CStatic and CButton
// over them. They paint through the classic painter.
#include "platform/ui/controls.h"

#include "platform/gdi/surface.h"
#include "platform/ui/classic_painter.h"
#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

UINT ButtonKind(const WindowRecord& window) {
  return window.style & BS_TYPEMASK;
}

bool IsPushButton(UINT kind) {
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
}

bool IsRadio(UINT kind) {
  return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

void Notify(HWND hwnd, WORD code) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr || window->parent == nullptr) return;
  SendMessage(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), code),
              reinterpret_cast<LPARAM>(hwnd));
}

void SetButtonState(HWND hwnd, UINT mask, bool on) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return;
  const UINT state = on ? (window->buttonState | mask) : (window->buttonState & ~mask);
  if (state == window->buttonState) return;
  window->buttonState = state;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// An automatic radio button checks itself and clears the others of its group.
void CheckAutoRadio(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr || window->parent == nullptr) return;
  HWND item = hwnd;
  do {
    const WindowRecord* record = Find(item);
    if (record != nullptr && record->windowClass == window->windowClass &&
        ButtonKind(*record) == BS_AUTORADIOBUTTON)
      SendMessage(item, BM_SETCHECK, item == hwnd ? BST_CHECKED : BST_UNCHECKED, 0);
    item = GetNextDlgGroupItem(window->parent, item, FALSE);
  } while (item != nullptr && item != hwnd);
}

void Click(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr) return;
  const UINT kind = ButtonKind(*window);
  if (kind == BS_AUTOCHECKBOX) {
    const UINT checked = window->buttonState & (BST_CHECKED | BST_INDETERMINATE);
    SendMessage(hwnd, BM_SETCHECK, checked == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (kind == BS_AUTO3STATE) {
    const UINT checked = window->buttonState & (BST_CHECKED | BST_INDETERMINATE);
    SendMessage(hwnd, BM_SETCHECK, (checked + 1) % 3, 0);
  } else if (kind == BS_AUTORADIOBUTTON) {
    CheckAutoRadio(hwnd);
  }
  Notify(hwnd, BN_CLICKED);
}

// Paints a control with its font selected and the colours its parent chose through
// colorMessage (WM_CTLCOLORBTN, WM_CTLCOLORSTATIC); fill says whether the parent's brush
// paints the background first.
template <typename Draw>
void PaintControl(HWND hwnd, UINT colorMessage, bool fill, Draw draw) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hwnd, &paint);
  const WindowRecord* window = Find(hwnd);
  if (hdc != nullptr && window != nullptr) {
    // Without a font, or with one its owner has deleted, Windows paints with the system font.
    HFONT font = GetObjectType(window->font) == OBJ_FONT
                     ? window->font
                     : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    HGDIOBJ saved = SelectObject(hdc, font);
    const HWND parent = window->parent;
    const auto brush = reinterpret_cast<HBRUSH>(
        parent != nullptr
            ? SendMessage(parent, colorMessage, reinterpret_cast<WPARAM>(hdc),
                          reinterpret_cast<LPARAM>(hwnd))
            : DefWindowProc(hwnd, colorMessage, reinterpret_cast<WPARAM>(hdc),
                            reinterpret_cast<LPARAM>(hwnd)));
    window = Find(hwnd);
    if (window != nullptr) {
      CRect client;
      GetClientRect(hwnd, &client);
      if (fill && brush != nullptr) FillRect(hdc, &client, brush);
      draw(hdc, *window, client);
    }
    SelectObject(hdc, saved);
  }
  EndPaint(hwnd, &paint);
}

void PaintButton(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  const bool push = IsPushButton(ButtonKind(*window));
  PaintControl(hwnd, WM_CTLCOLORBTN, !push, [](HDC hdc, const WindowRecord& button, CRect client) {
    const UINT kind = ButtonKind(button);
    const bool enabled = (button.style & WS_DISABLED) == 0;
    if (IsPushButton(kind)) {
      UINT state = 0;
      if (kind == BS_DEFPUSHBUTTON) state |= classic::kPushDefault;
      if ((button.buttonState & BST_PUSHED) != 0) state |= classic::kPushPressed;
      if ((button.buttonState & BST_FOCUS) != 0) state |= classic::kPushFocused;
      if (!enabled) state |= classic::kPushDisabled;
      classic::DrawPushButton(hdc, client, button.text, state);
    } else if (kind == BS_GROUPBOX) {
      classic::DrawGroupBox(hdc, client, button.text, enabled);
    } else {
      classic::DrawCheckButton(hdc, client, button.text, button.style,
                               button.buttonState & (BST_CHECKED | BST_INDETERMINATE),
                               (button.buttonState & BST_PUSHED) != 0,
                               (button.buttonState & BST_FOCUS) != 0, enabled);
    }
  });
}

bool IsPicture(const WindowRecord& window) {
  return (window.style & SS_TYPEMASK) == SS_BITMAP;
}

bool IsIconStatic(const WindowRecord& window) {
  return (window.style & SS_TYPEMASK) == SS_ICON;
}

// An icon static's text names its icon in the module that made it: "#1" for icon 1.
HICON IconNamedBy(const WindowRecord& window) {
  const CString& name = window.text;
  if (name.IsEmpty()) return nullptr;
  if (name[0] == '#') return LoadIcon(window.instance, MAKEINTRESOURCE(atoi(name.GetString() + 1)));
  return LoadIcon(window.instance, name);
}

// The previous icon of an icon static, which goes back to the caller.
HICON SetStaticIcon(HWND hwnd, HICON icon) {
  WindowRecord* window = Find(hwnd);
  if (!IsIconStatic(*window)) return nullptr;
  const HICON previous = window->icon;
  window->icon = icon;
  InvalidateRect(hwnd, nullptr, TRUE);
  return previous;
}

// A picture static shows its bitmap at the bitmap's own size from the top-left corner.
void DrawPicture(HDC hdc, const WindowRecord& picture, const CRect& client) {
  BITMAP info{};
  if (picture.image == nullptr || GetObject(picture.image, sizeof info, &info) == 0) return;
  HDC memory = CreateCompatibleDC(hdc);
  HGDIOBJ saved = SelectObject(memory, picture.image);
  BitBlt(hdc, client.left, client.top, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, saved);
  DeleteDC(memory);
}

void PaintStatic(HWND hwnd) {
  PaintControl(hwnd, WM_CTLCOLORSTATIC, true, [](HDC hdc, const WindowRecord& label, CRect client) {
    if ((label.style & SS_SUNKEN) != 0) DrawEdge(hdc, &client, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (IsPicture(label)) {
      DrawPicture(hdc, label, client);
      return;
    }
    if (IsIconStatic(label)) {
      if (label.icon != nullptr) DrawIcon(hdc, client.left, client.top, label.icon);
      return;
    }
    classic::DrawStatic(hdc, client, label.text, label.style, (label.style & WS_DISABLED) == 0);
  });
}

LRESULT CommonControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                             bool* handled) {
  WindowRecord* window = Find(hwnd);
  *handled = true;
  switch (message) {
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      *handled = false;
      return 0;
  }
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT common = CommonControlMessage(hwnd, message, wParam, lParam, &handled);
  if (handled) return common;
  WindowRecord* window = Find(hwnd);
  const UINT kind = ButtonKind(*window);
  switch (message) {
    case WM_GETDLGCODE:
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    case WM_NCHITTEST:
      if (kind == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd);
      SetCapture(hwnd);
      SetButtonState(hwnd, BST_PUSHED, true);
      return 0;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd) {
        CRect client;
        GetClientRect(hwnd, &client);
        SetButtonState(hwnd, BST_PUSHED,
                       client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
      }
      return 0;
    case WM_LBUTTONUP: {
      if (GetCapture() != hwnd) return 0;
      const bool pushed = (window->buttonState & BST_PUSHED) != 0;
      ReleaseCapture();
      CRect client;
      GetClientRect(hwnd, &client);
      if (pushed && client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
        Click(hwnd);
      return 0;
    }
    case WM_CAPTURECHANGED:
      SetButtonState(hwnd, BST_PUSHED, false);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetButtonState(hwnd, BST_PUSHED, true);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && (window->buttonState & BST_PUSHED) != 0) {
        SetButtonState(hwnd, BST_PUSHED, false);
        Click(hwnd);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case WM_SETFOCUS:
      SetButtonState(hwnd, BST_FOCUS, true);
      return 0;
    case WM_KILLFOCUS:
      SetButtonState(hwnd, BST_FOCUS | BST_PUSHED, false);
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case BM_GETCHECK:
      return window->buttonState & (BST_CHECKED | BST_INDETERMINATE);
    case BM_SETCHECK: {
      UINT check = static_cast<UINT>(wParam) & (BST_CHECKED | BST_INDETERMINATE);
      if (IsPushButton(kind) || kind == BS_GROUPBOX) return 0;
      if (check == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE)
        check = BST_CHECKED;
      window->buttonState = (window->buttonState & ~static_cast<UINT>(BST_CHECKED | BST_INDETERMINATE)) | check;
      // A checked radio button becomes the group's tab stop, as Windows does.
      if (IsRadio(kind)) {
        if (check != 0) window->style |= WS_TABSTOP;
        else window->style &= ~static_cast<DWORD>(WS_TABSTOP);
      }
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case BM_GETSTATE:
      return window->buttonState;
    case BM_SETSTATE:
      SetButtonState(hwnd, BST_PUSHED, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      window->style = (window->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (wParam & BS_TYPEMASK);
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      if (IsWindowEnabled(hwnd)) Click(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the button paints all of itself
    case WM_PAINT:
      PaintButton(hwnd);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT common = CommonControlMessage(hwnd, message, wParam, lParam, &handled);
  if (handled) return common;
  const WindowRecord* window = Find(hwnd);
  const bool notify = (window->style & SS_NOTIFY) != 0;
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Without SS_NOTIFY a click passes through to the window below.
      if (!notify) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
      if (notify) Notify(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notify) Notify(hwnd, STN_DBLCLK);
      return 0;
    case WM_CREATE:
      // An icon static takes its icon's size, as the system's does.
      if (IsIconStatic(*window)) {
        Find(hwnd)->icon = IconNamedBy(*window);
        if (window->icon != nullptr)
          SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON),
                       GetSystemMetrics(SM_CYICON), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case STM_SETICON:
      return reinterpret_cast<LRESULT>(SetStaticIcon(hwnd, reinterpret_cast<HICON>(wParam)));
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(window->icon);
    case STM_SETIMAGE: {
      if (wParam == IMAGE_ICON)
        return reinterpret_cast<LRESULT>(SetStaticIcon(hwnd, reinterpret_cast<HICON>(lParam)));
      // Only a picture static takes a bitmap; the one it held goes back to the caller, who
      // owns it.
      WindowRecord* picture = Find(hwnd);
      if (wParam != IMAGE_BITMAP || !IsPicture(*picture)) return 0;
      HBITMAP previous = picture->image;
      picture->image = reinterpret_cast<HBITMAP>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
      if (wParam == IMAGE_ICON) return reinterpret_cast<LRESULT>(window->icon);
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(window->image) : 0;
    case WM_ERASEBKGND:
      return TRUE;  // painted with the parent's brush
    case WM_PAINT:
      PaintStatic(hwnd);
      return 0;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterSystemClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  GdiSetScreenSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  RegisterControlClasses();
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  // The colour brushes are the system colour index plus one, as in a WNDCLASS.
  const HBRUSH face = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  AddClass(WNDCLASS{CS_DBLCLKS | CS_PARENTDC, ButtonProc, 0, 0, nullptr, nullptr, arrow, nullptr,
                    nullptr, "BUTTON"},
           true);
  AddClass(WNDCLASS{CS_DBLCLKS | CS_PARENTDC, StaticProc, 0, 0, nullptr, nullptr, arrow, nullptr,
                    nullptr, "STATIC"},
           true);
  AddClass(WNDCLASS{CS_SAVEBITS, PopupMenuProc, 0, 0, nullptr, nullptr, arrow,
                    reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_MENU + 1)), nullptr,
                    "#32768"},
           true);
  AddClass(WNDCLASS{CS_DBLCLKS | CS_SAVEBITS, ::DefDlgProc, 0, 0, nullptr, nullptr, arrow, face,
                    nullptr, "#32770"},
           true);
}

}  // namespace vex::ui

// CStatic and CButton

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("STATIC", text, style, rect, parent, id);
}

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("BUTTON", caption, style, rect, parent, id);
}

int CButton::GetCheck() const {
  return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0));
}

void CButton::SetCheck(int check) {
  ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

UINT CButton::GetState() const {
  return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0));
}

void CButton::SetState(BOOL highlight) {
  ::SendMessage(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(highlight), 0);
}

UINT CButton::GetButtonStyle() const {
  return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  ::SendMessage(m_hWnd, BM_SETSTYLE, style, MAKELPARAM(redraw, 0));
}
