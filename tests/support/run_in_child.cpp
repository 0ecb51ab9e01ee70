// RunInChild.
#include "tests/support/run_in_child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// The child never writes to the pipe. When it ends, however it ends, the kernel closes its write
// end, and poll on the read end returns before the deadline.
int RunInChild(const std::function<int()>& body, int deadlineSeconds) {
  int fds[2];
  if (pipe(fds) != 0) return -2;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    _exit(body());
  }
  close(fds[1]);
  // The pipe closes when the child ends, however it ends.
  pollfd ending{fds[0], POLLIN, 0};
  int ready;
  do {
    ready = poll(&ending, 1, deadlineSeconds * 1000);
  } while (ready < 0 && errno == EINTR);
  close(fds[0]);
  if (ready == 0) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (ready == 0) return -1;
  // A death by signal maps to 128 plus the signal number, so SIGSEGV (11) gives 139. A child
  // killed at the deadline is still reaped before -1 is returned.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
