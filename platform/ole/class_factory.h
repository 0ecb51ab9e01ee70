// COleObjectFactory: the class factory of one creatable class of a module, DECLARE_OLECREATE_EX
// and IMPLEMENT_OLECREATE_EX, and the module exports DllGetClassObject and DllCanUnloadNow.
//
// Factories are static objects of their module. Each knows its module by the load address of
// the library it is compiled into, so two control modules in one process answer only for
// their own classes.
#pragma once

#include "platform/ole/automation_target.h"
#include "platform/ui/app.h"

namespace vex::ole {
// Live objects and server locks of a module, counted for DllCanUnloadNow.
VEX_EXPORT void LockModule(HINSTANCE module);
VEX_EXPORT void UnlockModule(HINSTANCE module);
VEX_EXPORT LONG ModuleLockCount(HINSTANCE module);
}  // namespace vex::ole

// The module this is compiled into: each library has its own copy of this hidden inline.
inline HINSTANCE VexOleThisModule() {
  static const char anchor = 0;
  return AfxModuleOf(&anchor);
}

class VEX_EXPORT COleObjectFactory : public IClassFactory {
 public:
  using Creator = CAutomationTarget* (*)();
  COleObjectFactory(REFCLSID clsid, Creator create, LPCTSTR progID, HINSTANCE module);
  virtual ~COleObjectFactory();
  COleObjectFactory(const COleObjectFactory&) = delete;
  COleObjectFactory& operator=(const COleObjectFactory&) = delete;

  REFCLSID GetClassID() const { return m_clsid; }
  LPCTSTR GetProgID() const { return m_lpszProgID; }
  HINSTANCE GetModule() const { return m_module; }

  // Writes or removes the class's registry entries; the default registers a plain creatable
  // class (class id, ProgID, InprocServer32).
  virtual BOOL UpdateRegistry(BOOL registering);
  // Every factory of the module; FALSE when one fails.
  static BOOL UpdateRegistryAll(BOOL registering, HINSTANCE module = VexOleThisModule());
  // DllGetClassObject of a module: CLASS_E_CLASSNOTAVAILABLE for a class it does not have.
  static HRESULT GetClassObject(HINSTANCE module, REFCLSID clsid, REFIID iid, void** object);
  // DllCanUnloadNow of a module: no live objects and no server locks.
  static BOOL CanUnloadNow(HINSTANCE module);

  // IClassFactory. The factory lives as long as its module: references are not counted.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT LockServer(BOOL lock) override;

 protected:
  const CLSID& m_clsid;
  LPCTSTR m_lpszProgID;

 private:
  Creator m_create;
  HINSTANCE m_module;
};

#define DECLARE_OLECREATE_EX(class_name)                                  \
 public:                                                                  \
  class class_name##Factory : public COleObjectFactory {                  \
   public:                                                                \
    class_name##Factory(REFCLSID clsid, Creator create, LPCTSTR progID)   \
        : COleObjectFactory(clsid, create, progID, VexOleThisModule()) {} \
    BOOL UpdateRegistry(BOOL registering) override;                       \
  };                                                                      \
  static class_name##Factory factory;                                     \
  static const GUID guid;                                                 \
                                                                          \
 private:

#define IMPLEMENT_OLECREATE_EX(class_name, external_name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, \
                               b8)                                                               \
  const GUID class_name::guid = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};                   \
  class_name::class_name##Factory class_name::factory(                                           \
      class_name::guid, []() -> CAutomationTarget* { return new class_name; }, external_name);

// DllGetClassObject and DllCanUnloadNow of a control module, as MFC supplies them.
#define IMPLEMENT_OLE_MODULE_EXPORTS()                                                          \
  extern "C" VEX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) { \
    return COleObjectFactory::GetClassObject(VexOleThisModule(), clsid, iid, object);           \
  }                                                                                             \
  extern "C" VEX_EXPORT HRESULT DllCanUnloadNow() {                                             \
    return COleObjectFactory::CanUnloadNow(VexOleThisModule()) ? S_OK : S_FALSE;                \
  }
