// COleVariant and COleSafeArray.
#include <cstring>

#include "platform/ole/bstr.h"
#include "platform/ole/ole_exceptions.h"
#include "platform/ole/safearray.h"
#include "platform/ole/variant.h"

namespace {

// Turns a failed VariantCopy result into a thrown COleException through AfxCheckError, so the
// constructors and assignments below report failure only by throwing.
void CopyOrThrow(VARIANT* dest, const VARIANT* src) {
  AfxCheckError(VariantCopy(dest, src));
}

void SetText(VARIANT* v, LPCTSTR text) {
  // The old content is cleared first so that a BSTR or interface the variant owned is released
  // before bstrVal is overwritten.
  VariantClear(v);
  v->bstrVal = vex::ole::AllocSysStringFromAnsi(text);
  if (v->bstrVal == nullptr) AfxThrowMemoryException();
  // vt is set only after the allocation succeeded; if AfxThrowMemoryException throws, the variant
  // stays as VariantClear left it.
  v->vt = VT_BSTR;
}

}  // namespace

// COleVariant

COleVariant::COleVariant(const VARIANT& src) {
  // Initialized before copying because the copy first releases whatever the destination holds, and
  // raw memory would be released as if it were owned.
  VariantInit(this);
  CopyOrThrow(this, &src);
}

COleVariant::COleVariant(const COleVariant& src) : VARIANT() {
  VariantInit(this);
  CopyOrThrow(this, &src);
}

COleVariant::COleVariant(LPCVARIANT src) {
  VariantInit(this);
  // A null pointer leaves the variant initialized and empty instead of throwing.
  if (src != nullptr) CopyOrThrow(this, src);
}

COleVariant::COleVariant(LPCTSTR text) {
  VariantInit(this);
  SetText(this, text);
}

COleVariant::COleVariant(const CString& text) {
  VariantInit(this);
  SetText(this, text);
}

COleVariant::COleVariant(short value, VARTYPE vt) {
  VariantInit(this);
  // Only VT_BOOL is honoured; any other vt gives VT_I2. For example (5, VT_BOOL) stores
  // VARIANT_TRUE, and (5, VT_R8) stores VT_I2 holding 5.
  if (vt == VT_BOOL) {
    this->vt = VT_BOOL;
    boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    this->vt = VT_I2;
    iVal = value;
  }
}

COleVariant::COleVariant(LONG value, VARTYPE vt) {
  VariantInit(this);
  if (vt == VT_BOOL) {
    this->vt = VT_BOOL;
    boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    // VT_ERROR is kept, and every other non-bool vt falls back to VT_I4, so (7, VT_R8) yields
    // VT_I4 holding 7.
    this->vt = vt == VT_ERROR ? VT_ERROR : VT_I4;
    lVal = value;
  }
}

COleVariant::COleVariant(float value) {
  VariantInit(this);
  vt = VT_R4;
  fltVal = value;
}

COleVariant::COleVariant(double value) {
  VariantInit(this);
  vt = VT_R8;
  dblVal = value;
}

COleVariant::~COleVariant() {
  // Releases any BSTR, interface or array the variant owns.
  VariantClear(this);
}

const COleVariant& COleVariant::operator=(const VARIANT& src) {
  CopyOrThrow(this, &src);
  return *this;
}

const COleVariant& COleVariant::operator=(const COleVariant& src) {
  CopyOrThrow(this, &src);
  return *this;
}

const COleVariant& COleVariant::operator=(LPCTSTR text) {
  SetText(this, text);
  return *this;
}

const COleVariant& COleVariant::operator=(short value) {
  // Goes through a temporary and the copy assignment, so the old content is released by
  // VariantCopy and the temporary's copy by its destructor.
  return *this = COleVariant(value);
}
const COleVariant& COleVariant::operator=(LONG value) {
  return *this = COleVariant(value);
}
const COleVariant& COleVariant::operator=(float value) {
  return *this = COleVariant(value);
}
const COleVariant& COleVariant::operator=(double value) {
  return *this = COleVariant(value);
}

void COleVariant::Clear() {
  AfxCheckError(VariantClear(this));
}

void COleVariant::ChangeType(VARTYPE type, LPVARIANT src) {
  // A null source means an in-place conversion. When the variant already has the requested type,
  // no conversion call is made.
  if (src == nullptr) src = this;
  if (src == this && vt == type) return;
  AfxCheckError(VariantChangeType(this, src, 0, type));
}

void COleVariant::Attach(VARIANT& src) {
  // Clear runs first so the variant's own content is released before it is overwritten bitwise.
  Clear();
  std::memcpy(static_cast<VARIANT*>(this), &src, sizeof(VARIANT));
  // src is marked empty so that clearing it later cannot release what this variant now owns. Only
  // vt is reset; src's other fields are left as they were.
  src.vt = VT_EMPTY;
}

