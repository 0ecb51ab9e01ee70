// CWnd::CreateControl, CWnd::InvokeHelper, CWnd::GetControlUnknown, the default event sink of
// CCmdTarget, and the ControlContainment that platform/ole installs.
#include <dlfcn.h>

#include "platform/ui/control_container.h"
#include "platform/ui/window_table.h"
#include "platform/ui/wnd.h"

namespace vex::ui {

namespace {
// The containment installed, without loading it.
ControlContainment*& Installed() {
  static ControlContainment* containment = nullptr;
  return containment;
}
}  // namespace

void SetControlContainment(ControlContainment* containment) {
  Installed() = containment;
}

ControlContainment* GetControlContainment() {
  // A container's wrappers call only CWnd, so a program may not have linked platform/ole,
  // which installs itself when it loads; it is loaded on first need.
  static bool tried = false;
  if (Installed() == nullptr && !tried) {
    tried = true;
    dlopen("libplatform_ole.so", RTLD_NOW | RTLD_GLOBAL);
  }
  return Installed();
}

bool AttachControlWrapper(CWnd& wrapper, HWND hwnd) {
  // Without the containment loaded no window is a control.
  ControlContainment* containment = Installed();
  if (wrapper.m_hWnd != nullptr || containment == nullptr ||
      containment->ControlOf(hwnd) == nullptr)
    return false;
  // The control object stays the window's permanent CWnd; the wrapper does not destroy it.
  wrapper.m_hWnd = hwnd;
  return true;
}

}  // namespace vex::ui

HRESULT CCmdTarget::DispatchSinkEvent(UINT, LONG, const DISPPARAMS*) {
  return 1;  // S_FALSE: not handled
}

BOOL CWnd::CreateControl(const GUID& clsid, LPCTSTR windowName, DWORD style, const RECT& rect,
                         CWnd* parent, UINT id) {
  vex::ui::ControlContainment* containment = vex::ui::GetControlContainment();
  if (m_hWnd != nullptr || containment == nullptr) return FALSE;
  const HWND control = containment->CreateControl(clsid, windowName, style, rect,
                                                  parent != nullptr ? parent->m_hWnd : nullptr, id);
  if (control == nullptr) return FALSE;
  m_hWnd = control;
  return TRUE;
}

void CWnd::InvokeHelper(LONG dispid, WORD flags, unsigned short vtRet, void* pvRet,
                        const BYTE* paramInfo, ...) {
  vex::ui::ControlContainment* containment = vex::ui::Installed();
  if (containment == nullptr) AfxThrowInvalidArgException();
  va_list args;
  va_start(args, paramInfo);
  try {
    containment->InvokeHelperV(m_hWnd, dispid, flags, vtRet, pvRet, paramInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

IUnknown* CWnd::GetControlUnknown() const {
  vex::ui::ControlContainment* containment = vex::ui::Installed();
  return containment != nullptr ? containment->ControlOf(m_hWnd) : nullptr;
}
