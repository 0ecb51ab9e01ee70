// The store behind the registry calls: names, order, exact bytes, files, other processes.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/platform/registry/registry_fixture.h"
#include "tests/support/kill_mid_write.h"
#include "tests/support/repeated_text.h"

// Passed to posix_spawn so the child writer runs with this test's own environment.
extern char** environ;

namespace {

// Every name an enumeration gives, from index 0 until it fails.
template <class Enumerate>
std::vector<std::string> Names(HKEY key, Enumerate enumerate) {
  // Collects names from index 0 until the first code other than success, so any error also ends
  // the list; a comparison then shows the shortened list.
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // Reset on each pass, because the call overwrites it with the length of the name it returned.
    DWORD chars = sizeof name;
    if (enumerate(key, index, name, &chars) != ERROR_SUCCESS) return names;
    // chars excludes the terminator, so the name is copied without it.
    names.emplace_back(name, chars);
  }
}

std::vector<std::string> ValueNames(HKEY key) {
  return Names(key, [](HKEY k, DWORD i, LPSTR name, LPDWORD chars) {
    return RegEnumValue(k, i, name, chars, nullptr, nullptr, nullptr, nullptr);
  });
}

std::vector<std::string> SubkeyNames(HKEY key) {
  return Names(key, [](HKEY k, DWORD i, LPSTR name, LPDWORD chars) {
    return RegEnumKeyEx(k, i, name, chars, nullptr, nullptr, nullptr, nullptr);
  });
}

// Reads the whole file as bytes; a missing file gives an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Spawns the child writer with subkey, prefix, count and text as its arguments. countText stays
// alive until posix_spawn has used argv. A failed spawn yields -1, which WaitForExit turns into -1
// as well.
pid_t StartWriter(const char* subkey, const char* prefix, int count, const char* text) {
  std::string countText = std::to_string(count);
  const char* argv[] = {VEX_REGISTRY_CHILD_WRITER, subkey, prefix,
                        countText.c_str(),         text,   nullptr};
  pid_t pid = 0;
  int result = posix_spawn(&pid, VEX_REGISTRY_CHILD_WRITER, nullptr, nullptr,
                           const_cast<char* const*>(argv), environ);
  EXPECT_EQ(0, result);
  return result == 0 ? pid : -1;
}

// Returns -1 for a failed spawn, a failed wait, or an end by signal; otherwise the child's exit
// status, which the tests expect to be 0.
int WaitForExit(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirSpelling) {
  HKEY written = Create(HKEY_CURRENT_USER, "Software\\VEX\\pylon2005\\Höhe");
  ASSERT_EQ(ERROR_SUCCESS, SetText(written, "AngleUnit", "1"));

  // Every part of the path uses a different case from the one created, including the non-ASCII
  // letter.
  HKEY read = Open(HKEY_CURRENT_USER, "software\\vex\\PYLON2005\\HÖHE");
  EXPECT_EQ(std::string("1", 2), GetBytes(read, "angleunit"));
  // Enumeration gives the spelling from creation, not the one used to open.
  EXPECT_EQ(std::vector<std::string>{"AngleUnit"}, ValueNames(read));
  EXPECT_EQ(std::vector<std::string>{"Höhe"},
            SubkeyNames(Open(HKEY_CURRENT_USER, "SOFTWARE\\vex\\Pylon2005")));

  // Writing through another spelling changes the one value, not a second one.
  ASSERT_EQ(ERROR_SUCCESS, SetText(read, "ANGLEUNIT", "2"));
  // The value keeps its first spelling after the write through "ANGLEUNIT".
  EXPECT_EQ(std::vector<std::string>{"AngleUnit"}, ValueNames(written));
  EXPECT_EQ(std::string("2", 2), GetBytes(written, "AngleUnit"));
}

TEST_F(RegistryTest, EnumerationFollowsCreationAndRewritingKeepsTheIndex) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\VEX\\Order");
  for (const char* name : {"zeta", "alpha", "mid"})
    ASSERT_EQ(ERROR_SUCCESS, SetText(key, name, name));
  Create(key, "second");
  Create(key, "first");

  // A caller rewrites each value while it enumerates them.
  for (DWORD index = 0;; ++index) {
    char name[64];
    DWORD chars = sizeof name;
    if (RegEnumValue(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != 0) break;
    ASSERT_EQ(ERROR_SUCCESS, SetText(key, name, "rewritten"));
  }
  // Creation order, not alphabetical order.
  EXPECT_EQ((std::vector<std::string>{"zeta", "alpha", "mid"}), ValueNames(key));
  EXPECT_EQ(std::string("rewritten", 10), GetBytes(key, "alpha"));
  // Subkeys also keep creation order: "second" was made first.
  EXPECT_EQ((std::vector<std::string>{"second", "first"}), SubkeyNames(key));

  // The delete matches case-insensitively and moves the later values up one index.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValue(key, "ZETA"));
  EXPECT_EQ((std::vector<std::string>{"alpha", "mid"}), ValueNames(key));
}

