// The system classes "BUTTON" and "STATIC": their window procedures, and CStatic and CButton
// over them. They paint through the classic painter.
#include "platform/ui/controls.h"

#include "platform/gdi/surface.h"
#include "platform/ui/classic_painter.h"
#include "platform/ui/window_table.h"

namespace vex::ui {
namespace {

UINT ButtonKind(const WindowRecord& window) {
  // BS_TYPEMASK keeps only the kind; flags such as BS_PUSHLIKE, BS_MULTILINE, BS_BITMAP and
  // BS_ICON lie outside it.
  return window.style & BS_TYPEMASK;
}

bool IsPushButton(UINT kind) {
  // Owner-drawn buttons count as push buttons here, so BM_SETCHECK ignores them and PaintButton
  // does not fill their background.
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
}

bool IsRadio(UINT kind) {
  return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// Push buttons, and check boxes and radio buttons with BS_PUSHLIKE, look like push buttons.
bool LooksPushed(const WindowRecord& window) {
  const UINT kind = ButtonKind(window);
  // BS_OWNERDRAW is excluded on both sides, so an owner-drawn button always goes to WM_DRAWITEM; a
  // group box with BS_PUSHLIKE stays a group box.
  return (IsPushButton(kind) && kind != BS_OWNERDRAW) ||
         ((window.style & BS_PUSHLIKE) != 0 && kind != BS_GROUPBOX && kind != BS_OWNERDRAW);
}

// The owner draws the button: WM_DRAWITEM to the parent with the button's state.
void SendDrawItem(HWND hwnd, HDC hdc, const WindowRecord& button, UINT action) {
  // Only the parent is asked to draw; a button without one paints nothing at all, since its
  // background is not filled either.
  if (button.parent == nullptr) return;
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(button.id);
  item.itemAction = action;
  // Only pushed, focus and disabled reach itemState; itemID and itemData stay zero from the value
  // initialisation.
  if ((button.buttonState & BST_PUSHED) != 0) item.itemState |= ODS_SELECTED;
  if ((button.buttonState & BST_FOCUS) != 0) item.itemState |= ODS_FOCUS;
  if ((button.style & WS_DISABLED) != 0) item.itemState |= ODS_DISABLED;
  item.hwndItem = hwnd;
  item.hDC = hdc;
  GetClientRect(hwnd, &item.rcItem);
  SendMessage(button.parent, WM_DRAWITEM, static_cast<WPARAM>(button.id),
              reinterpret_cast<LPARAM>(&item));
}

void Notify(HWND hwnd, WORD code) {
  const WindowRecord* window = Find(hwnd);
  // Only the parent hears of it, never an owner.
  if (window == nullptr || window->parent == nullptr) return;
  SendMessage(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), code),
              reinterpret_cast<LPARAM>(hwnd));
}

void SetButtonState(HWND hwnd, UINT mask, bool on) {
  WindowRecord* window = Find(hwnd);
  if (window == nullptr) return;
  const UINT state = on ? (window->buttonState | mask) : (window->buttonState & ~mask);
  // Nothing is redrawn when the bit already has the asked value, so repeated mouse moves inside a
  // pressed button cause no repaint.
  if (state == window->buttonState) return;
  window->buttonState = state;
  InvalidateRect(hwnd, nullptr, FALSE);
}

// An automatic radio button checks itself and clears the others of its group.
void CheckAutoRadio(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  if (window == nullptr || window->parent == nullptr) return;
  HWND item = hwnd;
  // Walks the parent's group from hwnd with GetNextDlgGroupItem until it comes back round to hwnd
  // or gets NULL. Only BUTTON-class automatic radio buttons are touched: hwnd is checked, the
  // others cleared, and plain radio buttons keep their state.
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
    // An indeterminate automatic check box counts as not checked and becomes checked.
    const UINT checked = window->buttonState & (BST_CHECKED | BST_INDETERMINATE);
    SendMessage(hwnd, BM_SETCHECK, checked == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (kind == BS_AUTO3STATE) {
    const UINT checked = window->buttonState & (BST_CHECKED | BST_INDETERMINATE);
    // Cycles unchecked (0) to checked (1) to indeterminate (2) and back to 0.
    SendMessage(hwnd, BM_SETCHECK, (checked + 1) % 3, 0);
  } else if (kind == BS_AUTORADIOBUTTON) {
    CheckAutoRadio(hwnd);
  }
  // BN_CLICKED goes out for every kind, after the state change, so the parent reads the new check
  // state.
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
    // A top-level control asks DefWindowProc for the colours instead of a parent.
    const auto brush = reinterpret_cast<HBRUSH>(
        parent != nullptr
            ? SendMessage(parent, colorMessage, reinterpret_cast<WPARAM>(hdc),
                          reinterpret_cast<LPARAM>(hwnd))
            : DefWindowProc(hwnd, colorMessage, reinterpret_cast<WPARAM>(hdc),
                            reinterpret_cast<LPARAM>(hwnd)));
    // The record is looked up again because the parent's colour handler has run in between; the
    // earlier pointer is not used after it.
    window = Find(hwnd);
    if (window != nullptr) {
      CRect client;
      GetClientRect(hwnd, &client);
      // The background is filled only when the caller asks and the colour message gave a brush.
      if (fill && brush != nullptr) FillRect(hdc, &client, brush);
      draw(hdc, *window, client);
    }
    // The saved font goes back before EndPaint releases the device.
    SelectObject(hdc, saved);
  }
  EndPaint(hwnd, &paint);
}

void PaintButton(HWND hwnd) {
  const WindowRecord* window = Find(hwnd);
  // Owner-drawn buttons and push-like buttons paint their whole face themselves, so only check
  // boxes, radio buttons and their kin get the parent's brush first.
  const bool push = IsPushButton(ButtonKind(*window)) || LooksPushed(*window);
  // A group box leaves its inside alone: the controls it frames lie there.
  const bool fill = !push && ButtonKind(*window) != BS_GROUPBOX;
  PaintControl(hwnd, WM_CTLCOLORBTN, fill, [hwnd](HDC hdc, const WindowRecord& button, CRect client) {
    const UINT kind = ButtonKind(button);
    const bool enabled = (button.style & WS_DISABLED) == 0;
    if (kind == BS_OWNERDRAW) {
      SendDrawItem(hwnd, hdc, button, ODA_DRAWENTIRE);
    } else if (LooksPushed(button)) {
      UINT state = 0;
      if (kind == BS_DEFPUSHBUTTON) state |= classic::kPushDefault;
      if ((button.buttonState & BST_PUSHED) != 0) state |= classic::kPushPressed;
      // An indeterminate push-like button shows as checked.
      if ((button.buttonState & (BST_CHECKED | BST_INDETERMINATE)) != 0)
        state |= classic::kPushChecked;
      if ((button.buttonState & BST_FOCUS) != 0) state |= classic::kPushFocused;
      if ((button.style & BS_MULTILINE) != 0) state |= classic::kPushMultiline;
      if (!enabled) state |= classic::kPushDisabled;
      classic::ButtonPicture picture;
      // BS_BITMAP and BS_ICON are tested apart, so a button with both gives the painter both
      // handles.
      if ((button.style & BS_BITMAP) != 0) picture.bitmap = button.image;
      if ((button.style & BS_ICON) != 0) picture.icon = button.imageIcon;
      classic::DrawPushButton(hdc, client, button.text, state, picture);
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

bool IsIcon(const WindowRecord& window) {
  return (window.style & SS_TYPEMASK) == SS_ICON;
}

// A picture static shows its bitmap or icon at its own size from the top-left corner, or
// centred with SS_CENTERIMAGE.
void DrawPicture(HDC hdc, const WindowRecord& picture, const CRect& client) {
  classic::ButtonPicture shown;
  // Any static that is not SS_BITMAP shows its icon, which is how SS_ICON statics reach here.
  if (IsPicture(picture)) shown.bitmap = picture.image;
  else shown.icon = picture.imageIcon;
  classic::DrawPicture(hdc, client, shown, (picture.style & SS_CENTERIMAGE) != 0);
}

// Hands the new picture to the static, the old one back to the caller, who owns both.
template <class Handle>
LRESULT SwapPicture(HWND hwnd, Handle& slot, Handle picture) {
  // The previous handle goes back as the result; erasing on the redraw clears what a larger old
  // picture left behind.
  const Handle previous = slot;
  slot = picture;
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(previous);
}

bool IsMetaFilePicture(const WindowRecord& window) {
  return (window.style & SS_TYPEMASK) == SS_ENHMETAFILE;
}

void PaintStatic(HWND hwnd) {
  PaintControl(hwnd, WM_CTLCOLORSTATIC, true, [](HDC hdc, const WindowRecord& label, CRect client) {
    // BF_ADJUST shrinks client inside the edge, so the picture or text below is drawn within it.
    if ((label.style & SS_SUNKEN) != 0) DrawEdge(hdc, &client, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (IsPicture(label) || IsIcon(label)) {
      DrawPicture(hdc, label, client);
      return;
    }
    // A metafile fills the whole client area, stretched as Windows stretches it.
    if (IsMetaFilePicture(label)) {
      // Without a metafile only the parent's brush shows.
      if (label.metafile != nullptr) PlayEnhMetaFile(hdc, label.metafile, &client);
      return;
    }
    classic::DrawStatic(hdc, client, label.text, label.style, (label.style & WS_DISABLED) == 0);
  });
}

LRESULT CommonControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                             bool* handled) {
  // Handles what buttons and statics share; handled tells the caller to return the result as it
  // is.
  WindowRecord* window = Find(hwnd);
  *handled = true;
  switch (message) {
    case WM_SETFONT:
      // The font is kept, not owned: nothing here deletes it. The low word of lParam is the redraw
      // flag.
      window->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    case WM_SETTEXT: {
      // The default procedure stores the text; the repaint shows it.
      const LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_ENABLE:
      // The disabled look is read from WS_DISABLED when painting, so a repaint is all that is
      // needed.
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
    // Tells the dialog manager how the button takes keys and whether it is the default push
    // button.
    case WM_GETDLGCODE:
      if (kind == BS_GROUPBOX) return DLGC_STATIC;
      if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (kind == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    case WM_NCHITTEST:
      // A group box lets clicks through to the controls it frames.
      if (kind == BS_GROUPBOX) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A press takes focus and capture and shows pushed; BN_CLICKED comes only on release.
      SetFocus(hwnd);
      SetCapture(hwnd);
      SetButtonState(hwnd, BST_PUSHED, true);
      return 0;
    case WM_MOUSEMOVE:
      // While captured, the pushed look follows the cursor: dragging out raises the button,
      // dragging back in presses it again.
      if (GetCapture() == hwnd) {
        CRect client;
        GetClientRect(hwnd, &client);
        SetButtonState(hwnd, BST_PUSHED,
                       client.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
      }
      return 0;
    case WM_LBUTTONUP: {
      // The pushed bit is read before ReleaseCapture, because the WM_CAPTURECHANGED it causes
      // clears BST_PUSHED.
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
      // Space clicks only if the button is still pushed; losing focus between key down and key up
      // clears it and cancels the click.
      if (wParam == VK_SPACE && (window->buttonState & BST_PUSHED) != 0) {
        SetButtonState(hwnd, BST_PUSHED, false);
        Click(hwnd);
      }
      return 0;
    case WM_CHAR:
      // Characters stop here instead of reaching DefWindowProc.
      return 0;
    case WM_SETFOCUS:
      SetButtonState(hwnd, BST_FOCUS, true);
      return 0;
    case WM_KILLFOCUS:
      // Losing focus cancels a press by mouse or by keyboard.
      SetButtonState(hwnd, BST_FOCUS | BST_PUSHED, false);
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case BM_GETCHECK:
      return window->buttonState & (BST_CHECKED | BST_INDETERMINATE);
    case BM_SETCHECK: {
      // Only the check bits of wParam count; push buttons and group boxes ignore the message.
      UINT check = static_cast<UINT>(wParam) & (BST_CHECKED | BST_INDETERMINATE);
      if (IsPushButton(kind) || kind == BS_GROUPBOX) return 0;
      // A two-state button asked for BST_INDETERMINATE shows BST_CHECKED instead.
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
      // Only the pushed look changes; no click follows.
      SetButtonState(hwnd, BST_PUSHED, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      // Replaces only the kind; every other style bit stays.
      window->style = (window->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (wParam & BS_TYPEMASK);
      if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      // A disabled button ignores BM_CLICK; an enabled one is clicked directly, without showing a
      // press.
      if (IsWindowEnabled(hwnd)) Click(hwnd);
      return 0;
    case BM_SETIMAGE:
      // The button shows the picture only with BS_BITMAP or BS_ICON; it never owns it.
      if (wParam == IMAGE_BITMAP)
        return SwapPicture(hwnd, window->image, reinterpret_cast<HBITMAP>(lParam));
      if (wParam == IMAGE_ICON)
        return SwapPicture(hwnd, window->imageIcon, reinterpret_cast<HICON>(lParam));
      return 0;
    case BM_GETIMAGE:
      if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(window->image);
      return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(window->imageIcon) : 0;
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
  // SS_NOTIFY decides both hit testing and the STN_ notifications below.
  const bool notify = (window->style & SS_NOTIFY) != 0;
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Without SS_NOTIFY a click passes through to the window below.
      if (!notify) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
      // STN_CLICKED is sent on the button's press, not on its release.
      if (notify) Notify(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (notify) Notify(hwnd, STN_DBLCLK);
      return 0;
    case WM_CREATE: {
      // An icon static's text names its icon in the module that made it.
      WindowRecord* icon = Find(hwnd);
      if (IsIcon(*icon) && !icon->text.IsEmpty()) {
        const CString name = icon->text;
        LPCTSTR resource = name;
        // Text such as "#12" names resource 12 through MAKEINTRESOURCE; any other text is used as
        // the resource name.
        if (name[0] == '#') resource = MAKEINTRESOURCE(atoi(name.GetString() + 1));
        icon->imageIcon = LoadIcon(icon->instance, resource);
        // An icon static takes its icon's size, as the system's does.
        if (icon->imageIcon != nullptr)
          SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON),
                       GetSystemMetrics(SM_CYICON), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    }
    case STM_SETIMAGE: {
      // Only a picture static takes a bitmap, only an icon static an icon, only a metafile
      // static a metafile.
      WindowRecord* picture = Find(hwnd);
      // A type the static's style does not match returns 0 and leaves the stored handles as they
      // are.
      if (wParam == IMAGE_ENHMETAFILE && IsMetaFilePicture(*picture))
        return SwapPicture(hwnd, picture->metafile, reinterpret_cast<HENHMETAFILE>(lParam));
      if (wParam == IMAGE_BITMAP && IsPicture(*picture))
        return SwapPicture(hwnd, picture->image, reinterpret_cast<HBITMAP>(lParam));
      if (wParam == IMAGE_ICON && IsIcon(*picture))
        return SwapPicture(hwnd, picture->imageIcon, reinterpret_cast<HICON>(lParam));
      return 0;
    }
    case STM_SETICON: {
      WindowRecord* icon = Find(hwnd);
      // A static that is not SS_ICON returns 0 and keeps its icon.
      if (!IsIcon(*icon)) return 0;
      return SwapPicture(hwnd, icon->imageIcon, reinterpret_cast<HICON>(wParam));
    }
    case STM_GETICON:
      // The getters return the stored handle whatever the style.
      return reinterpret_cast<LRESULT>(window->imageIcon);
    case STM_GETIMAGE:
      if (wParam == IMAGE_ENHMETAFILE) return reinterpret_cast<LRESULT>(window->metafile);
      if (wParam == IMAGE_BITMAP) return reinterpret_cast<LRESULT>(window->image);
      return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(window->imageIcon) : 0;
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
  // The flag is set before any work, so a second call, even one made during registration, returns
  // at once.
  if (registered) return;
  registered = true;
  // The GDI layer learns the screen size before any class or window exists.
  GdiSetScreenSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  RegisterControlClasses();
  const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  // The colour brushes are the system colour index plus one, as in a WNDCLASS.
  const HBRUSH face = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
  // CS_PARENTDC lets buttons and statics paint with their parent's device settings, as in the
  // system classes.
  AddClass(WNDCLASS{CS_DBLCLKS | CS_PARENTDC, ButtonProc, 0, 0, nullptr, nullptr, arrow, nullptr,
                    nullptr, "BUTTON"},
           true);
  AddClass(WNDCLASS{CS_DBLCLKS | CS_PARENTDC, StaticProc, 0, 0, nullptr, nullptr, arrow, nullptr,
                    nullptr, "STATIC"},
           true);
  // The menu popup class gets the menu colour as its background brush, and the dialog class is run
  // by DefDlgProc with the button face colour.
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
  // The CStatic and CButton members below only send the messages the procedures above handle.
  return CWnd::Create("STATIC", text, style, rect, parent, id);
}

HICON CStatic::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
}

HICON CStatic::GetIcon() const {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_GETICON, 0, 0));
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(
      ::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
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
  // The low 16 bits of the style hold the kind and the BS_ flags together.
  return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  ::SendMessage(m_hWnd, BM_SETSTYLE, style, MAKELPARAM(redraw, 0));
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(
      ::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0));
}

HICON CButton::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(
      ::SendMessage(m_hWnd, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}

HICON CButton::GetIcon() const {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0));
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {
  // An owner-drawn button whose class draws nothing stays blank, as in MFC.
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // A WM_DRAWITEM reflected from the parent goes to DrawItem and reports TRUE; every other message
  // goes to CWnd.
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if (result != nullptr) *result = TRUE;
  return TRUE;
}
