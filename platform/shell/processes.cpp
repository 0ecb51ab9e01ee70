// CreateProcess, CreateDetachedProcess, WaitForSingleObject, GetExitCodeProcess, CloseHandle,
// EnumThreadWindows.
#include "platform/shell/processes.h"

#include <errno.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/shell/host_files.h"
#include "platform/shell/process_start.h"

namespace {

// ended and exitCode cache what the reaping waitpid reported, since a pid can be waited for only
// once.
struct ChildProcess {
  pid_t pid = 0;
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
};

// A process handle and its thread handle share one child.
struct ProcessHandle {
  // Shared, so the child record outlives either handle and is reaped once, through whichever
  // handle polls first.
  std::shared_ptr<ChildProcess> child;
};

// Holds every handle this file has allocated. Lookup checks against it, so a foreign or closed
// HANDLE is refused rather than dereferenced.
std::unordered_set<ProcessHandle*>& LiveHandles() {
  static std::unordered_set<ProcessHandle*> handles;
  return handles;
}

// Children whose handles were all closed while they still ran.
std::vector<pid_t>& Unwaited() {
  static std::vector<pid_t> children;
  return children;
}

// Non-blocking. A pid leaves the list once waitpid returns it, or reports ECHILD because it was
// reaped elsewhere; a pid still running stays for the next call.
void ReapUnwaited() {
  auto& children = Unwaited();
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) {
                                  int status = 0;
                                  const pid_t result = waitpid(pid, &status, WNOHANG);
                                  return result == pid || (result < 0 && errno == ECHILD);
                                }),
                 children.end());
}

ProcessHandle* Lookup(HANDLE handle) {
  auto* process = static_cast<ProcessHandle*>(handle);
  return LiveHandles().count(process) != 0 ? process : nullptr;
}

// One waitpid; true once the child has ended.
bool Poll(ChildProcess& child, bool block) {
  if (child.ended) return true;
  int status = 0;
  pid_t result;
  do {
    result = waitpid(child.pid, &status, block ? 0 : WNOHANG);
  } while (result < 0 && errno == EINTR);
  // A result of 0 comes only from WNOHANG while the child still runs.
  if (result == 0) return false;
  child.ended = true;
  // ECHILD: the host reaps children itself (SIGCHLD ignored); the code is lost.
  child.exitCode = result == child.pid ? shell_host::ExitCodeFromStatus(status) : 0;
  return true;
}

ULONGLONG NowMilliseconds() {
  struct timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The monotonic clock keeps a change of wall time from stretching or cutting a wait short.
  return static_cast<ULONGLONG>(now.tv_sec) * 1000u + static_cast<ULONGLONG>(now.tv_nsec) / 1000000u;
}

}  // namespace

BOOL CreateProcess(LPCTSTR applicationName, LPTSTR commandLine, LPSECURITY_ATTRIBUTES,
                   LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID environment, LPCTSTR currentDirectory,
                   LPSTARTUPINFO, LPPROCESS_INFORMATION processInformation) {
  // Each process call first reaps children whose handles were all closed.
  ReapUnwaited();
  if (processInformation == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Only the inherited environment can be passed on.
  if (environment != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  shell_host::ProgramStart start;
  const DWORD parseError = shell_host::ParseCommandLine(applicationName, commandLine, currentDirectory, start);
  if (parseError != ERROR_SUCCESS) {
    SetLastError(parseError);
    return FALSE;
  }
  pid_t pid = 0;
  const int error = shell_host::SpawnChild(start, pid);
  if (error != 0) {
    SetLastError(shell_host::WindowsErrorFromErrno(error));
    return FALSE;
  }
  // Handles are made only after a successful spawn, so a failure leaves nothing to close.
  auto child = std::make_shared<ChildProcess>();
  child->pid = pid;
  auto* process = new ProcessHandle{child};
  auto* thread = new ProcessHandle{child};
  LiveHandles().insert(process);
  LiveHandles().insert(thread);
  processInformation->hProcess = process;
  processInformation->hThread = thread;
  processInformation->dwProcessId = static_cast<DWORD>(pid);
  processInformation->dwThreadId = static_cast<DWORD>(pid);
  return TRUE;
}

BOOL CreateDetachedProcess(LPCTSTR commandLine, LPCTSTR currentDirectory) {
  shell_host::ProgramStart start;
  const DWORD parseError = shell_host::ParseCommandLine(nullptr, commandLine, currentDirectory, start);
  if (parseError != ERROR_SUCCESS) {
    SetLastError(parseError);
    return FALSE;
  }
  const int error = shell_host::SpawnDetached(start);
  if (error != 0) {
    SetLastError(shell_host::WindowsErrorFromErrno(error));
    return FALSE;
  }
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  ReapUnwaited();
  ProcessHandle* process = Lookup(handle);
  if (process == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  ChildProcess& child = *process->child;
  if (milliseconds == INFINITE) {
    // A blocking Poll returns only once waitpid has reported the child ended or failed. Either
    // case counts as signalled, so its result is not checked.
    Poll(child, true);
    return WAIT_OBJECT_0;
  }
  // Example: a 50 ms wait polls, then sleeps 1, 2, 4, 8, 16 and 20 ms, then 20 ms again until the
  // deadline, each sleep cut to the time left.
  const ULONGLONG deadline = NowMilliseconds() + milliseconds;
  long pause = 1;
  for (;;) {
    if (Poll(child, false)) return WAIT_OBJECT_0;
    const ULONGLONG now = NowMilliseconds();
    if (now >= deadline) return WAIT_TIMEOUT;
    const long left = static_cast<long>(deadline - now);
    // min caps the sleep at 20 ms, so tv_nsec stays below one second.
    const struct timespec step{0, std::min(pause, left) * 1000000L};
    nanosleep(&step, nullptr);
    pause = std::min(pause * 2, 20L);
  }
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
  ReapUnwaited();
  ProcessHandle* process = Lookup(handle);
  if (process == nullptr || exitCode == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // While the child runs, exitCode remains STILL_ACTIVE.
  Poll(*process->child, false);
  *exitCode = process->child->exitCode;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  ProcessHandle* process = Lookup(handle);
  if (process == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  LiveHandles().erase(process);
  // The pointer is moved out before delete, so use_count then counts only the handles still open.
  std::shared_ptr<ChildProcess> child = std::move(process->child);
  delete process;
  // Only the last handle of a child still running queues its pid. A child that had ended was
  // already reaped by Poll.
  if (child.use_count() == 1 && !Poll(*child, false)) Unwaited().push_back(child->pid);
  ReapUnwaited();
  return TRUE;
}

BOOL EnumThreadWindows(DWORD, WNDENUMPROC, LPARAM) { return FALSE; }
