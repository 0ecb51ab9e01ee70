// A program's folders whose Linux names the inside form cannot hold are named once at its start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/shell/known_folders.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"

namespace {

class UnreachableFoldersTest : public TempEnvTest {};

// UTF-8 names, written as bytes: the literals of this file are Windows-1252.
const char kCyrillic[] = "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82";  // 6 letters
const char kJapanese[] = "\xE6\x96\x87\xE6\x9B\xB8";                          // 2 letters
const char kGerman[] = "Gr\xC3\xBC\xC3\x9F\x65";                              // in Windows-1252

// Each case sets both folder variables, records the message boxes, and runs the report once.
TEST_F(UnreachableFoldersTest, OneMessageNamesEachFolderThatCannotBeReached) {
  const std::string base = root() + "/";
  const struct {
    const char* label;
    std::string appData, documents;
    std::vector<std::string> named;  // the lines of the message that name folders
  } cases[] = {
      {"all reachable", base + kGerman, base + "docs", {}},
      {"a Cyrillic data folder",
       base + kCyrillic + "/.config",
       base + "docs",
       {"  data folder (VEX_APPDATA): " + base + "??????" + "/.config"}},
      {"two folders in one message",
       base + kCyrillic,
       base + kJapanese,
       {"  data folder (VEX_APPDATA): " + base + "??????",
        "  documents folder (VEX_DOCUMENTS): " + base + "??"}},
      {"a backslash in a name",
       base + "a\\b",
       base + "docs",
       {"  data folder (VEX_APPDATA): " + base + "a\\b"}},
      {"a name that is no UTF-8",
       base + "\xFF",
       base + "docs",
       {"  data folder (VEX_APPDATA): " + base + "?"}},
  };
  // Each case gets a fresh recorder, so the count covers only its own report, and a case where
  // every folder is reachable must show no box at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    setenv("VEX_APPDATA", c.appData.c_str(), 1);
    setenv("VEX_DOCUMENTS", c.documents.c_str(), 1);
    MessageBoxRecorder boxes;
    ReportUnreachableProgramFolders();
    if (c.named.empty()) {
      EXPECT_EQ(boxes.count(), 0u);
      continue;
    }
    // One box covers any number of unreachable folders. The two-folder case lists both in a single
    // message.
    ASSERT_EQ(boxes.count(), 1u);
    const std::string text = boxes.last().text.str();
    std::vector<std::string> named;
    // Splits the text at newlines and keeps only the lines that start with two spaces, the ones
    // naming folders, so the rest of the wording is not checked.
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
      end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      // rfind from position 0 finds only a match at the very start, which makes it a starts-with
      // test.
      if (line.rfind("  ", 0) == 0) named.push_back(line);
    }
    // Each letter the inside form cannot hold shows as one "?", so six letters give six and two
    // give two, and a byte that is no UTF-8 gives one. A backslash in a Linux name makes the
    // folder unreachable, and the message shows it unchanged.
    EXPECT_EQ(named, c.named) << text;
    // Masking with MB_ICONMASK compares only the icon bits of the message box type.
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  }
}

}  // namespace
