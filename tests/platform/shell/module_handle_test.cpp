// GetModuleHandle: modules already in the process, by the names LoadLibrary takes.
#include <gtest/gtest.h>

#include "platform/base/cstring.h"
#include "platform/shell/file_paths.h"
#include "platform/shell/module_library.h"

namespace {

CString FileOf(HMODULE module) {
  char path[MAX_PATH * 4] = {};
  return GetModuleFileName(module, path, sizeof path) > 0 ? CString(path) : CString();
}

TEST(ModuleHandleTest, LoadedModuleAnswersToEachOfItsNames) {
  // The test links the base library, so it is loaded already.
  const HMODULE module = GetModuleHandle("platform_base");
  ASSERT_NE(module, nullptr);
  for (const char* name : {"PLATFORM_BASE.DLL", "platform_base.dll", "libplatform_base.so"})
    EXPECT_EQ(GetModuleHandle(name), module) << name;
  const CString file = FileOf(module);
  EXPECT_EQ(file.Mid(file.ReverseFind('\\') + 1), "libplatform_base.so");
}

TEST(ModuleHandleTest, ModulesNotLoadedAndTheProgramHaveNoHandle) {
  EXPECT_EQ(GetModuleHandle(nullptr), nullptr);
  for (const char* name : {"nosuch", "mapi32", "\\no\\such\\libx.so"}) {
    SetLastError(0);
    EXPECT_EQ(GetModuleHandle(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << name;
  }
}

}  // namespace
