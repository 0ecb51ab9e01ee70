// The test control module registered into each test's own registry, and one of its objects.
#pragma once

#include <gtest/gtest.h>

#include "platform/base/codepage.h"
#include "platform/ole/cocreate.h"
#include "platform/ole/dispatch_driver.h"
#include "platform/registry/registry.h"
#include "platform/shell/module_library.h"
#include "tests/platform/ole/module/test_object_ids.h"
#include "tests/support/temp_env.h"

// Calls one of the module's exports by name.
inline HRESULT CallModuleExport(LPCSTR name) {
  // The library is loaded only for this one call and freed right after it, so each call is
  // balanced by its own load and free.
  HMODULE module = LoadLibrary(PathFromLinux(VEX_OLE_TEST_MODULE));
  if (module == nullptr) return E_FAIL;
  auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, name));
  // A missing export gives E_FAIL, the same as a module that would not load, so a caller cannot
  // tell the two apart.
  const HRESULT hr = function != nullptr ? function() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

class RegisteredModuleTest : public TempEnvTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(S_OK, CallModuleExport("DllRegisterServer"));
    ASSERT_EQ(S_OK, CoCreateInstance(ole_test::kClassId, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IDispatch, reinterpret_cast<void**>(&m_object)));
    // With FALSE the driver does not release the object itself, so TearDown releases m_object once
    // on its own.
    m_driver.AttachDispatch(m_object, FALSE);
  }
  void TearDown() override {
    m_driver.ReleaseDispatch();
    if (m_object != nullptr) m_object->Release();
  }

  // Invoke with the arguments in declaration order (reversed here, as Windows passes them).
  HRESULT Call(DISPID id, std::vector<VARIANT> args, VARIANT* result = nullptr,
               EXCEPINFO* exception = nullptr, UINT* argError = nullptr) {
    // DISPPARAMS holds the last argument first, so Call(id, {a, b}) passes rgvarg = {b, a}.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // Only positional arguments: no named DISPIDs and a named count of 0.
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    return m_object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, exception, argError);
  }

  IDispatch* m_object = nullptr;
  COleDispatchDriver m_driver;
};

inline VARIANT MakeI4(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

inline VARIANT MakeR8(double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}
