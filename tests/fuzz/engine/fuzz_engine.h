// A small seeded mutation fuzzer: a driver names a target that takes one input, and the engine
// feeds it the corpus files as they are, then mutated copies of them. Every run follows from its
// seed, and each iteration from the seed and its number alone, so a finding repeats with
// `--seed S --from N --iterations 1`.
//
// A driver catches only what its parser documents to throw; anything else ends the process, and
// the engine writes the input that did it beside the findings (a crash, a sanitizer report, an
// escaped exception, or an input that runs past --timeout).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Target {
  const char* name = "";
  // One input, the same way the program would meet it.
  std::function<void(std::string_view input)> run;
  // Once, inside the run's own registry and temporary folder, before the first input.
  std::function<void()> setUp;
  // Pieces of the format that mutations insert (tags, control words, keywords).
  std::vector<std::string> tokens;
  // A file of more such pieces, one a line as other fuzzers' dictionaries hold them: an optional
  // name and "=", then the piece in double quotes with \\, \" and \xNN escapes; "#" starts a
  // comment. Null for none.
  const char* dictionary = nullptr;
  // The longest input a mutation builds.
  size_t maxLength = 64 * 1024;
};

// The command line of every driver:
//   --seed N         the run's seed (default 1)
//   --iterations N   mutated inputs to run (default 1000)
//   --from N         the number of the first iteration (default 0)
//   --seconds N      run until N seconds have passed instead of a count
//   --corpus PATH    a seed file or a folder of them; repeatable. Without one, the driver's own
//                    corpus: its paths separated by "|".
//   --findings DIR   where an input that fails is written (default ".")
//   --timeout N      seconds one input may take before it counts as a hang (default 60)
//   FILE...          runs just these files once each, to repeat a finding
// Returns the process's exit code.
int Main(int argc, char** argv, const Target& target, std::string_view corpus);

// The mutation of one iteration: deterministic in (seed, iteration) and the corpus.
std::string Mutate(const std::vector<std::string>& corpus, const Target& target,
                   unsigned long long seed, unsigned long long iteration);

// The pieces of a dictionary file (Target::dictionary); throws std::runtime_error naming the
// line that is not one.
std::vector<std::string> ReadDictionary(const std::string& path);

// A path of the process's own temporary folder for the driver's files, the same on every call.
std::string ScratchPath(const std::string& name);

// Splits the input at NUL bytes: several texts from one input (arguments, a format and a text).
std::vector<std::string> SplitAtNul(std::string_view input);

}  // namespace fuzz
