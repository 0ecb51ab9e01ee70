// The RTF calls of the document library: their log, and the document they write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "outside/rubrel/rubrel.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Each test starts and ends with an empty call log, and TearDown ends any document a failed test
// left open so that the next Begin starts fresh.
class RtfTableTest : public TempEnvTest {
 protected:
  void SetUp() override { rubrel::ClearRtfCallLog(); }
  void TearDown() override {
    rubrel::EndRtfDocument();
    rubrel::ClearRtfCallLog();
  }
  std::string path() const { return root() + "/table.rtf"; }
  void Begin() { rubrel::BeginRtfDocument(PathFromLinux(path())); }
  // Ends the document and returns the file's text.
  std::string End() {
    EXPECT_TRUE(rubrel::EndRtfDocument());
    return ReadBytes(path());
  }
  static void Table(std::vector<double> widths) {
    vx_rtf_table(static_cast<int>(widths.size()), widths.data());
  }
};

// The rows of a document: each from \trowd to \row.
std::vector<std::string> Rows(const std::string& rtf) {
  std::vector<std::string> rows;
  // Each search restarts one past the last start; if no "\row\n" follows, npos − at makes substr
  // take the rest of the text.
  for (size_t at = rtf.find("\\trowd"); at != std::string::npos; at = rtf.find("\\trowd", at + 1))
    rows.push_back(rtf.substr(at, rtf.find("\\row\n", at) - at));
  return rows;
}

// The cells of one row: the text after "\pard\intbl\plain\fs20 " up to "\cell".
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  const std::string start = "\\pard\\intbl\\plain\\fs20 ";
  for (size_t at = row.find(start); at != std::string::npos; at = row.find(start, at + 1)) {
    const size_t text = at + start.size();
    // The cell text ends at the next "\cell\n", so the escapes inside a cell stay in the returned
    // text as written.
    cells.push_back(row.substr(text, row.find("\\cell\n", text) - text));
  }
  return cells;
}

std::vector<long> Boundaries(const std::string& row) {
  std::vector<long> boundaries;
  // Captures the digits of each \cellx control, the right boundary of a cell in twips, in the
  // order they appear.
  static const std::regex cellx("\\\\cellx(\\d+)");
  for (std::sregex_iterator it(row.begin(), row.end(), cellx), end; it != end; ++it)
    boundaries.push_back(std::stol((*it)[1]));
  return boundaries;
}

TEST_F(RtfTableTest, EveryCallIsLoggedAndTheLogClears) {
  double widths[] = {8, 4.5};
  vx_rtf_table(2, widths);
  vx_rtf_row(1);
  vx_rtf_write("\\qc A");
  vx_rtf_write(nullptr);
  vx_rtf_table_end();
  // Each call is logged as text with its arguments, and a null text is logged as an empty one.
  EXPECT_THAT(rubrel::RtfCallLog(),
              ElementsAre("vx_rtf_table(2, {8, 4.5})", "vx_rtf_row(1)", "vx_rtf_write(\\qc A)",
                          "vx_rtf_write()", "vx_rtf_table_end()"));
  rubrel::ClearRtfCallLog();
  EXPECT_TRUE(rubrel::RtfCallLog().empty());
}

TEST_F(RtfTableTest, WithoutAnOpenDocumentNothingIsWritten) {
  Table({1});
  vx_rtf_write("x");
  vx_rtf_table_end();
  // With no open document the calls are still logged, EndRtfDocument reports false and no file is
  // made.
  EXPECT_FALSE(rubrel::EndRtfDocument());
  EXPECT_FALSE(FileExists(path()));
  EXPECT_EQ(rubrel::RtfCallLog().size(), 3u);
}

TEST_F(RtfTableTest, DocumentIsCompleteWindows1252Arial10) {
  Begin();
  Table({2, 3});
  vx_rtf_write(
      "Fl\xE4"
      "che");
  vx_rtf_write("\\b x");
  vx_rtf_table_end();
  const std::string rtf = End();
  // The file must begin with this header: RTF 1, ANSI code page 1252 and one Arial font as f0.
  EXPECT_EQ(
      rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}", 0),
      0u);
  EXPECT_EQ(rtf.substr(rtf.size() - 2), "}\n");
  // Equal brace counts show that every group opened is closed.
  EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{'), std::count(rtf.begin(), rtf.end(), '}'));
  // Every byte above 0x7F is escaped.
  EXPECT_EQ(std::count_if(rtf.begin(), rtf.end(), [](char ch) { return ch & 0x80; }), 0);
  const std::vector<std::string> rows = Rows(rtf);
  ASSERT_EQ(rows.size(), 1u);
  // 0xE4 becomes the \'e4 escape, and other text given to vx_rtf_write goes into the cell as
  // written, so control words such as \b stay active.
  EXPECT_THAT(Cells(rows[0]), ElementsAre("Fl\\'e4che", "\\b x"));
  // Nothing may follow the last row inside the table, so a plain paragraph closes the body.
  EXPECT_THAT(rtf.substr(rtf.rfind("\\row\n")), HasSubstr("\\pard\\plain\\fs20\\par"));
}

