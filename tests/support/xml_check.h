// Checks a written XML file with tools outside our code: xmllint for well-formedness and
// python3's xml.etree for what another reader sees.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct ToolRun {
  int exitCode = -1;   // -1 when the program could not be started or did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs the program directly (no shell), found on PATH.
ToolRun RunTool(const std::vector<std::string>& argv);

// `xmllint --noout`: exit code 0 and no messages.
::testing::AssertionResult XmllintAccepts(const std::string& linuxPath);

// Evaluates a Python expression with `root` bound to the file's root element and gives its str()
// in UTF-8, or "<error: ...>" when python3 fails.
std::string PythonEtree(const std::string& linuxPath, const std::string& expression);