TEST_F(RegistryTest, ValuesKeepTypeAndBytesExactly) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  // The rows mix zero, high, '%', newline and tab bytes. They also cover an empty value, a type
  // number outside the named ones, a name with Latin-1 bytes, '%' and a tab, and the empty name of
  // the default value.
  const Case cases[] = {
      {"binary", REG_BINARY, std::string("\x00\xff\x25\x0a\x09\x80", 6)},
      {"dword", REG_DWORD, std::string("\x01\x00\x00\x00", 4)},
      {"multi", REG_MULTI_SZ, std::string("a\0bc\0\0", 6)},
      {"empty", REG_BINARY, std::string()},
      {"unknown type", 99, std::string("x")},
      {"Gr\xfc\xdf"
       "e %41\ttab",
       REG_SZ, std::string("\xe4\xf6\xfc", 4)},
      {"", REG_SZ, std::string("default", 8)},
  };
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\VEX\\Bytes");
  for (const Case& c : cases) ASSERT_EQ(ERROR_SUCCESS, SetBytes(key, c.name, c.type, c.bytes));

  // A fresh read-only handle, so the reads do not depend on the writing handle.
  HKEY reopened = Open(HKEY_CURRENT_USER, "Software\\VEX\\Bytes", KEY_READ);
  for (const Case& c : cases) {
    // This starting type differs from every row's type, so the check proves the query wrote the
    // type.
    DWORD type = 0xdeadbeef;
    EXPECT_EQ(c.bytes, GetBytes(reopened, c.name, &type)) << c.name;
    EXPECT_EQ(c.type, type) << c.name;
  }
  // A null name reaches the same default value as the empty name.
  EXPECT_EQ(std::string("default", 8), GetBytes(reopened, nullptr));
  // The calls may answer from the hive they read last; the file itself keeps every byte too.
  const std::string python = PythonReading(HivePath("HKEY_CURRENT_USER"));
  EXPECT_NE(std::string::npos, python.find("\nV\tbinary\t3\t00ff250a0980\n")) << python;
  EXPECT_NE(std::string::npos, python.find("\nV\tGr%FC%DFe %2541%09tab\t1\te4f6fc00\n"));
  EXPECT_NE(std::string::npos, python.find("\nV\t\t1\t64656661756c7400\n"));
  EXPECT_NE(std::string::npos, python.find("\nV\tunknown type\t99\t78\n"));
  // The file itself stays plain ASCII text.
  for (unsigned char ch : ReadFile(HivePath("HKEY_CURRENT_USER")))
    ASSERT_TRUE(ch == '\n' || ch == '\t' || (ch >= 0x20 && ch < 0x7f)) << int(ch);
}

// Each root is stored in a file named after it, even one that holds only a key; lock files are
// ignored. Any temporary file left by a save would appear in the list.
TEST_F(RegistryTest, EachRootHasAFileOfItsOwnAndNoTemporaryFileStays) {
  SetText(Create(HKEY_CURRENT_USER, "Software\\VEX"), "where", "user");
  SetText(Create(HKEY_LOCAL_MACHINE, "Software\\VEX"), "where", "machine");
  Create(HKEY_CLASSES_ROOT, ".vex");

  EXPECT_EQ(std::string("user", 5), GetBytes(Open(HKEY_CURRENT_USER, "Software\\VEX"), "where"));
  EXPECT_EQ(std::string("machine", 8),
            GetBytes(Open(HKEY_LOCAL_MACHINE, "Software\\VEX"), "where"));
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(env().registryDir())) {
    std::string name = entry.path().filename().string();
    // Names shorter than ".lock" are kept without comparing.
    if (name.size() < 5 || name.substr(name.size() - 5) != ".lock") files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ((std::vector<std::string>{"HKEY_CLASSES_ROOT.hive", "HKEY_CURRENT_USER.hive",
                                      "HKEY_LOCAL_MACHINE.hive"}),
            files);
}

