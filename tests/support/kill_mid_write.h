// A save killed half-way, as a crash or a power cut leaves it: a child process does the writing
// and stops inside a write at a point the test chooses by size, where it is killed with SIGKILL.
#pragma once

#include <sys/types.h>

#include <functional>

class WriterStoppedInsideWrite {
 public:
  // Forks a child that runs save with its files limited to bytes bytes; the write that would go
  // past the limit stops the child inside it. Returns once the child has stopped there (stopped()
  // true) or has ended before (false, with a test failure).
  WriterStoppedInsideWrite(const std::function<void()>& save, off_t bytes);
  ~WriterStoppedInsideWrite();  // kills the child if it still runs
  WriterStoppedInsideWrite(const WriterStoppedInsideWrite&) = delete;
  WriterStoppedInsideWrite& operator=(const WriterStoppedInsideWrite&) = delete;

  bool stopped() const { return m_stopped; }
  // Kills the child with SIGKILL and waits for it; true when that signal ended it.
  bool Kill();

 private:
  pid_t m_child = -1;
  bool m_stopped = false;
};

// The whole of it: true when the child stopped inside its write and was killed there.
bool KillInsideWrite(const std::function<void()>& save, off_t bytes);
