// The library shows a host its eight functions and nothing else of ours.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "tests/support/test_files.h"

// nm lists the dynamic symbols the module defines as address, type and name; --defined-only gives
// every line an address, so reading three tokens per line keeps the fields in step.
TEST(PictorLibrary, ExportsOnlyItsEightFunctions) {
  const CommandResult listed = RunCommand({"nm", "-D", "--defined-only", PICTOR_MODULE});
  ASSERT_EQ(listed.exitCode, 0) << listed.output;
  std::set<std::string> names;
  std::istringstream lines(listed.output);
  for (std::string address, type, name; lines >> address >> type >> name;) names.insert(name);
  const std::set<std::string> expected = {
      "Pictor_Create2D",        "Pictor_Create3D",        "Pictor_Destroy",
      "Pictor_GetVistral2DPtr", "Pictor_GetVistral3DPtr", "Pictor_ProgressStep",
      "Pictor_SelectView2D",    "Pictor_SelectView3D"};
  // Comparing whole sets fails on any extra exported symbol as well as on any missing one.
  EXPECT_EQ(names, expected);
}