TEST_F(RegistryTest, CreateMakesEveryLevelAndReportsWhetherTheKeyWasNew) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // The trailing separator is accepted, and all three levels are created in one call.
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyEx(HKEY_CURRENT_USER, "A\\B\\C\\", 0, const_cast<char*>("Klasse"), 0,
                           KEY_ALL_ACCESS, nullptr, &key, &disposition));
  EXPECT_EQ(REG_CREATED_NEW_KEY, disposition);
  RegCloseKey(key);
  // Same path in another case: the key opens, and its disposition says so.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, "a\\b\\c", 0, nullptr, 0,
                                          KEY_ALL_ACCESS, nullptr, &key, &disposition));
  EXPECT_EQ(REG_OPENED_EXISTING_KEY, disposition);

  char keyClass[16];
  // Counts start at 9 so the check proves the call wrote 0; classChars goes in as the buffer size.
  DWORD classChars = sizeof keyClass, subkeys = 9, values = 9;
  FILETIME written{};
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(key, keyClass, &classChars, nullptr, &subkeys, nullptr,
                                           nullptr, &values, nullptr, nullptr, nullptr, &written));
  RegCloseKey(key);
  // The class comes from the first create, although the reopening call passed none; classChars
  // returns without the terminator.
  EXPECT_EQ("Klasse", std::string(keyClass, classChars));
  EXPECT_EQ(0u, subkeys);
  EXPECT_EQ(0u, values);
  // A Windows file time of today: after 2020-01-01 (132223104000000000).
  uint64_t time = (uint64_t(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  EXPECT_GT(time, 132223104000000000ull);
  // Intermediate levels are real keys: A holds B alone.
  EXPECT_EQ(std::vector<std::string>{"B"}, SubkeyNames(Open(HKEY_CURRENT_USER, "A")));
}

// Longest lengths are in characters without the terminator: "subkey7" gives 7 and "a longer name"
// 13. The data maximum is 300 bytes.
TEST_F(RegistryTest, QueryInfoGivesCountsAndLongestSizes) {
  HKEY key = Create(HKEY_CURRENT_USER, "Info");
  SetBytes(key, "short", REG_BINARY, "12");
  SetBytes(key, "a longer name", REG_BINARY, std::string(300, 'x'));
  Create(key, "sub");
  Create(key, "subkey7");
  DWORD subkeys = 0, longestSubkey = 0, values = 0, longestName = 0, longestData = 0;
  ASSERT_EQ(ERROR_SUCCESS,
            RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr,
                            &values, &longestName, &longestData, nullptr, nullptr));
  EXPECT_EQ(2u, subkeys);
  EXPECT_EQ(7u, longestSubkey);
  EXPECT_EQ(2u, values);
  EXPECT_EQ(13u, longestName);
  EXPECT_EQ(300u, longestData);
}

// The key is opened before the child writes. The child's value must show through it, so an open
// handle reads what another process saved later. The child names values by prefix and index, here
// "fromChild0".
TEST_F(RegistryTest, AValueWrittenByAChildProcessIsReadThroughAKeyOpenedBefore) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\VEX\\Shared");
  ASSERT_EQ(0, WaitForExit(StartWriter("Software\\VEX\\Shared", "fromChild", 1, "hallo")));
  EXPECT_EQ(std::string("hallo", 6), GetBytes(key, "fromChild0"));
}

// Every writer starts before any is waited for, so six processes save at once. Each adds 15
// distinct names, 90 in all; a lost change would lower the count.
TEST_F(RegistryTest, WritersInSeveralProcessesLoseNoChange) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\VEX\\Busy");
  const char* prefixes[] = {"a", "b", "c", "d", "e", "f"};
  const int perWriter = 15;
  std::vector<pid_t> writers;
  for (const char* prefix : prefixes)
    writers.push_back(StartWriter("Software\\VEX\\Busy", prefix, perWriter, prefix));
  for (pid_t pid : writers) EXPECT_EQ(0, WaitForExit(pid));

  DWORD values = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, &values, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::size(prefixes) * perWriter, values);
}

