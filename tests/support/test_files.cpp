// ReadBytes, WriteBytes, FileExists, RandomBytes, RunCommand, ProcessesMentioning.
#include "tests/support/test_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

// A missing or unreadable file leaves the stream failed, so both iterators are at the end and the
// result is "".
std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

// A 32-bit linear congruential step. Each byte takes the top 8 bits of the new state, because the
// low bits of such a generator repeat with short periods. Seed 0 gives the state 0x3C6EF35F, so
// the first byte is 0x3C.
std::string RandomBytes(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  // symlink_status makes a dangling symlink count as existing. Any error gives a status of none,
  // and so false.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& folder) {
  CommandResult result;
  int pipeFds[2];
  // An empty argv or a failed pipe leaves exitCode at -1 with empty output.
  if (argv.empty() || pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // stdout and stderr share the write end, so their output interleaves as written. Both original
  // pipe fds are closed in the child, so only those two hold the write end, and the parent reads
  // end of file once the program exits.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  // stdin is /dev/null, so a program that reads input gets end of file instead of the test's own
  // stdin.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must close its write end first, or read would never see end of file.
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t got = 0;
  while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0 || (got < 0 && errno == EINTR))
    if (got > 0) result.output.append(buffer, static_cast<size_t>(got));
  close(pipeFds[0]);
  // After a failed spawn no process holds the write end, so the read above ends at once with
  // nothing read.
  if (spawned != 0) return result;
  int status = 0;
  // A waitpid error other than EINTR, or an exit by signal, leaves exitCode at -1.
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return result;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

std::vector<std::string> ProcessesMentioning(const std::string& text) {
  std::vector<std::string> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (const dirent* entry = readdir(proc)) {
    // Only numeric entries under /proc are processes. The test program itself is included when its
    // own command line mentions text.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::string command = ReadBytes(std::string("/proc/") + entry->d_name + "/cmdline");
    for (char& ch : command) {
      // cmdline separates arguments with NULs and ends with one, so "zip\0-r\0out\0" becomes "zip
      // -r out " with a trailing blank.
      if (ch == '\0') ch = ' ';
    }
    if (command.find(text) != std::string::npos) found.push_back(command);
  }
  closedir(proc);
  return found;
}
