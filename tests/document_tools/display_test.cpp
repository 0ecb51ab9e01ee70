// The document tools run from scripts on machines without a desktop; unlike the other programs
// they must not refuse to start there.
#include <gtest/gtest.h>

#include <cstdlib>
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
  }
}

}  // namespace
