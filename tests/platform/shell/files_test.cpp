// MarkExecutable.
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

TEST_F(FilesTest, MarkExecutableHonoursTheUmask) {
  WriteBytes(Path("tool"), "#!/bin/sh\n");
  chmod(Path("tool").c_str(), 0600);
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

}  // namespace
