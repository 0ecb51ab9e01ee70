// The mutation engine and the command line every driver shares.
#include "tests/fuzz/engine/fuzz_engine.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/base/messagebox.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"


namespace fuzz {

namespace {

// --- what a dying process writes --------------------------------------------------------------

// The input being run and where it goes if the process dies of it; plain data, so the signal
// handler and the sanitizer's callback can use them.
const char* g_input = nullptr;
// Byte count of the input at g_input; RunOne sets both, and WriteFinding writes exactly this many
// bytes, so a finding can hold NUL bytes.
size_t g_inputSize = 0;
// A fixed buffer rather than a std::string, so the signal handler reads it without allocating;
// SetFindingPath fills it before each run.
char g_findingPath[4096] = "";

// Uses only open, write and close, which may be called from a signal handler. It does nothing
// between runs, because RunOne clears g_input afterwards, and nothing before a path has been set.
void WriteFinding() {
  if (g_input == nullptr || g_findingPath[0] == '\0') return;
  const int fd = open(g_findingPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped; a zero or
  // failing write ends it and leaves a shorter file rather than looping forever.
  while (done < g_inputSize) {
    const ssize_t count = write(fd, g_input + done, g_inputSize - done);
    if (count <= 0) break;
    done += static_cast<size_t>(count);
  }
  close(fd);
  // sizeof counts the closing NUL, hence the minus one on the next line.
  static const char note[] = "fuzz: the failing input was written to ";
  [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, note, sizeof note - 1);
  ignored = write(STDERR_FILENO, g_findingPath, strlen(g_findingPath));
  ignored = write(STDERR_FILENO, "\n", 1);
}

// Installed for crash signals, and for SIGALRM, which RunOne's alarm raises when an input runs
// longer than the timeout.
void OnFatalSignal(int signal) {
  if (signal == SIGALRM) {
    static const char hang[] = "fuzz: an input ran past the timeout\n";
    [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, hang, sizeof hang - 1);
  }
  WriteFinding();
  // The default action then ends the process with the signal, as it would have without us.
  ::signal(signal, SIG_DFL);
  // A timeout ends the process as an abort. When SIGABRT is also caught here, that nested call
  // writes the same file once more and then dies with the default action.
  raise(signal == SIGALRM ? SIGABRT : signal);
}

// Given to std::set_terminate, so an exception that leaves target.run unhandled lands here; abort
// then goes through the SIGABRT path as well.
void OnTerminate() {
  static const char text[] = "fuzz: an exception escaped the parser\n";
  [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, text, sizeof text - 1);
  WriteFinding();
  abort();
}

// Must run after the target's setUp and before the first RunOne, so that every run is covered.
void InstallFindingWriters() {
  // Under a sanitizer its own handler reports a crash and then calls back; without one, the
  // signal handler writes the input. The address and the undefined-behaviour runtimes each
  // keep a callback of their own, and either may report, so every loaded one is told.
  bool sanitized = false;
  // Visits every loaded object. RTLD_NOLOAD only returns a handle to an object that is already
  // loaded and never loads one, and an empty name stands for the main program, which dlopen takes
  // as nullptr.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        void* library = dlopen(info->dlpi_name[0] != '\0' ? info->dlpi_name : nullptr,
                               RTLD_NOW | RTLD_NOLOAD);
        // Returning 0 keeps the iteration going, so an object that cannot be opened is skipped and
        // the rest are still asked.
        if (library == nullptr) return 0;
        using Setter = void (*)(void (*)(void));
        // Each sanitizer runtime that is present exports this setter; its callback runs after the
        // sanitizer has printed its report.
        if (auto set = reinterpret_cast<Setter>(dlsym(library, "__sanitizer_set_death_callback"))) {
          set(WriteFinding);
          *static_cast<bool*>(data) = true;
        }
        // Balances the reference the dlopen above took; the object stays loaded because
        // RTLD_NOLOAD found it already in memory.
        dlclose(library);
        return 0;
      },
      &sanitized);
  // Without a sanitizer, nothing else would save the input, so the crash signals themselves are
  // caught.
  if (!sanitized) {
    // A stack that overflowed leaves no room for the handler: it runs on a stack of its own.
    static char alternate[64 * 1024];
    // sigaltstack only registers the buffer; a handler uses it only when its flags ask for it.
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = sizeof alternate;
    sigaltstack(&stack, nullptr);
    // SA_ONSTACK is the flag that moves OnFatalSignal onto the buffer registered above.
    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_ONSTACK;
    // SIGABRT is in the list because failed assertions and OnTerminate end with abort().
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
      sigaction(signal, &action, nullptr);
  }
  // abort() is no sanitizer report, yet the drivers' own checks end with it.
  if (sanitized) ::signal(SIGABRT, OnFatalSignal);
  ::signal(SIGALRM, OnFatalSignal);
  // Set in both cases: an escaping exception is no signal, so neither path above would see it.
  std::set_terminate(OnTerminate);
}

