// CFileSystem: listings, path texts and file operations on temporary trees.
#include "section_generator/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_env.h"

namespace {

std::vector<std::string> Items(CStringList* list) {
  // Takes ownership of the returned list and deletes it. A null list becomes the single item
  // "<null>", so a null and an empty result compare differently.
  std::unique_ptr<CStringList> owned(list);
  std::vector<std::string> items;
  if (owned == nullptr) return {"<null>"};
  for (POSITION position = owned->GetHeadPosition(); position != nullptr;)
    items.push_back(owned->GetNext(position).str());
  return items;
}

class FileSystemTest : public TempEnvTest {
 protected:
  // Each test gets a new work folder under the temporary root; mkdir fails if it already exists.
  void SetUp() override { ASSERT_EQ(mkdir(dir().c_str(), 0777), 0); }
  std::string dir() const { return root() + "/work"; }
  // Inside turns a Linux path into the form CFileSystem takes, and with no name gives the work
  // folder itself. In gives the same path as std::string for comparing with listing items.
  CString Inside(const std::string& name = "") const {
    return PathFromLinux(name.empty() ? dir() : dir() + "/" + name);
  }
  std::string In(const std::string& name) const { return Inside(name).str(); }
  void Folder(const std::string& name) { ASSERT_EQ(mkdir((dir() + "/" + name).c_str(), 0777), 0); }
  void Write(const std::string& name, const std::string& text = "x") {
    std::ofstream(dir() + "/" + name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir() + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Present(const std::string& name) { return access((dir() + "/" + name).c_str(), F_OK) == 0; }

  CFileSystem m_fs;
};

class ListFilesTest : public FileSystemTest {
 protected:
  void SetUp() override {
    FileSystemTest::SetUp();
    // Files with mixed-case and missing extensions, plus a folder named like a .tvr file, so
    // pattern and mask each have something to tell apart.
    for (const char* name : {"a.tvr", "B.TVR", "c.txt", "noext"}) Write(name);
    Folder("d.tvr");
  }
};

TEST_F(ListFilesTest, PatternAndMaskSelectEntriesInNameOrder) {
  // Mask 0 lists files and folders together, while kFilesMask and kFoldersMask keep one kind.
  // "*.tvr" also matches "B.TVR" and "?.TXT" matches c.txt, so matching ignores case, and items
  // come in name order ignoring case.
  struct Case {
    const char* pattern;
    DWORD mask;
    std::vector<std::string> names;
  } cases[] = {
      {"*.tvr", 0, {"a.tvr", "B.TVR", "d.tvr"}},
      {"*.tvr", CFileSystem::kFilesMask, {"a.tvr", "B.TVR"}},
      {"*.tvr", CFileSystem::kFoldersMask, {"d.tvr"}},
      {"*.*", 0, {"a.tvr", "B.TVR", "c.txt", "d.tvr", "noext"}},
      {"*.xyz", 0, {}},
      {"?.TXT", 0, {"c.txt"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected;
    for (const std::string& name : c.names) expected.push_back(In(name));
    EXPECT_EQ(Items(m_fs.ListFiles(Inside(c.pattern), c.mask)), expected) << c.pattern << " " << c.mask;
  }
}

TEST_F(ListFilesTest, BarePatternGivesBareNames) {
  // getcwd(nullptr, 0) allocates the saved path. The test changes back and frees it, so later
  // tests run in the folder they started in.
  char* saved = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir().c_str()), 0);
  // A pattern without a folder lists the current folder and gives bare names.
  const std::vector<std::string> names = Items(m_fs.ListFiles("*.tvr", 0));
  ASSERT_EQ(chdir(saved), 0);
  free(saved);
  EXPECT_EQ(names, (std::vector<std::string>{"a.tvr", "B.TVR", "d.tvr"}));
}

TEST_F(ListFilesTest, MissingFolderGivesAnEmptyList) {
  EXPECT_EQ(Items(m_fs.ListFiles(Inside("missing\\*.tvr"), 0)), std::vector<std::string>{});
  // An empty pattern also gives an empty list, not a null one.
  EXPECT_EQ(Items(m_fs.ListFiles("", 0)), std::vector<std::string>{});
}

TEST_F(ListFilesTest, SearchStepsThroughEntriesAndFolders) {
  // FindNextEntry returns an allocated name of the first entry passing the mask, here the folder
  // d.tvr, or null; the unique_ptr frees it.
  std::unique_ptr<CString> first(m_fs.FindNextEntry(Inside("*.tvr"), CFileSystem::kFoldersMask));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, CString("d.tvr"));
  EXPECT_EQ(m_fs.FindNextEntry("", CFileSystem::kFoldersMask), nullptr);

  CString name("untouched");
  // FindEntry returns true yet empties the name, since the first entry it finds does not pass the
  // folders mask.
  ASSERT_TRUE(m_fs.FindEntry(name, Inside("*.tvr"), CFileSystem::kFoldersMask));
  EXPECT_EQ(name, CString(""));  // a.tvr is a file
  EXPECT_EQ(Items(m_fs.ListFolders(Inside(), FALSE)), std::vector<std::string>{"d.tvr"});
  // FALSE gives bare folder names, TRUE full paths.
  EXPECT_EQ(Items(m_fs.ListFolders(Inside(), TRUE)), std::vector<std::string>{In("d.tvr")});
}

TEST_F(ListFilesTest, RecursiveListingFollowsSubfoldersDepthFirst) {
  Folder("sub");
  Write("sub/e.tvr");
  Folder("sub/deeper");
  Write("sub/deeper/f.tvr");
  // Depth first: the folder's own files come first, then each subfolder's, then deeper ones. The
  // folder d.tvr is left out by kFilesMask.
  const std::vector<std::string> expected = {In("a.tvr"), In("B.TVR"), In("sub\\e.tvr"), In("sub\\deeper\\f.tvr")};
  EXPECT_EQ(Items(m_fs.ListFilesRecursive(Inside("*.tvr"), CFileSystem::kFilesMask, TRUE)), expected);
}

TEST(FileSystemPathTest, PathTextsFollowTheFileNamePart) {
  // An extension comes only from the part after the last backslash, is lowercased, and is empty
  // for "x." or ".profile". GetTitle drops only the last extension.
  struct Case {
    CString actual;
    const char* expected;
  } cases[] = {
      {CFileSystem::GetExtension("x."), ""},
      {CFileSystem::GetExtension(".profile"), ""},
      {CFileSystem::GetExtension("a.b\\file"), ""},
      {CFileSystem::GetExtension("A.TVR"), "tvr"},
      {CFileSystem::GetTitle("a\\b.c.d"), "b.c"},
      {CFileSystem::GetTitle("a.b\\file"), "file"},
      {CFileSystem::GetFileName("a\\b.c"), "b.c"},
      {CFileSystem::ChangeExtension("a\\b.txt", ".xml"), "a\\b.xml"},
      {CFileSystem::ChangeExtension("a\\file", "txt"), "a\\file.txt"},
      {CFileSystem::ChangeExtension("a.b\\file", ".txt"), "a.b\\file.txt"},
      {CFileSystem::Combine("a", "b"), "a\\b"},
      {CFileSystem::Combine("a\\", "b"), "a\\b"},
      {CFileSystem::Combine("", "b"), "b"},
      {CFileSystem::GetFolder("C:\\x\\y.z", TRUE), "C:\\x\\"},
      {CFileSystem::GetFolder("C:\\x\\y.z", FALSE), "\\x\\"},
      {CFileSystem::GetFolder("y.z", TRUE), ""},
      {CFileSystem::GetDrive("C:\\x"), "C:\\"},
      {CFileSystem::GetDrive("C:x"), "C:"},
      {CFileSystem::GetDrive("\\x"), ""},
  };
  // ChangeExtension adds the dot when it is missing. Combine puts exactly one backslash between
  // parts and none after an empty first part. GetDrive keeps a backslash only where one follows
  // the drive.
  for (const Case& c : cases) EXPECT_EQ(c.actual, CString(c.expected));
}

TEST(FileSystemPathTest, SortListWithAndWithoutCase) {
  // Builds a new list for each call, because Items deletes the list it reads.
  auto make = [] {
    auto* list = new CStringList;
    for (const char* item : {"b", "A", "a", "B"}) list->AddTail(CString(item));
    return list;
  };
  CStringList* sensitive = make();
  CFileSystem::SortList(sensitive, TRUE);
  // With case, all upper-case items sort before lower case. Without it, "A" stays before "a" and
  // "b" before "B" as they were added, so equal items keep their order.
  EXPECT_EQ(Items(sensitive), (std::vector<std::string>{"A", "B", "a", "b"}));
  CStringList* folded = make();
  CFileSystem::SortList(folded, FALSE);
  EXPECT_EQ(Items(folded), (std::vector<std::string>{"A", "a", "b", "B"}));
}

TEST_F(FileSystemTest, CopiedFolderComparesEqualUntilOneByteChanges) {
  Folder("source");
  Write("source/top.txt", "top");
  Folder("source/inner");
  // Later one byte at 15000 of these 20000 is changed: comparing with contents must find it,
  // comparing without must not.
  Write("source/inner/deep.bin", std::string(20000, 'q'));
  Folder("target");
  ASSERT_TRUE(m_fs.CopyFolder(Inside("target"), Inside("source")));
  EXPECT_EQ(Read("target/inner/deep.bin"), std::string(20000, 'q'));

  const CString a = Inside("source\\*.*");
  const CString b = Inside("target\\*.*");
  // With the fourth argument TRUE contents are compared too. The extra file then makes even the
  // comparison without contents differ.
  EXPECT_TRUE(m_fs.CompareFolders(a, b, TRUE, TRUE, CFileSystem::kFilesMask));
  std::string changed(20000, 'q');
  changed[15000] = 'r';
  Write("target/inner/deep.bin", changed);
  EXPECT_TRUE(m_fs.CompareFolders(a, b, TRUE, FALSE, CFileSystem::kFilesMask));
  EXPECT_FALSE(m_fs.CompareFolders(a, b, TRUE, TRUE, CFileSystem::kFilesMask));
  Write("target/extra.txt");
  EXPECT_FALSE(m_fs.CompareFolders(a, b, TRUE, FALSE, CFileSystem::kFilesMask));
}

TEST_F(FileSystemTest, RenameKeepsIdenticalNamesAndNeverReplaces) {
  Write("old.txt", "old");
  Write("taken.txt", "taken");
  struct stat before{};
  // The inode and change time of old.txt are kept, so the renames onto the same name can be shown
  // to have left the file alone.
  stat((dir() + "/old.txt").c_str(), &before);
  for (BOOL byStatus : {FALSE, TRUE}) {
    // Renaming onto itself succeeds, while renaming onto a taken name or from a missing file
    // fails, for either byStatus.
    EXPECT_TRUE(m_fs.Rename(Inside("old.txt"), Inside("old.txt"), byStatus));
    EXPECT_FALSE(m_fs.Rename(Inside("old.txt"), Inside("taken.txt"), byStatus));
    EXPECT_FALSE(m_fs.Rename(Inside("missing.txt"), Inside("new.txt"), byStatus));
  }
  struct stat after{};
  stat((dir() + "/old.txt").c_str(), &after);
  // Same inode and change time: the file was neither moved nor rewritten.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
  EXPECT_EQ(Read("taken.txt"), "taken");
  EXPECT_TRUE(m_fs.Rename(Inside("old.txt"), Inside("new.txt")));
  EXPECT_EQ(Read("new.txt"), "old");
  EXPECT_FALSE(Present("old.txt"));
}

TEST_F(FileSystemTest, DeleteFolderRemovesLinksButNotWhatTheyPointAt) {
  Folder("outside");
  Write("outside/precious", "keep");
  Folder("doomed");
  Folder("doomed/sub");
  Write("doomed/sub/file");
  Write("doomed/.hidden");
  // Both links inside the doomed folder point outside it, one at a folder and one at a file.
  symlink((dir() + "/outside").c_str(), (dir() + "/doomed/link").c_str());
  symlink((dir() + "/outside/precious").c_str(), (dir() + "/doomed/filelink").c_str());
  EXPECT_TRUE(m_fs.DeleteFolder(Inside("doomed"), TRUE));
  EXPECT_FALSE(Present("doomed"));
  EXPECT_EQ(Read("outside/precious"), "keep");

  symlink((dir() + "/outside").c_str(), (dir() + "/toplink").c_str());
  // A link passed as the folder itself is removed as a link; the folder it points at and its file
  // remain.
  EXPECT_TRUE(m_fs.DeleteFolder(Inside("toplink"), TRUE));
  EXPECT_FALSE(Present("toplink"));
  EXPECT_EQ(Read("outside/precious"), "keep");
}

TEST_F(FileSystemTest, WriteProtectionProbeLeavesUserFilesAlone) {
  Write("xxxxtest.999", "mine");
  // After the probe the user's file keeps its text and is still the only entry, so the probe left
  // nothing in the folder.
  EXPECT_FALSE(m_fs.IsWriteProtected(Inside()));
  EXPECT_EQ(Read("xxxxtest.999"), "mine");
  EXPECT_EQ(Items(m_fs.ListFiles(Inside("*.*"), 0)), std::vector<std::string>{In("xxxxtest.999")});
  // A missing folder counts as write-protected.
  EXPECT_TRUE(m_fs.IsWriteProtected(Inside("missing")));
}

TEST_F(FileSystemTest, SizesCountPast2GiB) {
  const int fd = open((dir() + "/big").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // 3 GiB is 3221225472 bytes, more than the 2147483647 a signed 32-bit count holds.
  const off_t size = 3LL * 1024 * 1024 * 1024;
  const int truncated = ftruncate(fd, size);  // sparse: takes no disk space
  close(fd);
  ASSERT_EQ(truncated, 0);
  Write("small", "12345");
  // Both files together: 3221225472 + 5 = 3221225477.
  EXPECT_EQ(m_fs.FolderSize(Inside(), "*.*", FALSE), size + 5);
  ULONGLONG single = 0;
  ASSERT_TRUE(m_fs.GetSize(Inside("big"), single));
  EXPECT_EQ(single, static_cast<ULONGLONG>(size));
  EXPECT_GT(m_fs.GetDiskSize(Inside()), 0);
  // -1 marks a folder that does not exist.
  EXPECT_EQ(m_fs.GetDiskSize(Inside("missing")), -1);
}

TEST_F(FileSystemTest, FoldersPathsAndDrives) {
  // CreatePath makes every missing level, while CreateFolder fails on a folder that already
  // exists.
  EXPECT_TRUE(m_fs.CreatePath(Inside("p\\q\\r")));
  EXPECT_TRUE(m_fs.FolderExists(Inside("p\\q\\r")));
  EXPECT_FALSE(m_fs.FolderExists(Inside("p\\missing")));
  EXPECT_FALSE(m_fs.CreateFolder(Inside("p")));

  char* saved = getcwd(nullptr, 0);
  // SetCurrentFolder changes the process's own folder, as getcwd shows below, so it is set back
  // before the test ends.
  ASSERT_TRUE(m_fs.SetCurrentFolder(Inside("p\\")));
  EXPECT_EQ(m_fs.GetFullFolder("q\\r"), Inside("p\\q\\r"));
  // GetFullFolder resolves against the current folder. An empty name gives the folder itself
  // without a trailing separator, and a missing folder an empty string.
  EXPECT_EQ(m_fs.GetFullFolder(""), Inside("p"));
  EXPECT_EQ(m_fs.GetFullFolder("missing"), CString(""));
  char* current = getcwd(nullptr, 0);
  EXPECT_EQ(std::string(current), dir() + "/p");
  free(current);
  ASSERT_EQ(chdir(saved), 0);
  free(saved);

  // The only drive listed is the root "\", and no drive letter can be set.
  EXPECT_EQ(Items(m_fs.ListDrives()), std::vector<std::string>{"\\"});
  EXPECT_EQ(m_fs.GetCurrentDrive(), CString("\\"));
  EXPECT_TRUE(m_fs.IsDrive("\\"));
  EXPECT_FALSE(m_fs.SetCurrentDrive('c'));
  EXPECT_EQ(m_fs.GetDriveType(Inside()), 3);
  EXPECT_EQ(m_fs.GetDriveType(Inside("missing")), 1);
}

TEST_F(FileSystemTest, StatusTimesAndFileOperations) {
  Write("f.txt", "abc");
  // Setting and reading back the modification time must give the same CTime exactly.
  EXPECT_TRUE(m_fs.SetModificationTime(Inside("f.txt"), CTime(1000000000)));
  CTime modified;
  ASSERT_TRUE(m_fs.GetModificationTime(Inside("f.txt"), modified));
  EXPECT_EQ(modified, CTime(1000000000));
  EXPECT_FALSE(m_fs.HasStatus(Inside("missing")));

  EXPECT_TRUE(m_fs.CopyFileIfExists(Inside("f.txt"), Inside("g.txt")));
  // A missing source makes CopyFileIfExists fail without creating the target.
  EXPECT_FALSE(m_fs.CopyFileIfExists(Inside("missing"), Inside("h.txt")));
  EXPECT_FALSE(Present("h.txt"));
  EXPECT_TRUE(m_fs.CompareFiles(Inside("f.txt"), Inside("g.txt"), 2));

  Folder("copies");
  // f.txt and g.txt both match *.txt and are copied into copies.
  EXPECT_TRUE(m_fs.CopyFiles(Inside("*.txt"), Inside("copies"), FALSE, CFileSystem::kFilesMask));
  EXPECT_EQ(Read("copies/g.txt"), "abc");
  EXPECT_TRUE(m_fs.DeleteFiles(Inside("copies\\*.*"), CFileSystem::kFilesMask));
  EXPECT_EQ(Items(m_fs.ListFiles(Inside("copies\\*.*"), 0)), std::vector<std::string>{});
  // Deleting a file that does not exist fails.
  EXPECT_FALSE(m_fs.DeleteFile(Inside("missing")));
}

}  // namespace
