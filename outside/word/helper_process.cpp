// The helper child: spawning it on two pipes, the line protocol with a deadline per answer, and
// ending it (and the office it started) whatever state it is in.
#include "outside/word/helper_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace word {
namespace {

// The monotonic clock keeps deadlines unmoved when the wall clock is set.
long long NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A write that returns 0 counts as failure, so the loop cannot spin without progress.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

// Fields are joined with tabs and escaped so that each field stays on one line: {"a\tb", "c"}
// becomes the text a\tb, a real tab, c and a line break.
std::string EncodeLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += '\t';
    for (const char ch : fields[i]) {
      switch (ch) {
        case '\\':
          line += "\\\\";
          break;
        case '\t':
          line += "\\t";
          break;
        case '\n':
          line += "\\n";
          break;
        default:
          line += ch;
      }
    }
  }
  return line + '\n';
}

// Inverse of EncodeLine. The result always holds at least one field, so an empty line gives {""}
// and callers may read element 0; an unknown escape such as \x gives x, and a lone trailing
// backslash is kept as it is.
std::vector<std::string> DecodeLine(const std::string& line) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    if (ch == '\t') {
      fields.emplace_back();
    } else if (ch == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else {
      fields.back() += ch;
    }
  }
  return fields;
}

HelperProcess::HelperProcess(const std::vector<std::string>& argv) {
  int input[2];
  int output[2];
  // O_CLOEXEC keeps the parent's ends out of the child; dup2 onto 0 and 1 gives the child its own
  // ends as stdin and stdout without that flag.
  if (pipe2(input, O_CLOEXEC) != 0) return;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn does no PATH search, so argv[0] must be a full path; on failure m_pid stays -1 and
  // Running() is false.
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the child's ends so that reading sees end of file once the helper ends.
  close(input[0]);
  close(output[1]);
  if (failed != 0) {
    close(input[1]);
    close(output[0]);
    return;
  }
  m_pid = pid;
  m_toHelper = input[1];
  m_fromHelper = output[0];
}

HelperProcess::~HelperProcess() {
  Finish(0);
}

std::optional<std::vector<std::string>> HelperProcess::Call(const std::vector<std::string>& request,
                                                            int timeoutMs) {
  if (!Running()) return std::nullopt;
  // A helper that died must not take us with it through SIGPIPE.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  // The SIGPIPE disposition is set for the whole process for the length of the write, then the
  // previous one is put back.
  sigaction(SIGPIPE, &ignore, &previous);
  const bool sent = WriteAll(m_toHelper, EncodeLine(request));
  sigaction(SIGPIPE, &previous, nullptr);
  std::string line;
  // A failed send or a missing answer leaves the protocol out of step, so the helper is killed
  // rather than reused.
  if (!sent || !ReadLine(line, timeoutMs)) {
    Kill();
    return std::nullopt;
  }
  return DecodeLine(line);
}

// Lines already buffered are handed out first; bytes after the first line break stay in m_buffer
// for the next call. With timeoutMs 0 only a buffered line can be returned. End of file, an error
// or the deadline gives false.
bool HelperProcess::ReadLine(std::string& line, int timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  for (;;) {
    const size_t end = m_buffer.find('\n');
    if (end != std::string::npos) {
      line = m_buffer.substr(0, end);
      m_buffer.erase(0, end + 1);
      return true;
    }
    const long long left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd watch{m_fromHelper, POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char chunk[4096];
    const ssize_t got = read(m_fromHelper, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    m_buffer.append(chunk, static_cast<size_t>(got));
  }
}

// Finish(0), as the destructor calls it, reads nothing new and checks the child once; if it has
// not yet exited it is killed.
void HelperProcess::Finish(int timeoutMs) {
  if (!Running()) return;
  close(m_toHelper);
  m_toHelper = -1;
  // The helper closes its end of the pipe only by ending.
  std::string rest;
  // Answers still on their way are read and dropped until the helper closes its output by ending,
  // or the time is up.
  while (ReadLine(rest, timeoutMs)) {
  }
  Reap(timeoutMs);
}

// waitpid is polled every 10 ms up to the deadline; an error other than EINTR, such as ECHILD,
// also ends the wait.
void HelperProcess::Reap(int timeoutMs) {
  const long long deadline = NowMs() + timeoutMs;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == m_pid || (done < 0 && errno != EINTR)) break;
    if (NowMs() >= deadline) {
      Kill();
      return;
    }
    // The output pipe already reached its end, so the helper is about to be gone.
    pollfd none{-1, 0, 0};
    // poll with no descriptors serves as a 10 ms sleep.
    poll(&none, 0, 10);
  }
  m_pid = -1;
  if (m_fromHelper >= 0) close(m_fromHelper);
  m_fromHelper = -1;
}

void HelperProcess::Kill() {
  // A negative pid sends SIGKILL to every process of the office's group.
  if (m_officeGroup > 0) kill(-m_officeGroup, SIGKILL);
  m_officeGroup = 0;
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    int status = 0;
    // The blocking waitpid reaps the helper so that no zombie is left. A second Kill finds nothing
    // left to do.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  m_pid = -1;
  if (m_toHelper >= 0) close(m_toHelper);
  if (m_fromHelper >= 0) close(m_fromHelper);
  m_toHelper = m_fromHelper = -1;
}

}  // namespace word