// A box nobody answers takes the choice that changes nothing: "No" or "Cancel" where offered.
int QuietAnswer(HWND, LPCTSTR, LPCTSTR, UINT type) {
  // MB_TYPEMASK keeps only the button set and drops icon and default-button bits; for example,
  // MB_YESNO | MB_ICONQUESTION is answered with IDNO.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    // These buttons offer no Cancel, so Abort is taken.
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

// --- mutations ---------------------------------------------------------------------------------

using Random = std::mt19937_64;

// Uniform in [0, n). With n == 0 it returns 0, so a caller that indexes a container must check
// first that it is not empty.
size_t Below(Random& random, size_t n) {
  return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random);
}

// Small numbers are likelier: most good mutations change a little.
size_t SmallLength(Random& random, size_t most) {
  // The limit doubles with chance 2/3 per round while it is below most, and the result is drawn
  // from 1 to that limit. For most = 8, two doublings give a limit of 4 and a result from 1 to 4.
  // The result is never above most and is at least 1 whenever most is at least 1.
  size_t length = 1;
  while (length < most && Below(random, 3) != 0) length *= 2;
  return std::min(most, 1 + Below(random, length));
}

// Number texts for the text branch of InterestingNumber, which replaces a run of digits with one
// of them or inserts it.
const char* const kNumberTexts[] = {"0",
                                    "-1",
                                    "1",
                                    "-0",
                                    "255",
                                    "256",
                                    "65535",
                                    "65536",
                                    "32767",
                                    "-32768",
                                    "2147483647",
                                    "-2147483648",
                                    "2147483648",
                                    "4294967295",
                                    "4294967296",
                                    "1e308",
                                    "-1e308",
                                    "1e309",
                                    "1e-320",
                                    "nan",
                                    "inf",
                                    "-inf",
                                    "0.1",
                                    "1,5",
                                    "99999999999999999999",
                                    "0x7fffffff",
                                    "1.7976931348623157e308",
                                    "4.9e-324",
                                    "-9223372036854775808",
                                    "18446744073709551615",
                                    "000000000000000000001"};

// Values for the binary branch of InterestingNumber; with widths of 1 or 2 bytes, only their low
// bytes are written.
const uint32_t kNumberWords[] = {0,          1,          0x7F,       0x80,       0xFF,
                                 0x100,      0x7FFF,     0x8000,     0xFFFF,     0x10000,
                                 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x40000000};

// XORs one of the 8 bits of one byte; an empty input stays empty.
void FlipBit(std::string& data, Random& random) {
  if (data.empty()) return;
  data[Below(random, data.size())] ^= static_cast<char>(1u << Below(random, 8));
}

// Half the time the byte comes from kBytes, which holds bytes with meaning in markup and number
// syntax, otherwise any value; sizeof kBytes is its count because the elements are single bytes.
void SetByte(std::string& data, Random& random) {
  if (data.empty()) return;
  static const unsigned char kBytes[] = {0,   0xFF, 0x7F, 0x80, '<', '>', '"', '\\', '{', '}',
                                         '%', '\n', '\r', ' ',  '/', '0', '9', '-',  '.', ','};
  char& at = data[Below(random, data.size())];
  at = Below(random, 2) == 0 ? static_cast<char>(kBytes[Below(random, sizeof kBytes)])
                             : static_cast<char>(Below(random, 256));
}

