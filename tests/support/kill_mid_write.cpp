/*
 * Runs a save in a forked child whose file-size limit is the given byte count, so the write
 * crossing it raises SIGXFSZ and the handler reports through a pipe, then sleeps. The constructor
 * waits up to a minute for that report, and Kill sends SIGKILL and reaps the child, leaving a
 * half-written file.
 */
#include "tests/support/kill_mid_write.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Write end of the pipe, set only in the child before the handler is installed.
int g_stoppedPipe = -1;

// Runs inside the write that went past the limit: tells the parent, then waits to be killed.
void StopInsideWrite(int) {
  const char stopped = 's';
  [[maybe_unused]] const ssize_t ignored = write(g_stoppedPipe, &stopped, 1);
  for (;;) pause();
}

}  // namespace

WriterStoppedInsideWrite::WriterStoppedInsideWrite(const std::function<void()>& save, off_t bytes) {
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return;
  }
  m_child = fork();
  if (m_child == 0) {
    close(fds[0]);
    g_stoppedPipe = fds[1];
    struct sigaction action {};
    action.sa_handler = StopInsideWrite;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
    // Soft and hard limits are both set: with bytes 100, a save writes 100 bytes before the next
    // write raises SIGXFSZ.
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
    save();
    _exit(0);
  }
  // With the parent's write end closed, a child that exits without stopping closes the pipe, so
  // poll returns and the read gives zero instead of blocking.
  close(fds[1]);
  if (m_child < 0) {
    close(fds[0]);
    ADD_FAILURE() << "fork failed";
    return;
  }
  // The child either stops in its write (a byte comes) or ends (the pipe closes).
  pollfd waiting{fds[0], POLLIN, 0};
  int ready;
  do {
    ready = poll(&waiting, 1, 60000);
  } while (ready < 0 && errno == EINTR);
  char stopped = 0;
  m_stopped = ready == 1 && read(fds[0], &stopped, 1) == 1;
  close(fds[0]);
  EXPECT_TRUE(m_stopped) << "the save ended before it wrote " << bytes << " bytes";
}

WriterStoppedInsideWrite::~WriterStoppedInsideWrite() {
  Kill();
}

bool WriterStoppedInsideWrite::Kill() {
  if (m_child <= 0) return false;
  kill(m_child, SIGKILL);
  int status = 0;
  while (waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
  }
  m_child = -1;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

bool KillInsideWrite(const std::function<void()>& save, off_t bytes) {
  WriterStoppedInsideWrite writer(save, bytes);
  return writer.Kill() && writer.stopped();
}
