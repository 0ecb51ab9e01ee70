// The office back end: obtaining an office, and calls that fail on their own.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "outside/word/word.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

bool AnyProcessMentions(const std::string& text) {
  bool found = false;
  DIR* proc = opendir("/proc");
  while (proc != nullptr && !found) {
    const dirent* entry = readdir(proc);
    if (entry == nullptr) break;
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::string command = ReadBytes(std::string("/proc/") + entry->d_name + "/cmdline");
    for (char& ch : command) {
      if (ch == '\0') ch = ' ';
    }
    found = command.find(text) != std::string::npos;
  }
  if (proc != nullptr) closedir(proc);
  return found;
}

// The error a call throws; number 0 when it succeeded.
template <class Call>
word::AutomationError ErrorOf(Call call) {
  try {
    call();
  } catch (const word::AutomationError& error) {
    return error;
  }
  return {};
}

class OfficeWordTest : public TempEnvTest {
 protected:
  std::unique_ptr<word::Automation> m_office = word::OfficeAutomation();
};

TEST_F(OfficeWordTest, AttachingWithoutARunningOfficeCannotCreateTheObject) {
  const word::AutomationError error = ErrorOf([&] { m_office->GetObject(); });
  EXPECT_EQ(error.number, word::kCannotCreateObject);
  EXPECT_FALSE(error.description.IsEmpty());
}

TEST_F(OfficeWordTest, FailingCallsLeaveTheOfficeUsable) {
  const std::string folder = root() + "/Erg";
  WriteBytes(folder + "/Pos1.rtf", ReadBytes(std::string(getenv("VEX_TEST_DATA")) + "/document_tools/Pos1.rtf"));
  {
    const std::unique_ptr<word::Application> office = m_office->CreateObject(word::Instance::Private);
    // The private office runs on a profile below the temporary folder.
    EXPECT_TRUE(AnyProcessMentions(env().tempDir()));

    const word::AutomationError noDocument = ErrorOf([&] { office->Save(); });
    EXPECT_EQ(noDocument.number, word::kCallFailed);
    EXPECT_STREQ(noDocument.description, "Es ist kein Dokument geöffnet.");
    const word::AutomationError missing = ErrorOf([&] { office->DocumentsOpen(PathFromLinux(folder + "/fehlt.rtf")); });
    EXPECT_EQ(missing.number, word::kCallFailed);
    EXPECT_FALSE(missing.description.IsEmpty());
    EXPECT_EQ(ErrorOf([&] { office->SaveAs2(PathFromLinux(folder + "/Pos1.doc"), 0); }).number, word::kCallFailed);

    ASSERT_EQ(ErrorOf([&] { office->DocumentsOpen(PathFromLinux(folder + "/Pos1.rtf"), true, true); }).number, 0);
    EXPECT_EQ(office->TablesOfContentsCount(), 1);
    EXPECT_EQ(ErrorOf([&] { office->TableOfContentsUpdatePageNumbers(2); }).number, word::kCallFailed);
    word::FixedFormatExport pdf;
    pdf.OutputFileName = PathFromLinux(folder + "/Pos1.pdf");
    ASSERT_EQ(ErrorOf([&] { office->ExportAsFixedFormat(pdf); }).number, 0);
    EXPECT_EQ(ReadBytes(folder + "/Pos1.pdf").rfind("%PDF", 0), 0u);
    // Released without Quit: the office it started goes with it, profile and all.
  }
  EXPECT_FALSE(AnyProcessMentions(env().tempDir()));
  EXPECT_EQ(RunCommand({"find", env().tempDir(), "-mindepth", "1"}).output, "");
}

}  // namespace
