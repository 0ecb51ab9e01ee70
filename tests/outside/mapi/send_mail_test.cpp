// The desktop mail library: what xdg-email is handed, the MIME record, and the result codes.
// A stub xdg-email first on PATH records its arguments, so no mail program is needed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "outside/mapi/mapi.h"
#include "platform/base/codepage.h"
#include "platform/shell/module_library.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// Each test loads the mail library as MAPI32.DLL, looks up MAPISendMail, and puts a recording
// xdg-email first on PATH. TearDown restores PATH and frees the module.
class SendMailTest : public TempEnvTest {
 protected:
  void SetUp() override {
    // The original PATH is kept so InstallStub and TearDown can rebuild it from it.
    m_savedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
    m_module = LoadLibrary("MAPI32.DLL");
    ASSERT_NE(m_module, nullptr);
    m_send = reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(m_module, "MAPISendMail"));
    ASSERT_NE(m_send, nullptr);
    InstallStub(0);
  }
  void TearDown() override {
    setenv("PATH", m_savedPath.c_str(), 1);
    if (m_module != nullptr) FreeLibrary(m_module);
  }

  // Names are written in CP1252 in the tests and converted to UTF-8 for the host file system.
  std::string Path(const std::string& relative) const {
    return root() + "/" + Cp1252ToUtf8(relative);
  }
  // The same file as the library sees it, converted from the host path by PathFromLinux.
  std::string Inside(const std::string& relative) const {
    return PathFromLinux(Path(relative)).str();
  }

  // xdg-email that writes each argument NUL-terminated to a log and exits with exitCode.
  void InstallStub(int exitCode) {
    // Each argument is followed by a NUL, so arguments with spaces or line breaks stay separable.
    // Each run rewrites the log.
    const std::string script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                               Path("xdg-args") + "'\nexit " + std::to_string(exitCode) + "\n";
    WriteBytes(Path("stub/xdg-email"), script);
    std::filesystem::permissions(Path("stub/xdg-email"), std::filesystem::perms::owner_all);
    // Putting the stub folder in front makes the shell find this xdg-email before any other.
    setenv("PATH", (Path("stub") + ":" + m_savedPath).c_str(), 1);
  }

  std::vector<std::string> StubArguments() const {
    std::vector<std::string> arguments;
    const std::string log = ReadBytes(Path("xdg-args"));
    // Splits the log at each NUL. Any text after the last NUL is dropped.
    for (size_t start = 0, end; (end = log.find('\0', start)) != std::string::npos; start = end + 1)
      arguments.push_back(log.substr(start, end - start));
    return arguments;
  }

  // Collects every .eml record the library left anywhere under the temporary directory.
  std::vector<std::string> MailRecords() const {
    std::vector<std::string> records;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(env().tempDir()))
      if (entry.path().extension() == ".eml") records.push_back(entry.path().string());
    return records;
  }

  // A message to one To address with one attachment.
  ULONG SendSimple(const std::string& address = "kunde@example.com",
                   const std::string& attachment = "a.txt") {
    // a.txt is always written. The attachment parameter may still name a file that does not exist,
    // as the refusal test does with missing.txt.
    WriteBytes(Path("a.txt"), "a");
    // Local copies give the writable char buffers that the MAPI string fields take.
    std::string name = address;
    std::string path = Inside(attachment);
    MapiRecipDesc recipient{};
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszName = name.data();
    MapiFileDesc file{};
    file.lpszPathName = path.data();
    MapiMessage message{};
    message.nRecipCount = 1;
    message.lpRecips = &recipient;
    message.nFileCount = 1;
    message.lpFiles = &file;
    // Passes session 0, window 0 and MAPI_LOGON_UI as the flags.
    return m_send(0, 0, &message, MAPI_LOGON_UI, 0);
  }

  std::string m_savedPath;
  HMODULE m_module = nullptr;
  LPMAPISENDMAIL m_send = nullptr;
};

