// GetFullPathName, GetCurrentDirectory and the known folders.
#include "platform/shell/file_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/base/codepage.h"
#include "platform/shell/known_folders.h"
#include "tests/support/temp_env.h"

namespace {

class CurrentDirectoryTest : public TempEnvTest {
 protected:
  // getcwd with a null buffer allocates the string, which is copied and then freed. Moving into
  // the root makes relative names resolve there, and TearDown moves back so later tests do not
  // depend on this one.
  void SetUp() override {
    char* current = getcwd(nullptr, 0);
    m_saved = current;
    free(current);
    ASSERT_EQ(chdir(root().c_str()), 0);
  }
  void TearDown() override { ASSERT_EQ(chdir(m_saved.c_str()), 0); }
  CString Inside(const std::string& linuxPath) const { return PathFromLinux(linuxPath); }

 private:
  std::string m_saved;
};

// Any length of 0, or one that does not fit the buffer (the size asked for), becomes "<failed>" so
// it cannot equal an expected path.
CString FullPath(LPCTSTR name) {
  char buffer[4096];
  const DWORD length = GetFullPathName(name, sizeof buffer, buffer, nullptr);
  return length > 0 && length < sizeof buffer ? CString(buffer) : CString("<failed>");
}

// The dots fold as text, with no look at the disk: "sub" never exists, yet "sub\\..\\b" gives
// here\b. ".." above the root stays at the root, as "\\x\\..\\..\\y" gives "\\y". A trailing
// backslash is kept, and "/" becomes "\\".
TEST_F(CurrentDirectoryTest, FullPathNameFoldsDotsByText) {
  const CString here = Inside(root());
  struct Case {
    const char* name;
    CString expected;
  } cases[] = {
      {"a.txt", here + "\\a.txt"},
      {"sub\\..\\b", here + "\\b"},
      {".\\c\\.\\d", here + "\\c\\d"},
      {"e\\", here + "\\e\\"},
      {"\\x\\..\\..\\y", "\\y"},
      {"\\", "\\"},
      {"f/g", here + "\\f\\g"},
  };
  for (const Case& c : cases) EXPECT_EQ(FullPath(c.name), c.expected) << c.name;
}

TEST_F(CurrentDirectoryTest, FullPathNameReportsSizeAndFilePart) {
  const CString expected = Inside(root()) + "\\name.ext";
  // When the buffer is too small, the answer is the room needed, which counts the terminator. A
  // result of 5 for a 4-character root plus "\\name.ext" would be 4 + 9 + 1 = 14.
  EXPECT_EQ(GetFullPathName("name.ext", 4, nullptr, nullptr), static_cast<DWORD>(expected.GetLength() + 1));
  char buffer[4096];
  LPTSTR filePart = nullptr;
  // On success the length excludes the terminator, and filePart points at the last component
  // inside the buffer.
  ASSERT_EQ(GetFullPathName("name.ext", sizeof buffer, buffer, &filePart), static_cast<DWORD>(expected.GetLength()));
  ASSERT_NE(filePart, nullptr);
  EXPECT_STREQ(filePart, "name.ext");
  // A name ending in a backslash has no file part, so filePart is set to null.
  GetFullPathName("dir\\", sizeof buffer, buffer, &filePart);
  EXPECT_EQ(filePart, nullptr);
}

TEST_F(CurrentDirectoryTest, CurrentDirectoryRoundTripsAndAsksForRoom) {
  const CString here = Inside(root());
  // Too small a buffer again asks for the length plus one.
  EXPECT_EQ(GetCurrentDirectory(2, nullptr), static_cast<DWORD>(here.GetLength() + 1));
  ASSERT_TRUE(SetCurrentDirectory("\\"));
  char buffer[16];
  // The root of the inside form is "\\", one character long.
  ASSERT_EQ(GetCurrentDirectory(sizeof buffer, buffer), 1u);
  EXPECT_STREQ(buffer, "\\");
  // Clearing the error first proves that the ERROR_FILE_NOT_FOUND comes from this call.
  SetLastError(0);
  EXPECT_FALSE(SetCurrentDirectory(here + "\\missing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Each known folder is the fixture's environment path, turned into the inside form.
TEST_F(CurrentDirectoryTest, ShellFoldersFollowTheEnvironment) {
  char buffer[MAX_PATH];
  ASSERT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer), S_OK);
  EXPECT_EQ(CString(buffer), Inside(env().appData()));
  EXPECT_EQ(ShellFolderPath(CSIDL_LOCAL_APPDATA), Inside(env().localAppData()));
  EXPECT_EQ(ShellFolderPath(CSIDL_COMMON_APPDATA), Inside(env().commonAppData()));
  EXPECT_EQ(ShellFolderPath(CSIDL_COMMON_DOCUMENTS), Inside(env().documents()));
  // An id with no mapped folder yields an empty CString.
  EXPECT_EQ(ShellFolderPath(0x7f), CString());

  char temp[MAX_PATH];
  ASSERT_GT(GetTempPath(sizeof temp, temp), 0u);
  // GetTempPath ends its answer with a backslash, unlike the shell folders.
  EXPECT_EQ(CString(temp), Inside(env().tempDir()) + "\\");
}

TEST_F(CurrentDirectoryTest, EmptyCommonDataVariableMeansNoCommonFolder) {
  setenv("VEX_COMMON_APPDATA", "", 1);
  char buffer[MAX_PATH];
  EXPECT_EQ(ShellFolderPath(CSIDL_COMMON_APPDATA), CString());
  // An empty common folder makes SHGetFolderPath fail with E_INVALIDARG rather than return an
  // empty path.
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buffer), E_INVALIDARG);
  // Unset, it falls back to a system folder again.
  unsetenv("VEX_COMMON_APPDATA");
  EXPECT_NE(ShellFolderPath(CSIDL_COMMON_APPDATA), CString());
}

TEST(ModuleFileNameTest, CutsToTheBufferAndSaysSo) {
  char full[4096];
  const DWORD length = GetModuleFileName(nullptr, full, sizeof full);
  // The module path is more than four characters long and begins with "\\", which is the inside
  // form.
  ASSERT_GT(length, 4u);
  EXPECT_EQ(full[0], '\\');
  char small[5];
  SetLastError(0);
  // Truncation returns the full buffer size and sets ERROR_INSUFFICIENT_BUFFER. The buffer still
  // ends in a terminator, so the 5 bytes hold the first 4 characters.
  EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), static_cast<DWORD>(sizeof small));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::string(small), std::string(full, 4));
}

}  // namespace
