// Shared inside the shell stand-in only: splitting a Windows command line and starting the
// program it names.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace shell_host {

struct ProgramStart {
  std::string program;                 // Linux path of the file to run
  std::vector<std::string> arguments;  // argv, UTF-8, argv[0] included
  std::string directory;               // Linux path, empty for the caller's
};

// The Windows code of a failure, or 0.
DWORD ParseCommandLine(LPCTSTR applicationName, LPCTSTR commandLine, LPCTSTR currentDirectory,
                       ProgramStart& start);
// Linux path of a bare program name found along PATH, empty when none is there.
std::string FindOnPath(const std::string& name);
// errno of the start, or 0.
int SpawnChild(const ProgramStart& start, pid_t& pid);
int SpawnDetached(const ProgramStart& start);
// The Windows exit code for a waitpid status.
DWORD ExitCodeFromStatus(int status);

}  // namespace shell_host
