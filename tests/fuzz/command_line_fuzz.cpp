// The document tools' command line: the pieces of the input (split at NUL bytes) are the
// arguments after the program's name, as Linux hands them over. Only the parsing runs; no tool
// is started.
#include "document_tools/CommandLine.h"
#include "tests/fuzz/engine/fuzz_engine.h"

namespace {

void Run(std::string_view input) {
  const std::vector<std::string> arguments = fuzz::SplitAtNul(input);
  for (const char* folder : {"\\home\\anna\\Projekte", "\\"}) {
    BOOL preface = TRUE;
    const CStrings files = ParseCommandLine(arguments, folder, preface);
  }
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Target target;
  target.name = "command_line";
  target.run = Run;
  target.maxLength = 8 * 1024;
  target.tokens = {
      std::string(1, '\0'), "/NoVText",     "/novtext",         "/",    "\\",  "//", "..",
      "\xC3\xA4",           "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFF", ".rtf"};
  return fuzz::Main(argc, argv, target, FUZZ_CORPUS);
}
