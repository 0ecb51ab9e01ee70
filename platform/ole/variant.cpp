// VariantInit, VariantClear, VariantCopy, VariantCopyInd, VariantChangeType.
#include "platform/ole/variant.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/ole/bstr.h"
#include "platform/ole/interfaces.h"
#include "platform/ole/safearray.h"

namespace {

// VT_EMPTY counts as numeric. NumberOf reads it as 0, so an empty source converts to any number
// type as zero, and to text as "" through NumberText.
bool IsNumeric(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_BOOL:
    case VT_EMPTY:
      return true;
    default:
      return false;
  }
}

// Every numeric type widens to double, which holds each 32-bit value exactly, so NumberToVariant
// can do all range checks on one type.
double NumberOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1:
      return v.cVal;
    case VT_UI1:
      return v.bVal;
    case VT_I2:
      return v.iVal;
    case VT_UI2:
      return v.uiVal;
    case VT_I4:
    case VT_INT:
      return v.lVal;
    case VT_UI4:
    case VT_UINT:
      return v.ulVal;
    case VT_R4:
      return v.fltVal;
    case VT_R8:
      return v.dblVal;
    case VT_BOOL:
      // Any nonzero boolean reads as -1. True converted to VT_I2 gives -1, and converted to VT_UI1
      // it overflows.
      return v.boolVal != 0 ? -1.0 : 0.0;
    default:
      return 0.0;
  }
}

// Integers round half to even, as Windows' conversions do, and must fit.
template <class Int>
bool ToInteger(double value, Int& out) {
  if (!std::isfinite(value)) return false;
  // nearbyint follows the current rounding mode, which by default rounds half to even: 2.5 gives
  // 2, 3.5 gives 4, and 255.6 gives 256, which then fails the VT_UI1 range check below.
  const double rounded = std::nearbyint(value);
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max()))
    return false;
  out = static_cast<Int>(rounded);
  return true;
}

HRESULT NumberToVariant(double value, VARTYPE vt, VARIANT& out) {
  // vt is set before the value and reset to VT_EMPTY on each failure, so the caller's VariantClear
  // finds nothing to free.
  out.vt = vt;
  bool fits = true;
  switch (vt) {
    case VT_I1:
      fits = ToInteger(value, out.cVal);
      break;
    case VT_UI1:
      fits = ToInteger(value, out.bVal);
      break;
    case VT_I2:
      fits = ToInteger(value, out.iVal);
      break;
    case VT_UI2:
      fits = ToInteger(value, out.uiVal);
      break;
    case VT_I4:
    case VT_INT:
      fits = ToInteger(value, out.lVal);
      break;
    case VT_UI4:
    case VT_UINT:
      fits = ToInteger(value, out.ulVal);
      break;
    case VT_R4:
      // Infinities and NaN pass through as float values; a finite value beyond float's range, such
      // as 1e39, gives DISP_E_OVERFLOW.
      fits = !std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max();
      out.fltVal = static_cast<float>(value);
      break;
    case VT_R8:
      out.dblVal = value;
      break;
    case VT_BOOL:
      out.boolVal = value != 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    default:
      out.vt = VT_EMPTY;
      return DISP_E_TYPEMISMATCH;
  }
  if (!fits) {
    out.vt = VT_EMPTY;
    return DISP_E_OVERFLOW;
  }
  return S_OK;
}

// Surrounding blanks are trimmed and the whole rest must parse, so "12abc" and "" fail with
// DISP_E_TYPEMISMATCH; a value outside double's range fails through ERANGE.
bool ParseNumber(const CString& text, double& value) {
  CString trimmed = text;
  trimmed.Trim();
  if (trimmed.IsEmpty()) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtod(trimmed, &end);
  return end != nullptr && *end == '\0' && errno != ERANGE;
}

// R4 prints 7 significant digits and R8 prints 15, so 0.1f reads back as "0.1"; integer types
// print through the double with no fraction.
CString NumberText(const VARIANT& v) {
  char text[64];
  switch (v.vt) {
    case VT_R4:
      snprintf(text, sizeof(text), "%.7g", static_cast<double>(v.fltVal));
      break;
    case VT_R8:
      snprintf(text, sizeof(text), "%.15g", v.dblVal);
      break;
    case VT_BOOL:
      // "True" and "False" are the words FromText accepts back for VT_BOOL, so a boolean survives
      // a round trip through text.
      return v.boolVal != 0 ? "True" : "False";
    case VT_EMPTY:
      return "";
    default:
      snprintf(text, sizeof(text), "%.0f", NumberOf(v));
      break;
  }
  return text;
}

