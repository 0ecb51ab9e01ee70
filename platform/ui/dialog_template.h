// Dialog templates, our resource form: a C++ table per dialog with its id, caption, size in
// dialog units, font, and the controls with class, text, id, rectangle in dialog units and
// style. A template is registered once (DialogTemplateRegistration at namespace scope) and
// found by id in the module that registered it, as a dialog resource is.
//
//   const DialogItemTemplate kAboutItems[] = {
//       {"STATIC", "Quarnel Version 1.0", IDC_STATIC, {40, 10, 119, 8}, SS_LEFT},
//       {"BUTTON", "OK", IDOK, {113, 41, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
//   };
//   const DialogTemplate kAbout = {100, "Info über Quarnel", {0, 0, 170, 62},
//                                  DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
//                                  "MS Shell Dlg", 8, kAboutItems};
//   const DialogTemplateRegistration kAboutRegistration(kAbout);
#pragma once

#include <span>

#include "platform/base/cstring.h"
#include "platform/ui/winuser.h"

// A rectangle in dialog units: left, top, width, height, as a resource script writes it.
struct DialogUnitRect {
  int x;
  int y;
  int cx;
  int cy;
};

struct DialogItemTemplate {
  // "BUTTON", "STATIC", a registered class, or a control's class id in braces
  // ("{ACFAC474-4C4B-4533-BF4D-45F99363B503}"), which creates that control in its window.
  LPCTSTR className;
  LPCTSTR text;
  int id;
  DialogUnitRect rect;
  // WS_CHILD and WS_VISIBLE are added, as the resource compiler adds them; hidden drops the
  // latter.
  DWORD style;
  DWORD exStyle = 0;
  bool hidden = false;
};

struct DialogTemplate {
  UINT id;
  LPCTSTR caption;
  DialogUnitRect rect;  // x and y 0: centred on the owner
  DWORD style;
  DWORD exStyle;
  LPCTSTR fontFace;  // NULL: the system font, 8 x 16 base units
  int pointSize;
  std::span<const DialogItemTemplate> items;
};

// Registers the template for the module it is defined in.
VEX_EXPORT void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
// A module that goes away takes its templates along, so no lookup reads its freed memory.
VEX_EXPORT void UnregisterDialogTemplate(const DialogTemplate& dialogTemplate);
// The template with this id: from module first, then from any module.
VEX_EXPORT const DialogTemplate* FindDialogTemplate(HINSTANCE module, UINT id);

struct VEX_EXPORT DialogTemplateRegistration {
  explicit DialogTemplateRegistration(const DialogTemplate& dialogTemplate)
      : m_template(dialogTemplate) {
    RegisterDialogTemplate(dialogTemplate);
  }
  ~DialogTemplateRegistration() { UnregisterDialogTemplate(m_template); }
  DialogTemplateRegistration(const DialogTemplateRegistration&) = delete;
  DialogTemplateRegistration& operator=(const DialogTemplateRegistration&) = delete;

 private:
  const DialogTemplate& m_template;
};

// Pixels per 4 horizontal and 8 vertical dialog units for a dialog font, as Windows measures
// them at 96 dots per inch ("MS Shell Dlg" 8 gives 6 x 13).
VEX_EXPORT CSize DialogBaseUnits(LPCTSTR fontFace, int pointSize);
// Dialog units to pixels with the given base units, each edge rounded as MulDiv rounds.
VEX_EXPORT CRect DialogUnitsToPixels(const DialogUnitRect& rect, CSize baseUnits);

// Creates the dialog window of a template with its controls and sends WM_INITDIALOG; object
// (may be NULL) becomes the dialog's CWnd before the first message.
class CWnd;
VEX_EXPORT HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HWND owner,
                                         CWnd* object, LPARAM initParam);
