// OpenDocumentFile and OpenProgramFile through the desktop's opener.
#include "common/ShellOpen.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/Folders.h"
#include "platform/base/codepage.h"
#include "tests/support/argv_record.h"
#include "tests/support/temp_env.h"

namespace {

// A recording "xdg-open" first on PATH, so no real viewer starts.
class ShellOpenTest : public TempEnvTest {
 protected:
  void SetUp() override { m_opener = std::make_unique<RecordingOpener>(root()); }

  std::unique_ptr<RecordingOpener> m_opener;
};

TEST_F(ShellOpenTest, DocumentGoesToTheOpenerAsOneHostPath) {
  OpenDocumentFile("help\\a b;c.pdf");
  std::vector<std::string> arguments;
  ASSERT_TRUE(m_opener->recording().ReadFromFifo(arguments));
  const std::vector<std::string> expected = {PathToLinux(GetExeParentFolder()) + "/help/a b;c.pdf"};
  EXPECT_EQ(arguments, expected);
}

TEST_F(ShellOpenTest, ProgramFileLiesBesideTheProgram) {
  OpenProgramFile("Quarnel.chm");
  std::vector<std::string> arguments;
  ASSERT_TRUE(m_opener->recording().ReadFromFifo(arguments));
  const std::vector<std::string> expected = {PathToLinux(GetExeFolder()) + "/Quarnel.chm"};
  EXPECT_EQ(arguments, expected);
}

}  // namespace