HRESULT FromText(BSTR text, VARTYPE vt, VARIANT& out) {
  const CString ansi = vex::ole::AnsiFromBstr(text);
  if (vt == VT_BOOL) {
    // Case is ignored, so "TRUE" and "false" both work; any other text goes through the number
    // parser, where "2" gives VARIANT_TRUE.
    if (ansi.CompareNoCase("True") == 0) return NumberToVariant(-1.0, VT_BOOL, out);
    if (ansi.CompareNoCase("False") == 0) return NumberToVariant(0.0, VT_BOOL, out);
  }
  double value = 0.0;
  if (!ParseNumber(ansi, value)) return DISP_E_TYPEMISMATCH;
  return NumberToVariant(value, vt, out);
}

HRESULT ToText(const VARIANT& src, VARIANT& out) {
  if (src.vt == VT_BSTR) {
    out.vt = VT_BSTR;
    out.bstrVal = SysAllocStringLen(src.bstrVal, SysStringLen(src.bstrVal));
    return S_OK;
  }
  if (!IsNumeric(src.vt)) return DISP_E_TYPEMISMATCH;
  out.vt = VT_BSTR;
  out.bstrVal = vex::ole::AllocSysStringFromAnsi(NumberText(src));
  return out.bstrVal != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT ToInterface(const VARIANT& src, VARTYPE vt, VARIANT& out) {
  // Only interface sources convert. A null interface gives a null of the target type with S_OK.
  if (src.vt != VT_DISPATCH && src.vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
  IUnknown* unknown = src.punkVal;
  out.vt = vt;
  out.punkVal = nullptr;
  if (unknown == nullptr) return S_OK;
  // No QueryInterface is made here: the same pointer, whether it came in as dispatch or unknown,
  // gets one more reference.
  if (vt == VT_UNKNOWN) {
    unknown->AddRef();
    out.punkVal = unknown;
    return S_OK;
  }
  void* dispatch = nullptr;
  // QueryInterface hands back its own reference, which out now owns; a source lacking IDispatch
  // yields DISP_E_TYPEMISMATCH.
  if (FAILED(unknown->QueryInterface(IID_IDispatch, &dispatch))) {
    out.vt = VT_EMPTY;
    return DISP_E_TYPEMISMATCH;
  }
  out.pdispVal = static_cast<IDispatch*>(dispatch);
  return S_OK;
}

// Converts a value that is neither a reference nor an array.
HRESULT ConvertValue(const VARIANT& src, VARTYPE vt, VARIANT& out) {
  VariantInit(&out);
  // The target type is checked first. VT_EMPTY always succeeds, text and interfaces have their own
  // paths, and VT_ERROR accepts only VT_ERROR. Only after these is a text or numeric source
  // converted to a number.
  if (vt == VT_EMPTY) return S_OK;
  if (vt == VT_BSTR) return ToText(src, out);
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) return ToInterface(src, vt, out);
  if (vt == VT_ERROR) {
    if (src.vt != VT_ERROR) return DISP_E_TYPEMISMATCH;
    out = src;
    return S_OK;
  }
  if (src.vt == VT_BSTR) return FromText(src.bstrVal, vt, out);
  if (!IsNumeric(src.vt)) return DISP_E_TYPEMISMATCH;
  return NumberToVariant(NumberOf(src), vt, out);
}

}  // namespace

