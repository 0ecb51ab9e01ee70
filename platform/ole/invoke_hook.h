// A test hook on CWnd::InvokeHelper: it sees every call a container's wrapper makes on a window,
// with the arguments exactly as the wrapper passed them, before the call reaches the control.
// Tests of a wrapper (or of code that draws through one) check the calls there, and may answer
// a call themselves so that no control is needed at all.
//
//   vex::ole::ScopedInvokeHook hook([&](const vex::ole::InvokeCall& call) {
//     if (call.dispid == 5) polygon.assign(call.args[1].pdblVal,
//                                          call.args[1].pdblVal + call.args[0].lVal);
//     return false;  // and let the control draw it
//   });
//
// Not thread-safe; the window system runs on one thread.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/ole/dispatch_args.h"
#include "platform/ole/variant.h"

namespace vex::ole {

// One call as the wrapper made it. args are in the wrapper's order (the first argument first,
// unlike a DISPPARAMS), one per byte of the parameter type string, typed by that byte:
// - scalars (VTS_I2, VTS_I4, VTS_R4, VTS_R8, VTS_BOOL, VTS_SCODE) by value, as VT_I2 ... VT_BOOL;
// - by-reference parameters (VTS_PR8, VTS_PI4 ...) as VT_BYREF | type, with the wrapper's own
//   pointer in byref / pdblVal / plVal ..., so an array argument can be read through it;
// - VTS_BSTR as VT_BYREF | VT_I1 with the wrapper's Windows-1252 text pointer in pcVal (a NULL
//   text stays NULL), since no BSTR has been made yet;
// - VTS_DISPATCH and VTS_UNKNOWN as the pointer, without a reference;
// - VTS_VARIANT as a shallow copy of the wrapper's VARIANT, which still owns what it points to.
// The pointers are valid only while the hook runs.
struct InvokeCall {
  HWND window = nullptr;
  DISPID dispid = 0;
  WORD flags = 0;
  VARTYPE vtRet = VT_EMPTY;
  // Where the result goes, as InvokeHelper's pvRet; a hook that answers the call fills it.
  void* pvRet = nullptr;
  std::vector<VARIANT> args;
};

// Returns true when it answered the call itself: the call is then not made and InvokeHelper
// returns. false lets the call go on to the window's control as usual (and fail as usual when
// the window is no control).
using InvokeHook = std::function<bool(const InvokeCall& call)>;

// Installs hook for every CWnd::InvokeHelper call (an empty function removes it) and returns
// the hook installed before.
VEX_EXPORT InvokeHook SetInvokeHelperHook(InvokeHook hook);

// Installs a hook for its lifetime and puts the previous one back.
class ScopedInvokeHook {
 public:
  explicit ScopedInvokeHook(InvokeHook hook) : m_previous(SetInvokeHelperHook(std::move(hook))) {}
  ~ScopedInvokeHook() { SetInvokeHelperHook(std::move(m_previous)); }
  ScopedInvokeHook(const ScopedInvokeHook&) = delete;
  ScopedInvokeHook& operator=(const ScopedInvokeHook&) = delete;

 private:
  InvokeHook m_previous;
};

// Internal: the hook, if one is installed, sees the call; true when it answered it.
bool RunInvokeHelperHook(HWND window, DISPID dispid, WORD flags, VARTYPE vtRet, void* pvRet,
                         const BYTE* paramInfo, va_list args);

}  // namespace vex::ole
