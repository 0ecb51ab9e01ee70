// The view image generator as a host sees it: loaded by name, its exports looked up, and both
// control modules registered into the test's registry.
#pragma once

#include <gtest/gtest.h>

#include "image_generator/Pictor.h"
#include "platform/shell/module_library.h"
#include "platform/ui/control_defs.h"
#include "platform/ui/test_api.h"
#include "tests/support/control_module.h"
#include "tests/support/temp_env.h"

struct PictorExports {
  void (*Create2D)(int, int, int) = nullptr;
  void (*Create3D)(int, int, int) = nullptr;
  void (*Destroy)() = nullptr;
  CVistral2D* (*GetVistral2DPtr)() = nullptr;
  CVistral3D* (*GetVistral3DPtr)() = nullptr;
  void (*ProgressStep)() = nullptr;
  void (*SelectView2D)(int*, int*, double*, double*, double*, double*, PictorDraw2D,
                       int) = nullptr;
  void (*SelectView3D)(int*, int*, float*, PictorDraw3D, int) = nullptr;
};

// The library, loaded once and kept for the whole run, as in a host.
inline const PictorExports& LoadedPictor() {
  static const PictorExports exports = [] {
    PictorExports e;
    HMODULE module = LoadLibrary(PathFromLinux(PICTOR_MODULE));
    if (module == nullptr) return e;
    auto get = [module](auto& function, LPCSTR name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          GetProcAddress(module, name));
    };
    get(e.Create2D, "Pictor_Create2D");
    get(e.Create3D, "Pictor_Create3D");
    get(e.Destroy, "Pictor_Destroy");
    get(e.GetVistral2DPtr, "Pictor_GetVistral2DPtr");
    get(e.GetVistral3DPtr, "Pictor_GetVistral3DPtr");
    get(e.ProgressStep, "Pictor_ProgressStep");
    get(e.SelectView2D, "Pictor_SelectView2D");
    get(e.SelectView3D, "Pictor_SelectView3D");
    return e;
  }();
  return exports;
}

// Both control modules loaded for good and registered into the test's registry, as a host has
// them. A module unloaded and the other loaded at its address would meet the first one's
// string table, so neither goes away.
inline void LoadAndRegisterTheControls() {
  static const bool controlsLoaded = LoadLibrary(PathFromLinux(VISTRAL2D_MODULE)) != nullptr &&
                                     LoadLibrary(PathFromLinux(VISTRAL3D_MODULE)) != nullptr;
  ASSERT_TRUE(controlsLoaded);
  ASSERT_EQ(test_modules::CallModuleExport(VISTRAL2D_MODULE, "DllRegisterServer"), S_OK);
  ASSERT_EQ(test_modules::CallModuleExport(VISTRAL3D_MODULE, "DllRegisterServer"), S_OK);
}

class PictorTest : public TempEnvTest {
 protected:
  static const PictorExports& Pictor() { return LoadedPictor(); }

  void SetUp() override {
    vex::ui::test::ResetDesktop();
    LoadAndRegisterTheControls();
    const PictorExports& p = Pictor();
    ASSERT_NE(p.Create2D, nullptr);
    ASSERT_NE(p.SelectView3D, nullptr);
  }
  void TearDown() override {
    // A batch a failed test left behind goes before the desktop is cleared.
    Pictor().Destroy();
    vex::ui::test::ResetDesktop();
  }

  // Neither pointer export has a wrapper to hand out.
  static void ExpectNoDialog() {
    EXPECT_EQ(Pictor().GetVistral2DPtr(), nullptr);
    EXPECT_EQ(Pictor().GetVistral3DPtr(), nullptr);
  }
  // The dialog around a wrapper's control.
  static HWND DialogOf(const CWnd* control) { return ::GetParent(control->m_hWnd); }
  static CString ItemText(HWND dialog, int id) {
    char text[256] = {};
    ::GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
  static bool ItemVisible(HWND dialog, int id) {
    return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE;
  }
  static CRect ItemRectInClient(HWND dialog, int id) {
    CRect rect;
    ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
    ::ScreenToClient(dialog, reinterpret_cast<LPPOINT>(&rect.left));
    ::ScreenToClient(dialog, reinterpret_cast<LPPOINT>(&rect.right));
    return rect;
  }
};
