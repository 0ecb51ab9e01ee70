// Control containment as the window system sees it: CWnd::CreateControl, dialog template items
// that name a control by class id, CWnd::InvokeHelper and the event sink maps of containers all
// go through one ControlContainment, which platform/ole installs when it loads. Without it (a
// program that does not link platform/ole) no window can be a control.
//
// For platform/ole only; components use CWnd and the dialog templates.
#pragma once

#include <cstdarg>

#include "platform/ui/winuser.h"

struct GUID;
struct IUnknown;

namespace vex::ui {

class ControlContainment {
 public:
  // Creates the control of class clsid in a window that is a child of parent and returns that
  // window; NULL when the class is not registered, does not load or refuses.
  virtual HWND CreateControl(const GUID& clsid, LPCTSTR text, DWORD style, const RECT& rect,
                             HWND parent, UINT id) = 0;
  // The same for a dialog template item whose class is the braced text of a class id.
  virtual HWND CreateControl(LPCTSTR classId, LPCTSTR text, DWORD style, const RECT& rect,
                             HWND parent, UINT id) = 0;
  // The control object whose window this is (no reference added), NULL for other windows.
  virtual IUnknown* ControlOf(HWND control) = 0;
  // Calls the control's dispatch member as COleDispatchDriver::InvokeHelper does, and throws as
  // it throws.
  virtual void InvokeHelperV(HWND control, LONG dispid, WORD flags, unsigned short vtRet,
                             void* pvRet, const BYTE* paramInfo, va_list args) = 0;

 protected:
  ~ControlContainment() = default;
};

VEX_EXPORT void SetControlContainment(ControlContainment* containment);
VEX_EXPORT ControlContainment* GetControlContainment();

}  // namespace vex::ui
