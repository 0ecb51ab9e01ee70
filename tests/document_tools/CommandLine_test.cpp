// ParseCommandLine, UsageText and the file list.
#include "document_tools/CommandLine.h"

#include <gtest/gtest.h>

#include "platform/base/codepage.h"
#include "platform/base/exceptions.h"

namespace {

using Pieces = std::vector<std::string>;

// Each row gives the raw arguments, the current folder in backslash form, the expected files and
// the expected preface flag. A piece starting with a slash needs a second slash to be a file, so
// "/x.rtf" and "/" are dropped. A relative piece is joined to the folder without doubling a root
// backslash: "\\" plus "x.rtf" gives "\\x.rtf". Pieces under three characters are dropped. Only
// the exact "/NoVText" clears the flag, not "/novtext" or "/NoVText ".
TEST(ParseCommandLineTest, PiecesBecomeFilesOrSwitches) {
  struct Case {
    Pieces arguments;
    const char* currentFolder;
    std::vector<const char*> files;
    BOOL preface;
  } cases[] = {
      {{"/Erg/a b.rtf", "/NoVText"}, "\\home\\u\\Daten", {"\\Erg\\a b.rtf"}, FALSE},
      {{"x.rtf"}, "\\home\\u\\Daten", {"\\home\\u\\Daten\\x.rtf"}, TRUE},
      {{"x.rtf"}, "\\", {"\\x.rtf"}, TRUE},
      {{"sub/x.rtf"}, "\\home\\u\\Daten", {"\\home\\u\\Daten\\sub\\x.rtf"}, TRUE},
      {{"/novtext", "x.rtf"}, "\\home\\u\\Daten", {"\\home\\u\\Daten\\x.rtf"}, TRUE},
      {{"/NoVText "}, "\\home\\u\\Daten", {}, TRUE},
      {{"ab", "b"}, "\\home\\u\\Daten", {}, TRUE},
      {{"\\Erg\\Pos1.rtf"}, "\\home\\u\\Daten", {"\\Erg\\Pos1.rtf"}, TRUE},
      // A file at the root has no second slash and counts as a switch.
      {{"/x.rtf", "/"}, "\\home\\u\\Daten", {}, TRUE},
      // Two characters, not two bytes: "äb" is ignored, "äbc" taken.
      {{"äb", "äbc"}, "\\d", {"\\d\\äbc"}, TRUE},
      {{"/Erg/Prüfung.rtf", "/Erg/b.rtf"}, "\\d", {"\\Erg\\Prüfung.rtf", "\\Erg\\b.rtf"}, TRUE},
  };
  for (const Case& c : cases) {
    // The arguments come from Linux in UTF-8, the literals here are Windows-1252.
    Pieces utf8;
    for (const std::string& piece : c.arguments) utf8.push_back(Cp1252ToUtf8(piece));
    // It starts TRUE, so a FALSE afterwards can only come from the parser.
    BOOL preface = TRUE;
    const CStrings files = ParseCommandLine(utf8, c.currentFolder, preface);
    std::vector<std::string> got;
    for (const CString& file : files) got.push_back(file.str());
    // Every row has at least one argument, so arguments[0] always exists to label a failure.
    EXPECT_EQ(got, std::vector<std::string>(c.files.begin(), c.files.end())) << c.arguments[0];
    EXPECT_EQ(preface, c.preface) << c.arguments[0];
  }
}

TEST(UsageTextTest, NamesTheRunningProgram) {
  EXPECT_STREQ(
      UsageText("Tessel"),
      "Aufrufkonvention:\nTessel [Pfad]\\RTFDatei1.rtf [[Pfad]\\RTFDatei2.rtf] [/NoVText]");
}

// Remove(1) closes the gap, so "c" moves to position 1. A position past the end (2 with two items)
// or a negative one throws CInvalidArgException.
TEST(CStringsTest, RemovesByPositionAndKeepsOrder) {
  CStrings list;
  for (const char* item : {"a", "b", "c"}) list.Add(item);
  list.Remove(1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_STREQ(list.Item(0), "a");
  EXPECT_STREQ(list.Item(1), "c");
  EXPECT_THROW(list.Item(2), CInvalidArgException);
  EXPECT_THROW(list.Remove(-1), CInvalidArgException);
}

}  // namespace
