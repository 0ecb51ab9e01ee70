// The hive file behind the calls: the tree kept between calls against files changed behind the
// process's back, names found among thousands, deep keys, damage that cannot be moved aside.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

#include "tests/platform/registry/registry_fixture.h"
#include "tests/support/repeated_text.h"
#include "tests/support/run_in_child.h"

namespace {

namespace fs = std::filesystem;

LONG OpenAndClose(HKEY root, const char* path) {
  HKEY key = nullptr;
  LONG result = RegOpenKeyEx(root, path, 0, KEY_READ, &key);
  if (result == ERROR_SUCCESS) RegCloseKey(key);
  return result;
}

// A value of Software\VEX as a text, or the error.
std::string ReadV(const char* name = "v") {
  HKEY key = nullptr;
  LONG result = RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\VEX", 0, KEY_READ, &key);
  if (result != ERROR_SUCCESS) return "error " + std::to_string(result);
  std::string text = RegistryTest::GetBytes(key, name);
  RegCloseKey(key);
  return text;
}

// The bytes of the hive moved aside in folder, or "none".
std::string MovedAside(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("HKEY_CURRENT_USER.hive.damaged-"))
      return ReadBytes(entry.path().string());
  }
  return "none";
}

void SetTimes(const std::string& path, const struct stat& from) {
  const timespec times[2] = {from.st_atim, from.st_mtim};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
}

std::string HiveWithV(const std::string& text) {
  std::string hex;
  for (unsigned char ch : text + '\0') {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", ch);
    hex += pair;
  }
  return "VEX registry hive 1\nK\tSoftware\\VEX\t0\t\nV\tv\t1\t" + hex + "\n";
}

// The hive file's escaping of a name, as the independent reader writes it too.
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char ch : text) {
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", ch);
    out += ch < 0x20 || ch == '%' || ch >= 0x7F ? std::string(escape) : std::string(1, char(ch));
  }
  return out;
}

// A seeded tree of keys and values made through the calls: chains deep enough that their paths
// outgrow the whole-path lines, keys with hundreds of subkeys, names of any byte a name may hold.
class RandomHive {
 public:
  struct Key {
    std::string path;  // below the root, "\\" between names
    std::vector<std::pair<std::string, std::string>> values;
  };

  explicit RandomHive(unsigned seed) : m_random(seed) {}

  // path by value: growing m_keys moves the path it came from.
  void Grow(HKEY parent, const std::string path, int depth) {
    const int width = depth < 2 ? 4 : Pick(0, 9) == 0 ? Pick(100, 300) : Pick(0, 2);
    for (int i = 0; i < width && m_keys.size() < 400; ++i) {
      const std::string name = Name();
      HKEY key = nullptr;
      ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(parent, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                              nullptr, &key, nullptr));
      m_keys.push_back({path.empty() ? name : path + "\\" + name, {}});
      for (int v = Pick(0, 2); v > 0; --v) {
        std::string data(static_cast<size_t>(Pick(0, 6)), '\0');
        for (char& byte : data) byte = static_cast<char>(Pick(0, 255));
        const std::string valueName = Name();
        ASSERT_EQ(ERROR_SUCCESS, RegistryTest::SetBytes(key, valueName.c_str(), REG_BINARY, data));
        m_keys.back().values.emplace_back(valueName, data);
      }
      // Few of a wide key's subkeys go on down; most of a narrow one's do.
      if (depth < 60 && (depth < 2 || Pick(0, 99) < (width >= 100 ? 2 : 90)))
        Grow(key, m_keys.back().path, depth + 1);
      RegCloseKey(key);
    }
  }

  const std::vector<Key>& keys() const { return m_keys; }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

  // Any byte but the backslash and zero, made unique by a number after a "#" the rest lacks.
  std::string Name() {
    std::string name(static_cast<size_t>(Pick(0, 1) == 1 ? Pick(200, 245) : Pick(1, 12)), 'x');
    for (char& ch : name) {
      do ch = static_cast<char>(Pick(1, 255));
      while (ch == '\\' || ch == '#');
    }
    return name + "#" + std::to_string(++m_made);
  }

  std::mt19937 m_random;
  std::vector<Key> m_keys;
  int m_made = 0;
};

}  // namespace

