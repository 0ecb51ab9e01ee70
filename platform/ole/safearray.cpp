// SafeArrayCreate, SafeArrayCreateVector, SafeArrayDestroy, access, bounds, elements and copies
// of one-dimensional arrays.
#include "platform/ole/safearray.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/ole/bstr.h"
#include "platform/ole/interfaces.h"

namespace {

ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_R8:
      return 8;
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return sizeof(IUnknown*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      // A size of 0 marks a type these arrays do not hold, and SafeArrayCreate rejects it.
      return 0;
  }
}

USHORT FeaturesOf(VARTYPE vt) {
  switch (vt) {
    case VT_BSTR:
      return FADF_BSTR | FADF_HAVEVARTYPE;
    case VT_UNKNOWN:
      return FADF_UNKNOWN | FADF_HAVEVARTYPE;
    case VT_DISPATCH:
      return FADF_DISPATCH | FADF_HAVEVARTYPE;
    case VT_VARIANT:
      return FADF_VARIANT | FADF_HAVEVARTYPE;
    default:
      // Every array carries FADF_HAVEVARTYPE. Only the element types that own resources add their
      // own flag.
      return FADF_HAVEVARTYPE;
  }
}

void* ElementAt(SAFEARRAY* array, ULONG index) {
  // There is no bounds check; callers pass an index from IndexOf or from a loop below cElements.
  return static_cast<BYTE*>(array->pvData) + static_cast<size_t>(index) * array->cbElements;
}

// Releases what one element owns.
void ClearElement(VARTYPE vt, void* element) {
  // Each freed slot is set to null so that a later clear or destroy finds nothing left to release.
  switch (vt) {
    case VT_BSTR:
      SysFreeString(*static_cast<BSTR*>(element));
      *static_cast<BSTR*>(element) = nullptr;
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (IUnknown* unknown = *static_cast<IUnknown**>(element)) unknown->Release();
      *static_cast<IUnknown**>(element) = nullptr;
      break;
    case VT_VARIANT:
      VariantClear(static_cast<VARIANT*>(element));
      break;
    default:
      break;
  }
}

// Copies one element into zeroed or cleared storage, duplicating what it owns.
HRESULT CopyElement(VARTYPE vt, void* to, const void* from, ULONG size) {
  // The target's previous content is not released here. Callers either clear the target first or
  // write into zeroed storage.
  switch (vt) {
    case VT_BSTR: {
      BSTR text = *static_cast<const BSTR*>(from);
      // The copy uses SysStringLen, so embedded nulls survive, and a null BSTR copies as null.
      // Only a non-null source can fail, with E_OUTOFMEMORY.
      BSTR copy = text == nullptr ? nullptr : SysAllocStringLen(text, SysStringLen(text));
      if (text != nullptr && copy == nullptr) return E_OUTOFMEMORY;
      *static_cast<BSTR*>(to) = copy;
      return S_OK;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IUnknown* unknown = *static_cast<IUnknown* const*>(from);
      if (unknown != nullptr) unknown->AddRef();
      *static_cast<IUnknown**>(to) = unknown;
      return S_OK;
    }
    case VT_VARIANT:
      // The target is initialized because VariantCopy releases the destination first.
      VariantInit(static_cast<VARIANT*>(to));
      return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
    default:
      std::memcpy(to, from, size);
      return S_OK;
  }
}

