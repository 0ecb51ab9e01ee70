// CreateProcess, waits, exit codes and reaping; FormatMessage; ShellExecute's verbs.
#include "platform/shell/processes.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/shell/error_messages.h"
#include "platform/shell/shell_execute.h"
#include "tests/support/argv_record.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// Looks without reaping, so a zombie stays for the code under test to find.
bool NoChildLeft() {
  // WNOWAIT leaves any exit status in place. Only -1 with ECHILD means there are no children at
  // all, zombies included.
  siginfo_t info{};
  return waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
}

// The recorder blocks opening its FIFO until someone reads, which holds it running for as long as
// a test needs, without any timing.
class BlockedChildTest : public TempEnvTest {
 protected:
  // The recorder's path is quoted on the command line as one program name followed by the argument
  // "held". Nothing in these tests reads the FIFO, so the child stays running until Kill.
  void SetUp() override {
    m_recording = std::make_unique<ArgvRecording>(root());
    m_recording->MakeFifo();
    CString line = "\"" + PathFromLinux(ArgvRecorderPath()) + "\" held";
    ASSERT_TRUE(CreateProcess(nullptr, line.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, nullptr, &m_process));
  }
  // The signal is sent first. The waitid then blocks until the child has exited, but WNOWAIT
  // leaves it a zombie, so CreateProcess's own handles are still the ones that reap it and report
  // its code.
  void Kill(int signal) {
    kill(static_cast<pid_t>(m_process.dwProcessId), signal);
    // Until it is a zombie, still unreaped.
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(m_process.dwProcessId), &info, WEXITED | WNOWAIT);
  }

  std::unique_ptr<ArgvRecording> m_recording;
  PROCESS_INFORMATION m_process{};
};