// The tree read last serves the next call only while the file is the same; whatever another
// program does to the file shows at the next call.
TEST_F(RegistryTest, TheKeptHiveFollowsEveryChangeOfItsFile) {
  const std::string hive = HivePath("HKEY_CURRENT_USER");
  const struct {
    const char* what;
    std::function<void()> change;
    std::string expected;
    const char* name = "v";
  } cases[] = {
      {"another process sets a value",
       [&] {
         const std::string command =
             std::string(VEX_REGISTRY_CHILD_WRITER) + " 'Software\\VEX' w 1 neu1";
         ASSERT_EQ(0, std::system(command.c_str()));
       },
       std::string("neu1", 5), "w0"},
      {"rewritten in place to the same size, its times put back",
       [&] {
         struct stat before;
         ASSERT_EQ(0, stat(hive.c_str(), &before));
         WriteBytes(hive, HiveWithV("neu2"));
         SetTimes(hive, before);
       },
       std::string("neu2", 5)},
      {"replaced by a file of the same size with the old file's times",
       [&] {
         struct stat before;
         ASSERT_EQ(0, stat(hive.c_str(), &before));
         WriteBytes(hive + ".new", HiveWithV("neu3"));
         SetTimes(hive + ".new", before);
         fs::rename(hive + ".new", hive);
       },
       std::string("neu3", 5)},
      {"emptied", [&] { WriteBytes(hive, ""); }, "error 2"},
      {"removed", [&] { fs::remove(hive); }, "error 2"},
      {"damaged", [&] { WriteBytes(hive, "VEX registry hive 1\nX\n"); }, "error 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(hive, HiveWithV("alt1"));
    ASSERT_EQ(std::string("alt1", 5), ReadV());
    ASSERT_EQ(std::string("alt1", 5), ReadV());
    testing::internal::CaptureStderr();
    c.change();
    EXPECT_EQ(c.expected, ReadV(c.name));
    testing::internal::GetCapturedStderr();
  }
}

// A save that fails leaves the calls seeing what the file holds, not the change it could not
// save.
TEST_F(RegistryTest, ASaveThatFailsIsNotSeenAfterwards) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\VEX");
  ASSERT_EQ(ERROR_SUCCESS, SetText(key, "v", "alt"));
  // The temporary file's name taken by a folder: the new file cannot be written.
  const std::string blocked = HivePath("HKEY_CURRENT_USER") + ".tmp" + std::to_string(getpid());
  fs::create_directories(blocked);
  EXPECT_NE(ERROR_SUCCESS, SetText(key, "v", "neu"));
  EXPECT_NE(ERROR_SUCCESS, SetText(key, "w", "neu"));
  EXPECT_NE(ERROR_SUCCESS, RegDeleteValue(key, "v"));
  EXPECT_EQ(std::string("alt", 4), GetBytes(key, "v"));
  EXPECT_EQ("error 2", GetBytes(key, "w"));
  fs::remove(blocked);
  EXPECT_EQ(ERROR_SUCCESS, SetText(key, "w", "neu"));
  EXPECT_EQ(std::string("alt", 4), GetBytes(key, "v"));
  EXPECT_EQ(std::string("neu", 4), GetBytes(key, "w"));
}

// Thousands of subkeys and values under one key: each found in any spelling, also after
// deletions have moved the ones behind them up, and enumerated in creation order.
TEST_F(RegistryTest, ManyNamesAreFoundInAnySpellingAfterDeletions) {
  const int count = 3000;
  std::string text = "VEX registry hive 1\nK\tSoftware\\VEX\t0\t\n";
  for (int i = 0; i < count; ++i) text += "V\tWert\xe4" + std::to_string(i) + "\t4\t00000000\n";
  for (int i = 0; i < count; ++i) text += "K\tSoftware\\VEX\\Schl\xfc" "ssel" + std::to_string(i) + "\t0\t\n";
  WriteBytes(HivePath("HKEY_CURRENT_USER"), text);

  HKEY key = Open(HKEY_CURRENT_USER, "SOFTWARE\\vex");
  for (int deleted : {0, 1500, count - 1}) {
    const std::string name = "WERT\xc4" + std::to_string(deleted);
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValue(key, name.c_str()));
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteKey(key, ("SCHL\xdcSSEL" + std::to_string(deleted)).c_str()));
  }
  for (int i = 0; i < count; ++i) {
    const bool gone = i == 0 || i == 1500 || i == count - 1;
    const std::string value = "wert\xe4" + std::to_string(i);
    EXPECT_EQ(gone ? "error 2" : std::string(4, '\0'), GetBytes(key, value.c_str())) << i;
    const std::string subkey = "schl\xfcSSEL" + std::to_string(i);
    EXPECT_EQ(gone ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS, OpenAndClose(key, subkey.c_str())) << i;
  }
  // Set again in another spelling: a value keeps that spelling and goes to the end.
  ASSERT_EQ(ERROR_SUCCESS, SetBytes(key, "WERT\xc4" "1500", REG_DWORD, std::string(4, '\1')));
  char name[64];
  DWORD chars = sizeof name;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumValue(key, count - 3, name, &chars, nullptr, nullptr, nullptr,
                                        nullptr));
  EXPECT_EQ("WERT\xc4" "1500", std::string(name, chars));
  chars = sizeof name;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumValue(key, 1499, name, &chars, nullptr, nullptr, nullptr,
                                        nullptr));
  EXPECT_EQ("Wert\xe4" "1501", std::string(name, chars));
  chars = sizeof name;
  ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyEx(key, 1499, name, &chars, nullptr, nullptr, nullptr,
                                        nullptr));
  EXPECT_EQ("Schl\xfc" "ssel1501", std::string(name, chars));
  EXPECT_EQ(std::string(4, '\1'), GetBytes(key, "wert\xe4" "1500"));
}

