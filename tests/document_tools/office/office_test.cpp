// Quiver and Marrow end to end, with the installed office doing the work.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

std::string Fixture(const std::string& name) {
  return std::string(getenv("VEX_TEST_DATA")) + "/document_tools/" + name;
}

class OfficeTest : public TempEnvTest {
 protected:
  void SetUp() override {
    // A person's display would make the tools open what they wrote; the office's profile and
    // its lock files belong in the test's folder.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "HOME"}) {
      const char* value = getenv(name);
      m_saved.push_back(
          {name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
    setenv("HOME", (root() + "/home").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : m_saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    EXPECT_EQ(ProcessesMentioning(root()), std::vector<std::string>{});
  }

  // A preface document made from RTF text by the office itself, in the given format.
  void MakePreface(const std::string& text, const std::string& format, const std::string& target) {
    const std::string source = root() + "/preface/Vortext.rtf";
    WriteBytes(source,
               "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard " + text +
                   "\\par}");
    const CommandResult converted =
        RunCommand({"soffice", "--headless", "--norestore",
                    "-env:UserInstallation=file://" + root() + "/convert_profile", "--convert-to",
                    format, "--outdir", root() + "/preface", source});
    ASSERT_EQ(converted.exitCode, 0) << converted.output;
    const std::string made = ReadBytes(root() + "/preface/Vortext." + format);
    ASSERT_FALSE(made.empty()) << converted.output;
    WriteBytes(target, made);
  }

  static CommandResult Tool(const char* name, const std::vector<std::string>& arguments,
                            const std::string& folder) {
    std::vector<std::string> argv{std::string(VEX_PROGRAM_DIR) + "/" + name};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunCommand(argv, folder);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(OfficeTest, QuiverInsertsThePrefaceUpdatesAndWritesDocx) {
  const std::string folder = root() + "/Erg";
  WriteBytes(folder + "/Pos1.rtf", ReadBytes(Fixture("Pos1.rtf")));
  MakePreface("Vorbemerkung zur Position", "docx", folder + "/Vortext zu 'Pos1'.docx");

  // Nobody answers the preface question, so its default, Yes, holds.
  const CommandResult run = Tool("Quiver", {"Pos1.rtf"}, folder);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("Ein Fehler"), std::string::npos) << run.output;

  const CommandResult test = RunCommand({"unzip", "-t", folder + "/Pos1.docx"});
  ASSERT_EQ(test.exitCode, 0) << test.output;
  const std::string body =
      RunCommand({"unzip", "-p", folder + "/Pos1.docx", "word/document.xml"}).output;
  const size_t preface = body.find("Vorbemerkung zur Position");
  const size_t checkText = body.find(Cp1252ToUtf8("Prüfung der Standsicherheit"));
  ASSERT_NE(preface, std::string::npos);
  ASSERT_NE(checkText, std::string::npos);
  EXPECT_LT(preface, checkText);
  // The table of contents was rebuilt: the heading is listed there as well as in the text.
  EXPECT_EQ(body.find("Kein Verzeichnis"), std::string::npos);
  const size_t listed = body.find("Tragwerksnachweis");
  ASSERT_NE(listed, std::string::npos);
  EXPECT_NE(body.find("Tragwerksnachweis", listed + 1), std::string::npos);

  const std::string saved = ReadBytes(folder + "/Pos1.rtf");
  EXPECT_EQ(saved.rfind("{\\rtf", 0), 0u);
  EXPECT_NE(saved.find("Vorbemerkung zur Position"), std::string::npos);
}

TEST_F(OfficeTest, MarrowWritesOnePdfPerExistingFile) {
  const std::string folder = root() + "/Erg";
  for (const char* name : {"a.rtf", "b.rtf"})
    WriteBytes(folder + "/" + name, ReadBytes(Fixture("Pos1.rtf")));
  MakePreface("Vorbemerkung zur Position", "doc", folder + "/Vortext zu 'a'.doc");

  const CommandResult run = Tool("Marrow", {"a.rtf", "missing.rtf", "b.rtf"}, folder);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("Ein Fehler"), std::string::npos) << run.output;

  for (const char* pdf : {"a.pdf", "b.pdf"}) {
    const CommandResult text = RunCommand({"pdftotext", folder + "/" + pdf, "-"});
    ASSERT_EQ(text.exitCode, 0) << pdf << ": " << text.output;
    EXPECT_NE(text.output.find(Cp1252ToUtf8("Prüfung")), std::string::npos) << pdf;
    EXPECT_EQ(text.output.find("Vorbemerkung"), std::string::npos) << pdf;
  }
  EXPECT_FALSE(FileExists(folder + "/missing.pdf"));
}

// A file named .rtf that holds no RTF is refused before the office stores anything: Marrow
// reports the error, the file keeps every byte, and no PDF is made of it.
TEST_F(OfficeTest, MarrowLeavesAFileThatIsNoRtfAsItIs) {
  const struct {
    const char* label;
    std::string bytes;
  } rows[] = {{"text", "Nur Text, kein RTF.\r\nZweite Zeile\r\n"},
              {"random bytes", RandomBytes(3000, 12)}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const std::string folder = root() + "/Erg";
    WriteBytes(folder + "/Pos1.rtf", row.bytes);
    const CommandResult run = Tool("Marrow", {"Pos1.rtf"}, folder);
    EXPECT_NE(run.output.find("Ein Fehler ist aufgetreten."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("keine RTF-Datei"), std::string::npos) << run.output;
    const std::string after = ReadBytes(folder + "/Pos1.rtf");
    EXPECT_TRUE(after == row.bytes)
        << "now " << after.size() << " bytes, " << row.bytes.size() << " before";
    EXPECT_FALSE(FileExists(folder + "/Pos1.pdf"));
  }
}

}  // namespace
