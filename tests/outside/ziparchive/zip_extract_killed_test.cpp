// An extraction killed inside its write: the old file stays, and the next extraction of the same
// file removes what the killed one left.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "outside/ziparchive/zip_archive.h"
#include "platform/base/codepage.h"
#include "tests/support/kill_mid_write.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

class ZipExtractKilledTest : public TempEnvTest {
 protected:
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root() + "/" + folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Extract() const {
    CZipArchive archive;
    archive.Open(PathFromLinux(root() + "/gross.zip"), CZipArchive::open);
    archive.ExtractFile(0, PathFromLinux(root() + "/dest"));
    archive.Close();
  }
};

TEST_F(ZipExtractKilledTest, TheNextExtractionRemovesWhatAKilledOneLeft) {
  const std::string data = RandomBytes(1000000, 11);
  WriteBytes(root() + "/daten.bin", data);
  const CommandResult made = RunCommand(
      {"python3", "-c",
       "import sys, zipfile\n"
       "with zipfile.ZipFile(sys.argv[1], 'w') as z: z.write(sys.argv[2], 'daten.bin')\n",
       root() + "/gross.zip", root() + "/daten.bin"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  WriteBytes(root() + "/dest/daten.bin", "alt");

  ASSERT_TRUE(KillInsideWrite([&] { Extract(); }, 65536));
  const std::vector<std::string> left = Names("dest");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[1].rfind("daten.bin.", 0), 0u) << left[1];
  EXPECT_EQ(ReadBytes(root() + "/dest/daten.bin"), "alt");

  Extract();
  EXPECT_EQ(Names("dest"), std::vector<std::string>{"daten.bin"});
  EXPECT_EQ(ReadBytes(root() + "/dest/daten.bin"), data);
}

}  // namespace
