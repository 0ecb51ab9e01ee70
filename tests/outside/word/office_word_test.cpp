// The office back end: obtaining an office, and calls that fail on their own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "outside/word/word.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// The error a call throws; number 0 when it succeeded.
template <class Call>
word::AutomationError ErrorOf(Call call) {
  // Any other exception passes through to the test.
  try {
    call();
  } catch (const word::AutomationError& error) {
    return error;
  }
  // A default AutomationError, number 0, when the call threw nothing.
  return {};
}

class OfficeWordTest : public TempEnvTest {
 protected:
  // Created fresh for every test.
  std::unique_ptr<word::Automation> m_office = word::OfficeAutomation();
};

TEST_F(OfficeWordTest, AttachingWithoutARunningOfficeCannotCreateTheObject) {
  // No office is running, so attaching has nothing to attach to.
  const word::AutomationError error = ErrorOf([&] { m_office->GetObject(); });
  EXPECT_EQ(error.number, word::kCannotCreateObject);
  EXPECT_FALSE(error.description.IsEmpty());
}

TEST_F(OfficeWordTest, FailingCallsLeaveTheOfficeUsable) {
  const std::string folder = root() + "/Erg";
  WriteBytes(folder + "/Pos1.rtf",
             ReadBytes(std::string(getenv("VEX_TEST_DATA")) + "/document_tools/Pos1.rtf"));
  {
    // Released at the end of the block; the checks after the block depend on that.
    const std::unique_ptr<word::Application> office =
        m_office->CreateObject(word::Instance::Private);
    // The private office runs on a profile below the temporary folder.
    EXPECT_FALSE(ProcessesMentioning(env().tempDir()).empty());

    // Before any document is open, Save, opening a missing file and SaveAs2 each throw
    // kCallFailed, and later calls still work.
    const word::AutomationError noDocument = ErrorOf([&] { office->Save(); });
    EXPECT_EQ(noDocument.number, word::kCallFailed);
    EXPECT_STREQ(noDocument.description, "Es ist kein Dokument geöffnet.");
    const word::AutomationError missing =
        ErrorOf([&] { office->DocumentsOpen(PathFromLinux(folder + "/fehlt.rtf")); });
    EXPECT_EQ(missing.number, word::kCallFailed);
    EXPECT_FALSE(missing.description.IsEmpty());
    EXPECT_EQ(ErrorOf([&] { office->SaveAs2(PathFromLinux(folder + "/Pos1.doc"), 0); }).number,
              word::kCallFailed);

    ASSERT_EQ(ErrorOf([&] {
                office->DocumentsOpen(PathFromLinux(folder + "/Pos1.rtf"), true, true);
              }).number,
              0);
    EXPECT_EQ(office->TablesOfContentsCount(), 1);
    // The document has one table of contents, so index 2 does not exist.
    EXPECT_EQ(ErrorOf([&] { office->TableOfContentsUpdatePageNumbers(2); }).number,
              word::kCallFailed);
    word::FixedFormatExport pdf;
    pdf.OutputFileName = PathFromLinux(folder + "/Pos1.pdf");
    ASSERT_EQ(ErrorOf([&] { office->ExportAsFixedFormat(pdf); }).number, 0);
    // The exported file begins with the PDF signature.
    EXPECT_EQ(ReadBytes(folder + "/Pos1.pdf").rfind("%PDF", 0), 0u);
    // Released without Quit: the office it started goes with it, profile and all.
  }
  // After the release no process refers to the temporary folder, and nothing is left inside it.
  EXPECT_EQ(ProcessesMentioning(env().tempDir()), std::vector<std::string>{});
  EXPECT_EQ(RunCommand({"find", env().tempDir(), "-mindepth", "1"}).output, "");
}

}  // namespace
