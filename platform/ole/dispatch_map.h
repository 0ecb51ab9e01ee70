// Dispatch maps written the way MFC code writes them: DECLARE_DISPATCH_MAP in the class,
// BEGIN_DISPATCH_MAP ... END_DISPATCH_MAP in the source, one DISP_FUNCTION_ID per method with
// its result type and VTS_ parameter string.
//
// MFC calls a member through its type string alone; here each entry also carries a small
// function, made from the member's own signature, that unpacks the converted arguments and
// calls it, and the compiler checks that the type string and the signature agree.
#pragma once

#include <type_traits>
#include <utility>

#include "platform/base/cstring.h"
#include "platform/ole/bstr.h"
#include "platform/ole/dispatch_args.h"

class CAutomationTarget;

namespace vex::ole {

using DispatchThunk = HRESULT (*)(CAutomationTarget* target, const IncomingArguments& args,
                                  VARTYPE resultType, VARIANT* result);

struct DispatchMapEntry {
  const char* name;  // nullptr ends the map
  DISPID dispid;
  const char* params;
  VARTYPE resultType;
  DispatchThunk thunk;
};

struct DispatchMap {
  const DispatchMap* (*base)();
  const DispatchMapEntry* entries;
};

// One C++ parameter type read from a converted argument.
template <class T>
struct ArgumentReader;

template <>
struct ArgumentReader<short> {
  static short Read(const IncomingArguments& a, size_t i) { return a.At(i).iVal; }
  static constexpr bool Accepts(VARTYPE vt) { return vt == VT_I2; }
};
// LONG and BOOL are both int, as on Windows; the type string tells them apart.
template <>
struct ArgumentReader<int> {
  static int Read(const IncomingArguments& a, size_t i) {
    const VARIANT& v = a.At(i);
    if (v.vt == VT_BOOL) return v.boolVal != 0 ? TRUE : FALSE;
    return v.lVal;
  }
  static constexpr bool Accepts(VARTYPE vt) {
    return vt == VT_I4 || vt == VT_BOOL || vt == VT_ERROR;
  }
};
template <>
struct ArgumentReader<float> {
  static float Read(const IncomingArguments& a, size_t i) { return a.At(i).fltVal; }
  static constexpr bool Accepts(VARTYPE vt) { return vt == VT_R4; }
};
template <>
struct ArgumentReader<double> {
  static double Read(const IncomingArguments& a, size_t i) { return a.At(i).dblVal; }
  static constexpr bool Accepts(VARTYPE vt) { return vt == VT_R8; }
};
template <>
struct ArgumentReader<LPCTSTR> {
  static LPCTSTR Read(const IncomingArguments& a, size_t i) { return a.Text(i); }
  static constexpr bool Accepts(VARTYPE vt) { return vt == VT_BSTR; }
};
template <>
struct ArgumentReader<const VARIANT&> {
  static const VARIANT& Read(const IncomingArguments& a, size_t i) { return a.At(i); }
  static constexpr bool Accepts(VARTYPE vt) { return vt == VT_VARIANT; }
};
template <>
struct ArgumentReader<LPDISPATCH> {
  static LPDISPATCH Read(const IncomingArguments& a, size_t i) { return a.At(i).pdispVal; }
  static constexpr bool Accepts(VARTYPE vt) { return vt == VT_DISPATCH; }
};
template <>
struct ArgumentReader<LPUNKNOWN> {
  static LPUNKNOWN Read(const IncomingArguments& a, size_t i) { return a.At(i).punkVal; }
  static constexpr bool Accepts(VARTYPE vt) { return vt == VT_UNKNOWN; }
};
// Arrays passed by reference: the member reads or writes the elements that follow.
template <class T, VARTYPE Vt>
struct PointerReader {
  static T* Read(const IncomingArguments& a, size_t i) { return static_cast<T*>(a.At(i).byref); }
  static constexpr bool Accepts(VARTYPE vt) { return vt == (VT_BYREF | Vt); }
};
template <>
struct ArgumentReader<short*> : PointerReader<short, VT_I2> {};
template <>
struct ArgumentReader<int*> : PointerReader<int, VT_I4> {};
template <>
struct ArgumentReader<float*> : PointerReader<float, VT_R4> {};
template <>
struct ArgumentReader<double*> : PointerReader<double, VT_R8> {};
template <>
struct ArgumentReader<BSTR*> : PointerReader<BSTR, VT_BSTR> {};
template <>
struct ArgumentReader<VARIANT*> : PointerReader<VARIANT, VT_VARIANT> {};

// A member's result as a VARIANT of resultType.
VEX_EXPORT HRESULT StoreResult(VARIANT& value, VARTYPE resultType, VARIANT* result);
template <class R>
HRESULT StoreTypedResult(R&& value, VARTYPE resultType, VARIANT* result) {
  using T = std::decay_t<R>;
  VARIANT v;
  VariantInit(&v);
  if constexpr (std::is_same_v<T, short>) {
    v.vt = VT_I2;
    v.iVal = value;
  } else if constexpr (std::is_same_v<T, int>) {
    v.vt = resultType == VT_BOOL ? VT_BOOL : VT_I4;
    if (resultType == VT_BOOL)
      v.boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    else
      v.lVal = value;
  } else if constexpr (std::is_same_v<T, float>) {
    v.vt = VT_R4;
    v.fltVal = value;
  } else if constexpr (std::is_same_v<T, double>) {
    v.vt = VT_R8;
    v.dblVal = value;
  } else if constexpr (std::is_same_v<T, BSTR>) {
    v.vt = VT_BSTR;  // the member hands over a BSTR it allocated
    v.bstrVal = value;
  } else if constexpr (std::is_same_v<T, CString> || std::is_same_v<T, LPCTSTR>) {
    v.vt = VT_BSTR;
    v.bstrVal = AllocSysStringFromAnsi(static_cast<LPCTSTR>(value));
  } else if constexpr (std::is_same_v<T, LPDISPATCH>) {
    v.vt = VT_DISPATCH;  // the member hands over a reference
    v.pdispVal = value;
  } else if constexpr (std::is_same_v<T, VARIANT>) {
    v = value;  // the member hands over what the variant owns
  } else {
    static_assert(sizeof(T) == 0,
                  "a dispatch member returns short, LONG, BOOL, float, double, "
                  "BSTR, CString, LPDISPATCH or VARIANT");
  }
  return StoreResult(v, resultType, result);
}

// self may be of a class derived from the one that declares the member.
template <class T, class R, class C, class... A, size_t... I>
HRESULT CallMember(T* self, R (C::*member)(A...), const IncomingArguments& args, VARTYPE resultType,
                   VARIANT* result, std::index_sequence<I...>) {
  (void)args;
  C* object = self;
  if constexpr (std::is_void_v<R>) {
    (object->*member)(ArgumentReader<A>::Read(args, I)...);
    return S_OK;
  } else {
    return StoreTypedResult((object->*member)(ArgumentReader<A>::Read(args, I)...), resultType,
                            result);
  }
}

template <class T, class R, class C, class... A>
HRESULT CallMember(T* self, R (C::*member)(A...), const IncomingArguments& args, VARTYPE resultType,
                   VARIANT* result) {
  return CallMember(self, member, args, resultType, result, std::index_sequence_for<A...>{});
}

template <class A>
constexpr bool ParameterAccepts(char code) {
  return ArgumentReader<A>::Accepts(VarTypeOfCode(static_cast<BYTE>(code)));
}

// TRUE when the type string names as many parameters as the member has, each of a type the
// member's parameter can take.
template <class R, class C, class... A>
consteval bool SignatureMatches(R (C::*)(A...), const char* types) {
  size_t count = 0;
  while (types[count] != '\0') ++count;
  if (count != sizeof...(A)) return false;
  size_t i = 0;
  return (ParameterAccepts<A>(types[i++]) && ...);
}

// The entry of an identifier or a name in the chain of maps, NULL when none; names compare
// without regard to case, as GetIDsOfNames does.
VEX_EXPORT const DispatchMapEntry* FindDispatchEntry(const DispatchMap* map, DISPID dispid);
VEX_EXPORT const DispatchMapEntry* FindDispatchEntry(const DispatchMap* map, LPCTSTR name);

}  // namespace vex::ole