HRESULT IndexOf(SAFEARRAY* array, const LONG* indices, ULONG& index) {
  if (array == nullptr || indices == nullptr) return E_INVALIDARG;
  const SAFEARRAYBOUND& bound = array->rgsabound[0];
  // The offset is computed in 64 bits so that bounds near the LONG limits cannot overflow. With
  // lLbound 1 and 3 elements, index 3 gives offset 2 and is valid, while index 4 (offset 3) and
  // index 0 (offset -1) return DISP_E_BADINDEX.
  const LONGLONG offset = static_cast<LONGLONG>(indices[0]) - bound.lLbound;
  if (offset < 0 || offset >= static_cast<LONGLONG>(bound.cElements)) return DISP_E_BADINDEX;
  index = static_cast<ULONG>(offset);
  return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, SAFEARRAYBOUND* bounds) {
  // Only one-dimensional arrays can be created.
  if (dims != 1 || bounds == nullptr) return nullptr;
  const ULONG size = ElementSize(vt);
  if (size == 0) return nullptr;
  auto* array = new (std::nothrow) SAFEARRAY{};
  if (array == nullptr) return nullptr;
  array->cDims = 1;
  array->fFeatures = FeaturesOf(vt);
  array->cbElements = size;
  array->rgsabound[0] = bounds[0];
  array->vtElements = vt;
  const size_t bytes = static_cast<size_t>(bounds[0].cElements) * size;
  // calloc zeroes every slot, so BSTR and interface elements start null and can be cleared safely.
  // Zero elements still get one byte, so that pvData is not null and a null can only mean failure.
  array->pvData = std::calloc(bytes == 0 ? 1 : bytes, 1);
  if (array->pvData == nullptr) {
    delete array;
    return nullptr;
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  // SAFEARRAYBOUND lists the count before the lower bound.
  SAFEARRAYBOUND bound{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  // A locked array is left intact and reported, not freed; the lock count must first return to 0.
  if (array->cLocks != 0) return DISP_E_ARRAYISLOCKED;
  for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i)
    ClearElement(array->vtElements, ElementAt(array, i));
  std::free(array->pvData);
  delete array;
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  // The lock count cannot go below zero.
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (array == nullptr || data == nullptr) return E_INVALIDARG;
  // The lock taken here lasts until SafeArrayUnaccessData, and the returned pointer is meant for
  // use only while the array is locked.
  SafeArrayLock(array);
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) {
  return SafeArrayUnlock(array);
}

UINT SafeArrayGetDim(SAFEARRAY* array) {
  return array == nullptr ? 0 : array->cDims;
}

UINT SafeArrayGetElemsize(SAFEARRAY* array) {
  return array == nullptr ? 0 : array->cbElements;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (array == nullptr || vt == nullptr) return E_INVALIDARG;
  *vt = array->vtElements;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& b = array->rgsabound[0];
  *bound = static_cast<LONG>(static_cast<LONGLONG>(b.lLbound) + b.cElements - 1);
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value) {
  ULONG index = 0;
  const HRESULT hr = IndexOf(array, indices, index);
  if (FAILED(hr)) return hr;
  if (value == nullptr) return E_INVALIDARG;
  // value receives an owned copy of the element, which the caller must free.
  return CopyElement(array->vtElements, value, ElementAt(array, index), array->cbElements);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value) {
  ULONG index = 0;
  const HRESULT hr = IndexOf(array, indices, index);
  if (FAILED(hr)) return hr;
  // A null value is allowed only for BSTR arrays, where it stores a null string.
  if (value == nullptr && array->vtElements != VT_BSTR) return E_INVALIDARG;
  void* element = ElementAt(array, index);
  // The old element is released before the copy. If copying the new text fails, the slot is left
  // null.
  ClearElement(array->vtElements, element);
  // A BSTR element is given as the text itself, not as a pointer to it.
  if (array->vtElements == VT_BSTR) {
    BSTR text = static_cast<BSTR>(value);
    return CopyElement(VT_BSTR, element, &text, array->cbElements);
  }
  if (array->vtElements == VT_DISPATCH || array->vtElements == VT_UNKNOWN) {
    IUnknown* unknown = static_cast<IUnknown*>(value);
    // As with BSTR, the interface pointer itself is the value; it is wrapped in a local so
    // CopyElement can read it the same way as a stored slot.
    return CopyElement(array->vtElements, element, &unknown, array->cbElements);
  }
  return CopyElement(array->vtElements, element, value, array->cbElements);
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy) {
  if (array == nullptr || copy == nullptr) return E_INVALIDARG;
  // The copy gets the same element type and bounds as the original.
  SAFEARRAY* result = SafeArrayCreate(array->vtElements, 1, array->rgsabound);
  if (result == nullptr) return E_OUTOFMEMORY;
  for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
    const HRESULT hr = CopyElement(array->vtElements, ElementAt(result, i), ElementAt(array, i),
                                   array->cbElements);
    if (FAILED(hr)) {
      // Slots not yet copied are still zero, so destroying the partial array releases only what
      // was copied. *copy is written only on success.
      SafeArrayDestroy(result);
      return hr;
    }
  }
  *copy = result;
  return S_OK;
}
