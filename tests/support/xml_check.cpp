// XmllintAccepts, PythonEtree: external checks of written XML files.
#include "tests/support/xml_check.h"

#include "tests/support/test_files.h"

::testing::AssertionResult XmllintAccepts(const std::string& linuxPath) {
  // The output holds stderr as well, so any message from xmllint fails the check even with exit
  // code 0.
  const CommandResult run = RunCommand({"xmllint", "--noout", linuxPath});
  if (run.exitCode == 0 && run.output.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "xmllint exit " << run.exitCode << " on " << linuxPath << ": " << run.output;
}

std::string PythonEtree(const std::string& linuxPath, const std::string& expression) {
  // The script takes the path as sys.argv[1] and the expression as sys.argv[2], evaluated with
  // root in scope. It writes UTF-8 bytes directly, so the locale's encoding of stdout plays no
  // part.
  static const char script[] =
      "import sys, xml.etree.ElementTree as ET\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "sys.stdout.buffer.write(str(eval(sys.argv[2])).encode('utf-8'))\n";
  const CommandResult run = RunCommand({"python3", "-c", script, linuxPath, expression});
  // On success the output is exactly str() of the value, with no trailing newline. On failure it
  // is whatever python3 printed, such as a traceback.
  if (run.exitCode != 0) return "<error: " + run.output + ">";
  return run.output;
}
