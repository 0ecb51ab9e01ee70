// QueryInfo and GetCommonFolder through the suite library's vx_info.
#include "document_tools/SuiteInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"
#include "platform/shell/file_paths.h"
#include "tests/support/temp_env.h"

namespace {

// The fixture writes the Common value under the current user's Software\VEX\Rubrel key and
// computes the folder the library falls back to when that value is absent.
class SuiteInfoTest : public TempEnvTest {
 protected:
  static void SetCommon(const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\VEX\\Rubrel", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating NUL as part of the REG_SZ data.
    ASSERT_EQ(RegSetValueEx(key, "Common", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // Cuts the running program's path twice at its last backslash, so "\\a\\bin\\Tool" gives
  // "\\a\\bin" and then "\\a".
  static CString RootFolder() {
    char path[4096];
    const DWORD length = GetModuleFileName(nullptr, path, sizeof path);
    CString folder(path, static_cast<int>(length));
    folder = folder.Left(folder.ReverseFind('\\'));
    return folder.Left(folder.ReverseFind('\\'));
  }
};

TEST_F(SuiteInfoTest, CommonFolderDefaultsBesideTheProgramFolder) {
  // QueryInfo keeps the trailing backslash and GetCommonFolder drops it.
  EXPECT_STREQ(QueryInfo("Common"), RootFolder() + "\\Common\\");
  EXPECT_STREQ(GetCommonFolder(), RootFolder() + "\\Common");
}

TEST_F(SuiteInfoTest, CommonFolderComesFromTheRegistryWhenSet) {
  SetCommon("\\srv\\Gemeinsam\\");
  // One trailing backslash is removed, and a value without one comes back unchanged.
  EXPECT_STREQ(GetCommonFolder(), "\\srv\\Gemeinsam");
  SetCommon("\\srv\\Ohne");
  EXPECT_STREQ(GetCommonFolder(), "\\srv\\Ohne");
}

TEST_F(SuiteInfoTest, ValuesAreCutToTheBufferAndOtherKeysAreEmpty) {
  SetCommon("\\" + std::string(300, 'x'));
  // The 301 characters come back cut to 256. Lookup is by exact name, so "common" finds nothing,
  // just as the unset "Version" does.
  EXPECT_EQ(QueryInfo("Common").GetLength(), 256);
  EXPECT_STREQ(QueryInfo("Version"), "");
  EXPECT_STREQ(QueryInfo("common"), "");
}

}  // namespace
