// Files and outside programs in tests: reading and writing whole files, and running a program
// (python3, zip, unzip) without a shell to check what the code under test wrote.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Linux paths. ReadBytes gives "" for a missing file; WriteBytes creates missing folders.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// The same bytes for the same seed, so a failure can be repeated.
std::string RandomBytes(size_t size, unsigned seed);

struct CommandResult {
  int exitCode = -1;   // -1 when the program could not be started or did not exit normally
  std::string output;  // standard output and standard error together
};

// argv[0] is looked up on PATH; the program runs in folder when one is given.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& folder = {});

// The command lines (arguments joined by blanks) of running processes that mention text: what a
// test left running in its folder.
std::vector<std::string> ProcessesMentioning(const std::string& text);
