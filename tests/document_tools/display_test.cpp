// The document tools run from scripts on machines without a desktop; unlike the other programs
// they must not refuse to start there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

class UnsetVariable {
 public:
  explicit UnsetVariable(const char* name) : m_name(name) {
    if (const char* value = std::getenv(name)) m_value = value;
    unsetenv(name);
  }
  ~UnsetVariable() {
    if (m_value) setenv(m_name, m_value->c_str(), 1);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_value;
};

class ToolWithoutDisplayTest : public TempEnvTest {};

TEST_F(ToolWithoutDisplayTest, EachToolStartsAndShowsItsUsage) {
  UnsetVariable display("DISPLAY");
  UnsetVariable presenter("VEX_PRESENTER");
  for (const char* tool : {"Tessel", "Quiver", "Marrow"}) {
    const CommandResult run = RunCommand({std::string(VEX_PROGRAM_DIR) + "/" + tool});
    EXPECT_EQ(run.exitCode, 0) << tool << ": " << run.output;
    EXPECT_EQ(run.output.find("needs a display"), std::string::npos) << tool << ": " << run.output;
    EXPECT_NE(run.output.find("Aufrufkonvention"), std::string::npos) << tool << ": " << run.output;
    EXPECT_EQ(run.output.find("cannot be reached"), std::string::npos)
        << tool << ": " << run.output;
  }
}

// Installed below a folder with a Cyrillic name and with a Japanese documents folder, a tool
// names both at its start, once, and goes on.
TEST_F(ToolWithoutDisplayTest, AToolNamesTheFoldersItCannotReach) {
  UnsetVariable display("DISPLAY");
  UnsetVariable presenter("VEX_PRESENTER");
  namespace fs = std::filesystem;
  // The program itself is copied, since a link would lead back to the build folder; the
  // libraries beside it are links.
  const std::string cyrillic = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82";
  const std::string bin = root() + "/" + cyrillic + "/bin";
  fs::create_directories(bin);
  for (const auto& entry : fs::directory_iterator(VEX_PROGRAM_DIR)) {
    const fs::path target = fs::path(bin) / entry.path().filename();
    if (entry.path().filename() == "Marrow") {
      fs::copy_file(entry.path(), target);
    } else {
      fs::create_symlink(entry.path(), target);
    }
  }
  const std::string documents = root() + "/\xE6\x96\x87\xE6\x9B\xB8";
  setenv("VEX_DOCUMENTS", documents.c_str(), 1);

  const CommandResult run = RunCommand({bin + "/Marrow"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const size_t said = run.output.find("cannot be reached");
  ASSERT_NE(said, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("cannot be reached", said + 1), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("root folder: " + root() + "/??????\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("documents folder (VEX_DOCUMENTS): " + root() + "/??\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Aufrufkonvention"), std::string::npos) << run.output;
}

}  // namespace
