// The test hook on CWnd::InvokeHelper.
#include "platform/ole/invoke_hook.h"

namespace vex::ole {
namespace {

InvokeHook& Installed() {
  static InvokeHook hook;
  return hook;
}

}  // namespace

InvokeHook SetInvokeHelperHook(InvokeHook hook) {
  InvokeHook previous = std::move(Installed());
  Installed() = std::move(hook);
  return previous;
}

bool RunInvokeHelperHook(HWND window, DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                         const BYTE* paramInfo, va_list args) {
  if (!Installed()) return false;
  InvokeCall call;
  call.window = window;
  call.dispid = dispid;
  call.flags = flags;
  call.vtRet = vtRet;
  call.pvRet = pvRet;
  ArgumentsAsPassed(paramInfo, args, call.args);
  // A copy: the hook may install another one while it runs.
  const InvokeHook hook = Installed();
  return hook(call);
}

}  // namespace vex::ole