TEST_F(SendMailTest, HandsXdgEmailTheFieldsAndKeepsAMimeRecord) {
  // The length 14 is given explicitly so the embedded NUL byte and everything after it stay in the
  // content.
  WriteBytes(Path("files/anfrage.zip"), std::string("PK\x03\x04\0\xff binary", 14));
  WriteBytes(Path("files/Grüße.txt"), "Viele Grüße");
  std::string to1 = "kunde@example.com", to2 = "SMTP:zweiter@example.com", cc = "chef@example.com";
  std::string subject = "Prüfung", note = "Hallo\r\nText für Sie  ";
  std::string zipPath = Inside("files/anfrage.zip"), zipName = "Anfrage.zip",
              textPath = Inside("files/Grüße.txt");
  MapiRecipDesc recipients[3] = {};
  // MapiRecipDesc fields in order are reserved, recipient class, name, address, entry id size and
  // entry id. So the first two recipients give a name and the third only an address with an SMTP:
  // prefix.
  recipients[0] = {0, MAPI_TO, to1.data(), nullptr, 0, nullptr};
  recipients[1] = {0, MAPI_CC, cc.data(), nullptr, 0, nullptr};
  recipients[2] = {0, MAPI_TO, nullptr, to2.data(), 0, nullptr};
  MapiFileDesc files[2] = {};
  // MapiFileDesc fields in order are reserved, flags, position, path, shown name and file type.
  // Only the zip has a shown name.
  files[0] = {0, 0, 20, zipPath.data(), zipName.data(), nullptr};
  files[1] = {0, 0, 21, textPath.data(), nullptr, nullptr};
  MapiMessage message{};
  message.lpszSubject = subject.data();
  message.lpszNoteText = note.data();
  message.nRecipCount = 3;
  message.lpRecips = recipients;
  message.nFileCount = 2;
  message.lpFiles = files;

  ASSERT_EQ(m_send(0, 0, &message, MAPI_LOGON_UI, 0), static_cast<ULONG>(SUCCESS_SUCCESS));

  // The mail program gets copies beside the record, named as the recipient sees them.
  const std::vector<std::string> records = MailRecords();
  ASSERT_EQ(records.size(), 1u);
  const std::string folder = std::filesystem::path(records[0]).parent_path().string();
  const std::string zipCopy = folder + "/Anfrage.zip";
  const std::string textCopy = folder + Cp1252ToUtf8("/Grüße.txt");
  // The CRLF in the note becomes LF while the trailing spaces stay. Cc comes before the
  // attachments, and the To addresses come last with the SMTP: prefix removed. The zip copy takes
  // its shown name, and the text file keeps its own name.
  const std::vector<std::string> expected = {"--utf8",
                                             "--subject",
                                             Cp1252ToUtf8("Prüfung"),
                                             "--body",
                                             Cp1252ToUtf8("Hallo\nText für Sie  "),
                                             "--cc",
                                             "chef@example.com",
                                             "--attach",
                                             zipCopy,
                                             "--attach",
                                             textCopy,
                                             "kunde@example.com",
                                             "zweiter@example.com"};
  EXPECT_EQ(StubArguments(), expected);
  // The caller may delete its files once the call returned; the mail program still finds them.
  std::filesystem::remove_all(Path("files"));
  EXPECT_EQ(ReadBytes(zipCopy), std::string("PK\x03\x04\0\xff binary", 14));
  EXPECT_EQ(ReadBytes(textCopy), "Viele Grüße");

  // Python's email package parses the record and checks the subject, the To and Cc headers, the
  // plain body, and that each attachment's name and bytes match the copy passed after the record's
  // path.
  const CommandResult parsed =
      RunCommand({"python3", "-c", Cp1252ToUtf8(R"(
import sys, email, email.policy
with open(sys.argv[1], 'rb') as f:
    mail = email.message_from_binary_file(f, policy=email.policy.default)
assert mail['Subject'] == 'Prüfung', mail['Subject']
assert mail['To'] == 'kunde@example.com, zweiter@example.com', mail['To']
assert mail['Cc'] == 'chef@example.com', mail['Cc']
body = mail.get_body(('plain',)).get_content()
assert body == 'Hallo\nText für Sie  ', repr(body)
parts = list(mail.iter_attachments())
assert [p.get_filename() for p in parts] == ['Anfrage.zip', 'Grüße.txt'], [p.get_filename() for p in parts]
for part, path in zip(parts, sys.argv[2:]):
    assert part.get_content() == open(path, 'rb').read(), path
)"),
                  records[0], zipCopy, textCopy});
  EXPECT_EQ(parsed.exitCode, 0) << parsed.output;
}

