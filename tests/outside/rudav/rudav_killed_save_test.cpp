// Saves killed half-way, by a child process killed with SIGKILL inside its write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/outside/rudav/rudav_fixture.h"
#include "tests/support/kill_mid_write.h"

namespace {

namespace fs = std::filesystem;

class RudavKilledSaveTest : public RudavTest {
 protected:
  // The names in a folder of the test's folder, sorted.
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(LinuxPath(folder)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A save killed inside its write leaves the old file whole. Its temporary file stays while its
// writer lives, and goes at the next open or save of the file once the writer is dead.
TEST_F(RudavKilledSaveTest, ASaveKilledMidWayIsClearedUpByTheNextOpenOrSave) {
  for (const bool nextIsSave : {false, true}) {
    SCOPED_TRACE(nextIsSave ? "next: save" : "next: open");
    fs::remove_all(LinuxPath("db"));
    WriteFile("db/werte.xml", "<db wert=\"alt\"/>");
    const int mine = Open("db/werte.xml");
    ASSERT_NE(mine, 0);
    const std::string big = RandomBytes(1000000, 3);
    {
      WriterStoppedInsideWrite writer(
          [&] {
            const int doc = RUDAV_OpenDoc(InsidePath("db/werte.xml"));
            RUDAV_SetBinData(RUDAV_GetRootElement(doc), "daten", 1000000, big.data(), 1);
            RUDAV_SaveDoc(doc);
          },
          65536);
      ASSERT_TRUE(writer.stopped());
      const int doc = Open("db/werte.xml");
      ASSERT_NE(doc, 0);
      EXPECT_STREQ(RUDAV_GetString(RUDAV_GetRootElement(doc), "wert"), "alt");
      ASSERT_EQ(Names("db").size(), 2u) << "a living writer's file stays";
      ASSERT_TRUE(writer.Kill());
    }
    const std::vector<std::string> left = Names("db");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].rfind(".werte.xml.", 0), 0u) << left[0];
    EXPECT_EQ(fs::file_size(LinuxPath("db/" + left[0])), 65536u);
    EXPECT_EQ(ReadFile(LinuxPath("db/werte.xml")), "<db wert=\"alt\"/>");

    if (nextIsSave) {
      EXPECT_NE(RUDAV_SaveDoc(mine), 0);
    } else {
      EXPECT_NE(Open("db/werte.xml"), 0);
    }
    EXPECT_EQ(Names("db"), std::vector<std::string>{"werte.xml"});
    EXPECT_STREQ(RUDAV_GetString(RUDAV_GetRootElement(Open("db/werte.xml")), "wert"), "alt");
  }
}

}  // namespace
