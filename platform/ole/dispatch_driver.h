// COleDispatchDriver: a caller's hold on an IDispatch, and InvokeHelper, the call by dispatch
// identifier on which generated wrappers are written:
//   void CVistral2D::DrawLine(double x1, double y1, double x2, double y2) {
//     static BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8;
//     InvokeHelper(0x3, DISPATCH_METHOD, VT_EMPTY, NULL, parms, x1, y1, x2, y2);
//   }
#pragma once

#include "platform/ole/dispatch_args.h"
#include "platform/ole/ole_exceptions.h"

class VEX_EXPORT COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease = TRUE)
      : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}
  ~COleDispatchDriver() { ReleaseDispatch(); }
  COleDispatchDriver(const COleDispatchDriver&) = delete;
  COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;

  void AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();

  // Calls the member; pvRet receives the result as vtRet: short*, LONG*, float*, double*,
  // BOOL*, CString* for VT_BSTR, LPDISPATCH* (with a reference), VARIANT*. A failed call throws
  // COleDispatchException when the object reported an exception and COleException otherwise,
  // as MFC does.
  void InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo,
                    ...);
  void InvokeHelperV(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet, const BYTE* paramInfo,
                     va_list args);

  LPDISPATCH m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};

namespace vex::ole {
// InvokeHelper's work without the driver object, for CWnd's wrapper calls as well.
VEX_EXPORT void InvokeDispatch(LPDISPATCH dispatch, DISPID dispid, WORD flags, VARTYPE vtRet,
                               void* pvRet, const BYTE* paramInfo, va_list args);
}  // namespace vex::ole
