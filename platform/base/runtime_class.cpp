// CRuntimeClass, CObject::GetRuntimeClass and CObject::IsKindOf; CException's class record.
#include "platform/base/runtime_class.h"

// The root record has no create function and no base class, so IsDerivedFrom's walk ends here.
CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                       nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

IMPLEMENT_DYNAMIC(CException, CObject)

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

// Walks this record and its m_pBaseClass chain, comparing by pointer identity. A class counts as
// derived from itself, and a null baseClass gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
  for (const CRuntimeClass* each = this; each != nullptr; each = each->m_pBaseClass)
    if (each == baseClass) return TRUE;
  return FALSE;
}
