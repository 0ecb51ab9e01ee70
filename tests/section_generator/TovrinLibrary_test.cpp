// The built library as a host sees it: its dynamic symbols read by binutils, and a host program
// that loads it and creates every shipped section type.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

TEST(TovrinLibrary, ExportsExactlyTheTwelveFunctions) {
  // nm -D --defined-only lists the symbols the library defines for dynamic linking. Comparing
  // whole sets means that an extra export fails the test as surely as a missing one.
  const CommandResult nm = RunCommand({"nm", "-D", "--defined-only", TOVRIN_LIBRARY});
  ASSERT_EQ(nm.exitCode, 0) << nm.output;
  // Lines read "address type name".
  std::set<std::string> exported;
  std::istringstream lines(nm.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address, type, name;
    // Lines with fewer than three fields are skipped.
    if (fields >> address >> type >> name) exported.insert(name);
  }
  const std::set<std::string> expected = {"Tovrin_Init",
                                          "Tovrin_Exit",
                                          "Tovrin_GetNumOfSectionTypeIDs",
                                          "Tovrin_GetSectionTypeIDs",
                                          "Tovrin_GetType",
                                          "Tovrin_GetValues",
                                          "Tovrin_CreateSection",
                                          "Tovrin_ChangeSection",
                                          "Tovrin_CreateAndEditSection",
                                          "Tovrin_EditSection",
                                          "Tovrin_DrawSection",
                                          "Tovrin_PrintSection"};
  EXPECT_EQ(exported, expected);
}

TEST(TovrinLibrary, HostListsAndCreatesEveryShippedType) {
  // The probe loads the library as a host would. Its first line gives the number of types, and
  // each line after it names type 10 + n and reports an area and a centroid at (0, 0).
  const CommandResult probe = RunCommand({TOVRIN_PROBE});
  EXPECT_EQ(probe.exitCode, 0) << probe.output;
  std::istringstream lines(probe.output);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "8 section types");
  int types = 0;
  for (; std::getline(lines, line); ++types) {
    // rfind with position 0 only matches at the start, so this checks the prefix of the line.
    EXPECT_EQ(line.rfind("type " + std::to_string(10 + types) + ": ", 0), 0u) << line;
    EXPECT_NE(line.find(" area "), std::string::npos) << line;
    EXPECT_NE(line.find("centroid (0, 0)"), std::string::npos) << line;
  }
  EXPECT_EQ(types, 8);
}

// The control registers into the test's own registry, which the probe inherits.
class TovrinProbePictures : public TempEnvTest {};

TEST_F(TovrinProbePictures, OnePicturePerShippedType) {
  // Kept in the build tree to be looked at.
  const std::string folder = std::string(VEX_TEST_OUTPUT_DIR) + "/tovrin_png";
  // Old pictures are removed first, so that a file left from an earlier run cannot pass the check;
  // the .keep file is written into the folder before the probe runs.
  for (int id = 10; id <= 17; ++id) std::remove((folder + "/" + std::to_string(id) + ".png").c_str());
  WriteBytes(folder + "/.keep", "");
  const CommandResult probe = RunCommand({TOVRIN_PROBE, "--png", folder});
  EXPECT_EQ(probe.exitCode, 0) << probe.output;
  for (int id = 10; id <= 17; ++id) {
    const std::string picture = ReadBytes(folder + "/" + std::to_string(id) + ".png");
    // Each picture must start with the eight-byte PNG file signature.
    EXPECT_EQ(picture.substr(0, 8), "\x89PNG\r\n\x1a\n") << id;
  }
  // --png given without a folder must make the probe fail.
  EXPECT_NE(RunCommand({TOVRIN_PROBE, "--png"}).exitCode, 0);
}

}  // namespace
