// The material editor as a person starts it: a program with a window on the display, preselected
// from its command line, that Escape closes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "tests/support/test_files.h"

// The test's own environment, which ProgramEnvironment copies from.
extern char** environ;

namespace {

const std::string kRoot = VEX_ROOT_DIR;
// The window title that xdotool searches for to find the started program.
const char kTitle[] = "VX-FENU  Material Editor";

// The program's environment: the test display, a fresh common data folder, and no headless
// presenter (the tests' own choice).
std::vector<std::string> ProgramEnvironment(const std::string& display, const std::string& data) {
  // Copies every variable except DISPLAY, VEX_PRESENTER and VEX_COMMON_APPDATA. Each prefix length
  // matches its text, for example 8 for "DISPLAY=". Only DISPLAY and the data folder are added
  // back, so VEX_PRESENTER stays unset.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const bool ours = std::strncmp(*e, "DISPLAY=", 8) == 0 ||
                      std::strncmp(*e, "VEX_PRESENTER=", 14) == 0 ||
                      std::strncmp(*e, "VEX_COMMON_APPDATA=", 19) == 0;
    if (!ours) env.emplace_back(*e);
  }
  env.push_back("DISPLAY=" + display);
  env.push_back("VEX_COMMON_APPDATA=" + data);
  return env;
}

// Makes the null-terminated pointer array that posix_spawn expects. The pointers point into
// strings, so strings must stay alive and unchanged until the spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

class QuarnelX11Test : public DisplayTest {};

TEST_F(QuarnelX11Test, OpensItsWindowAndEndsOnEscape) {
  // The process id makes the data folder unique to this run.
  const std::string data =
      std::filesystem::temp_directory_path() / ("quarnel-x11-" + std::to_string(getpid()));
  std::filesystem::create_directories(data + "/vex");
  const std::string log = kRoot + "/startup.log";
  // The log as it was before the start. Only the text the program appends is checked later; if
  // there was no log, everything counts as appended.
  const std::string before = std::filesystem::exists(log) ? ReadBytes(log) : std::string();

  std::vector<std::string> args = {kRoot + "/bin/Quarnel", "kat=Stahl", "ukat=Baustahl",
                                   "norm=EC3 NA (DE)", "objekt=S355"};
  std::vector<std::string> envStrings = ProgramEnvironment(DisplayName(), data);
  std::vector<char*> argv = Pointers(args);
  std::vector<char*> env = Pointers(envStrings);
  pid_t pid = -1;
  // Starts the program with the editor preselected from its command line (kat, ukat, norm, objekt)
  // and with the test environment.
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()), 0);

  std::string window;
  const int found =
      RunXTool({"timeout", "30", "xdotool", "search", "--sync", "--name", kTitle}, &window);
  EXPECT_EQ(found, 0);
  if (found == 0) {
    // Keeps only the first window id.
    window = window.substr(0, window.find('\n'));
    EXPECT_EQ(RunXTool({"xdotool", "windowfocus", "--sync", window}), 0);
    EXPECT_EQ(RunXTool({"xdotool", "key", "Escape"}), 0);
  } else {
    // If no window appeared, the program is terminated so that waitpid below does not block.
    kill(pid, SIGTERM);
  }
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A clean run ends because of Escape, with exit status 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const std::string added = ReadBytes(log).substr(before.size());
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = added.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(added.substr(at, end - at - (end > at && added[end - 1] == '\r' ? 1 : 0)));
  // The run must append exactly three log lines, each ending with one of the steps below, in that
  // order.
  ASSERT_EQ(lines.size(), 3u) << added;
  const char* steps[] = {"CFenuHandler():110", "CFenuHandler():115", "CFenuHandler():117"};
  for (size_t i = 0; i < 3; ++i) {
    const std::string& line = lines[i];
    const std::string ending = steps[i];
    EXPECT_TRUE(line.size() >= ending.size() &&
                line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
        << line;
  }
  std::filesystem::remove_all(data);
}

}  // namespace