// A zero timeout on a running child gives WAIT_TIMEOUT, and the exit code reads STILL_ACTIVE.
TEST_F(BlockedChildTest, RunningChildTimesOutAndSignalGivesItsExitCode) {
  EXPECT_EQ(WaitForSingleObject(m_process.hProcess, 0), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(m_process.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  Kill(SIGTERM);
  // Waiting on the thread handle ends when the process does.
  EXPECT_EQ(WaitForSingleObject(m_process.hThread, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeProcess(m_process.hProcess, &code));
  // A death by signal reads as 128 plus the signal number: SIGTERM, which is 15, gives 143.
  EXPECT_EQ(code, 128u + SIGTERM);
  EXPECT_TRUE(CloseHandle(m_process.hThread));
  EXPECT_TRUE(CloseHandle(m_process.hProcess));
  // A handle that is already closed is refused with ERROR_INVALID_HANDLE.
  EXPECT_FALSE(CloseHandle(m_process.hProcess));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // After the waits and closes, the child has been reaped.
  EXPECT_TRUE(NoChildLeft());
}

// Both handles are closed while the child still runs, so no handle is left that could reap it when
// it dies.
TEST_F(BlockedChildTest, ChildWhoseHandlesClosedEarlyIsReapedLater) {
  EXPECT_TRUE(CloseHandle(m_process.hThread));
  EXPECT_TRUE(CloseHandle(m_process.hProcess));
  Kill(SIGKILL);
  // Just after the kill, the child is an unreaped zombie.
  EXPECT_FALSE(NoChildLeft());
  WaitForSingleObject(nullptr, 0);  // any later process call reaps it
  EXPECT_TRUE(NoChildLeft());
}

class StartFailureTest : public TempEnvTest {};

// The text file is given execute bits, so only its content makes it fail, with
// ERROR_BAD_EXE_FORMAT. A path below a file gives ERROR_PATH_NOT_FOUND. A missing file, named by
// full path or as a bare name, gives ERROR_FILE_NOT_FOUND.
TEST_F(StartFailureTest, ErrorsMapToWindowsCodesWithTheirTexts) {
  const std::string notProgram = root() + "/plain.txt";
  FILE* file = fopen(notProgram.c_str(), "w");
  fputs("text", file);
  fclose(file);
  chmod(notProgram.c_str(), 0755);
  struct Case {
    CString commandLine;
    DWORD code;
    const char* text;
  } cases[] = {
      {PathFromLinux(root() + "/missing"), ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {"no-such-program-anywhere", ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
      {PathFromLinux(notProgram) + "\\below", ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
      {PathFromLinux(notProgram), ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application.\r\n"},
  };
  for (Case& c : cases) {
    PROCESS_INFORMATION process{};
    SetLastError(0);
    EXPECT_FALSE(CreateProcess(nullptr, c.commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, nullptr, &process));
    EXPECT_EQ(GetLastError(), c.code) << c.commandLine.GetString();
    char text[256];
    // FORMAT_MESSAGE_IGNORE_INSERTS leaves "%1" in the text as it is, and each text ends in
    // "\r\n".
    ASSERT_GT(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                            GetLastError(), 0, text, sizeof text, nullptr), 0u);
    EXPECT_STREQ(text, c.text);
  }
  // A start that fails leaves no child behind.
  EXPECT_TRUE(NoChildLeft());
}

TEST(FormatMessageTest, UnknownCodesAndSmallBuffersFail) {
  char text[8];
  // A code with no text fails with ERROR_MR_MID_NOT_FOUND.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 99999, 0, text, sizeof text, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
  // The file-not-found text does not fit in 8 bytes, so the call fails with
  // ERROR_INSUFFICIENT_BUFFER instead of cutting the text.
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, text, sizeof text, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// Any verb other than "open", here "print", gives SE_ERR_NOASSOC.
TEST(ShellExecuteTest, OnlyOpenIsServed) {
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(ShellExecute(nullptr, "print", "\\x.pdf", nullptr, nullptr, SW_SHOWNORMAL)),
            SE_ERR_NOASSOC);
}

// A recording "xdg-open" first on PATH.
class ShellExecuteOpenerTest : public TempEnvTest {
 protected:
  void SetUp() override { m_opener = std::make_unique<RecordingOpener>(root()); }

  std::unique_ptr<RecordingOpener> m_opener;
};

TEST_F(ShellExecuteOpenerTest, AddressesPassUnchangedAndPathsInHostForm) {
  const struct {
    const char* address;
    const char* opened;  // what the opener gets
  } cases[] = {
      {"https://www.orvane.example/a\\b?x=1", "https://www.orvane.example/a\\b?x=1"},
      {"HTTP://h.example/", "HTTP://h.example/"},
      {"mailto:info@orvane.example", "mailto:info@orvane.example"},
      {"ftp://ftp.orvane.example/pub/x.zip", "ftp://ftp.orvane.example/pub/x.zip"},
      {"file:///opt/vex/txt/info.pdf", "file:///opt/vex/txt/info.pdf"},
      {"svn+ssh://h.example/repo", "svn+ssh://h.example/repo"},
      {"www.orvane.example/support", "http://www.orvane.example/support"},
      {"WWW.orvane.example", "http://WWW.orvane.example"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_GT(reinterpret_cast<LONG_PTR>(ShellExecute(nullptr, "open", c.address, nullptr,
                                                      nullptr, SW_SHOWNORMAL)),
              32);
    std::vector<std::string> arguments;
    ASSERT_TRUE(m_opener->recording().ReadFromFifo(arguments));
    EXPECT_EQ(arguments, std::vector<std::string>{c.opened});
  }
  // A path is opened only when it exists.
  WriteBytes(root() + "/docs/http.doc", "");
  const CString path = PathFromLinux(root() + "/docs/http.doc");
  // The result is not checked here, because reading the FIFO below shows what the opener received.
  ShellExecute(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
  std::vector<std::string> arguments;
  ASSERT_TRUE(m_opener->recording().ReadFromFifo(arguments));
  EXPECT_EQ(arguments, std::vector<std::string>{PathToLinux(path)});
}

// A drive letter is one letter before the colon: a path, and a missing one is not found.
TEST_F(ShellExecuteOpenerTest, MissingPathsAreNotFound) {
  for (const char* path : {"C:\\fehlt.pdf", "c:fehlt.pdf", "\\fehlt\\x.pdf", "wwwx.pdf",
                           "www", "1a:x.pdf", ":x.pdf"}) {
    SCOPED_TRACE(path);
    SetLastError(0);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(ShellExecute(nullptr, "open", path, nullptr, nullptr,
                                                      SW_SHOWNORMAL)),
              SE_ERR_FNF);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

// A relative name that starts with "-" is a file for the opener, never one of its options.
TEST_F(ShellExecuteOpenerTest, ARelativeNameStartingWithADashIsAFile) {
  WriteBytes(root() + "/--help", "");
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // The relative name resolves against the current folder, which is put back before any assertion
  // can end the test.
  ASSERT_EQ(chdir(root().c_str()), 0);
  const LONG_PTR result = reinterpret_cast<LONG_PTR>(
      ShellExecute(nullptr, "open", "--help", nullptr, nullptr, SW_SHOWNORMAL));
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_GT(result, 32);
  std::vector<std::string> arguments;
  ASSERT_TRUE(m_opener->recording().ReadFromFifo(arguments));
  // The "./" in front keeps the opener from reading the name as one of its options.
  EXPECT_EQ(arguments, std::vector<std::string>{"./--help"});
}

// What a person names: blanks, umlauts and the euro sign in Windows-1252, "%" and quotes. Each
// reaches the opener whole, as one argument in UTF-8, as Windows hands an address or a name on
// in Unicode.
TEST_F(ShellExecuteOpenerTest, NamesWithBlanksUmlautsPercentAndQuotesReachTheOpenerWhole) {
  // Single bytes of Windows-1252 reach the opener converted to UTF-8, while percent escapes stay
  // exactly as given, neither decoded nor encoded again. Quotes, angle brackets and a bare "%"
  // pass unchanged.
  const struct {
    std::string file;    // as the caller passes it
    std::string opened;  // what the opener gets
  } addresses[] = {
      {"https://h.example/St\xfctze?Ma\xdf=5\x80",
       "https://h.example/St\xc3\xbctze?Ma\xc3\x9f=5\xe2\x82\xac"},
      {"www.h.example/Tr\xe4ger 1", "http://www.h.example/Tr\xc3\xa4ger 1"},
      {"mailto:J\xfcrgen <j@h.example>?subject=\"Ja\" 100%",
       "mailto:J\xc3\xbcrgen <j@h.example>?subject=\"Ja\" 100%"},
      {"https://h.example/a%20b%C3%BC", "https://h.example/a%20b%C3%BC"},
  };
  for (const auto& c : addresses) {
    SCOPED_TRACE(c.opened);
    ASSERT_GT(reinterpret_cast<LONG_PTR>(
                  ShellExecute(nullptr, "open", c.file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
              32);
    std::vector<std::string> arguments;
    ASSERT_TRUE(m_opener->recording().ReadFromFifo(arguments));
    EXPECT_EQ(arguments, std::vector<std::string>{c.opened});
  }
  // Each file is made on disk under its UTF-8 name in a folder with a blank, then opened by its
  // inside form. The opener must get the exact Linux path as one argument, so blanks, quotes, ";",
  // "&", "|", "$(" and "%" sequences are neither split nor interpreted.
  for (const std::string name : {"mit Leerzeichen.pdf", "St\xfctze (2) \x80.pdf", "100%.pdf",
                                 "%20 %s %d.pdf", "Peter's \"Plan\".pdf", "a;b&c|d $(x).pdf"}) {
    SCOPED_TRACE(name);
    const std::string linuxPath = root() + "/Meine Dateien/" + Cp1252ToUtf8(name);
    WriteBytes(linuxPath, "");
    ASSERT_GT(reinterpret_cast<LONG_PTR>(ShellExecute(nullptr, "open", PathFromLinux(linuxPath),
                                                      nullptr, nullptr, SW_SHOWNORMAL)),
              32);
    std::vector<std::string> arguments;
    ASSERT_TRUE(m_opener->recording().ReadFromFifo(arguments));
    EXPECT_EQ(arguments, std::vector<std::string>{linuxPath});
  }
}

}  // namespace
