// A call that might block, run where a test can give up on it: a child process with a deadline.
#pragma once

#include <functional>

// Runs body in a child process and returns its exit code; -1 (and the child killed) when it has
// not ended within the deadline, as a call that blocks would not.
int RunInChild(const std::function<int()>& body, int deadlineSeconds = 60);
