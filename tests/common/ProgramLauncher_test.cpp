// StartProgram, RunAndWait and CExecProg with real child processes.
#include "common/ProgramLauncher.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/ExecProg.h"
#include "platform/base/codepage.h"
#include "platform/shell/processes.h"
#include "tests/support/argv_record.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"

namespace {

using Arguments = std::vector<std::string>;

// waitpid fails with ECHILD only when this process has no children at all, neither running nor
// waiting to be reaped.
bool NoChildLeft() {
  int status = 0;
  return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

class LauncherTest : public TempEnvTest {
 protected:
  // The recorder's path in the inside form, quoted so that blanks in it are allowed.
  CString Recorder() const { return "\"" + PathFromLinux(ArgvRecorderPath()) + "\""; }
  MessageBoxRecorder m_boxes;
};

TEST_F(LauncherTest, RunAndWaitReturnsTheExitCode) {
  // The second argument is the code the recorder exits with, which RunAndWait returns.
  ArgvRecording recording(root(), 3);
  EXPECT_EQ(RunAndWait(Recorder() + " one", SW_SHOWNORMAL), 3u);
  EXPECT_EQ(recording.Arguments(), Arguments{"one"});
  EXPECT_EQ(m_boxes.count(), 0u);
  EXPECT_TRUE(NoChildLeft());
}

// Backslashes are literal unless they come before a quote. Two before a quote give one, and \"
// gives a quote. Blanks and tabs separate arguments only outside quotes, so a"b c"d is one
// argument. Shell characters pass through unchanged.
TEST_F(LauncherTest, CommandTailsSplitByTheWindowsRules) {
  struct Case {
    const char* tail;
    Arguments expected;
  } cases[] = {
      {R"(kat="a b" norm="DIN 1045-1")", {"kat=a b", "norm=DIN 1045-1"}},
      {R"(a\\\"b)", {R"(a\"b)"}},
      {R"("a\\" b)", {R"(a\)", "b"}},
      {R"(a\b)", {R"(a\b)"}},
      {R"("")", {""}},
      {R"(x;y $(id) |z)", {"x;y", "$(id)", "|z"}},
      {"  spaced\t\ttabs  ", {"spaced", "tabs"}},
      {R"(a"b c"d)", {"a" "b cd"}},
      {"Größe=1", {"Größe=1"}},  // Windows-1252 in, UTF-8 to the program
  };
  ArgvRecording recording(root());
  for (const Case& c : cases) {
    ASSERT_EQ(RunAndWait(Recorder() + " " + c.tail, SW_SHOWNORMAL), 0u) << c.tail;
    Arguments expected;
    // The tails are Windows-1252 text, but the program receives UTF-8, so the expected arguments
    // are converted.
    for (const std::string& argument : c.expected) expected.push_back(Cp1252ToUtf8(argument));
    EXPECT_EQ(recording.Arguments(), expected) << c.tail;
  }
}

// A link named recorder in a folder whose name has a blank; the quotes keep the path in one piece.
TEST_F(LauncherTest, QuotedProgramPathWithABlankStarts) {
  const std::string folder = root() + "/with blank";
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  ASSERT_EQ(symlink(ArgvRecorderPath().c_str(), (folder + "/recorder").c_str()), 0);
  ArgvRecording recording(root(), 5);
  EXPECT_EQ(RunAndWait("\"" + PathFromLinux(folder) + "\\recorder\" x", SW_SHOWNORMAL), 5u);
  EXPECT_EQ(recording.Arguments(), Arguments{"x"});
}

TEST_F(LauncherTest, MissingProgramIsReportedUnderError) {
  const CString missing = PathFromLinux(root() + "/no such program");
  // A RunAndWait result of 0 looks the same as a clean exit, so the message box is what shows the
  // failure.
  EXPECT_EQ(RunAndWait("\"" + missing + "\"", SW_SHOWNORMAL), 0u);
  EXPECT_FALSE(StartProgram("\"" + missing + "\" arg", SW_SHOWNORMAL));
  ASSERT_EQ(m_boxes.count(), 2u);
  for (const MessageBoxRecorder::Box& box : m_boxes.boxes()) {
    EXPECT_EQ(box.caption, CString("Error"));
    EXPECT_EQ(box.text, CString("The system cannot find the file specified."));
    EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONINFORMATION);
  }
}

TEST_F(LauncherTest, CommandLinesUpTo259CharactersAreTaken) {
  ArgvRecording recording(root(), 4);
  const CString head = Recorder() + " ";
  // Filled with x up to exactly 259 characters; the recorder gets 259 minus the head's length of
  // them as one argument.
  const CString longest = head + CString('x', 259 - head.GetLength());
  ASSERT_EQ(longest.GetLength(), 259);
  EXPECT_EQ(RunAndWait(longest, SW_SHOWNORMAL), 4u);
  EXPECT_EQ(recording.Arguments(), Arguments{std::string(static_cast<size_t>(259 - head.GetLength()), 'x')});
  EXPECT_EQ(m_boxes.count(), 0u);

  // The record file is removed, so Written at 962 can show that nothing ran the second time.
  unlink(recording.path().c_str());
  const CString tooLong = longest + "x";
  // One character more is refused before any program starts, and both calls show the too-long
  // message.
  EXPECT_EQ(RunAndWait(tooLong, SW_SHOWNORMAL), 0u);
  EXPECT_FALSE(StartProgram(tooLong, SW_SHOWNORMAL));
  EXPECT_FALSE(recording.Written());
  ASSERT_EQ(m_boxes.count(), 2u);
  EXPECT_EQ(m_boxes.last().text, CString("The filename or extension is too long."));
}

TEST_F(LauncherTest, StartProgramLeavesNoChildToReap) {
  ArgvRecording recording(root());
  // The recorder writes to a fifo, so reading it proves the program started with its argument.
  recording.MakeFifo();
  ASSERT_TRUE(StartProgram(Recorder() + " started", SW_SHOWNORMAL));
  // Checked before the fifo is read: StartProgram must not leave the program as a child of this
  // process.
  EXPECT_TRUE(NoChildLeft());
  Arguments arguments;
  ASSERT_TRUE(recording.ReadFromFifo(arguments));
  EXPECT_EQ(arguments, Arguments{"started"});
}

// Counts how often CExecProg calls its two wait hooks.
class CountingExecProg : public CExecProg {
 public:
  using CExecProg::CExecProg;
  void OnWaitSlice() override { ++slices; }
  void OnWaitEnd() override { ++ends; }
  int slices = 0;
  int ends = 0;
};

TEST_F(LauncherTest, ExecProgRunReturnsWhenTheProgramEnds) {
  ArgvRecording recording(root(), 9);
  CountingExecProg program(Recorder() + " run", TRUE, 10);
  EXPECT_TRUE(program.Run());
  // OnWaitEnd runs once when the program ends, and no window remains afterwards.
  EXPECT_EQ(program.ends, 1);
  EXPECT_EQ(recording.Arguments(), Arguments{"run"});
  CArray<HWND, HWND> windows;
  EXPECT_EQ(program.GetWindows(windows), 0);
  EXPECT_FALSE(program.HasOpenWindow());
  EXPECT_TRUE(NoChildLeft());

  // For a program that cannot start, Run fails, OnWaitEnd is never called, and exactly one message
  // box appears.
  CountingExecProg missing("\\no\\such\\program", FALSE, 10);
  EXPECT_FALSE(missing.Run());
  EXPECT_EQ(missing.ends, 0);
  EXPECT_EQ(m_boxes.count(), 1u);
}

}  // namespace
