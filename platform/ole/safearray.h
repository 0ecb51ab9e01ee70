// SAFEARRAY of one dimension: SafeArrayCreate, SafeArrayCreateVector, SafeArrayAccessData,
// SafeArrayUnaccessData, SafeArrayGetLBound, SafeArrayGetUBound, SafeArrayGetDim,
// SafeArrayGetElemsize, SafeArrayGetVartype, SafeArrayGetElement, SafeArrayPutElement,
// SafeArrayCopy, SafeArrayDestroy; and MFC's COleSafeArray.
#pragma once

#include "platform/ole/variant.h"

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[1];
  // The element type, which Windows keeps in front of the descriptor.
  VARTYPE vtElements;
};
typedef SAFEARRAY* LPSAFEARRAY;

#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800
#define FADF_HAVEVARTYPE 0x0080

extern "C" {
// Only one dimension is kept: more give NULL. Element types: VT_I2, VT_I4, VT_R4, VT_R8,
// VT_BOOL, VT_ERROR, VT_BSTR, VT_VARIANT, VT_DISPATCH, VT_UNKNOWN, VT_UI1, VT_I1, VT_UI2,
// VT_UI4, VT_INT, VT_UINT. Elements start zeroed.
VEX_EXPORT SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds);
VEX_EXPORT SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements);
// DISP_E_ARRAYISLOCKED while the data are accessed.
VEX_EXPORT HRESULT SafeArrayDestroy(SAFEARRAY* array);
VEX_EXPORT HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
VEX_EXPORT HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
VEX_EXPORT HRESULT SafeArrayLock(SAFEARRAY* array);
VEX_EXPORT HRESULT SafeArrayUnlock(SAFEARRAY* array);
VEX_EXPORT UINT SafeArrayGetDim(SAFEARRAY* array);
VEX_EXPORT UINT SafeArrayGetElemsize(SAFEARRAY* array);
VEX_EXPORT HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt);
// DISP_E_BADINDEX for a dimension other than 1.
VEX_EXPORT HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
VEX_EXPORT HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
// Copies out (text duplicated, interfaces referenced) or in; DISP_E_BADINDEX outside the bounds.
VEX_EXPORT HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value);
VEX_EXPORT HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value);
VEX_EXPORT HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);
}

// MFC's array variant: a VARIANT of type VT_ARRAY | element type that owns its array. Failures
// throw COleException, as in MFC.
class VEX_EXPORT COleSafeArray : public VARIANT {
 public:
  COleSafeArray() { VariantInit(this); }
  COleSafeArray(const VARIANT& src);
  COleSafeArray(const COleSafeArray& src);
  ~COleSafeArray();

  COleSafeArray& operator=(const VARIANT& src);
  COleSafeArray& operator=(const COleSafeArray& src);
  operator LPVARIANT() { return this; }
  operator LPCVARIANT() const { return this; }

  void CreateOneDim(VARTYPE vt, DWORD elements, const void* source = nullptr, LONG lowerBound = 0);
  DWORD GetOneDimSize();
  void AccessData(void** data);
  void UnaccessData();
  void GetLBound(DWORD dim, LONG* bound);
  void GetUBound(DWORD dim, LONG* bound);
  void GetElement(LONG* indices, void* value);
  void PutElement(LONG* indices, void* value);
  DWORD GetDim();
  UINT GetElemSize();
  void Clear();
  void Destroy();
  void Attach(VARIANT& src);
  VARIANT Detach();
};
