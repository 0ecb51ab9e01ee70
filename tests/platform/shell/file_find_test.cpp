// FindFirstFile's wildcards, order and attributes; CopyFile, MoveFileEx, DeleteFile and
// RemoveDirectory.
#include "platform/shell/file_find.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/shell/files.h"
#include "tests/support/temp_env.h"

namespace {

// The cases show that matching ignores case letter by letter, ü against Ü included, but never
// turns one letter into two: a pattern with ß matches ß in a capitalised name, yet not SS. "*.*"
// accepts a name with no dot, "*" accepts one that starts with a dot, "*.txt" needs the dot, and
// an empty pattern matches nothing.
TEST(FilePatternTest, WildcardsMatchWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.tvr", "a.TVR", true},     {"*.tvr", "a.tvrx", false}, {"*.*", "noext", true},
      {"*", ".hidden", true},       {"a?c", "abc", true},       {"a?c", "ac", false},
      {"*b*", "abc", true},         {"*.txt", "txt", false},    {"Grüße*", "GRÜSSE", false},
      {"grüße.*", "GRÜßE.x", true}, {"", "a", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFilePattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

// Works in a folder of its own: the temporary root holds the known folders too.
class FindFileTest : public TempEnvTest {
 protected:
  // The assertion in SetUp stops the test before its body runs if "work" cannot be made, for
  // example when it is left over from an earlier test.
  void SetUp() override { ASSERT_EQ(mkdir(dir().c_str(), 0777), 0); }
  std::string dir() const { return root() + "/work"; }
  void Write(const std::string& name, const std::string& text = "x") {
    std::ofstream(dir() + "/" + name) << text;
  }
  CString Inside(const std::string& name) const { return PathFromLinux(dir() + "/" + name); }

  // Collects each name with its attributes in the order FindFirstFile and FindNextFile give them.
  // An invalid first handle returns an empty list and leaves GetLastError for the caller to check.
  // After the loop it checks that the listing ended with ERROR_NO_MORE_FILES and not some other
  // failure, and that the handle closes.
  std::vector<std::pair<std::string, DWORD>> Find(const std::string& pattern) {
    std::vector<std::pair<std::string, DWORD>> found;
    WIN32_FIND_DATA data;
    const HANDLE find = FindFirstFile(Inside(pattern), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
      found.emplace_back(data.cFileName, data.dwFileAttributes);
    } while (FindNextFile(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return found;
  }
};

TEST_F(FindFileTest, ListsSortedWithWindowsAttributes) {
  Write("b.txt");
  Write("A.txt");
  Write(".hidden");
  Write("locked");
  // Mode 0444 is what makes "locked" come back with FILE_ATTRIBUTE_READONLY.
  chmod((dir() + "/locked").c_str(), 0444);
  mkdir((dir() + "/folder").c_str(), 0777);
  // The link to a folder is listed as a directory that is also a reparse point, not as a plain
  // folder.
  symlink((dir() + "/folder").c_str(), (dir() + "/link").c_str());

  // "." and ".." come first, and the rest follow in name order. A leading dot adds HIDDEN, and
  // every plain file carries ARCHIVE.
  const std::vector<std::pair<std::string, DWORD>> expected = {
      {".", FILE_ATTRIBUTE_DIRECTORY},
      {"..", FILE_ATTRIBUTE_DIRECTORY},
      {".hidden", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN},
      {"A.txt", FILE_ATTRIBUTE_ARCHIVE},
      {"b.txt", FILE_ATTRIBUTE_ARCHIVE},
      {"folder", FILE_ATTRIBUTE_DIRECTORY},
      {"link", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
      {"locked", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
  };
  // Running as root, the owner may always write; the read-only bit still follows the mode.
  EXPECT_EQ(Find("*.*"), expected);
  // A trailing backslash on a folder's name still resolves to that folder.
  EXPECT_EQ(GetFileAttributes(Inside("folder\\")), FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FindFileTest, MissingMatchesAndFoldersHaveTheirCodes) {
  WIN32_FIND_DATA data;
  // No match inside a folder that exists gives ERROR_FILE_NOT_FOUND, while a pattern inside a
  // missing folder gives ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(FindFirstFile(Inside("*.none"), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFile(Inside("missing\\*.*"), &data), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(FindNextFile(INVALID_HANDLE_VALUE, &data));
  // A pointer that no FindFirstFile call returned is refused as a handle.
  EXPECT_FALSE(FindClose(&data));
  EXPECT_EQ(GetFileAttributes(Inside("missing")), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FindFileTest, CopyFileReplacesOnlyWhenAllowed) {
  Write("source", "new");
  Write("target", "old");
  // TRUE forbids overwriting, so the copy fails and "target" keeps "old" until the FALSE call
  // below.
  EXPECT_FALSE(CopyFile(Inside("source"), Inside("target"), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  ASSERT_TRUE(CopyFile(Inside("source"), Inside("target"), FALSE));
  std::ifstream in(dir() + "/target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_FALSE(CopyFile(Inside("missing"), Inside("other"), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // No temporary copy is left behind.
  EXPECT_EQ(Find("*.*").size(), 4u);
}

TEST_F(FindFileTest, MoveFileExReplacesOnlyWhenAskedAndDeleteFileRemoves) {
  Write("source", "new");
  Write("target", "old");
  // With no flags an existing target is refused, and the code is ERROR_ALREADY_EXISTS, not the
  // ERROR_FILE_EXISTS that CopyFile gives.
  EXPECT_FALSE(MoveFileEx(Inside("source"), Inside("target"), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(MoveFileEx(Inside("source"), Inside("target"), MOVEFILE_REPLACE_EXISTING));
  std::ifstream in(dir() + "/target");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_NE(access((dir() + "/source").c_str(), F_OK), 0);
  ASSERT_TRUE(DeleteFile(Inside("target")));
  // A second delete finds nothing, so it fails with ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(DeleteFile(Inside("target")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FindFileTest, RemoveDirectoryTakesALinkNotItsTarget) {
  mkdir((dir() + "/target").c_str(), 0777);
  Write("target/keep");
  symlink((dir() + "/target").c_str(), (dir() + "/link").c_str());
  ASSERT_TRUE(RemoveDirectory(Inside("link")));
  EXPECT_EQ(access((dir() + "/target/keep").c_str(), F_OK), 0);
  EXPECT_FALSE(RemoveDirectory(Inside("target")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
}

}  // namespace