// Inserts 1 to 64 random bytes. The position may equal size(), which appends, so this also works
// on empty input.
void InsertBytes(std::string& data, Random& random) {
  std::string bytes(SmallLength(random, 64), '\0');
  for (char& c : bytes) c = static_cast<char>(Below(random, 256));
  data.insert(Below(random, data.size() + 1), bytes);
}

// Because at < size(), at least one byte remains after it, and SmallLength erases between 1 and
// all of them.
void DeleteRange(std::string& data, Random& random) {
  if (data.empty()) return;
  const size_t at = Below(random, data.size());
  data.erase(at, SmallLength(random, data.size() - at));
}

// The copy goes to a position drawn independently of where it came from, so it can land before,
// inside or after the original.
void DuplicateRange(std::string& data, Random& random) {
  if (data.empty()) return;
  const size_t from = Below(random, data.size());
  const std::string piece = data.substr(from, SmallLength(random, data.size() - from));
  data.insert(Below(random, data.size() + 1), piece);
}

// A chunk many times over: deep nesting from an opening tag or brace, huge sizes from a row.
void RepeatChunk(std::string& data, Random& random, size_t maxLength) {
  if (data.empty()) return;
  const size_t from = Below(random, data.size());
  const std::string piece =
      data.substr(from, SmallLength(random, std::min<size_t>(data.size() - from, 256)));
  // No room at all, or a piece larger than the room, gives most == 0 and leaves the data
  // unchanged; the piece is never empty, so the division cannot be by zero.
  const size_t room = maxLength > data.size() ? maxLength - data.size() : 0;
  const size_t most = std::min<size_t>(room / piece.size(), 100000);
  if (most == 0) return;
  const size_t times =
      Below(random, 4) == 0 ? most : SmallLength(random, std::min<size_t>(most, 4096));
  std::string repeated;
  repeated.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) repeated += piece;
  // The copies go in at from, in front of the piece they were taken from.
  data.insert(from, repeated);
}

// Takes a piece of another corpus entry; which of two ways it is joined to the data is decided
// below.
void Splice(std::string& data, Random& random, const std::vector<std::string>& corpus) {
  const std::string& other = corpus[Below(random, corpus.size())];
  if (other.empty()) return;
  const size_t from = Below(random, other.size());
  const std::string piece = other.substr(from, SmallLength(random, other.size() - from));
  if (Below(random, 2) == 0) {
    // Our front, the other's back.
    data.resize(Below(random, data.size() + 1));
    data += other.substr(from);
  } else {
    data.insert(Below(random, data.size() + 1), piece);
  }
}

// The text branch widens the position to the digit run around it: leftwards over digits,
// rightwards over digits and dots. In "w=123.5;" with at = 4, start becomes 2 and end becomes 7,
// so "-1" gives "w=-1;". With no digit next to the position, start equals end and the text is
// inserted there.
void InterestingNumber(std::string& data, Random& random) {
  const size_t at = Below(random, data.size() + 1);
  if (Below(random, 2) == 0) {
    // As text, over a run of digits where one is near, else inserted.
    const std::string text = kNumberTexts[Below(random, std::size(kNumberTexts))];
    size_t start = at, end = at;
    while (start > 0 && isdigit(static_cast<unsigned char>(data[start - 1]))) --start;
    while (end < data.size() &&
           (isdigit(static_cast<unsigned char>(data[end])) || data[end] == '.'))
      ++end;
    data.replace(start, end - start, text);
    return;
  }
  // As binary, 1, 2 or 4 bytes, either byte order, written over what is there.
  uint32_t word = kNumberWords[Below(random, std::size(kNumberWords))];
  // A width of 1, 2 or 4 bytes.
  const size_t width = size_t{1} << Below(random, 3);
  // In one case of four the value is negated in two's complement.
  if (Below(random, 4) == 0) word = ~word + 1;
  unsigned char bytes[4];
  const bool bigEndian = Below(random, 2) == 0;
  for (size_t i = 0; i < width; ++i) {
    // For example, 0x80 with width 2 written big-endian gives the bytes 00 80, and little-endian
    // gives 80 00.
    const size_t shift = 8 * (bigEndian ? width - 1 - i : i);
    bytes[i] = static_cast<unsigned char>(word >> shift);
  }
  for (size_t i = 0; i < width; ++i) {
    // Bytes that fall past the end are appended, so an input can also grow here.
    if (at + i < data.size()) {
      data[at + i] = static_cast<char>(bytes[i]);
    } else {
      data += static_cast<char>(bytes[i]);
    }
  }
}

