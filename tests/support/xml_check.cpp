// RunTool, XmllintAccepts, PythonEtree: external checks of written XML files.
#include "tests/support/xml_check.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

ToolRun RunTool(const std::vector<std::string>& argv) {
  ToolRun run;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    run.output = "cannot start " + argv[0];
    return run;
  }

  char block[4096];
  for (;;) {
    const ssize_t count = read(pipeFds[0], block, sizeof block);
    if (count > 0) {
      run.output.append(block, static_cast<size_t>(count));
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

::testing::AssertionResult XmllintAccepts(const std::string& linuxPath) {
  const ToolRun run = RunTool({"xmllint", "--noout", linuxPath});
  if (run.exitCode == 0 && run.output.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "xmllint exit " << run.exitCode << " on " << linuxPath << ": " << run.output;
}

std::string PythonEtree(const std::string& linuxPath, const std::string& expression) {
  static const char script[] =
      "import sys, xml.etree.ElementTree as ET\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "sys.stdout.buffer.write(str(eval(sys.argv[2])).encode('utf-8'))\n";
  const ToolRun run = RunTool({"python3", "-c", script, linuxPath, expression});
  if (run.exitCode != 0) return "<error: " + run.output + ">";
  return run.output;
}
