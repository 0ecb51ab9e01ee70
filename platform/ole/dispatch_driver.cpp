// COleDispatchDriver and InvokeHelper.
#include "platform/ole/dispatch_driver.h"

#include "platform/ole/bstr.h"

namespace {

// Stores the result in the caller's variable of type vtRet; the variant is used up.
void StoreReturn(VARIANT& value, VARTYPE vtRet, void* pvRet) {
  // The variant moves into the caller's VARIANT as it is. Any BSTR or reference it holds passes to
  // the caller.
  if (vtRet == VT_VARIANT) {
    *static_cast<VARIANT*>(pvRet) = value;
    return;
  }
  if (value.vt != vtRet) {
    // The result is converted in place. For example, a VT_I4 result of 7 with vtRet VT_R8 becomes
    // dblVal 7.0. On failure the variant is cleared before the throw.
    const HRESULT hr = VariantChangeType(&value, &value, 0, vtRet);
    if (FAILED(hr)) {
      VariantClear(&value);
      AfxThrowOleException(hr);
    }
  }
  switch (vtRet) {
    case VT_I2:
      *static_cast<short*>(pvRet) = value.iVal;
      break;
    case VT_I4:
      *static_cast<LONG*>(pvRet) = value.lVal;
      break;
    case VT_R4:
      *static_cast<float*>(pvRet) = value.fltVal;
      break;
    case VT_R8:
      *static_cast<double*>(pvRet) = value.dblVal;
      break;
    case VT_BOOL:
      *static_cast<BOOL*>(pvRet) = value.boolVal != 0 ? TRUE : FALSE;
      break;
    case VT_ERROR:
      *static_cast<SCODE*>(pvRet) = value.scode;
      break;
    case VT_BSTR:
      *static_cast<CString*>(pvRet) = vex::ole::AnsiFromBstr(value.bstrVal);
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // The caller takes over the reference the result holds.
      *static_cast<IUnknown**>(pvRet) = value.punkVal;
      // Setting vt to VT_EMPTY keeps the VariantClear below from releasing the reference that was
      // handed over.
      value.vt = VT_EMPTY;
      break;
    default:
      // Other vtRet values throw DISP_E_BADVARTYPE once the result has been cleared.
      VariantClear(&value);
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
  VariantClear(&value);
}

}  // namespace

namespace vex::ole {

void InvokeDispatch(LPDISPATCH dispatch, DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                    const BYTE* paramInfo, va_list args) {
  if (dispatch == nullptr) AfxThrowOleException(E_POINTER);
  OutgoingArguments arguments(paramInfo, args);
  // A type code that cannot be built stops the call before Invoke.
  if (FAILED(arguments.Status())) AfxThrowOleException(arguments.Status());
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argError = 0;
  const HRESULT hr =
      dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, arguments.Params(),
                       vtRet == VT_EMPTY ? nullptr : &result, &exception, &argError);
  if (hr == DISP_E_EXCEPTION) {
    // The object may leave the description fields empty until this callback runs, so it has to run
    // before they are read.
    if (exception.pfnDeferredFillIn != nullptr) exception.pfnDeferredFillIn(&exception);
    COleDispatchException error(AnsiFromBstr(exception.bstrDescription), exception.dwHelpContext,
                                exception.wCode);
    error.m_scError = exception.scode;
    error.m_strSource = AnsiFromBstr(exception.bstrSource);
    error.m_strHelpFile = AnsiFromBstr(exception.bstrHelpFile);
    // The EXCEPINFO strings belong to this caller, so they are freed once they have been copied
    // into the exception.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    throw error;
  }
  if (FAILED(hr)) AfxThrowOleException(hr);
  // A null pvRet discards the result, and the result is then cleared.
  if (vtRet != VT_EMPTY && pvRet != nullptr)
    StoreReturn(result, vtRet, pvRet);
  else
    VariantClear(&result);
}

}  // namespace vex::ole

void COleDispatchDriver::AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease) {
  ReleaseDispatch();
  m_lpDispatch = dispatch;
  m_bAutoRelease = autoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
  // The caller takes over the pointer without a Release, whatever m_bAutoRelease says.
  LPDISPATCH dispatch = m_lpDispatch;
  m_lpDispatch = nullptr;
  return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
  // The pointer is forgotten even when it is not auto-released.
  if (m_lpDispatch != nullptr && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* paramInfo, ...) {
  va_list args;
  va_start(args, paramInfo);
  try {
    InvokeHelperV(dispid, flags, vtRet, pvRet, paramInfo, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void COleDispatchDriver::InvokeHelperV(DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* paramInfo, va_list args) {
  vex::ole::InvokeDispatch(m_lpDispatch, dispid, flags, vtRet, pvRet, paramInfo, args);
}
