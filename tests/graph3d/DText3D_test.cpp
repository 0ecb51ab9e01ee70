/*
 * Checks how CDText3D::SplitLines breaks a text at '\n'. Per the table, each line loses its
 * leading blanks and empty lines are dropped. A '\r' or trailing blanks inside a line stay, unless
 * they end the whole text.
 */
#include "graph3d/DText3D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DText3D, SplitLines) {
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"  A\r\n\n  B  ", {"A\r", "B"}},
      {"", {}},
      {" \t\r\n  ", {}},
      {"A\nB\n", {"A", "B"}},
      {"Auflager 1", {"Auflager 1"}},
      {"x = 1  \ny", {"x = 1  ", "y"}},
  };
  for (const auto& c : cases) {
    CStringArray lines;
    CDText3D::SplitLines(CString(c.text), lines);
    std::vector<std::string> actual;
    for (int i = 0; i < lines.GetSize(); ++i) actual.push_back(lines[i].str());
    EXPECT_EQ(actual, c.lines) << '"' << c.text << '"';
  }
}
