// Ten RTF result documents converted to PDF by the document tool Marrow (one run, one office,
// every step the tool takes: open, fields, save, export, close) and, in the same process, by the
// office's own batch conversion `soffice --headless --convert-to pdf` on the same ten files.
// The peer runs once untimed first, so its profile is set up; Marrow makes a fresh private
// office each run, as it always does. Both start from the pristine files each iteration.
// Run alone with --benchmark_filter=Office.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kDocuments = 10;

// A result document as the suite writes them: heading, a date field, a text with umlauts and a
// table of member results whose length grows with the index.
std::string ResultDocument(int index) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
      "{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\n"
      "\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1134\n"
      "{\\pard\\plain\\b\\f1\\fs32 Position " +
      std::to_string(index + 1) +
      ": Tragwerksnachweis\\par}\n"
      "{\\pard\\plain\\f0\\fs24 Stand: {\\field{\\*\\fldinst DATE \\\\@ \"dd.MM.yyyy\"}"
      "{\\fldrslt 01.01.2000}}\\par}\n"
      "{\\pard\\plain\\f0\\fs24 Pr\\'fcfung der Standsicherheit f\\'fcr St\\'fctzen und "
      "Tr\\'e4ger nach Norm.\\par}\n";
  const int rows = 40 + 30 * index;
  for (int row = 0; row < rows; ++row) {
    rtf += "\\trowd\\trgaph70\\cellx1400\\cellx3000\\cellx4600\\cellx6200\\cellx7800\\cellx9000\n";
    rtf += "\\pard\\intbl\\f0\\fs20 St\\'fctze " + std::to_string(row + 1) + "\\cell ";
    for (int column = 0; column < 4; ++column) {
      const double value = ((row * 37 + column * 11 + index * 5) % 997) / 7.0 - 40.0;
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", value);
      rtf += text;
      rtf += "\\cell ";
    }
    rtf += (row % 5 == 0 ? "nicht erf\\'fcllt" : "erf\\'fcllt");
    rtf += "\\cell\\row\n";
  }
  return rtf + "\\pard\\par}\n";
}

struct Fixture {
  fs::path base = fs::temp_directory_path() / "vex_bench_office";
  fs::path pristine = base / "pristine";
  std::vector<std::string> names;

  Fixture() {
    fs::remove_all(base);
    fs::create_directories(pristine);
    for (int i = 0; i < kDocuments; ++i) {
      names.push_back("Pos" + std::to_string(i + 1) + ".rtf");
      std::ofstream(pristine / names.back(), std::ios::binary) << ResultDocument(i);
    }
  }
  ~Fixture() {
    std::error_code ignored;
    fs::remove_all(base, ignored);
  }

  // The pristine documents copied into a fresh folder.
  fs::path FreshCopy(const char* folder) const {
    const fs::path target = base / folder;
    fs::remove_all(target);
    fs::create_directories(target);
    for (const std::string& name : names) fs::copy_file(pristine / name, target / name);
    return target;
  }

  int PdfCount(const fs::path& folder) const {
    int count = 0;
    for (const std::string& name : names)
      count += fs::exists(folder / (name.substr(0, name.size() - 4) + ".pdf")) ? 1 : 0;
    return count;
  }
};

Fixture& Documents() {
  static Fixture fixture;
  return fixture;
}

// Runs the program in the folder without a display, so no tool hands its documents to a
// viewer; the exit code, or -1.
int Run(const std::vector<std::string>& argv, const fs::path& folder) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "DISPLAY=", 8) != 0 &&
        std::strncmp(*entry, "WAYLAND_DISPLAY=", 16) != 0)
      environment.emplace_back(*entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int failed = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Times the program on fresh copies of the documents, in the folder named.
void TimeConversions(benchmark::State& state, const std::vector<std::string>& argv,
                     const char* folderName) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder = Documents().FreshCopy(folderName);
    state.ResumeTiming();
    const int exitCode = Run(argv, folder);
    state.PauseTiming();
    if (exitCode != 0 || Documents().PdfCount(folder) != kDocuments)
      state.SkipWithError("not every document became a PDF");
    state.ResumeTiming();
  }
  state.counters["documents"] = kDocuments;
}

void OfficeMarrow(benchmark::State& state) {
  std::vector<std::string> argv{VEX_PROGRAM_DIR "/Marrow"};
  argv.insert(argv.end(), Documents().names.begin(), Documents().names.end());
  TimeConversions(state, argv, "marrow");
}

void OfficeConvertTo(benchmark::State& state) {
  const std::string profile =
      "-env:UserInstallation=file://" + (Documents().base / "profile").string();
  std::vector<std::string> argv{"soffice", "--headless",   "--norestore",
                                profile,   "--convert-to", "pdf"};
  argv.insert(argv.end(), Documents().names.begin(), Documents().names.end());
  Run(argv, Documents().FreshCopy("convert"));
  TimeConversions(state, argv, "convert");
}

BENCHMARK(OfficeMarrow)
    ->Name("Office/10 RTF to PDF/marrow")
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
BENCHMARK(OfficeConvertTo)
    ->Name("Office/10 RTF to PDF/soffice convert-to")
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