namespace {

// The files beside the hive whose names start with the hive's file name, without the lock.
std::vector<std::string> FilesBesideHive(const std::string& dir, const std::string& hive) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(hive, 0) == 0 && name != hive + ".lock") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// A damaged file must not take every setting of its root with it: its bytes go aside, standard
// error says so once, and the root works again at once, empty.
TEST_F(RegistryTest, ADamagedFileIsMovedAsideAndTheRootStartsEmpty) {
  std::filesystem::create_directories(env().registryDir());
  // Each text below holds one kind of damage. A\0B needs its length of 29 given, since the literal
  // holds a NUL: 20 header bytes and 9 for the line.
  const std::string deepPath = Repeated("a\\", 512) + "a";  // 513 levels
  const std::string damaged[] = {
      "not a hive\n",
      "VEX registry hive 1\nV\tname\t1\t00\n",           // a value before any key
      "VEX registry hive 1\nK\t\t0\t\nV\tname\t1\t0\n",  // odd number of hex digits
      "VEX registry hive 1\nK\tA\\\\B\t0\t\n",           // empty key name
      "VEX registry hive 1\nK\t\tsoon\t\n",
      "VEX registry hive 1\nK\t%zz\t0\t\n",
      "VEX registry hive 1\nK\t\t0\t\ngarbage\n",
      "VEX registry hive 1\nK\t" + std::string(256, 'n') + "\t0\t\n",  // a name too long
      "VEX registry hive 1\nK\t" + deepPath + "\t0\t\n",               // deeper than Windows goes
      // Names no call could give: every walk through the keys would open the parent instead.
      "VEX registry hive 1\nK\tA%00B\t0\t\n",
      std::string("VEX registry hive 1\nK\tA\0B\t0\t\n", 29),
      "VEX registry hive 1\nK\tA\t0\t\nV\tv%00\t1\t00\n",
      // A million levels in 2 MB: freeing them one inside the other ran out of stack.
      "VEX registry hive 1\nK\t" + Repeated("a\\", 1000000) + "a\t0\t\n",
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text.substr(0, 60));
    // Each case starts from a folder holding only its damaged file.
    std::filesystem::remove_all(env().registryDir());
    std::filesystem::create_directories(env().registryDir());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // registry reads it.
    std::ofstream(HivePath("HKEY_CURRENT_USER"), std::ios::binary) << text;

    testing::internal::CaptureStderr();
    HKEY key = nullptr;
    // The root answers empty: "A" is missing, yet the root itself opens, and a new write succeeds.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_READ, &key));
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "", 0, KEY_READ, &key));
    RegCloseKey(key);
    EXPECT_EQ(ERROR_SUCCESS, SetText(Create(HKEY_CURRENT_USER, "Software\\VEX"), "after", "ok"));
    const std::string said = testing::internal::GetCapturedStderr();

    const std::vector<std::string> files =
        FilesBesideHive(env().registryDir(), "HKEY_CURRENT_USER.hive");
    // Exactly the new hive and one copy named "damaged-" with the text unchanged.
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ("HKEY_CURRENT_USER.hive", files[0]);
    EXPECT_EQ(0u, files[1].rfind("HKEY_CURRENT_USER.hive.damaged-", 0)) << files[1];
    EXPECT_EQ(text, ReadFile(env().registryDir() + "/" + files[1]));
    EXPECT_EQ(std::string("ok", 3), GetBytes(Open(HKEY_CURRENT_USER, "Software\\VEX"), "after"));
    // Exactly one line on standard error, and it names the moved copy.
    EXPECT_EQ(1, std::count(said.begin(), said.end(), '\n')) << said;
    EXPECT_NE(std::string::npos, said.find(files[1])) << said;
  }
}

