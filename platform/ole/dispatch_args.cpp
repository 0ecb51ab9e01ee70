// Argument lists of incoming and outgoing dispatch calls.
#include "platform/ole/dispatch_args.h"

#include <algorithm>
#include <cstring>

#include "platform/ole/bstr.h"

namespace vex::ole {

namespace {

// Unwraps one level of VT_BYREF | VT_VARIANT, so that an argument passed as a variant by reference
// is converted from the variant it points to. When pvarVal is null, the wrapper itself is the
// source.
const VARIANT& Dereferenced(const VARIANT& v) {
  if (v.vt == (VT_BYREF | VT_VARIANT) && v.pvarVal != nullptr) return *v.pvarVal;
  return v;
}

}  // namespace

// Only slots that VariantChangeType filled are cleared. Copied VARIANT slots and by-reference
// slots share the caller's contents, so freeing them here would free what the caller still owns.
IncomingArguments::~IncomingArguments() {
  for (size_t i = 0; i < m_values.size(); ++i)
    if (m_owned[i]) VariantClear(&m_values[i]);
}

HRESULT IncomingArguments::Prepare(const char* types, const DISPPARAMS* params, UINT* argError) {
  const size_t count = std::strlen(types);
  const UINT given = params == nullptr ? 0 : params->cArgs;
  // The count must match exactly, because no parameter is optional. A null params passes only with
  // an empty type string.
  if (given != count) return DISP_E_BADPARAMCOUNT;
  m_values.resize(count);
  m_owned.assign(count, false);
  m_texts.resize(count);
  for (size_t i = 0; i < count; ++i) {
    VariantInit(&m_values[i]);
    // DISPPARAMS holds arguments last-first. With three types, types[0] reads rgvarg[2] and
    // types[2] reads rgvarg[0], and that rgvarg index is what argError reports.
    const UINT position = static_cast<UINT>(count - 1 - i);
    const VARIANT& source = Dereferenced(params->rgvarg[position]);
    const VARTYPE wanted = VarTypeOfCode(static_cast<BYTE>(types[i]));
    HRESULT hr = S_OK;
    // VARIANT and by-reference parameters are copied shallowly, not converted. A by-reference
    // parameter must already carry exactly the wanted vt, for example VT_BYREF | VT_R8 for
    // VTS_PR8.
    if (wanted == VT_VARIANT || (wanted & VT_BYREF) != 0) {
      if (wanted != VT_VARIANT && source.vt != wanted) hr = DISP_E_TYPEMISMATCH;
      m_values[i] = source;
    } else {
      hr = VariantChangeType(&m_values[i], &source, 0, wanted);
      // Recording success lets the destructor free converted BSTRs and interface references.
      m_owned[i] = SUCCEEDED(hr);
      // Text() returns this stored copy, so the text lives as long as the object does.
      if (SUCCEEDED(hr) && wanted == VT_BSTR) m_texts[i] = AnsiFromBstr(m_values[i].bstrVal).str();
    }
    // Any failure is reported as DISP_E_TYPEMISMATCH, for example when VariantChangeType returned
    // DISP_E_OVERFLOW.
    if (FAILED(hr)) {
      if (argError != nullptr) *argError = position;
      return DISP_E_TYPEMISMATCH;
    }
  }
  return S_OK;
}

bool ArgumentsAsPassed(const BYTE* types, va_list args, std::vector<VARIANT>& out) {
  const size_t count = types == nullptr ? 0 : std::strlen(reinterpret_cast<const char*>(types));
  out.assign(count, VARIANT{});
  bool known = true;
  va_list list;
  // Arguments are read from a copy, so the caller's va_list does not advance.
  va_copy(list, args);
  for (size_t i = 0; i < count; ++i) {
    VARIANT& v = out[i];
    VariantInit(&v);
    const VARTYPE vt = VarTypeOfCode(types[i]);
    v.vt = vt;
    // Every by-reference code takes one pointer argument, whatever its base type.
    if ((vt & VT_BYREF) != 0) {
      v.byref = va_arg(list, void*);
      continue;
    }
    switch (vt) {
      case VT_I2:
        // Variadic promotion passes short, SCODE and BOOL as int and float as double. Each is
        // therefore read at the promoted type and then narrowed.
        v.iVal = static_cast<SHORT>(va_arg(list, int));
        break;
      case VT_I4:
        v.lVal = static_cast<LONG>(va_arg(list, int));
        break;
      case VT_ERROR:
        v.scode = static_cast<SCODE>(va_arg(list, int));
        break;
      case VT_R4:
        v.fltVal = static_cast<float>(va_arg(list, double));
        break;
      case VT_R8:
        v.dblVal = va_arg(list, double);
        break;
      case VT_BOOL:
        v.boolVal = va_arg(list, int) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
      case VT_BSTR:
        // The caller's char pointer is kept here, marked VT_BYREF | VT_I1. OutgoingArguments turns
        // it into a BSTR afterwards.
        v.vt = VT_BYREF | VT_I1;
        v.pcVal = const_cast<CHAR*>(va_arg(list, const char*));
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        v.punkVal = va_arg(list, IUnknown*);
        break;
      case VT_VARIANT: {
        // The caller's variant travels as it is; it stays the caller's.
        const VARIANT* given = va_arg(list, const VARIANT*);
        if (given != nullptr)
          v = *given;
        else
          v.vt = VT_EMPTY;
        break;
      }
      // An unknown code consumes no variadic argument. Returning false makes OutgoingArguments
      // report E_INVALIDARG.
      default:
        v.vt = VT_EMPTY;
        known = false;
        break;
    }
  }
  va_end(list);
  return known;
}

OutgoingArguments::OutgoingArguments(const BYTE* types, va_list args) {
  if (!ArgumentsAsPassed(types, args, m_values)) m_status = E_INVALIDARG;
  const size_t count = m_values.size();
  // Windows' order: the first argument goes last.
  std::reverse(m_values.begin(), m_values.end());
  for (size_t i = 0; i < count; ++i) {
    VARIANT& v = m_values[i];
    // After the reversal, slot i holds the argument of types[count-1-i]. With count 3, slot 0
    // holds the third argument. Only VTS_BSTR slots get a BSTR, and the destructor frees it.
    if (VarTypeOfCode(types[count - 1 - i]) != VT_BSTR) continue;
    const char* text = v.pcVal;
    v.vt = VT_BSTR;
    v.bstrVal = AllocSysStringFromAnsi(text);
    m_allocated.push_back(v.bstrVal);
  }
  // With no arguments, rgvarg is null and cArgs is zero.
  m_params.rgvarg = m_values.empty() ? nullptr : m_values.data();
  m_params.cArgs = static_cast<UINT>(count);
}

OutgoingArguments::~OutgoingArguments() {
  for (BSTR text : m_allocated) SysFreeString(text);
}

void FillExceptionInfo(EXCEPINFO* info, LPCTSTR description, SCODE code) {
  if (info == nullptr) return;
  // Zeroing first leaves pfnDeferredFillIn and the other string fields null. Only the description
  // and the scode are set, and a null info is ignored.
  std::memset(info, 0, sizeof(EXCEPINFO));
  info->bstrDescription = AllocSysStringFromAnsi(description);
  info->scode = code;
}

}  // namespace vex::ole
