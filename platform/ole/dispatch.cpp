// IDispatch of automation objects: GetIDsOfNames and Invoke over the dispatch map; the
// interface identifiers of the object model.
#include "platform/ole/automation_interfaces.h"
#include "platform/ole/bstr.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint = {
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IProvideClassInfo = {
    0xB196B283, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IProvideClassInfo2 = {
    0xA6BC3AC0, 0xDBAA, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

namespace vex::ole {

const IID IID_AutomationTarget = {
    0x5E1F0C2A, 0x7B3D, 0x4C55, {0x9A, 0x61, 0x0D, 0x2B, 0x8E, 0x47, 0x13, 0xC9}};

// Searches the map and then its bases in turn, each entries array ending at a null name; the first
// match wins, so a derived map's entry hides a base entry with the same dispid.
const DispatchMapEntry* FindDispatchEntry(const DispatchMap* map, DISPID dispid) {
  for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr)
    for (const DispatchMapEntry* e = map->entries; e->name != nullptr; ++e)
      if (e->dispid == dispid) return e;
  return nullptr;
}

// Names match without regard to case, e.g. "visible" finds an entry named "Visible", in the same
// derived-first order.
const DispatchMapEntry* FindDispatchEntry(const DispatchMap* map, LPCTSTR name) {
  for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr)
    for (const DispatchMapEntry* e = map->entries; e->name != nullptr; ++e)
      if (CString(e->name).CompareNoCase(name) == 0) return e;
  return nullptr;
}

// Coerces value in place unless it already has resultType or VT_VARIANT accepts any type. value is
// always consumed: on a failed coercion or with no result to fill it is cleared, otherwise
// result's old contents are cleared and value is copied into it bit for bit, so the caller must
// not clear value again.
HRESULT StoreResult(VARIANT& value, VARTYPE resultType, VARIANT* result) {
  HRESULT hr = S_OK;
  if (value.vt != resultType && resultType != VT_VARIANT)
    hr = VariantChangeType(&value, &value, 0, resultType);
  if (FAILED(hr) || result == nullptr) {
    VariantClear(&value);
    return hr;
  }
  VariantClear(result);
  *result = value;
  return S_OK;
}

HRESULT DispatchInterface::QueryInterface(REFIID iid, void** object) {
  // The interface has no count or identity of its own; all three IUnknown calls go to the owning
  // object.
  return m_owner->ExternalQueryInterface(iid, object);
}
ULONG DispatchInterface::AddRef() {
  return m_owner->ExternalAddRef();
}
ULONG DispatchInterface::Release() {
  return m_owner->ExternalRelease();
}

// There is no type library to answer from: callers name members through GetIDsOfNames.
HRESULT DispatchInterface::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT DispatchInterface::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  // With no type information, every index is out of range.
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT DispatchInterface::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  // Member lookup belongs to the owner; the interface iid and the locale take no part in it.
  return m_owner->GetMemberIds(names, count, ids);
}

HRESULT DispatchInterface::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO* exception, UINT* argError) {
  // Only IID_NULL is accepted, as IDispatch::Invoke requires; the locale is not passed on.
  if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  return m_owner->InvokeMember(id, flags, params, result, exception, argError);
}

}  // namespace vex::ole