TEST_F(RegistryTest, EmptyFilesAndWindowsFormsRead) {
  std::filesystem::create_directories(env().registryDir());
  const struct {
    const char* label;
    std::string text;
    const char* value;  // of Software\VEX "v"; null: the key is missing
  } cases[] = {
      {"empty file", "", nullptr},
      {"header alone", "VEX registry hive 1\r\n", nullptr},
      {"CR LF throughout",
       "VEX registry hive 1\r\nK\t\t0\t\r\nK\tSoftware\t0\t\r\nK\tSoftware\\VEX\t0\t\r\n"
       "V\tv\t1\t6a6100\r\n",
       "ja"},
      {"last line without its end", "VEX registry hive 1\nK\tSoftware\\VEX\t0\t\nV\tv\t1\t6a6100",
       "ja"},
      // As a Windows editor saves it.
      {"byte-order mark",
       "\xEF\xBB\xBFVEX registry hive 1\r\nK\tSoftware\\VEX\t0\t\r\nV\tv\t1\t6a6100\r\n", "ja"},
      {"byte-order mark alone", "\xEF\xBB\xBF", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // trunc replaces what the previous case wrote back.
    std::ofstream(HivePath("HKEY_CURRENT_USER"), std::ios::binary | std::ios::trunc) << c.text;
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\VEX", 0, KEY_READ, &key);
    if (c.value == nullptr) {
      EXPECT_EQ(ERROR_FILE_NOT_FOUND, opened);
    } else {
      ASSERT_EQ(ERROR_SUCCESS, opened);
      // strlen + 1 counts the terminator the stored text keeps.
      EXPECT_EQ(std::string(c.value, strlen(c.value) + 1), GetBytes(key, "v"));
      RegCloseKey(key);
    }
    // Written back in the file's own form, with nothing set aside.
    EXPECT_EQ(ERROR_SUCCESS, SetText(Create(HKEY_CURRENT_USER, "Software\\VEX"), "w", "1"));
    EXPECT_EQ(std::vector<std::string>{"HKEY_CURRENT_USER.hive"},
              FilesBesideHive(env().registryDir(), "HKEY_CURRENT_USER.hive"));
    const std::string written = ReadFile(HivePath("HKEY_CURRENT_USER"));
    // The write-back drops every CR and any byte-order mark: the file begins with the header and a
    // plain LF.
    EXPECT_EQ(std::string::npos, written.find('\r'));
    EXPECT_EQ(0u, written.rfind("VEX registry hive 1\n", 0));
  }
}

// No call makes a key that would make the file damaged; up to Windows' limits all is kept.
TEST_F(RegistryTest, KeysStayWithinWindowsLimits) {
  // 255 characters is the longest key name kept; 256 is refused before anything is created.
  const std::string longest(255, 'n');
  HKEY key = Create(HKEY_CURRENT_USER, longest.c_str());
  HKEY refused = nullptr;
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegCreateKeyEx(HKEY_CURRENT_USER, (longest + "n").c_str(), 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &refused, nullptr));
  // 512 levels, made below opened keys; one more is refused.
  HKEY half = Create(key, Repeated("k\\", 254).append("k").c_str());
  // This adds 256 more levels, reaching 512, so the refused create below would be the 513th.
  HKEY deepest = Create(half, Repeated("k\\", 255).append("k").c_str());
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyEx(deepest, "one", 0, nullptr, 0, KEY_ALL_ACCESS,
                                                    nullptr, &refused, nullptr));
  ASSERT_EQ(ERROR_SUCCESS, SetText(deepest, "v", "tief"));

  testing::internal::CaptureStderr();
  // longest and 511 levels of "k": the same 512 levels, opened from the root in one call.
  const std::string path = longest + "\\" + Repeated("k\\", 510) + "k";
  EXPECT_EQ(std::string("tief", 5), GetBytes(Open(HKEY_CURRENT_USER, path.c_str()), "v"));
  // Reading the deepest key must not report damage, and no copy is set aside.
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(std::vector<std::string>{"HKEY_CURRENT_USER.hive"},
            FilesBesideHive(env().registryDir(), "HKEY_CURRENT_USER.hive"));
}

// A save killed inside its write leaves the old file whole; the next save removes what it left.
TEST_F(RegistryTest, ASaveKilledMidWayIsClearedUpByTheNextSave) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\VEX");
  ASSERT_EQ(ERROR_SUCCESS, SetText(key, "kept", "alt"));
  const std::string before = ReadFile(HivePath("HKEY_CURRENT_USER"));
  // The value is 1 MiB, and twice that as hex in the file, so the write is far from done at 65536
  // bytes.
  ASSERT_TRUE(
      KillInsideWrite([&] { SetBytes(key, "big", REG_BINARY, std::string(1 << 20, 'x')); }, 65536));

  std::vector<std::string> files = FilesBesideHive(env().registryDir(), "HKEY_CURRENT_USER.hive");
  ASSERT_EQ(2u, files.size());
  // The killed save left a partial temporary file of exactly the bytes written, while the hive
  // kept its old content.
  EXPECT_EQ(0u, files[1].rfind("HKEY_CURRENT_USER.hive.tmp", 0)) << files[1];
  EXPECT_EQ(65536u, std::filesystem::file_size(env().registryDir() + "/" + files[1]));
  EXPECT_EQ(before, ReadFile(HivePath("HKEY_CURRENT_USER")));
  EXPECT_EQ(std::string("alt", 4), GetBytes(key, "kept"));

  // This save also removes the temporary file left behind, and both the old and the new value read
  // back.
  ASSERT_EQ(ERROR_SUCCESS, SetText(key, "next", "neu"));
  EXPECT_EQ(std::vector<std::string>{"HKEY_CURRENT_USER.hive"},
            FilesBesideHive(env().registryDir(), "HKEY_CURRENT_USER.hive"));
  EXPECT_EQ(std::string("alt", 4), GetBytes(key, "kept"));
  EXPECT_EQ(std::string("neu", 4), GetBytes(key, "next"));
}
