// The folder functions and the current-directory guard.
#include "common/Folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/CurrentDirGuard.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"

namespace {

// readlink does not end the text with a null byte, so its length is used to build the string; a
// failure gives "".
std::string ProgramPath() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

// Cuts at the last slash; a path with no slash comes back whole, because substr accepts npos.
std::string Parent(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

// getcwd with a null buffer allocates the text itself, so it is freed here; a failure gives "".
std::string CurrentHostDirectory() {
  char* current = getcwd(nullptr, 0);
  std::string result = current != nullptr ? current : "";
  free(current);
  return result;
}

class FoldersTest : public TempEnvTest {};

// The program folder, its parent and its grandparent.
TEST_F(FoldersTest, ProgramFolderAndRootAreOneLevelApart) {
  const std::string folder = Parent(ProgramPath());
  EXPECT_EQ(GetExeFolder(), PathFromLinux(folder));
  EXPECT_EQ(GetExeParentFolder(), PathFromLinux(Parent(folder)));
  EXPECT_EQ(GetProgramFilesFolder(), PathFromLinux(Parent(Parent(folder))));
}

TEST_F(FoldersTest, ShellAndTempFoldersComeFromTheEnvironment) {
  EXPECT_EQ(GetAppDataFolder(), PathFromLinux(env().appData()));
  EXPECT_EQ(GetCommonAppDataFolder(), PathFromLinux(env().commonAppData()));
  EXPECT_EQ(GetCommonDocumentsFolder(), PathFromLinux(env().documents()));
  EXPECT_EQ(GetTempFolder(), PathFromLinux(env().tempDir()));
  // A trailing slash in the variable does not reach the folder text.
  setenv("VEX_APPDATA", (env().appData() + "/").c_str(), 1);
  EXPECT_EQ(GetAppDataFolder(), PathFromLinux(env().appData()));
}

// Each query returns the program's parent folder until its own folder exists; once the folder is
// created, the query returns that folder.
TEST_F(FoldersTest, DataFoldersAreTheRootUntilTheyExist) {
  struct Case {
    CString (*query)();
    std::string folder;
  } cases[] = {
      {&GetUserDataFolder, env().appData() + "/local/vex"},
      {&GetCommonDataFolder, env().commonAppData() + "/vex"},
      {&GetProductDataFolder, env().commonAppData() + "/Orvane/Kestrel Gantry"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.query(), GetExeParentFolder()) << c.folder;
    std::filesystem::create_directories(c.folder);
    EXPECT_EQ(c.query(), PathFromLinux(c.folder));
  }
}

// At "/" the current folder is the empty text. The guards nest: the inner one restores "/", the
// outer one restores the folder the test started in.
TEST_F(FoldersTest, CurrentFolderAtTheRootIsEmptyAndTheGuardRestores) {
  const std::string before = CurrentHostDirectory();
  {
    CCurrentDirGuard guard;
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(GetCurrentFolder(), CString(""));
    {
      CCurrentDirGuard inner;
      ASSERT_EQ(chdir(root().c_str()), 0);
      EXPECT_EQ(GetCurrentFolder(), PathFromLinux(root()));
    }
    EXPECT_EQ(CurrentHostDirectory(), "/");
  }
  EXPECT_EQ(CurrentHostDirectory(), before);
}

}  // namespace