TEST_F(RtfTableTest, CellBoundariesAreCumulativeTwips) {
  struct Case {
    std::vector<double> widths;
    std::vector<long> boundaries;
  };
  // Each boundary is the running sum of the widths at 567 twips each, with negative and NaN widths
  // counting as zero, capped at 31680 and at least one twip past the previous boundary. Worked:
  // {-1, NaN, 1} gives 1, 2, then 567; {1e9, 1} gives 31680, then 31681.
  const Case cases[] = {
      {{8, 8}, {4536, 9072}}, {{1, 2, 0}, {567, 1701, 1702}},
      {{0, 0}, {1, 2}},       {{-1, NAN, 1}, {1, 2, 567}},
      {{0.001}, {1}},         {{1e9, 1}, {31680, 31681}},
  };
  for (const Case& c : cases) {
    // Each case writes its own document, and Begin overwrites the file of the previous one.
    Begin();
    Table(c.widths);
    vx_rtf_write("x");
    vx_rtf_table_end();
    const std::vector<std::string> rows = Rows(End());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_THAT(Boundaries(rows[0]), ElementsAreArray(c.boundaries)) << c.widths.size();
  }
}

// The grid may write a row's empty first cell before it sets the row's flag.
TEST_F(RtfTableTest, EveryNCellsMakeARowWithTheFlagSetForIt) {
  Begin();
  Table({1, 1});
  vx_rtf_row(1);
  vx_rtf_write("H1");
  vx_rtf_write("H2");
  vx_rtf_write("");
  // This flag arrives after the empty first cell of the second row and still marks that row.
  vx_rtf_row(1);
  vx_rtf_write("B");
  vx_rtf_write("C");
  // Ending the table pads the open row with empty cells up to the column count.
  vx_rtf_table_end();
  const std::vector<std::string> rows = Rows(End());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_THAT(rows[0], HasSubstr("\\trhdr"));
  EXPECT_THAT(Cells(rows[0]), ElementsAre("H1", "H2"));
  EXPECT_THAT(rows[1], HasSubstr("\\trhdr"));
  EXPECT_THAT(Cells(rows[1]), ElementsAre("", "B"));
  // The flag belongs to one row only; the last row is filled with an empty cell.
  EXPECT_THAT(rows[2], Not(HasSubstr("\\trhdr")));
  EXPECT_THAT(Cells(rows[2]), ElementsAre("C", ""));
}

TEST_F(RtfTableTest, TablesWithoutColumnsOrCellsWriteNothing) {
  Begin();
  // An empty width list, or a negative count with null widths, opens no table, and text written
  // meanwhile is dropped; a table with only a vx_rtf_row call writes no row either.
  Table({});
  vx_rtf_write("lost");
  vx_rtf_table_end();
  vx_rtf_table(-1, nullptr);
  vx_rtf_table_end();
  Table({1, 2});
  vx_rtf_row(1);
  vx_rtf_table_end();
  const std::string rtf = End();
  EXPECT_THAT(rtf, Not(HasSubstr("\\trowd")));
  EXPECT_THAT(rtf, Not(HasSubstr("lost")));
}

TEST_F(RtfTableTest, ANewTableEndsTheOpenOne) {
  Begin();
  Table({1, 1});
  vx_rtf_write("a");
  // A second table closes the first and pads its half-filled row; the end of the document closes
  // the second without vx_rtf_table_end.
  Table({1});
  vx_rtf_write("b");
  const std::vector<std::string> rows = Rows(End());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_THAT(Cells(rows[0]), ElementsAre("a", ""));
  EXPECT_THAT(Cells(rows[1]), ElementsAre("b"));
}

TEST_F(RtfTableTest, UnwritableFileFailsAndLeavesNothing) {
  // The parent folder does not exist, so the document cannot be written.
  rubrel::BeginRtfDocument(PathFromLinux(root() + "/missing/table.rtf"));
  Table({1});
  vx_rtf_write("x");
  EXPECT_FALSE(rubrel::EndRtfDocument());
  EXPECT_FALSE(FileExists(root() + "/missing"));
  // The document is closed after a failure as after success.
  EXPECT_FALSE(rubrel::EndRtfDocument());
}

TEST_F(RtfTableTest, RewritingReplacesTheFileWithoutLeftovers) {
  // A file with other bytes is already at the path before the document is written.
  WriteBytes(path(), "old");
  Begin();
  vx_rtf_write("text outside a table");
  const std::string rtf = End();
  // Text outside any table becomes a plain 10-point paragraph of its own.
  EXPECT_THAT(rtf, HasSubstr("\\pard\\plain\\fs20 text outside a table\\par"));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root()))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  // Only table.rtf remains: the old bytes are replaced and no temporary or backup file stays
  // beside it.
  EXPECT_THAT(names, ElementsAre("table.rtf"));
}

}  // namespace