VARIANT COleVariant::Detach() {
  VARIANT result = *this;
  // The caller now owns the returned content; marking this variant empty keeps the destructor from
  // releasing it.
  vt = VT_EMPTY;
  return result;
}

// COleSafeArray

COleSafeArray::COleSafeArray(const VARIANT& src) {
  VariantInit(this);
  *this = src;
}

COleSafeArray::COleSafeArray(const COleSafeArray& src) : VARIANT() {
  VariantInit(this);
  *this = src;
}

COleSafeArray::~COleSafeArray() {
  VariantClear(this);
}

COleSafeArray& COleSafeArray::operator=(const VARIANT& src) {
  // A VT_ARRAY|VT_I4 source passes the check, while a plain VT_I4 throws before anything changes,
  // leaving this object untouched.
  if ((src.vt & VT_ARRAY) == 0) AfxThrowInvalidArgException();
  CopyOrThrow(this, &src);
  return *this;
}

COleSafeArray& COleSafeArray::operator=(const COleSafeArray& src) {
  return *this = static_cast<const VARIANT&>(src);
}

void COleSafeArray::CreateOneDim(VARTYPE type, DWORD elements, const void* source,
                                 LONG lowerBound) {
  Clear();
  // A null result from SafeArrayCreateVector is reported as E_OUTOFMEMORY, and vt is set only once
  // the array exists.
  SAFEARRAY* created = SafeArrayCreateVector(type, lowerBound, elements);
  if (created == nullptr) AfxThrowOleException(E_OUTOFMEMORY);
  vt = static_cast<VARTYPE>(VT_ARRAY | type);
  parray = created;
  // Without a source, the elements stay zeroed as SafeArrayCreate allocates them.
  if (source == nullptr) return;
  const BYTE* from = static_cast<const BYTE*>(source);
  for (DWORD i = 0; i < elements; ++i) {
    LONG index = lowerBound + static_cast<LONG>(i);
    // The source is read as packed elements of cbElements bytes each. With lowerBound 1, i = 2 is
    // stored at index 3 and read from byte offset 2 * cbElements.
    const void* element = from + static_cast<size_t>(i) * created->cbElements;
    // Text and interface elements are handed over as the pointer they hold.
    void* value = const_cast<void*>(element);
    if (type == VT_BSTR || type == VT_DISPATCH || type == VT_UNKNOWN)
      value = *static_cast<void* const*>(element);
    AfxCheckError(SafeArrayPutElement(created, &index, value));
  }
}

DWORD COleSafeArray::GetOneDimSize() {
  LONG lower = 0;
  LONG upper = 0;
  GetLBound(1, &lower);
  GetUBound(1, &upper);
  // With lower 1 and upper 5 this gives 5. An empty array with lower bound 0 reports upper -1,
  // which gives 0.
  return static_cast<DWORD>(upper - lower + 1);
}

void COleSafeArray::AccessData(void** data) {
  // Each AccessData must be paired with UnaccessData; SafeArrayDestroy refuses an array whose lock
  // count is not zero.
  AfxCheckError(SafeArrayAccessData(parray, data));
}
void COleSafeArray::UnaccessData() {
  AfxCheckError(SafeArrayUnaccessData(parray));
}

void COleSafeArray::GetLBound(DWORD dim, LONG* bound) {
  // Only dimension 1 exists, and any other dim throws with DISP_E_BADINDEX.
  AfxCheckError(SafeArrayGetLBound(parray, dim, bound));
}

void COleSafeArray::GetUBound(DWORD dim, LONG* bound) {
  AfxCheckError(SafeArrayGetUBound(parray, dim, bound));
}

void COleSafeArray::GetElement(LONG* indices, void* value) {
  // The value receives its own copy: a BSTR is duplicated and an interface gains a reference, so
  // the caller must release it.
  AfxCheckError(SafeArrayGetElement(parray, indices, value));
}

void COleSafeArray::PutElement(LONG* indices, void* value) {
  AfxCheckError(SafeArrayPutElement(parray, indices, value));
}

DWORD COleSafeArray::GetDim() {
  // Returns 0 for a variant with no array instead of throwing.
  return SafeArrayGetDim(parray);
}
UINT COleSafeArray::GetElemSize() {
  return SafeArrayGetElemsize(parray);
}
void COleSafeArray::Clear() {
  AfxCheckError(VariantClear(this));
}
void COleSafeArray::Destroy() {
  Clear();
}

void COleSafeArray::Attach(VARIANT& src) {
  // The VT_ARRAY check comes before Clear, so a rejected argument leaves this object unchanged.
  if ((src.vt & VT_ARRAY) == 0) AfxThrowInvalidArgException();
  Clear();
  std::memcpy(static_cast<VARIANT*>(this), &src, sizeof(VARIANT));
  src.vt = VT_EMPTY;
}

VARIANT COleSafeArray::Detach() {
  VARIANT result = *this;
  vt = VT_EMPTY;
  return result;
}