// Keeps a prefix of any length from empty to the whole input.
void Truncate(std::string& data, Random& random) {
  data.resize(Below(random, data.size() + 1));
}

// The tokens are the target's own plus the dictionary's, as Main merges them.
void InsertToken(std::string& data, Random& random, const std::vector<std::string>& tokens) {
  if (tokens.empty()) return;
  data.insert(Below(random, data.size() + 1), tokens[Below(random, tokens.size())]);
}

// --- command line ------------------------------------------------------------------------------

struct Options {
  // Together with the iteration number, this fixes each mutated input.
  unsigned long long seed = 1;
  unsigned long long iterations = 1000;
  // The first iteration number. With the same corpus, --seed N --from I --iterations 1 repeats
  // exactly the input named …-seedN-iterationI.
  unsigned long long from = 0;
  // When above zero, the run stops by time and the iteration count is ignored.
  double seconds = 0;
  // Seconds allowed per input, passed to alarm; 0 means no alarm is set.
  unsigned timeout = 60;
  // Paths from --corpus; when empty, Main uses the list that was compiled in.
  std::vector<std::string> corpus;
  std::string findings = ".";
  // Files given without an option; when any are given, each runs once and no mutation takes place.
  std::vector<std::string> replay;
};

[[noreturn]] void Usage(const char* program, const std::string& problem) {
  fprintf(stderr,
          "%s: %s\nusage: %s [--seed N] [--iterations N | --seconds N] [--from N]\n"
          "       [--corpus PATH]... [--findings DIR] [--timeout SECONDS] [FILE...]\n",
          program, problem.c_str(), program);
  // Exit status 2, the same as a bad dictionary in Main.
  exit(2);
}

unsigned long long Number(const char* program, const char* option, const char* text) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = strtoull(text, &end, 10);
  // Refuses overflow (ERANGE), an empty text, trailing characters and a leading '-', which
  // strtoull would otherwise accept and wrap into a huge value; "-1" and "12x" both end in Usage.
  if (errno != 0 || end == text || *end != '\0' || *text == '-')
    Usage(program, std::string(option) + " takes a number, not \"" + text + "\"");
  return value;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // value() takes the next argument and moves i past it, so an option's value is never read as
    // an option itself.
    const bool hasValue = i + 1 < argc;
    auto value = [&]() -> const char* {
      if (!hasValue) Usage(argv[0], arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--seed") {
      options.seed = Number(argv[0], "--seed", value());
    } else if (arg == "--iterations") {
      options.iterations = Number(argv[0], "--iterations", value());
    } else if (arg == "--from") {
      options.from = Number(argv[0], "--from", value());
    } else if (arg == "--seconds") {
      options.seconds = static_cast<double>(Number(argv[0], "--seconds", value()));
    } else if (arg == "--timeout") {
      options.timeout = static_cast<unsigned>(Number(argv[0], "--timeout", value()));
    } else if (arg == "--corpus") {
      options.corpus.push_back(value());
    } else if (arg == "--findings") {
      options.findings = value();
    } else if (arg.starts_with("--")) {
      Usage(argv[0], "unknown option " + arg);
    } else {
      // Any argument that does not start with "--", including one like "-x", counts as a file to
      // replay.
      options.replay.push_back(arg);
    }
  }
  return options;
}

// The files of each path, a folder's in name order so the corpus does not depend on the file
// system.
std::vector<std::string> CorpusFiles(const std::vector<std::string>& paths) {
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    if (!std::filesystem::is_directory(path)) {
      if (!std::filesystem::is_regular_file(path))
        throw std::runtime_error("no corpus file " + path);
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inFolder;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.is_regular_file()) inFolder.push_back(entry.path().string());
    }
    std::sort(inFolder.begin(), inFolder.end());
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}

