// VARIANT: VariantInit, VariantClear, VariantCopy, VariantCopyInd, VariantChangeType, and
// COleVariant, for the types the dispatch interfaces carry: VT_EMPTY, VT_I2, VT_I4, VT_R4,
// VT_R8, VT_BOOL, VT_BSTR, VT_DISPATCH, VT_UNKNOWN, VT_ERROR, arrays of them and VT_BYREF of
// the scalars.
#pragma once

#include "platform/base/cstring.h"
#include "platform/ole/oletypes.h"

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

typedef WORD VARTYPE;
enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_CY = 6,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_INT = 22,
  VT_UINT = 23,
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    BYTE* pbVal;
    SHORT* piVal;
    LONG* plVal;
    FLOAT* pfltVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
    CHAR* pcVal;
    CHAR cVal;
    USHORT uiVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    LONGLONG llVal;
  };
};
typedef VARIANT VARIANTARG;
typedef VARIANT* LPVARIANT;
typedef const VARIANT* LPCVARIANT;

#define V_VT(v) ((v)->vt)
#define V_I2(v) ((v)->iVal)
#define V_I4(v) ((v)->lVal)
#define V_R4(v) ((v)->fltVal)
#define V_R8(v) ((v)->dblVal)
#define V_BOOL(v) ((v)->boolVal)
#define V_BSTR(v) ((v)->bstrVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_ARRAY(v) ((v)->parray)
#define V_ERROR(v) ((v)->scode)
#define V_BYREF(v) ((v)->byref)

// Flags of VariantChangeType.
#define VARIANT_NOVALUEPROP 0x01
#define VARIANT_ALPHABOOL 0x02

extern "C" {
VEX_EXPORT void VariantInit(VARIANT* v);
// Frees what the variant owns (text, array, interface reference) and leaves it VT_EMPTY; a
// VT_BYREF variant owns nothing.
VEX_EXPORT HRESULT VariantClear(VARIANT* v);
// Deep copy: text and arrays are duplicated, interfaces get a reference.
VEX_EXPORT HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// As VariantCopy, following a VT_BYREF source to its value.
VEX_EXPORT HRESULT VariantCopyInd(VARIANT* dest, const VARIANT* src);
// Numbers convert among themselves with range checks (DISP_E_OVERFLOW) and rounding half to
// even; text parses with '.' as the decimal point; booleans read "True"/"False" or a number.
// DISP_E_TYPEMISMATCH for what cannot be converted; dest may be src.
VEX_EXPORT HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, WORD flags, VARTYPE vt);
}

// MFC's variant class: a VARIANT that clears itself.
class VEX_EXPORT COleVariant : public VARIANT {
 public:
  COleVariant() { VariantInit(this); }
  COleVariant(const VARIANT& src);
  COleVariant(const COleVariant& src);
  COleVariant(LPCVARIANT src);
  COleVariant(LPCTSTR text);
  COleVariant(const CString& text);
  // VT_I2 or VT_BOOL.
  COleVariant(short value, VARTYPE vt = VT_I2);
  // VT_I4, VT_ERROR or VT_BOOL.
  COleVariant(LONG value, VARTYPE vt = VT_I4);
  COleVariant(float value);
  COleVariant(double value);
  ~COleVariant();

  const COleVariant& operator=(const VARIANT& src);
  const COleVariant& operator=(const COleVariant& src);
  const COleVariant& operator=(LPCTSTR text);
  const COleVariant& operator=(short value);
  const COleVariant& operator=(LONG value);
  const COleVariant& operator=(float value);
  const COleVariant& operator=(double value);

  operator LPVARIANT() { return this; }
  operator LPCVARIANT() const { return this; }

  void Clear();
  // Throws COleException when the value cannot be converted.
  void ChangeType(VARTYPE vt, LPVARIANT src = nullptr);
  void Attach(VARIANT& src);
  VARIANT Detach();
};
