// OpenDocumentFile and OpenProgramFile through the desktop's opener.
#include "common/ShellOpen.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/Folders.h"
#include "platform/base/codepage.h"
#include "platform/shell/file_paths.h"
#include "tests/support/argv_record.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// A recording "xdg-open" first on PATH, so no real viewer starts.
class ShellOpenTest : public TempEnvTest {
 protected:
  void SetUp() override { m_opener = std::make_unique<RecordingOpener>(root()); }

  std::unique_ptr<RecordingOpener> m_opener;
};

// Only a file that exists is opened, so the test puts one below the root folder for its run.
TEST_F(ShellOpenTest, DocumentGoesToTheOpenerAsOneHostPath) {
  const std::string folder = "shellopen-" + std::to_string(getpid());
  const std::filesystem::path document =
      std::filesystem::path(PathToLinux(GetExeParentFolder())) / folder / "a b;c.pdf";
  WriteBytes(document.string(), "%PDF-1.4");
  OpenDocumentFile((folder + "\\a b;c.pdf").c_str());
  std::vector<std::string> arguments;
  const bool read = m_opener->recording().ReadFromFifo(arguments);
  std::filesystem::remove_all(document.parent_path());
  ASSERT_TRUE(read);
  EXPECT_EQ(arguments, std::vector<std::string>{document.string()});
}

// The test program itself lies beside the program.
TEST_F(ShellOpenTest, ProgramFileLiesBesideTheProgram) {
  char program[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileName(nullptr, program, MAX_PATH), 0u);
  const CString name = CString(program).Mid(CString(program).ReverseFind('\\') + 1);
  OpenProgramFile(name);
  std::vector<std::string> arguments;
  ASSERT_TRUE(m_opener->recording().ReadFromFifo(arguments));
  const std::vector<std::string> expected = {PathToLinux(GetExeFolder()) + "/" + name.str()};
  EXPECT_EQ(arguments, expected);
}

}  // namespace
