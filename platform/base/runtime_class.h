// CRuntimeClass and the macros that give a CObject class its class record: DECLARE_DYNAMIC,
// DECLARE_DYNCREATE, IMPLEMENT_DYNAMIC, IMPLEMENT_DYNCREATE, RUNTIME_CLASS. Code that replaces
// an object by one of a class chosen at run time (grid cells) creates it through its record.
#pragma once

#include "platform/base/exceptions.h"

struct VEX_EXPORT CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // A new object of the class; NULL for a class declared without DECLARE_DYNCREATE.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* baseClass) const;
};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)

#define DECLARE_DYNAMIC(theClass)                  \
 public:                                           \
  static CRuntimeClass class##theClass;            \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(theClass) \
  DECLARE_DYNAMIC(theClass)         \
  static CObject* CreateObject();

#define VEX_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, create)                                 \
  CRuntimeClass theClass::class##theClass = {#theClass, static_cast<int>(sizeof(theClass)),     \
                                             0xFFFF, create, RUNTIME_CLASS(baseClass)};         \
  CRuntimeClass* theClass::GetRuntimeClass() const { return RUNTIME_CLASS(theClass); }

#define IMPLEMENT_DYNAMIC(theClass, baseClass) \
  VEX_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, nullptr)

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                      \
  CObject* theClass::CreateObject() { return new theClass; }         \
  VEX_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, &theClass::CreateObject)