// A key at Windows' full depth of the longest names adds its own name to the file, not its
// whole path on every line: the file stays as large as what it holds, an independent reader
// finds every key, and a file written with whole paths as before reads.
TEST_F(RegistryTest, ADeepKeyAddsOnlyItsOwnNameToTheFile) {
  std::string level(255, 'n');
  std::string path;
  for (int depth = 0; depth < 512; ++depth) {
    level[0] = static_cast<char>('a' + depth % 26);
    path += (depth == 0 ? "" : "\\") + level;
  }
  // The lower half made below a key opened half way down.
  const size_t half = path.size() / 2 / 256 * 256;
  HKEY upper = Create(HKEY_CURRENT_USER, path.substr(0, half - 1).c_str());
  HKEY deepest = Create(upper, path.substr(half).c_str());
  ASSERT_EQ(ERROR_SUCCESS, SetText(deepest, "v", "tief"));
  ASSERT_EQ(ERROR_SUCCESS, SetText(Create(HKEY_CURRENT_USER, "Software\\VEX"), "v", "flach"));

  const std::string hive = HivePath("HKEY_CURRENT_USER");
  const uintmax_t size = fs::file_size(hive);
  EXPECT_LT(size, 2 * 512 * 256u) << "the file holds 512 names of 256 bytes";
  // The old form, with whole paths: what Python reads, and what earlier files hold.
  const std::string whole = PythonReading(hive);
  EXPECT_NE(std::string::npos, whole.find("K\t" + path + "\t")) << whole.substr(0, 200);
  EXPECT_NE(std::string::npos, whole.find("\nV\tv\t1\t7469656600\nK\tSoftware\t"));
  EXPECT_GT(whole.size(), 30000000u);

  setenv("VEX_REGISTRY_DIR", (env().root() + "/old").c_str(), 1);
  WriteBytes(env().root() + "/old/HKEY_CURRENT_USER.hive", whole);
  EXPECT_EQ(std::string("flach", 6), ReadV());
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key));
  EXPECT_EQ(std::string("tief", 5), GetBytes(key, "v"));
  // Written again in the new form, which reads the same.
  ASSERT_EQ(ERROR_SUCCESS, SetText(key, "w", "neu"));
  RegCloseKey(key);
  EXPECT_LT(fs::file_size(env().root() + "/old/HKEY_CURRENT_USER.hive"), 2 * 512 * 256u);
  const std::string again = PythonReading(env().root() + "/old/HKEY_CURRENT_USER.hive");
  EXPECT_NE(std::string::npos, again.find("K\t" + path + "\t"));
  EXPECT_NE(std::string::npos, again.find("\nV\tw\t1\t6e657500\n"));
}