// Two files both named plan.txt must get distinct copies that both keep the name plan.txt and both
// lie inside the temporary directory. The escaping shown name is replaced by the file's own name.
TEST_F(SendMailTest, AttachmentsOfOneNameGetACopyEach) {
  WriteBytes(Path("eins/plan.txt"), "eins");
  WriteBytes(Path("zwei/plan.txt"), "zwei");
  std::string to = "kunde@example.com", first = Inside("eins/plan.txt"),
              second = Inside("zwei/plan.txt"), escape = "../ausbruch.txt";
  MapiRecipDesc recipient = {0, MAPI_TO, to.data(), nullptr, 0, nullptr};
  // A shown name that would lead out of the mail's folder falls back to the file's own name.
  MapiFileDesc files[2] = {{0, 0, 0, first.data(), nullptr, nullptr},
                           {0, 0, 1, second.data(), escape.data(), nullptr}};
  MapiMessage message{};
  message.nRecipCount = 1;
  message.lpRecips = &recipient;
  message.nFileCount = 2;
  message.lpFiles = files;
  ASSERT_EQ(m_send(0, 0, &message, MAPI_LOGON_UI, 0), static_cast<ULONG>(SUCCESS_SUCCESS));

  std::vector<std::string> attached;
  const std::vector<std::string> arguments = StubArguments();
  // Collects the argument that follows each --attach.
  for (size_t i = 0; i + 1 < arguments.size(); ++i)
    if (arguments[i] == "--attach") attached.push_back(arguments[i + 1]);
  ASSERT_EQ(attached.size(), 2u);
  EXPECT_NE(attached[0], attached[1]);
  EXPECT_EQ(ReadBytes(attached[0]), "eins");
  EXPECT_EQ(ReadBytes(attached[1]), "zwei");
  for (const std::string& copy : attached) {
    // rfind at position 0 is a prefix test, so each copy must lie under the temporary directory.
    EXPECT_EQ(copy.rfind(env().tempDir() + "/", 0), 0u) << copy;
    EXPECT_EQ(std::filesystem::path(copy).filename(), "plan.txt");
  }
}

// Exit codes from xdg-email map to MAPI results. 0 is success, 2 and 5 mean an attachment was not
// found, and 1, 3 and 4 are failures.
TEST_F(SendMailTest, XdgEmailExitCodesBecomeMapiResults) {
  const struct {
    int exitCode;
    ULONG result;
  } rows[] = {{0, SUCCESS_SUCCESS}, {1, MAPI_E_FAILURE}, {2, MAPI_E_ATTACHMENT_NOT_FOUND},
              {3, MAPI_E_FAILURE},  {4, MAPI_E_FAILURE}, {5, MAPI_E_ATTACHMENT_NOT_FOUND}};
  for (const auto& row : rows) {
    // The stub is rewritten for each row, with its exit code set to that row's value.
    InstallStub(row.exitCode);
    EXPECT_EQ(SendSimple(), row.result) << row.exitCode;
  }
}

TEST_F(SendMailTest, FailsWithoutXdgEmail) {
  std::filesystem::create_directories(Path("empty"));
  // PATH holds only an empty folder, so no xdg-email can be found and the call fails.
  setenv("PATH", Path("empty").c_str(), 1);
  EXPECT_EQ(SendSimple(), static_cast<ULONG>(MAPI_E_FAILURE));
}

TEST_F(SendMailTest, RefusesBeforeRunningAnything) {
  // A missing attachment and an address that begins with dashes are both refused before xdg-email
  // runs.
  EXPECT_EQ(SendSimple("kunde@example.com", "missing.txt"),
            static_cast<ULONG>(MAPI_E_ATTACHMENT_NOT_FOUND));
  // An address that xdg-email would read as an option.
  EXPECT_EQ(SendSimple("--attach=/etc/passwd"), static_cast<ULONG>(MAPI_E_UNKNOWN_RECIPIENT));
  // No argument log exists, so the stub never ran in this test.
  EXPECT_FALSE(FileExists(Path("xdg-args")));
  // A null message fails at once.
  EXPECT_EQ(m_send(0, 0, nullptr, 0, 0), static_cast<ULONG>(MAPI_E_FAILURE));
}

// Loading by the host path and loading by Windows-style names must return the same module, whether
// the name differs in case, lacks an extension or is the Linux file name. Each successful
// LoadLibrary is matched by a FreeLibrary.
TEST(ModuleLibraryTest, WindowsNamesFindTheLibraryBesideThePlatform) {
  const HMODULE byPath = LoadLibrary(PathFromLinux(MAPI32_LIBRARY));
  ASSERT_NE(byPath, nullptr);
  for (const char* name : {"MAPI32.DLL", "mapi32.dll", "Mapi32", "libmapi32.so"}) {
    const HMODULE module = LoadLibrary(name);
    EXPECT_EQ(module, byPath) << name;
    if (module != nullptr) FreeLibrary(module);
  }
  // The last error is cleared first, so the checked code comes only from the failed lookup.
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(byPath, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(byPath));

  // None of these names can be loaded, and each failure leaves a non-zero last error.
  for (LPCTSTR missing : {"NOSUCH.DLL", "\\no\\such\\lib.so", ""}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(missing), nullptr) << missing;
    EXPECT_NE(GetLastError(), 0u) << missing;
  }
  // With a null handle, the lookup returns null and FreeLibrary fails.
  EXPECT_EQ(GetProcAddress(nullptr, "MAPISendMail"), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
