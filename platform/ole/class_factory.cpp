// COleObjectFactory, the factory list of each module and the module lock counts behind
// DllGetClassObject and DllCanUnloadNow.
#include "platform/ole/class_factory.h"

#include <algorithm>
#include <map>
#include <new>
#include <vector>

#include "platform/ole/registration.h"

namespace {

// A function-local static is built on first use, so a factory defined as a global in another file
// finds the list ready during static initialization.
std::vector<COleObjectFactory*>& Factories() {
  static std::vector<COleObjectFactory*> factories;
  return factories;
}

std::map<HINSTANCE, LONG>& Locks() {
  static std::map<HINSTANCE, LONG> locks;
  return locks;
}

}  // namespace

namespace vex::ole {

void LockModule(HINSTANCE module) {
  // operator[] inserts 0 for a new module before incrementing, so the first lock makes the count
  // 1.
  ++Locks()[module];
}

void UnlockModule(HINSTANCE module) {
  auto it = Locks().find(module);
  // An unknown module is ignored, and an entry is removed when its count reaches zero, so counts
  // never stay at zero or below.
  if (it != Locks().end() && --it->second <= 0) Locks().erase(it);
}

LONG ModuleLockCount(HINSTANCE module) {
  auto it = Locks().find(module);
  return it == Locks().end() ? 0 : it->second;
}

}  // namespace vex::ole

COleObjectFactory::COleObjectFactory(REFCLSID clsid, Creator create, LPCTSTR progID,
                                     HINSTANCE module)
    : m_clsid(clsid), m_lpszProgID(progID), m_create(create), m_module(module) {
  // The list holds raw pointers, and the destructor is the only place that takes this one out.
  Factories().push_back(this);
}

COleObjectFactory::~COleObjectFactory() {
  auto& factories = Factories();
  factories.erase(std::remove(factories.begin(), factories.end(), this), factories.end());
}

BOOL COleObjectFactory::UpdateRegistry(BOOL registering) {
  if (!registering) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
  return AfxOleRegisterServerClass(m_clsid, m_lpszProgID, m_lpszProgID, m_lpszProgID, m_module);
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL registering, HINSTANCE module) {
  BOOL ok = TRUE;
  // A copy: a factory's registration may not change the list, but nothing forbids it.
  const std::vector<COleObjectFactory*> factories = Factories();
  for (COleObjectFactory* factory : factories)
    if (factory->m_module == module && !factory->UpdateRegistry(registering)) ok = FALSE;
  return ok;
}

HRESULT COleObjectFactory::GetClassObject(HINSTANCE module, REFCLSID clsid, REFIID iid,
                                          void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // The first factory matching both module and CLSID answers.
  for (COleObjectFactory* factory : Factories())
    if (factory->m_module == module && factory->m_clsid == clsid)
      return factory->QueryInterface(iid, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

BOOL COleObjectFactory::CanUnloadNow(HINSTANCE module) {
  return vex::ole::ModuleLockCount(module) == 0;
}

// Hands out this factory without adding a reference.
HRESULT COleObjectFactory::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IClassFactory) {
    *object = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT COleObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  CAutomationTarget* target = nullptr;
  try {
    // Any exception from the creator, like a null result, is reported as E_OUTOFMEMORY.
    target = m_create();
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  if (target == nullptr) return E_OUTOFMEMORY;
  // This locks the module for the object's lifetime, so CanUnloadNow answers FALSE while it lives.
  target->SetOwningModule(m_module, &m_clsid);
  // The count goes from 1 to 2 when QueryInterface succeeds, and the Release below leaves 1 for
  // the caller. When it fails, the Release drops the count to 0 and OnFinalRelease deletes the
  // object.
  const HRESULT hr = target->ExternalQueryInterface(iid, object);
  target->ExternalRelease();  // the creator's reference; the caller's stays, if any
  return hr;
}

// LockServer shares the module's lock count with the live objects, so either one keeps
// CanUnloadNow FALSE.
HRESULT COleObjectFactory::LockServer(BOOL lock) {
  if (lock)
    vex::ole::LockModule(m_module);
  else
    vex::ole::UnlockModule(m_module);
  return S_OK;
}