void VariantInit(VARIANT* v) {
  if (v == nullptr) return;
  // Zeroing the union leaves every pointer member null, so VariantClear on a fresh variant frees
  // nothing.
  std::memset(v, 0, sizeof(VARIANT));
  v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
  if (v == nullptr) return E_INVALIDARG;
  if ((v->vt & VT_BYREF) == 0) {
    if ((v->vt & VT_ARRAY) != 0) {
      // A failed destroy, such as DISP_E_ARRAYISLOCKED while the data are accessed, returns before
      // VariantInit, so the variant keeps its array.
      const HRESULT hr = SafeArrayDestroy(v->parray);
      if (FAILED(hr)) return hr;
    } else if (v->vt == VT_BSTR) {
      SysFreeString(v->bstrVal);
    } else if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal != nullptr) {
      v->punkVal->Release();
    }
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  if (dest == src) return S_OK;
  VARIANT copy;
  VariantInit(&copy);
  // The bitwise copy carries scalars and VT_BYREF pointers as they are; the branches below replace
  // only what the copy must own.
  copy = *src;
  if ((src->vt & VT_BYREF) == 0) {
    if ((src->vt & VT_ARRAY) != 0) {
      copy.parray = nullptr;
      if (src->parray != nullptr) {
        const HRESULT hr = SafeArrayCopy(src->parray, &copy.parray);
        if (FAILED(hr)) return hr;
      }
    } else if (src->vt == VT_BSTR && src->bstrVal != nullptr) {
      copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
      if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
    } else if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal != nullptr) {
      src->punkVal->AddRef();
    }
  }
  // dest is cleared only after the duplicate exists, so a failed duplicate leaves dest untouched;
  // if dest cannot be cleared, the duplicate is freed instead.
  const HRESULT hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src) {
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  if ((src->vt & VT_BYREF) == 0) return VariantCopy(dest, src);
  if (src->byref == nullptr) return E_INVALIDARG;
  const VARTYPE vt = static_cast<VARTYPE>(src->vt & ~VT_BYREF);
  // A reference to a VARIANT is followed to it, and recursively through any further reference it
  // holds.
  if (vt == VT_VARIANT) return VariantCopyInd(dest, src->pvarVal);
  VARIANT value;
  VariantInit(&value);
  value.vt = vt;
  if ((vt & VT_ARRAY) != 0) {
    value.parray = *src->pparray;
  } else {
    // The bytes copied match the referenced type's size. VT_BYREF|VT_I4 copies 4 bytes into lVal,
    // and VT_BOOL copies 2 into iVal, which shares storage with boolVal. A type not listed, such
    // as VT_CY, gives DISP_E_BADVARTYPE.
    switch (vt) {
      case VT_I1:
      case VT_UI1:
        std::memcpy(&value.bVal, src->byref, 1);
        break;
      case VT_I2:
      case VT_UI2:
      case VT_BOOL:
        std::memcpy(&value.iVal, src->byref, 2);
        break;
      case VT_I4:
      case VT_UI4:
      case VT_INT:
      case VT_UINT:
      case VT_R4:
      case VT_ERROR:
        std::memcpy(&value.lVal, src->byref, 4);
        break;
      case VT_R8:
        value.dblVal = *src->pdblVal;
        break;
      case VT_BSTR:
        value.bstrVal = *src->pbstrVal;
        break;
      case VT_DISPATCH:
      case VT_UNKNOWN:
        value.punkVal = *src->ppunkVal;
        break;
      default:
        return DISP_E_BADVARTYPE;
    }
  }
  // value borrows what the reference points at; VariantCopy duplicates it.
  return VariantCopy(dest, &value);
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, WORD flags, VARTYPE vt) {
  (void)flags;
  if (dest == nullptr || src == nullptr) return E_INVALIDARG;
  if ((vt & VT_BYREF) != 0) return DISP_E_BADVARTYPE;
  VARIANT value;
  VariantInit(&value);
  // The source is read completely into a private copy before dest is cleared, which is what lets
  // dest be src.
  HRESULT hr = VariantCopyInd(&value, src);
  if (FAILED(hr)) return hr;
  VARIANT result;
  VariantInit(&result);
  // When the type already matches, the copy is moved into result, and resetting value keeps the
  // VariantClear below from freeing it.
  if (value.vt == vt) {
    result = value;
    VariantInit(&value);
  } else if ((vt & VT_ARRAY) != 0 || (value.vt & VT_ARRAY) != 0) {
    hr = DISP_E_TYPEMISMATCH;
  } else {
    hr = ConvertValue(value, vt, result);
  }
  VariantClear(&value);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  // dest changes only once result is ready; on a failed clear, result is freed and dest keeps its
  // old value.
  hr = VariantClear(dest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *dest = result;
  return S_OK;
}
