// Command-line splitting and the two ways of starting a program, shared by CreateProcess,
// CreateDetachedProcess and ShellExecute.
#include "platform/shell/process_start.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/codepage.h"
#include "platform/shell/error_codes.h"
#include "platform/shell/file_paths.h"
#include "platform/shell/host_files.h"

// The host's current environment, passed unchanged to every spawned program.
extern char** environ;

namespace shell_host {
namespace {

// Only space and tab separate tokens; any other character, a newline included, stays inside a
// token.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Quotes group, and are dropped; a backslash is an ordinary character in a program path.
std::string TakeProgramToken(const char*& cursor) {
  while (IsBlank(*cursor)) ++cursor;
  // Example: `"C:\Program Files\x.exe" -a` gives the token `C:\Program Files\x.exe` and leaves the
  // cursor on the blank before -a.
  std::string token;
  bool quoted = false;
  for (; *cursor != '\0' && (quoted || !IsBlank(*cursor)); ++cursor) {
    if (*cursor == '"') {
      quoted = !quoted;
    } else {
      token += *cursor;
    }
  }
  return token;
}

// Example: `a\\\"b "c d"` gives `a\"b` and then `c d`. Three backslashes before a quote give one
// backslash and a literal quote, and the quoted pair keeps its blank.
std::vector<std::string> SplitArguments(const char* cursor) {
  std::vector<std::string> arguments;
  for (;;) {
    while (IsBlank(*cursor)) ++cursor;
    if (*cursor == '\0') return arguments;
    std::string argument;
    bool quoted = false;
    while (*cursor != '\0' && (quoted || !IsBlank(*cursor))) {
      size_t backslashes = 0;
      // Backslashes are counted, not copied, because their meaning depends on whether a quote
      // follows them.
      while (*cursor == '\\') {
        ++backslashes;
        ++cursor;
      }
      if (*cursor == '"') {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          argument += '"';
        } else {
          // With an even count the quote opens or closes a quoted span and is dropped. `""` on its
          // own therefore yields one empty argument.
          quoted = !quoted;
        }
        ++cursor;
      } else {
        argument.append(backslashes, '\\');
        // Backslashes not followed by a quote stay as written. The test stops at a blank outside
        // quotes, so the outer loop then ends the argument.
        if (*cursor != '\0' && (quoted || !IsBlank(*cursor))) argument += *cursor++;
      }
    }
    // An argument is pushed even when it is empty.
    arguments.push_back(argument);
  }
}

bool IsRunnableFile(const std::string& path) {
  struct stat status{};
  // Only a regular file with execute permission counts. S_ISREG excludes a directory, even one
  // that carries the execute bit.
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string ProgramFolder() {
  std::string path;
  // Doubles the buffer, from MAX_PATH upward, until the returned length is below the buffer size,
  // which shows the name was not cut off. A length of 0 gives an empty folder.
  for (DWORD size = MAX_PATH;; size *= 2) {
    std::string text(size, '\0');
    const DWORD length = GetModuleFileName(nullptr, text.data(), size);
    if (length == 0) return {};
    if (length < size) {
      path = PathToLinux(text.substr(0, length).c_str());
      break;
    }
  }
  // The folder has no trailing slash, so callers add "/" before the name.
  return path.substr(0, path.find_last_of('/'));
}

// Searches the calling program's folder first, then the name relative to the current folder, then
// PATH.
std::string FindBareProgram(const std::string& name) {
  const std::string folder = ProgramFolder();
  if (!folder.empty() && IsRunnableFile(folder + "/" + name)) return folder + "/" + name;
  if (IsRunnableFile(name)) return name;
  return FindOnPath(name);
}

}  // namespace

std::string FindOnPath(const std::string& name) {
  const char* path = getenv("PATH");
  // Without PATH, a fixed default list is searched.
  std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // The `<=` lets the piece after the last colon be read, including an empty piece after a
  // trailing colon.
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // An empty entry, as in "a::b" or a leading colon, stands for the current folder.
    const std::string folder = end > start ? list.substr(start, end - start) : ".";
    if (IsRunnableFile(folder + "/" + name)) return folder + "/" + name;
    // Example: for "/usr/bin:" (size 9) the first piece is "/usr/bin". At start 9 an empty piece
    // is read as ".", and start then becomes 10, which ends the loop.
    start = end + 1;
  }
  return {};
}