// Key lines that name their parent by depth, read by the store and by Python alike.
TEST_F(RegistryTest, KeyLinesBelowAnEarlierKeyRead) {
  const struct {
    const char* what;
    std::string lines;  // after the header
    const char* path;   // of the key whose "v" is "ja"; null: the file is damaged
  } cases[] = {
      {"below the root", "K\t\\0\\A\t0\t\nV\tv\t1\t6a6100\n", "A"},
      {"below a whole path", "K\tA\\B\t0\t\nK\t\\2\\C\t0\t\nV\tv\t1\t6a6100\n", "A\\B\\C"},
      {"a path below an ancestor",
       "K\tA\\B\\C\t0\t\nK\t\\1\\D\\E\t0\t\nV\tv\t1\t6a6100\n", "A\\D\\E"},
      {"an existing key in another case",
       "K\tA\\B\t0\t\nK\tX\t0\t\nK\t\\0\\a\\b\t0\t\nV\tv\t1\t6a6100\n", "A\\B"},
      {"trailing backslashes", "K\tA\\\t0\t\nK\t\\1\\B\\\t0\t\nV\tv\t1\t6a6100\n", "A\\B"},
      {"a depth below the previous key", "K\tA\t0\t\nK\t\\2\\B\t0\t\n", nullptr},
      {"a depth before any key", "K\t\\1\\B\t0\t\n", nullptr},
      {"no name", "K\tA\t0\t\nK\t\\1\\\t0\t\n", nullptr},
      {"no depth", "K\t\\\\A\t0\t\n", nullptr},
      {"a depth that is no number", "K\t\\+1\\A\t0\t\n", nullptr},
      {"no name after the depth", "K\t\\0\t0\t\n", nullptr},
      {"an empty part", "K\t\\0\\A\\\\B\t0\t\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = env().root() + "/" + c.what;
    setenv("VEX_REGISTRY_DIR", folder.c_str(), 1);
    const std::string text = "VEX registry hive 1\n" + c.lines;
    WriteBytes(folder + "/HKEY_CURRENT_USER.hive", text);
    const std::string python = PythonReading(folder + "/HKEY_CURRENT_USER.hive");
    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyEx(HKEY_CURRENT_USER, c.path != nullptr ? c.path : "A", 0,
                                     KEY_READ, &key);
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.path == nullptr) {
      EXPECT_EQ(0u, python.rfind("damaged at line", 0)) << python;
      EXPECT_NE(std::string::npos, said.find("is damaged")) << said;
      EXPECT_EQ(text, MovedAside(folder));
      continue;
    }
    ASSERT_EQ(ERROR_SUCCESS, opened);
    EXPECT_EQ(std::string("ja", 3), GetBytes(key, "v"));
    RegCloseKey(key);
    EXPECT_NE(std::string::npos,
              python.find("K\t" + std::string(c.path) + "\t0\t\nV\tv\t1\t6a6100\n"))
        << python;
  }
}

