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

// Puts a recording "xdg-open" first on PATH, so no real viewer starts.
class ShellOpenTest : public TempEnvTest {
 protected:
  void SetUp() override {
    const std::string bin = root() + "/bin";
    ASSERT_EQ(mkdir(bin.c_str(), 0777), 0);
    ASSERT_EQ(symlink(ArgvRecorderPath().c_str(), (bin + "/xdg-open").c_str()), 0);
    m_savedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
    setenv("PATH", (bin + ":" + m_savedPath).c_str(), 1);
    m_recording = std::make_unique<ArgvRecording>(root());
    m_recording->MakeFifo();
  }
  void TearDown() override { setenv("PATH", m_savedPath.c_str(), 1); }

  std::string m_savedPath;
  std::unique_ptr<ArgvRecording> m_recording;
};

TEST_F(ShellOpenTest, DocumentGoesToTheOpenerAsOneHostPath) {
  OpenDocumentFile("help\\a b;c.pdf");
  std::vector<std::string> arguments;
  ASSERT_TRUE(m_recording->ReadFromFifo(arguments));
  const std::vector<std::string> expected = {PathToLinux(GetExeParentFolder()) + "/help/a b;c.pdf"};
  EXPECT_EQ(arguments, expected);
}

TEST_F(ShellOpenTest, ProgramFileLiesBesideTheProgram) {
  OpenProgramFile("Quarnel.chm");
  std::vector<std::string> arguments;
  ASSERT_TRUE(m_recording->ReadFromFifo(arguments));
  const std::vector<std::string> expected = {PathToLinux(GetExeFolder()) + "/Quarnel.chm"};
  EXPECT_EQ(arguments, expected);
}

}  // namespace