DWORD ParseCommandLine(LPCTSTR applicationName, LPCTSTR commandLine, LPCTSTR currentDirectory,
                       ProgramStart& start) {
  // A null command line counts as empty. Without applicationName, that ends in
  // ERROR_FILE_NOT_FOUND.
  const char* cursor = commandLine != nullptr ? commandLine : "";
  const std::string token = TakeProgramToken(cursor);
  // applicationName wins as the file to run, but the command line's first token still becomes
  // argv[0]. That token is not repeated among the arguments.
  const std::string program = applicationName != nullptr ? std::string(applicationName) : token;
  if (program.empty()) return ERROR_FILE_NOT_FOUND;

  if (program.find_first_of("\\/") == std::string::npos) {
    // A bare name is searched for in UTF-8. A name holding a slash goes through PathToLinux
    // instead.
    start.program = FindBareProgram(Cp1252ToUtf8(program));
    if (start.program.empty()) return ERROR_FILE_NOT_FOUND;
  } else {
    start.program = PathToLinux(program.c_str());
  }
  // The start folder is entered before the program is looked up, so a relative path is fixed
  // against ours first, where Windows resolves it.
  if (start.program[0] != '/') {
    // getcwd with a null buffer allocates the buffer, which is why it is freed below.
    char* current = getcwd(nullptr, 0);
    if (current == nullptr) return WindowsErrorFromErrno(errno);
    start.program = std::string(current) + "/" + start.program;
    free(current);
  }
  start.arguments.clear();
  // When the token is empty (no command line, applicationName given), argv[0] is the resolved
  // program path.
  start.arguments.push_back(token.empty() ? start.program : PathToLinux(token.c_str()));
  for (const std::string& argument : SplitArguments(cursor)) start.arguments.push_back(Cp1252ToUtf8(argument));
  // An empty currentDirectory string is treated like NULL: the child keeps the caller's folder.
  start.directory = currentDirectory != nullptr && *currentDirectory != '\0' ? PathToLinux(currentDirectory) : "";
  return ERROR_SUCCESS;
}

namespace {

// Everything posix_spawn needs, built before any fork so the forked side only spawns.
class SpawnSetup {
 public:
  // m_argv points into start.arguments, so start must stay alive and unchanged until Spawn. Each
  // step runs only while m_ok holds, so the first failure makes every later step be skipped.
  explicit SpawnSetup(const ProgramStart& start) {
    for (const std::string& argument : start.arguments) m_argv.push_back(const_cast<char*>(argument.c_str()));
    m_argv.push_back(nullptr);
    m_ok = posix_spawn_file_actions_init(&m_actions) == 0;
    // Every descriptor from 3 up is closed in the child, so only stdin, stdout and stderr are
    // inherited.
    m_ok = m_ok && posix_spawn_file_actions_addclosefrom_np(&m_actions, 3) == 0;
    if (!start.directory.empty())
      m_ok = m_ok && posix_spawn_file_actions_addchdir_np(&m_actions, start.directory.c_str()) == 0;
    m_ok = m_ok && posix_spawnattr_init(&m_attributes) == 0;
    // The program starts with no blocked signals and default handling, whatever the host set.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    m_ok = m_ok && posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
           posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&m_actions);
    posix_spawnattr_destroy(&m_attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  int Spawn(const std::string& program, pid_t& pid) const {
    // Any failed setup step is reported as ENOMEM, whichever step it was.
    if (!m_ok) return ENOMEM;
    // posix_spawn does no PATH search on program and returns an errno value instead of setting
    // errno.
    return posix_spawn(&pid, program.c_str(), &m_actions, &m_attributes, m_argv.data(), environ);
  }

 private:
  std::vector<char*> m_argv;
  posix_spawn_file_actions_t m_actions{};
  posix_spawnattr_t m_attributes{};
  bool m_ok = false;
};

}  // namespace

int SpawnChild(const ProgramStart& start, pid_t& pid) {
  // The started program is our child; the caller must reap it with waitpid.
  const SpawnSetup setup(start);
  return setup.Spawn(start.program, pid);
}

// Forks an intermediate that spawns the program and exits, so the program does not stay our child.
// The pipe carries posix_spawn's result back to us.
int SpawnDetached(const ProgramStart& start) {
  const SpawnSetup setup(start);
  int report[2];
  // O_CLOEXEC keeps both pipe ends out of the spawned program.
  if (pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t intermediate = fork();
  if (intermediate < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return error;
  }
  // Only Spawn, write and _exit run on the forked side. The setup was built before fork, so
  // nothing here needs to allocate.
  if (intermediate == 0) {
    close(report[0]);
    pid_t pid = 0;
    const int error = setup.Spawn(start.program, pid);
    ssize_t ignored = write(report[1], &error, sizeof error);
    (void)ignored;
    // _exit skips the atexit handlers and the stdio flushing of the host's copied state.
    _exit(0);
  }
  close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    // Waits for the one int the intermediate writes, retrying when a signal interrupts the read.
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  int status = 0;
  // Reaping the intermediate keeps it from staying behind as a zombie.
  while (waitpid(intermediate, &status, 0) < 0 && errno == EINTR) {
  }
  // A short read means the intermediate ended without writing; this is reported as ECHILD.
  if (got != static_cast<ssize_t>(sizeof error)) return ECHILD;
  return error;
}

DWORD ExitCodeFromStatus(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  // Example: a child killed by SIGKILL (9) ends with 137.
  if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
  // A status that is neither an exit nor a signal gives 0.
  return 0;
}

}  // namespace shell_host
