// A table written by CRTFGrid into an RTF file, read back by independent readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/rubrel/rubrel.h"
#include "platform/base/codepage.h"
#include "section_generator/RTFGrid.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// A header row, a Windows-1252 letter, a scientific number, RTF's special characters, a row that
// starts with an empty cell and a hidden column.
bool WriteSample(const std::string& path) {
  CRTFGrid grid;
  grid.Init(3, 4, 16);
  grid.SetColWidth(0, 20);
  grid.SetColVisible(1, FALSE);
  grid.SetString(0, 0, "Profil", CRTFGrid::kBold | CRTFGrid::kRowFlag);
  grid.SetString(0, 1, "intern", 0);
  grid.SetString(0, 2,
                 "Fl\xE4"
                 "che",
                 CRTFGrid::kBold | CRTFGrid::kCentre);
  grid.SetString(0, 3, "Wert", CRTFGrid::kBold | CRTFGrid::kRight);
  grid.SetString(1, 0, "HEB 200 {x} C:\\tmp", CRTFGrid::kLeft);
  grid.SetString(1, 1, "verborgen", 0);
  grid.SetInt(1, 2, 42, CRTFGrid::kCentre, "");
  grid.SetDouble(1, 3, 0.005, "cm", TRUE, 2, CRTFGrid::kRight);
  grid.SetDouble(2, 2, 78.1, "cm", FALSE, 2, CRTFGrid::kCentre | CRTFGrid::kItalic);
  grid.SetDouble(2, 3, -12345, "kN", TRUE, 2, CRTFGrid::kRight);
  rubrel::BeginRtfDocument(PathFromLinux(path));
  grid.WriteRTF();
  return rubrel::EndRtfDocument();
}

// The rows as the readers show them, in Windows-1252.
const std::vector<std::string> kRows = {
    "Profil\tFl\xE4"
    "che\tWert",
    "HEB 200 {x} C:\\tmp\t42\t5.00\xB7"
    "10-3 cm",
    "\t78.10 cm\t-1.23\xB7"
    "10"
    "4 kN",
};

// Every piece between separators, empty ones included.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    pieces.push_back(text.substr(start, end - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

bool OnPath(const std::string& program) {
  return RunCommand({"sh", "-c", "command -v " + program}).exitCode == 0;
}

class RTFGridReaderTest : public TempEnvTest {};

// The sample stays in the test's output folder, where it can be opened as a table.
TEST_F(RTFGridReaderTest, UnrtfShowsOneLinePerRow) {
  const std::string sample = "rtf_grid_sample.rtf";
  ASSERT_TRUE(WriteSample(sample));
  const CommandResult result = RunCommand({"unrtf", "--text", sample});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // After the banner of "###" lines and a line of dashes come the rows.
  const std::vector<std::string> lines = Split(result.output, '\n');
  size_t first = 0;
  while (first < lines.size() && lines[first].rfind("-----", 0) != 0) ++first;
  ASSERT_LT(first, lines.size()) << result.output;
  std::vector<std::string> rows;
  for (size_t i = first + 1; i < lines.size(); ++i)
    if (!lines[i].empty()) rows.push_back(lines[i]);
  std::vector<std::string> expected;
  for (const std::string& row : kRows) expected.push_back("\t" + row);
  EXPECT_EQ(rows, expected) << result.output;
}

// Carries the office label; skipped where no office suite is installed.
TEST_F(RTFGridReaderTest, OfficeListsTheCells) {
  if (!OnPath("soffice")) GTEST_SKIP() << "soffice is not installed";
  const std::string sample = root() + "/sample.rtf";
  ASSERT_TRUE(WriteSample(sample));
  // A profile of its own, so a running office or another test never shares it.
  const CommandResult result =
      RunCommand({"timeout", "600", "soffice", "-env:UserInstallation=file://" + root() + "/office",
                  "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                  root() + "/out", sample});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::string text = ReadBytes(root() + "/out/sample.txt");
  ASSERT_FALSE(text.empty()) << result.output;
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::vector<std::string> cells = Split(text, '\n');
  while (!cells.empty() && cells.back().empty()) cells.pop_back();
  // One line per cell, the empty one included.
  std::vector<std::string> expected;
  for (const std::string& row : kRows)
    for (const std::string& cell : Split(row, '\t')) expected.push_back(Cp1252ToUtf8(cell));
  EXPECT_EQ(cells, expected) << text;
}

}  // namespace