// g_input points into the caller's string, which stays alive for the whole call; clearing it
// afterwards keeps a crash outside any run from writing a stale finding.
void RunOne(const Target& target, const std::string& input, unsigned timeout) {
  g_input = input.data();
  g_inputSize = input.size();
  alarm(timeout);
  target.run(input);
  alarm(0);
  g_input = nullptr;
}

// snprintf cuts a path that is too long to fit the buffer and always ends it with a NUL.
void SetFindingPath(const std::string& path) {
  snprintf(g_findingPath, sizeof g_findingPath, "%s", path.c_str());
}

}  // namespace

// The four 32-bit halves of seed and iteration seed the generator, so one pair always gives the
// same input. An empty corpus starts from empty data, and each input gets between 1 and 8
// mutations.
std::string Mutate(const std::vector<std::string>& corpus, const Target& target,
                   unsigned long long seed, unsigned long long iteration) {
  std::seed_seq sequence{static_cast<unsigned>(seed), static_cast<unsigned>(seed >> 32),
                         static_cast<unsigned>(iteration), static_cast<unsigned>(iteration >> 32)};
  Random random(sequence);
  std::string data = corpus.empty() ? std::string() : corpus[Below(random, corpus.size())];
  const size_t steps = SmallLength(random, 8);
  for (size_t step = 0; step < steps; ++step) {
    // Eleven cases: 7 and 8 give numbers twice the weight, case 5 repeats a chunk only one time in
    // four and flips a bit otherwise, and the default is case 10.
    switch (Below(random, 11)) {
      case 0:
        FlipBit(data, random);
        break;
      case 1:
        SetByte(data, random);
        break;
      case 2:
        InsertBytes(data, random);
        break;
      case 3:
        DeleteRange(data, random);
        break;
      case 4:
        DuplicateRange(data, random);
        break;
      case 5:
        if (Below(random, 4) == 0)
          RepeatChunk(data, random, target.maxLength);
        else
          FlipBit(data, random);
        break;
      case 6:
        Splice(data, random, corpus);
        break;
      case 7:
      case 8:
        InterestingNumber(data, random);
        break;
      case 9:
        if (Below(random, 3) == 0)
          Truncate(data, random);
        else
          DeleteRange(data, random);
        break;
      default:
        InsertToken(data, random, target.tokens);
        break;
    }
  }
  // RepeatChunk respects the limit, but other mutations can grow the data past it, so the result
  // is cut here.
  if (data.size() > target.maxLength) data.resize(target.maxLength);
  return data;
}

std::vector<std::string> ReadDictionary(const std::string& path) {
  std::vector<std::string> pieces;
  const std::string text = ReadBytes(path);
  size_t number = 0;
  for (size_t start = 0; start < text.size();) {
    // find returns npos when the last line has no newline; taking the minimum makes that line end
    // at the text's end.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    const size_t first = line.find_first_not_of(" \t\r");
    // Blank lines and lines whose first non-space character is '#' are skipped.
    if (first == std::string::npos || line[first] == '#') continue;
    const size_t open = line.find('"');
    const size_t close = line.find_last_of('"');
    // The piece lies between the first and the last quote on the line; a line with just one quote
    // is an error that names the file and line.
    if (open == std::string::npos || close == open)
      throw std::runtime_error(path + ":" + std::to_string(number) + ": no quoted piece");
    std::string piece;
    for (size_t i = open + 1; i < close; ++i) {
      if (line[i] != '\\') {
        piece += line[i];
      } else if (i + 1 < close && (line[i + 1] == '\\' || line[i + 1] == '"')) {
        piece += line[++i];
      } else if (i + 3 < close && line[i + 1] == 'x' && isxdigit(static_cast<unsigned char>(line[i + 2])) &&
                 isxdigit(static_cast<unsigned char>(line[i + 3]))) {
        piece += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": a bad escape");
      }
    }
    pieces.push_back(piece);
  }
  return pieces;
}

