// The dialog template registry, dialog base units and MapDialogRect, GetDialogBaseUnits, and
// the creation of a dialog and its controls from a template.
#include "platform/ui/dialog_template.h"

#include <vector>

#include "platform/ui/app.h"
#include "platform/ui/control_container.h"
#include "platform/ui/window_table.h"
#include "platform/ui/wnd.h"

namespace {

struct RegisteredTemplate {
  HINSTANCE module;
  const DialogTemplate* dialogTemplate;
};

// Never destroyed: modules unregister from their own destructors, which may run at exit after
// this library's.
std::vector<RegisteredTemplate>& Templates() {
  static auto* templates = new std::vector<RegisteredTemplate>;
  return *templates;
}

// MulDiv's rounding: halves away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : -((-product + half) / denominator));
}

// The system font's base units at 96 dots per inch.
const CSize kSystemFontUnits(8, 16);

}  // namespace

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
  Templates().push_back(RegisteredTemplate{AfxModuleOf(&dialogTemplate), &dialogTemplate});
}

void UnregisterDialogTemplate(const DialogTemplate& dialogTemplate) {
  std::erase_if(Templates(), [&](const RegisteredTemplate& registered) {
    return registered.dialogTemplate == &dialogTemplate;
  });
}

const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id) {
  for (const RegisteredTemplate& entry : Templates())
    if (entry.module == module && entry.dialogTemplate->id == id) return entry.dialogTemplate;
  for (const RegisteredTemplate& entry : Templates())
    if (entry.dialogTemplate->id == id) return entry.dialogTemplate;
  return nullptr;
}

CSize DialogBaseUnits(LPCTSTR fontFace, int pointSize) {
  if (fontFace == nullptr || pointSize <= 0) return kSystemFontUnits;
  // The shell dialog faces at 8 points are 11 pixels high without leading, 13 with it, and
  // average 6 pixels across; other sizes scale from there. Measuring our stand-in fonts would
  // give other figures and move every control.
  const int emHeight = ScaleRounded(pointSize, 96, 72);
  const int cy = (emHeight * 13 + 5) / 11;
  const int cx = (cy * 6 + 6) / 13;
  return CSize(cx, cy);
}

CRect DialogUnitsToPixels(const DialogUnitRect& rect, CSize baseUnits) {
  return CRect(ScaleRounded(rect.x, baseUnits.cx, 4), ScaleRounded(rect.y, baseUnits.cy, 8),
               ScaleRounded(rect.x + rect.cx, baseUnits.cx, 4),
               ScaleRounded(rect.y + rect.cy, baseUnits.cy, 8));
}

LONG GetDialogBaseUnits() {
  return MAKELONG(kSystemFontUnits.cx, kSystemFontUnits.cy);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  const vex::ui::WindowRecord* window = vex::ui::Lookup(dialog);
  if (window == nullptr || rect == nullptr) return FALSE;
  const CSize units = window->baseUnits.cx > 0 ? window->baseUnits : kSystemFontUnits;
  *rect = DialogUnitsToPixels(DialogUnitRect{rect->left, rect->top, rect->right - rect->left,
                                             rect->bottom - rect->top},
                              units);
  return TRUE;
}

namespace {

// An item whose class is a braced class id is a control, as a resource script names one.
HWND CreateItem(const DialogItemTemplate& item, DWORD style, const CRect& rect, HWND dialog) {
  if (item.className != nullptr && item.className[0] == '{') {
    vex::ui::ControlContainment* containment = vex::ui::GetControlContainment();
    return containment != nullptr ? containment->CreateControl(item.className, item.text, style,
                                                               rect, dialog,
                                                               static_cast<UINT>(item.id))
                                  : nullptr;
  }
  return CreateWindowEx(item.exStyle, item.className, item.text, style, rect.left, rect.top,
                        rect.Width(), rect.Height(), dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
                        AfxGetResourceHandle(), nullptr);
}

}  // namespace

HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HWND owner, CWnd* object,
                              LPARAM initParam) {
  const CSize units = DialogBaseUnits(dialogTemplate.fontFace, dialogTemplate.pointSize);
  const CRect client = DialogUnitsToPixels(dialogTemplate.rect, units);
  DWORD style = dialogTemplate.style & ~static_cast<DWORD>(WS_VISIBLE);
  DWORD exStyle = dialogTemplate.exStyle | WS_EX_CONTROLPARENT;
  if ((style & DS_MODALFRAME) != 0) exStyle |= WS_EX_DLGMODALFRAME;
  const bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
  CRect frame(0, 0, client.Width(), client.Height());
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // A popup dialog sits relative to its owner's client area, as Windows places it.
  CPoint position = client.TopLeft() + frame.TopLeft();
  if (!child && owner != nullptr) ClientToScreen(owner, &position);

  if (object != nullptr) vex::ui::PendingAttach() = object;
  const HWND dialog = CreateWindowEx(exStyle, "#32770", dialogTemplate.caption, style, position.x,
                                     position.y, frame.Width(), frame.Height(), owner, nullptr,
                                     AfxGetResourceHandle(), nullptr);
  vex::ui::PendingAttach() = nullptr;
  if (dialog == nullptr) return nullptr;
  vex::ui::WindowRecord* window = vex::ui::Find(dialog);
  window->baseUnits = units;
  window->font = vex::ui::CreateDialogFont(dialogTemplate.fontFace, dialogTemplate.pointSize);

  for (const DialogItemTemplate& item : dialogTemplate.items) {
    const CRect rect = DialogUnitsToPixels(item.rect, units);
    DWORD itemStyle = item.style | WS_CHILD | (item.hidden ? 0u : static_cast<DWORD>(WS_VISIBLE));
    const HWND control = CreateItem(item, itemStyle, rect, dialog);
    if (control == nullptr) {
      DestroyWindow(dialog);
      return nullptr;
    }
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(window->font), FALSE);
    window = vex::ui::Find(dialog);
    if (window == nullptr) return nullptr;
  }

  if (!child && ((dialogTemplate.rect.x == 0 && dialogTemplate.rect.y == 0) ||
                 (dialogTemplate.style & DS_CENTER) != 0))
    CWnd::FromHandle(dialog)->CenterWindow();
  const HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) &&
      first != nullptr && IsWindow(first))
    SetFocus(first);
  if (IsWindow(dialog) && (dialogTemplate.style & WS_VISIBLE) != 0) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : nullptr;
}