#define DECLARE_DISPATCH_MAP()                                    \
 public:                                                          \
  static const ::vex::ole::DispatchMap* GetThisDispatchMap();     \
  const ::vex::ole::DispatchMap* GetDispatchMap() const override; \
                                                                  \
 private:

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                     \
  const ::vex::ole::DispatchMap* theClass::GetDispatchMap() const { \
    return GetThisDispatchMap();                                    \
  }                                                                 \
  const ::vex::ole::DispatchMap* theClass::GetThisDispatchMap() {   \
    using ThisClass = theClass;                                     \
    using TheBaseClass = baseClass;                                 \
    static const ::vex::ole::DispatchMapEntry entries[] = {
#define END_DISPATCH_MAP()                                                                 \
  { nullptr, 0, nullptr, VT_EMPTY, nullptr }                                               \
  }                                                                                        \
  ;                                                                                        \
  static const ::vex::ole::DispatchMap map = {&TheBaseClass::GetThisDispatchMap, entries}; \
  return &map;                                                                             \
  }

#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams)      \
  {szExternalName, dispid, vtsParams, static_cast<VARTYPE>(vtRetVal),                           \
   [](CAutomationTarget* target, const ::vex::ole::IncomingArguments& args, VARTYPE resultType, \
      VARIANT* result) -> HRESULT {                                                             \
     static_assert(::vex::ole::SignatureMatches(&theClass::pfnMember, vtsParams),               \
                   "the parameter types of " #pfnMember " differ from its VTS_ list");          \
     return ::vex::ole::CallMember(static_cast<theClass*>(target), &theClass::pfnMember, args,  \
                                   resultType, result);                                         \
   }},

// The stock AboutBox method at its standard identifier; the class offers void AboutBox().
#define DISP_STOCKFUNC_ABOUTBOX() \
  DISP_FUNCTION_ID(ThisClass, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
