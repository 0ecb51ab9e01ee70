/*
 * Tests TempEnvironment. While it lives, each of its six variables must point to a distinct,
 * existing folder under the root. After it ends, the root with its contents must be gone and each
 * variable back as it was, whether it was unset or set. Two environments alive at once get
 * different roots, and the TempEnvTest fixture starts with empty folders.
 */
#include "tests/support/temp_env.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

namespace {

// The six variables the constructor points into its root.
const char* const kVariables[] = {"VEX_REGISTRY_DIR",   "VEX_APPDATA",   "VEX_LOCAL_APPDATA",
                                  "VEX_COMMON_APPDATA", "VEX_DOCUMENTS", "TMPDIR"};

std::optional<std::string> Get(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

TEST(TempEnvironment, PointsEveryFolderInsideAndPutsEverythingBack) {
  // One variable unset and one set beforehand, so both ways of restoring are seen.
  const std::optional<std::string> savedDocuments = Get("VEX_DOCUMENTS");
  const std::optional<std::string> savedAppData = Get("VEX_APPDATA");
  unsetenv("VEX_DOCUMENTS");
  setenv("VEX_APPDATA", "/nowhere/appdata", 1);
  // The snapshot is taken after the deliberate changes, so the restore is checked against those
  // changed values.
  std::optional<std::string> before[std::size(kVariables)];
  for (size_t i = 0; i < std::size(kVariables); ++i) before[i] = Get(kVariables[i]);

  std::string root;
  {
    TempEnvironment env;
    root = env.root();
    EXPECT_TRUE(std::filesystem::is_directory(root));
    std::string seen;
    for (const char* name : kVariables) {
      const std::optional<std::string> value = Get(name);
      ASSERT_TRUE(value) << name;
      // rfind with position 0 is a starts-with test. The trailing slash keeps a sibling such as
      // root followed by "x" from matching.
      EXPECT_EQ(value->rfind(root + "/", 0), 0u) << name << "=" << *value;
      EXPECT_TRUE(std::filesystem::is_directory(*value)) << name;
      // seen collects each earlier value followed by ";", so any two variables sharing one folder
      // are caught.
      EXPECT_EQ(seen.find(*value + ";"), std::string::npos) << name << " shares a folder";
      seen += *value + ";";
    }
    EXPECT_EQ(Get("VEX_REGISTRY_DIR"), env.registryDir());
    EXPECT_EQ(Get("TMPDIR"), env.tempDir());
    // A nested file means the folder is not empty, so only a recursive removal makes the check
    // below pass.
    std::filesystem::create_directories(env.documents() + "/a/b");
    std::FILE* file = std::fopen((env.documents() + "/a/b/c.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }

  EXPECT_FALSE(std::filesystem::exists(root));
  for (size_t i = 0; i < std::size(kVariables); ++i)
    EXPECT_EQ(Get(kVariables[i]), before[i]) << kVariables[i];

  // Puts the two variables back as they were before the test, so later tests in the same program
  // see them unchanged.
  for (const auto& [name, value] :
       {std::pair{"VEX_DOCUMENTS", savedDocuments}, std::pair{"VEX_APPDATA", savedAppData}}) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
}

TEST(TempEnvironment, EachGetsItsOwnFolder) {
  TempEnvironment outer;
  TempEnvironment inner;
  EXPECT_NE(outer.root(), inner.root());
  // The later environment's values are the ones in effect. inner's destructor runs first and puts
  // back outer's values.
  EXPECT_EQ(Get("VEX_APPDATA"), inner.appData());
}

using TempEnvFixture = TempEnvTest;

TEST_F(TempEnvFixture, StartsEmpty) {
  EXPECT_TRUE(std::filesystem::is_empty(env().documents()));
  EXPECT_EQ(Get("VEX_LOCAL_APPDATA"), env().localAppData());
}
