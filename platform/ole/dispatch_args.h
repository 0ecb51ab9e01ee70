// The parameter type strings of dispatch maps, event maps and InvokeHelper (VTS_I4 VTS_R8 ...),
// and the two argument lists built from them: the arguments a called member receives, converted
// from the caller's DISPPARAMS, and the DISPPARAMS a caller builds from its own arguments.
//
// Each byte of a type string is a VARTYPE; 0x40 marks a by-reference parameter. VTS_BSTR is
// text: the member receives, and InvokeHelper and FireEvent take, a zero-terminated
// Windows-1252 string, while the call itself carries a BSTR.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "platform/ole/interfaces.h"

#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"

namespace vex::ole {

constexpr BYTE kVtsByRef = 0x40;

// The VARTYPE a type-string byte stands for.
constexpr VARTYPE VarTypeOfCode(BYTE code) {
  return (code & kVtsByRef) != 0 ? static_cast<VARTYPE>(VT_BYREF | (code & ~kVtsByRef)) : code;
}

// The arguments of one incoming call, in declaration order, each converted to its parameter's
// type. By-reference parameters must be passed by reference with exactly their type; they and
// VARIANT parameters point into the caller's DISPPARAMS.
class VEX_EXPORT IncomingArguments {
 public:
  IncomingArguments() = default;
  ~IncomingArguments();
  IncomingArguments(const IncomingArguments&) = delete;
  IncomingArguments& operator=(const IncomingArguments&) = delete;

  // DISP_E_BADPARAMCOUNT, or DISP_E_TYPEMISMATCH with *argError the index into rgvarg.
  HRESULT Prepare(const char* types, const DISPPARAMS* params, UINT* argError);

  const VARIANT& At(size_t index) const { return m_values[index]; }
  // The Windows-1252 text of a VTS_BSTR argument.
  LPCTSTR Text(size_t index) const { return m_texts[index].c_str(); }

 private:
  std::vector<VARIANT> m_values;
  std::vector<bool> m_owned;
  std::vector<std::string> m_texts;
};

// The DISPPARAMS of one outgoing call, built from a type string and the caller's arguments in
// the order of the string (promoted as variadic arguments are: short and BOOL as int, float as
// double). The text it allocates is freed with the list.
class VEX_EXPORT OutgoingArguments {
 public:
  OutgoingArguments(const BYTE* types, va_list args);
  ~OutgoingArguments();
  OutgoingArguments(const OutgoingArguments&) = delete;
  OutgoingArguments& operator=(const OutgoingArguments&) = delete;

  // E_INVALIDARG when the type string has a code this list cannot build.
  HRESULT Status() const { return m_status; }
  DISPPARAMS* Params() { return &m_params; }

 private:
  std::vector<VARIANT> m_values;
  std::vector<BSTR> m_allocated;
  DISPPARAMS m_params{};
  HRESULT m_status = S_OK;
};

// The arguments of an outgoing call in the caller's order, each as the caller passed it: scalars
// by value, by-reference parameters with the caller's pointer, VTS_BSTR as VT_BYREF | VT_I1 with
// the caller's text pointer in pcVal, VARIANTs as shallow copies. Nothing is allocated. false
// when the type string has a code no caller can pass (that argument is VT_EMPTY).
VEX_EXPORT bool ArgumentsAsPassed(const BYTE* types, va_list args, std::vector<VARIANT>& out);

// Fills EXCEPINFO for an exception caught at the dispatch edge.
VEX_EXPORT void FillExceptionInfo(EXCEPINFO* info, LPCTSTR description, SCODE code);

}  // namespace vex::ole
