// AppendLogLine.
#include "common/LogLine.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"

namespace {

class LogLineTest : public TempEnvTest {
 protected:
  // Binary mode keeps the \r\n line ends exactly as written.
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

// Seconds since 1970 of a stamp "[dd.mm.yyyy / hh:mm:ss:mmmm]", read as UTC.
time_t StampTime(const std::smatch& match) {
  struct tm fields{};
  fields.tm_mday = std::stoi(match[1]);
  fields.tm_mon = std::stoi(match[2]) - 1;
  fields.tm_year = std::stoi(match[3]) - 1900;
  fields.tm_hour = std::stoi(match[4]);
  fields.tm_min = std::stoi(match[5]);
  fields.tm_sec = std::stoi(match[6]);
  return timegm(&fields);
}

TEST_F(LogLineTest, EachCallAppendsOneStampedLine) {
  const std::string path = root() + "/startup.log";
  const CString inside = PathFromLinux(path);
  AppendLogLine(inside, "CFenuHandler():110");
  // The "%s" checks that the text is written as it is, not used as a format.
  AppendLogLine(inside, "Grüße 100%s");

  const std::string log = Read(path);
  const std::regex line(R"(\[(\d\d)\.(\d\d)\.(\d{4}) / (\d\d):(\d\d):(\d\d):(\d{4})\] ([^\r\n]*)\r\n)");
  auto it = std::sregex_iterator(log.begin(), log.end(), line);
  const std::string texts[] = {"CFenuHandler():110", "Grüße 100%s"};
  size_t consumed = 0;
  for (const std::string& text : texts) {
    ASSERT_NE(it, std::sregex_iterator()) << log;
    const std::smatch& match = *it;
    // Each line must start where the previous one ended, and at 851 nothing may follow the last
    // one, so no stray bytes can sit between or after the lines.
    EXPECT_EQ(static_cast<size_t>(match.position(0)), consumed);
    EXPECT_EQ(match[8].str(), text);  // both literals are Windows-1252 bytes
    // The fraction has four digits but never goes above 999.
    EXPECT_LE(std::stoi(match[7]), 999);
    // The stamp must lie within two seconds of now when read as UTC.
    EXPECT_LE(std::abs(static_cast<long>(time(nullptr) - StampTime(match))), 2L);
    consumed += static_cast<size_t>(match.length(0));
    ++it;
  }
  EXPECT_EQ(consumed, log.size());
}

TEST_F(LogLineTest, LineForAMissingFolderIsDroppedSilently) {
  const std::string path = root() + "/missing/startup.log";
  AppendLogLine(PathFromLinux(path), "lost");
  // No folder is created for the log, so the file never appears.
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