// Uses TMPDIR when it is set and not empty, and /tmp otherwise.
std::string ScratchPath(const std::string& name) {
  const char* folder = getenv("TMPDIR");
  return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/" + name;
}

// n NUL bytes give n + 1 parts, and empty input gives one empty part; "a\0\0b" gives "a", "" and
// "b".
std::vector<std::string> SplitAtNul(std::string_view input) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = input.find('\0', start);
    // When no NUL remains, npos as the length takes the rest of the input.
    parts.emplace_back(input.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

int Main(int argc, char** argv, const Target& target, std::string_view corpus) {
  const Options options = ParseOptions(argc, argv);
  // Programs under test never show a window on the person's desktop, and boxes answer at once.
  setenv("VEX_PRESENTER", "headless", 1);
  SetMessageBoxHook(QuietAnswer);
  // Registry, known folders and temporary files of the run stay in a folder of its own.
  TempEnvironment environment;
  // setUp runs after the temporary environment exists and before the crash handlers are installed.
  if (target.setUp) target.setUp();
  InstallFindingWriters();
  std::error_code error;
  // The error is ignored: when the folder cannot be made, writing the finding fails quietly in
  // WriteFinding.
  std::filesystem::create_directories(options.findings, error);
  const std::string findings = std::filesystem::absolute(options.findings).string();

  if (!options.replay.empty()) {
    for (const std::string& path : options.replay) {
      // Findings in replay mode are named after the replayed file, so one cannot overwrite another
      // file's finding unless both have the same name.
      SetFindingPath(findings + "/replayed-" + std::filesystem::path(path).filename().string());
      RunOne(target, ReadBytes(path), options.timeout);
    }
    printf("%s: %zu file(s) ran\n", target.name, options.replay.size());
    return 0;
  }

  std::vector<std::string> seeds;
  std::vector<std::string> paths = options.corpus;
  if (paths.empty()) {
    for (size_t start = 0; start < corpus.size();) {
      // The built-in corpus is a list of paths separated by '|'.
      const size_t bar = std::min(corpus.find('|', start), corpus.size());
      paths.emplace_back(corpus.substr(start, bar - start));
      start = bar + 1;
    }
  }
  for (const std::string& file : CorpusFiles(paths)) seeds.push_back(ReadBytes(file));
  // A copy, so that the dictionary's pieces can be added without changing the caller's target.
  Target withDictionary = target;
  if (target.dictionary != nullptr) {
    try {
      for (std::string& piece : ReadDictionary(target.dictionary))
        withDictionary.tokens.push_back(std::move(piece));
    } catch (const std::runtime_error& error) {
      fprintf(stderr, "%s: %s\n", argv[0], error.what());
      return 2;
    }
  }

  // The seeds as they are first: a finding kept in the corpus is checked on every run.
  for (size_t i = 0; i < seeds.size(); ++i) {
    // A finding from a seed is named by its index in the sorted list of corpus files.
    SetFindingPath(findings + "/" + target.name + "-seed-" + std::to_string(i));
    RunOne(target, seeds[i], options.timeout);
  }

  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  unsigned long long count = 0;
  for (unsigned long long iteration = options.from;; ++iteration) {
    // With a time limit, the clock is read only every 64 executions, starting at the first;
    // otherwise the count decides. Iteration numbers start at --from, while count starts at zero.
    if (options.seconds > 0 ? (count % 64 == 0 && elapsed() >= options.seconds)
                            : count >= options.iterations)
      break;
    const std::string input = Mutate(seeds, withDictionary, options.seed, iteration);
    SetFindingPath(findings + "/" + target.name + "-seed" + std::to_string(options.seed) +
                   "-iteration" + std::to_string(iteration));
    RunOne(target, input, options.timeout);
    ++count;
  }
  const double seconds = elapsed();
  // The guard avoids dividing by zero when no measurable time has passed.
  printf("%s: seed %llu, %llu executions in %.1f s (%.0f/s), %zu corpus files, no finding\n",
         target.name, options.seed, count, seconds, seconds > 0 ? count / seconds : 0.0,
         seeds.size());
  return 0;
}

}  // namespace fuzz
