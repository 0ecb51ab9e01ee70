// An extraction killed inside its write: the old file stays and nothing else is left; what killed
// writers left under a temporary name (earlier versions, file systems without unnamed files) goes
// with the next extraction into the folder, unless a living writer holds it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "outside/ziparchive/zip_archive.h"
#include "platform/base/codepage.h"
#include "platform/base/file_descriptor.h"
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

TEST_F(ZipExtractKilledTest, AKilledExtractionLeavesNothingAndTheNextRemovesOldLeftovers) {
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
  EXPECT_EQ(Names("dest"), std::vector<std::string>{"daten.bin"});
  EXPECT_EQ(ReadBytes(root() + "/dest/daten.bin"), "alt");

  // Left by killed writers of this file and of others, and one a living writer holds.
  for (const char* left : {"daten.bin.partial-a1B2c3", "andere.txt.partial-Zz9Yy8",
                           ".hive.partial-Q1w2E3", "lebt.bin.partial-LeBt01"})
    WriteBytes(root() + "/dest/" + left, "halb");
  const FileDescriptor living(open((root() + "/dest/lebt.bin.partial-LeBt01").c_str(), O_RDONLY));
  ASSERT_EQ(flock(living.get(), LOCK_EX), 0);
  Extract();
  EXPECT_EQ(Names("dest"), (std::vector<std::string>{"daten.bin", "lebt.bin.partial-LeBt01"}));
  EXPECT_EQ(ReadBytes(root() + "/dest/daten.bin"), data);
}

}  // namespace
