// Tessel with the installed office on a virtual X display: the preface question comes over the
// status window with the focus, a person's Return answers it, and the preface is in the saved
// document. The desktop's viewer, which would show the document afterwards, is a recorder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// Bounds for faults only: the office starts in seconds on a quiet machine. The tool is ended
// before the display tests' own bound, so the office it started can be ended too.
constexpr int kOfficeSeconds = 60;
constexpr DWORD kFocusMs = 20000;

std::string Fixture(const std::string& name) {
  return std::string(getenv("VEX_TEST_DATA")) + "/document_tools/" + name;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Ends the processes whose command line mentions text: an office a failed run left attached to
// the shared pipe would serve the next tests.
void EndProcessesMentioning(const std::string& text) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
    if (pid <= 0 || pid == getpid()) continue;
    if (ReadBytes("/proc/" + std::string(entry->d_name) + "/cmdline").find(text) != std::string::npos)
      kill(pid, SIGKILL);
  }
  closedir(proc);
}

class PrefaceOnDisplayTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (IsSkipped()) return;
    // The tool chooses its own presenter; the office's profile belongs in the test's folder,
    // and xdg-open is the recorder.
    const std::string bin = m_env.root() + "/bin";
    WriteBytes(bin + "/.keep", "");
    ASSERT_EQ(symlink((std::string(VEX_TESTS_DIR) + "/argv_recorder").c_str(),
                      (bin + "/xdg-open").c_str()),
              0);
    Set("VEX_PRESENTER", std::nullopt);
    Set("HOME", m_env.root() + "/home");
    Set("PATH", bin + ":" + getenv("PATH"));
    Set("VEX_ARGV_RECORD", m_env.root() + "/opened");
  }
  void TearDown() override {
    if (!IsSkipped()) {
      EXPECT_EQ(ProcessesMentioning(m_env.root()), std::vector<std::string>{});
      EndProcessesMentioning(m_env.root());
    }
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
    DisplayTest::TearDown();
  }

  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = getenv(name);
    m_saved.push_back({name, old != nullptr ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  TempEnvironment m_env;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(PrefaceOnDisplayTest, TesselAsksOverItsStatusWindowAndReturnInsertsThePreface) {
  const std::string folder = m_env.root() + "/Erg";
  WriteBytes(folder + "/Pos1.rtf", ReadBytes(Fixture("Pos1.rtf")));
  // An RTF text under the preface's name: the office reads it by its content.
  WriteBytes(folder + "/Vortext zu 'Pos1'.doc",
             "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\pard "
             "Vorbemerkung zur Position\\par}");
  const pid_t tool = StartXTool({"timeout", std::to_string(kOfficeSeconds + 20),
                                 std::string(VEX_PROGRAM_DIR) + "/Tessel", folder + "/Pos1.rtf"});
  ASSERT_GT(tool, 0);
  // The question's window, once the office has opened the document.
  std::string found;
  RunXTool({"timeout", std::to_string(kOfficeSeconds), "xdotool", "search", "--sync",
            "--onlyvisible", "--name", "^VX-PYLON$"},
           &found);
  found = Trimmed(found);
  ASSERT_FALSE(found.empty()) << "the question did not show";
  ASSERT_EQ(found.find('\n'), std::string::npos) << found;
  const unsigned long box = std::stoul(found);
  const DWORD start = GetTickCount();
  while (XFocusWindow() != box && GetTickCount() - start < kFocusMs) {
  }
  EXPECT_EQ(XFocusWindow(), box) << "the question does not have the focus";
  ASSERT_EQ(RunXTool({"xdotool", "key", "Return"}), 0);
  int status = 0;
  ASSERT_EQ(waitpid(tool, &status, 0), tool);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string saved = ReadBytes(folder + "/Pos1.rtf");
  EXPECT_NE(saved.find("Vorbemerkung zur Position"), std::string::npos);
  EXPECT_EQ(ReadBytes(m_env.root() + "/opened"), folder + "/Pos1.rtf" + '\0');
}

}  // namespace