// Without its lock a damaged hive cannot be moved aside: every call says it is damaged, the
// file stays as it is, and standard error says so once. A sound hive reads all the same.
TEST_F(RegistryTest, ADamagedHiveWhoseLockCannotBeTakenStaysAndIsReportedOnce) {
  const struct {
    const char* what;
    std::function<void(const std::string& lock)> block;
  } cases[] = {
      {"the lock's name taken by a folder",
       [](const std::string& lock) { fs::create_directories(lock); }},
      {"the lock a link into a missing folder",
       [](const std::string& lock) { fs::create_symlink("missing/HKEY_CURRENT_USER.lock", lock); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = env().root() + "/" + c.what;
    setenv("VEX_REGISTRY_DIR", folder.c_str(), 1);
    const std::string hive = folder + "/HKEY_CURRENT_USER.hive";
    fs::create_directories(folder);
    c.block(folder + "/HKEY_CURRENT_USER.lock");

    WriteBytes(hive, HiveWithV("ja"));
    EXPECT_EQ(std::string("ja", 3), ReadV());

    const std::string damaged = "VEX registry hive 1\nK\tSoftware\\VEX\t0\t\nV\tv\n";
    WriteBytes(hive, damaged);
    testing::internal::CaptureStderr();
    for (int call = 0; call < 3; ++call) {
      EXPECT_EQ(ERROR_BADDB, OpenAndClose(HKEY_CURRENT_USER, "Software\\VEX"));
      EXPECT_EQ(ERROR_BADDB, OpenAndClose(HKEY_CURRENT_USER, ""));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_NE(std::string::npos, said.find(hive + " is damaged (line 3)")) << said;
    EXPECT_EQ(damaged, ReadBytes(hive));
    EXPECT_EQ("none", MovedAside(folder));
  }
}

// Something at the hive's name that is no file, as a slip of the user's or a tool can leave: a
// named pipe would hold every call waiting for a writer, a link to an endless device would be read
// until memory ran out. Reading and writing fail at once, and the thing stays as it is.
TEST_F(RegistryTest, AHiveThatIsNoFileFailsEveryCallAtOnce) {
  const struct {
    const char* what;
    std::function<void(const std::string& hive)> make;
    fs::file_type type;
  } cases[] = {
      {"a named pipe", [](const std::string& hive) { ASSERT_EQ(0, mkfifo(hive.c_str(), 0600)); },
       fs::file_type::fifo},
      {"a link to an endless device",
       [](const std::string& hive) { fs::create_symlink("/dev/zero", hive); },
       fs::file_type::symlink},
      {"a folder", [](const std::string& hive) { fs::create_directories(hive); },
       fs::file_type::directory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = env().root() + "/" + c.what;
    setenv("VEX_REGISTRY_DIR", folder.c_str(), 1);
    fs::create_directories(folder);
    const std::string hive = folder + "/HKEY_CURRENT_USER.hive";
    c.make(hive);
    EXPECT_EQ(0, RunInChild(
                     [] {
                       HKEY key = nullptr;
                       const bool read = RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ,
                                                      &key) == ERROR_REGISTRY_IO_FAILED;
                       const bool written =
                           RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0,
                                          KEY_ALL_ACCESS, nullptr, &key,
                                          nullptr) == ERROR_REGISTRY_IO_FAILED;
                       return (read ? 0 : 1) | (written ? 0 : 2);
                     },
                     20));
    EXPECT_EQ(c.type, fs::symlink_status(hive).type());
  }
}

// Seeded deep and wide trees written through the calls: the independent reader finds every key
// and value at its whole path, and the store reads that whole-path form back and writes it again
// in its own form, which the reader sees as the same tree.
TEST_F(RegistryTest, DeepAndWideHivesReadTheSameInTheIndependentReader) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::string folder = env().root() + "/" + std::to_string(seed);
    setenv("VEX_REGISTRY_DIR", folder.c_str(), 1);
    RandomHive tree(seed);
    ASSERT_NO_FATAL_FAILURE(tree.Grow(HKEY_CURRENT_USER, "", 0));
    const std::string whole = PythonReading(folder + "/HKEY_CURRENT_USER.hive");
    size_t at = 0;
    for (const RandomHive::Key& key : tree.keys()) {
      // In the order made: depth first, subkeys and values as they were created.
      at = whole.find("\nK\t" + Escaped(key.path) + "\t", at);
      ASSERT_NE(std::string::npos, at) << Escaped(key.path).substr(0, 200);
      std::string lines;
      for (const auto& [name, data] : key.values) {
        std::string hex;
        for (unsigned char byte : data) {
          char pair[3];
          std::snprintf(pair, sizeof pair, "%02x", byte);
          hex += pair;
        }
        lines += "V\t" + Escaped(name) + "\t3\t" + hex + "\n";
      }
      const size_t values = whole.find('\n', at + 1) + 1;
      EXPECT_EQ(lines, whole.substr(values, lines.size()));
    }
    EXPECT_GE(tree.keys().size(), 400u);
    // Well past the length from which a path is no longer written whole.
    size_t longest = 0;
    for (const RandomHive::Key& key : tree.keys())
      longest = std::max(longest, Escaped(key.path).size());
    EXPECT_GT(longest, 3000u);

    // The reader's whole-path form, read by the store and written anew in its own.
    setenv("VEX_REGISTRY_DIR", (folder + "/again").c_str(), 1);
    WriteBytes(folder + "/again/HKEY_CURRENT_USER.hive", whole);
    ASSERT_EQ(ERROR_SUCCESS, SetText(Create(HKEY_CURRENT_USER, "Software\\VEX"), "v", "neu"));
    const std::string again = PythonReading(folder + "/again/HKEY_CURRENT_USER.hive");
    // Past the root's line, whose time the write changed: the same keys, and the new one last.
    const std::string added = "K\tSoftware\t";
    ASSERT_NE(std::string::npos, again.rfind(added));
    EXPECT_EQ(whole.substr(whole.find('\n', whole.find("\nK\t") + 1)),
              again.substr(again.find('\n', again.find("\nK\t") + 1),
                           whole.size() - whole.find('\n', whole.find("\nK\t") + 1)));
    EXPECT_LT(fs::file_size(folder + "/again/HKEY_CURRENT_USER.hive"), whole.size());
  }
}
