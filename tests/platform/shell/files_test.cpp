// MarkExecutable and CreatePrivateFolder.
#include "platform/shell/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

class FilesTest : public TempEnvTest {
 protected:
  std::string Path(const std::string& name) const { return root() + "/" + name; }
  CString Inside(const std::string& name) const { return PathFromLinux(Path(name)); }
};

// A file of mode 0600 under umask 027 ends as 0750: the owner gains execute, the group gets read
// and execute, and others get nothing.
TEST_F(FilesTest, MarkExecutableHonoursTheUmask) {
  WriteBytes(Path("tool"), "#!/bin/sh\n");
  chmod(Path("tool").c_str(), 0600);
  // The umask is restored right after the call, so no other test runs with 027.
  const mode_t saved = umask(027);
  const BOOL marked = MarkExecutable(Inside("tool"));
  umask(saved);

  EXPECT_TRUE(marked);
  struct stat status{};
  ASSERT_EQ(stat(Path("tool").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0750u);

  SetLastError(0);
  EXPECT_FALSE(MarkExecutable(Inside("missing")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, PrivateFoldersAreNewAndOnlyTheUsers) {
  // With the umask at 0, the 0700 seen below comes from the function itself and not from masking.
  const mode_t saved = umask(0);
  CString first, second;
  const BOOL madeFirst = CreatePrivateFolder(Inside(""), "dl", first);
  const BOOL madeSecond = CreatePrivateFolder(Inside(""), "dl", second);
  umask(saved);
  ASSERT_TRUE(madeFirst);
  ASSERT_TRUE(madeSecond);
  // Two calls with the same parent and prefix must still make two distinct new folders.
  EXPECT_NE(first, second);
  for (const CString& folder : {first, second}) {
    EXPECT_EQ(folder.Left(Inside("dl").GetLength()), Inside("dl"));
    struct stat status{};
    ASSERT_EQ(stat(PathToLinux(folder).c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0700u);
  }

  // Failure must leave the output string as it was, which the "unchanged" value checks.
  CString untouched = "unchanged";
  SetLastError(0);
  EXPECT_FALSE(CreatePrivateFolder(Inside("missing"), "dl", untouched));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(untouched, "unchanged");
  // An empty parent path also fails.
  EXPECT_FALSE(CreatePrivateFolder("", "dl", untouched));
}

}  // namespace
