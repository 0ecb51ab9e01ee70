// CZipArchive against archives written by Info-ZIP and Python, and read back by them.
#include "outside/ziparchive/zip_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// German words with numbers: compresses well, and differently at levels 6 and 9.
std::string StructuralText(int words) {
  static const char* const kWords[] = {"Träger", "Stütze", "Last",  "Moment", "Querschnitt",
                                       "Fläche", "Beton",  "Stahl", "Holz",   "Knoten"};
  unsigned seed = 5;
  std::string text;
  for (int i = 0; i < words; ++i) {
    seed = seed * 1103515245u + 12345u;
    text += kWords[(seed >> 16) % 10] + std::to_string((seed >> 8) % 100) + ' ';
  }
  return text;
}

// The script's literals are Windows-1252 like every literal here; Python reads UTF-8.
CommandResult Python(const std::string& script, std::vector<std::string> args = {}) {
  args.insert(args.begin(), {"python3", "-c", Cp1252ToUtf8(script)});
  return RunCommand(args);
}

// The archive maker under the test data, as foreign zippers write archives.
CommandResult MakeArchive(std::vector<std::string> args) {
  args.insert(args.begin(), {"python3", ZIP_ARCHIVE_MAKER});
  return RunCommand(args);
}

class ZipArchiveTest : public TempEnvTest {
 protected:
  // Linux paths are UTF-8, the literals Windows-1252.
  std::string Path(const std::string& relative) const {
    return root() + "/" + Cp1252ToUtf8(relative);
  }
  CString Inside(const std::string& relative) const { return PathFromLinux(Path(relative)); }

  // Runs action and returns the cause it threw; a test failure when it threw nothing.
  static int CauseOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const CZipException& error) {
      return error.m_cause;
    }
    ADD_FAILURE() << "no CZipException";
    return -1;
  }

  // Every file and folder below folder (the temporary root when none), relative to it.
  std::vector<std::string> Tree(const std::string& folder = {}) const {
    const std::string top = folder.empty() ? root() : Path(folder);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
      names.push_back(std::filesystem::relative(entry.path(), top).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The files below folder with their bytes.
  std::map<std::string, std::string> FilesBelow(const std::string& folder) const {
    std::map<std::string, std::string> files;
    for (const std::string& name : Tree(folder))
      if (std::filesystem::is_regular_file(Path(folder + "/" + name)))
        files[name] = ReadBytes(Path(folder + "/" + name));
    return files;
  }
};

TEST_F(ZipArchiveTest, AddedFileIsStoredUnderItsBaseNameInUtf8AndDeflatedAtLevelSix) {
  WriteBytes(Path("src/notes.txt"), StructuralText(20000));
  WriteBytes(Path("src/deep/Prüfung.txt"), "bestanden");
  {
    CZipArchive archive;
    archive.Open(Inside("a.zip"), CZipArchive::create);
    archive.AddNewFile(Inside("src/notes.txt"));
    archive.AddNewFile(Inside("src/deep/Prüfung.txt"));
    archive.Close();
  }
  const CommandResult check = Python(R"(
import sys, zipfile, zlib
with zipfile.ZipFile(sys.argv[1]) as z:
    a, b = z.infolist()
    assert [a.filename, b.filename] == ['notes.txt', 'Prüfung.txt'], (a.filename, b.filename)
    assert b.flag_bits & 0x800, 'no UTF-8 flag'
    assert a.compress_type == zipfile.ZIP_DEFLATED
    data = z.read(a)
    def size(level):  # libzip deflates with zlib's largest memory level
        c = zlib.compressobj(level, zlib.DEFLATED, -15, 9)
        return len(c.compress(data) + c.flush())
    assert size(6) != size(9)
    assert a.compress_size == size(6), (a.compress_size, size(6), size(9))
    assert z.read(b) == b'bestanden'
)",
                                     {Path("a.zip")});
  EXPECT_EQ(check.exitCode, 0) << check.output;

  CZipArchive archive;
  archive.Open(Inside("a.zip"), CZipArchive::open);
  EXPECT_STREQ(archive.GetFileName(1), "Prüfung.txt");
}

TEST_F(ZipArchiveTest, ReadsStoredAndDeflatedInfoZipArchivesWithFolders) {
  WriteBytes(Path("src/a.txt"), StructuralText(300));
  WriteBytes(Path("src/sub/x.txt"), "x im Unterordner");
  for (const char* method : {"-0", "-6"}) {
    SCOPED_TRACE(method);
    const std::string name = std::string("foreign") + method + ".zip";
    ASSERT_EQ(
        RunCommand({"zip", "-q", "-r", method, Path(name), "a.txt", "sub"}, Path("src")).exitCode,
        0);

    CZipArchive archive;
    archive.Open(Inside(name), CZipArchive::open);
    ASSERT_EQ(archive.GetCount(), 3);
    const char* const names[] = {"a.txt", "sub\\", "sub\\x.txt"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_STREQ(archive.GetFileName(i), names[i]);
      EXPECT_EQ(archive.IsDirectory(i), i == 1) << i;
    }
    const std::string dest = std::string("dest") + method;
    archive.ExtractFile(0, Inside(dest));
    archive.ExtractFile(2, Inside(dest));
    EXPECT_EQ(ReadBytes(Path(dest + "/a.txt")), ReadBytes(Path("src/a.txt")));
    EXPECT_EQ(ReadBytes(Path(dest + "/sub/x.txt")), "x im Unterordner");
    archive.Close();
  }
}

TEST_F(ZipArchiveTest, SymbolicLinkEntryIsWrittenAsPlainFile) {
  WriteBytes(Path("src/target.txt"), "target");
  std::filesystem::create_symlink("target.txt", Path("src/link"));
  ASSERT_EQ(RunCommand({"zip", "-q", "-y", Path("links.zip"), "link"}, Path("src")).exitCode, 0);

  CZipArchive archive;
  archive.Open(Inside("links.zip"), CZipArchive::open);
  EXPECT_FALSE(archive.IsDirectory(0));
  archive.ExtractFile(0, Inside("dest"));
  EXPECT_FALSE(std::filesystem::is_symlink(Path("dest/link")));
  EXPECT_EQ(ReadBytes(Path("dest/link")), "target.txt");
}

TEST_F(ZipArchiveTest, StoredNamesAreShownInWindows1252) {
  // The first name is stored in CP437 without the UTF-8 flag, as old Windows zippers wrote it.
  const CommandResult made = Python(R"(
import sys, zipfile
class Cp437Info(zipfile.ZipInfo):
    def _encodeFilenameFlags(self):
        return self.filename.encode('cp437'), self.flag_bits
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr(Cp437Info('Übung.txt'), 'a')
    z.writestr('\u03a9-Wert.txt', 'b')
    z.writestr('Ordner/Grüße.txt', 'c')
    z.writestr('Ordner/Unter/', '')
)",
                                    {Path("names.zip")});
  ASSERT_EQ(made.exitCode, 0) << made.output;

  CZipArchive archive;
  archive.Open(Inside("names.zip"), CZipArchive::open);
  const struct {
    const char* name;
    bool directory;
  } expected[] = {
      {"Übung.txt", false},
      {"_-Wert.txt", false},
      {"Ordner\\Grüße.txt", false},
      {"Ordner\\Unter\\", true},
  };
  ASSERT_EQ(archive.GetCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(archive.GetFileName(i), expected[i].name) << i;
    EXPECT_EQ(archive.IsDirectory(i) != FALSE, expected[i].directory) << i;
  }
  archive.ExtractFile(2, Inside("dest"));
  EXPECT_EQ(ReadBytes(Path("dest/Ordner/Grüße.txt")), "c");
}

TEST_F(ZipArchiveTest, NamesLeavingTheDestinationAreRefused) {
  const char* const names[] = {"../evil.txt",   "/abs.txt",       "..\\evil2.txt",  "C:\\drive.txt",
                               "c:/drive2.txt", "a/../../up.txt", "a/../inside.txt"};
  std::vector<std::string> args = {Path("evil.zip"), "names"};
  args.insert(args.end(), std::begin(names), std::end(names));
  const CommandResult made = MakeArchive(args);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  std::filesystem::create_directories(Path("work/dest"));

  CZipArchive archive;
  archive.Open(Inside("evil.zip"), CZipArchive::open);
  ASSERT_EQ(archive.GetCount(), 7);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(CauseOf([&] { archive.ExtractFile(i, Inside("work/dest")); }),
              CZipException::unsafeName)
        << names[i];
  }
  // Folding ".." inside the name is harmless while it stays below the destination.
  archive.ExtractFile(6, Inside("work/dest"));
  const std::vector<std::string> tree = Tree();
  EXPECT_EQ(tree, (std::vector<std::string>{"appdata", "common_appdata", "documents", "evil.zip",
                                            "local_appdata", "registry", "tmp", "work", "work/dest",
                                            "work/dest/inside.txt"}));
  EXPECT_FALSE(FileExists("/abs.txt"));
}

TEST_F(ZipArchiveTest, DamagedDataFailsTheChecksumAndLeavesNoFile) {
  const CommandResult made = MakeArchive({Path("damaged.zip"), "damaged"});
  ASSERT_EQ(made.exitCode, 0) << made.output;

  CZipArchive archive;
  archive.Open(Inside("damaged.zip"), CZipArchive::open);
  EXPECT_EQ(CauseOf([&] { archive.ExtractFile(0, Inside("dest")); }), CZipException::badCrc);
  EXPECT_TRUE(std::filesystem::is_empty(Path("dest")));
}

TEST_F(ZipArchiveTest, BadPathsIndexesAndStatesThrowTheirCause) {
  WriteBytes(Path("plain.txt"), "kein Archiv");
  WriteBytes(Path("src/a.txt"), "a");
  ASSERT_EQ(RunCommand({"zip", "-q", Path("good.zip"), "a.txt"}, Path("src")).exitCode, 0);
  WriteBytes(Path("cut.zip"), ReadBytes(Path("good.zip")).substr(0, 40));

  const struct {
    const char* path;
    CZipArchive::OpenMode mode;
    int cause;
  } opens[] = {
      {"missing.zip", CZipArchive::open, CZipException::fileNotFound},
      {"plain.txt", CZipArchive::open, CZipException::badArchive},
      {"cut.zip", CZipArchive::open, CZipException::badArchive},
      {"no/such/folder/new.zip", CZipArchive::create, CZipException::writeFailed},
      {"src", CZipArchive::create, CZipException::writeFailed},
  };
  for (const auto& row : opens) {
    CZipArchive archive;
    EXPECT_EQ(CauseOf([&] { archive.Open(Inside(row.path), row.mode); }), row.cause) << row.path;
    EXPECT_FALSE(archive.IsOpen());
  }

  CZipArchive archive;
  archive.Open(Inside("good.zip"), CZipArchive::open);
  for (int index : {-1, 1, 65536}) {
    EXPECT_EQ(CauseOf([&] { archive.GetFileName(index); }), CZipException::badIndex) << index;
    EXPECT_EQ(CauseOf([&] { archive.ExtractFile(index, Inside("dest")); }), CZipException::badIndex)
        << index;
  }
  EXPECT_EQ(CauseOf([&] { archive.AddNewFile(Inside("src/missing.txt")); }),
            CZipException::fileNotFound);
  EXPECT_EQ(CauseOf([&] { archive.AddNewFile(Inside("src")); }), CZipException::fileNotFound);
  archive.Close();
  EXPECT_EQ(CauseOf([&] { archive.GetCount(); }), CZipException::closed);
  EXPECT_EQ(CauseOf([&] { archive.Close(); }), CZipException::closed);
  EXPECT_EQ(RunCommand({"unzip", "-tq", Path("good.zip")}).exitCode, 0);
}

TEST_F(ZipArchiveTest, CreateReplacesAnExistingFileWithAnEmptyArchive) {
  WriteBytes(Path("old.zip"), "etwas, das ersetzt wird");
  CZipArchive archive;
  archive.Open(Inside("old.zip"), CZipArchive::create);
  archive.Close();
  EXPECT_EQ(ReadBytes(Path("old.zip")).size(), 22u);
  const CommandResult listed =
      Python("import sys, zipfile\nassert zipfile.ZipFile(sys.argv[1]).namelist() == []",
             {Path("old.zip")});
  EXPECT_EQ(listed.exitCode, 0) << listed.output;
  // The empty archive opens again, and a file added then makes it a normal archive.
  WriteBytes(Path("b.txt"), "b");
  archive.Open(Inside("old.zip"), CZipArchive::open);
  EXPECT_EQ(archive.GetCount(), 0);
  archive.AddNewFile(Inside("b.txt"));
  archive.Close();
  EXPECT_EQ(RunCommand({"unzip", "-tq", Path("old.zip")}).exitCode, 0);
}

// Adding writes an opened archive anew from what libzip read: its entries, their directory and
// the end record with the comment. Archives as Info-ZIP, Python and libzip write them take the
// entry, in all their forms; one holding bytes outside those refuses it and stays byte for byte,
// its entries still extracting as Info-ZIP's unzip extracts them.
TEST_F(ZipArchiveTest, AddingKeepsEveryByteOfTheArchiveOrIsRefused) {
  enum Expected { takesEntry, refuses, doesNotOpen };
  const struct {
    const char* shape;
    Expected expected;
  } rows[] = {
      {"infozip", takesEntry},
      {"infozip-stored", takesEntry},
      {"infozip-comment", takesEntry},
      {"infozip-zip64", takesEntry},
      {"infozip-streamed", takesEntry},        // data descriptors
      {"infozip-stdin-streamed", takesEntry},  // zip64 data descriptor
      {"python", takesEntry},
      {"python-streamed", takesEntry},
      {"python-zip64", takesEntry},
      {"python-zip64-end", takesEntry},
      {"python-long-directory", takesEntry},  // a directory of many pieces
      {"descriptors-signed", takesEntry},
      {"descriptors-bare", takesEntry},
      {"descriptors-signed-zip64", takesEntry},
      {"descriptors-bare-zip64", takesEntry},
      {"comment", takesEntry},
      {"empty", takesEntry},
      {"self-extracting", refuses},  // offsets adjusted by zip -A
      {"between-entries", refuses},
      {"before-directory", refuses},
      {"before-end", refuses},
      {"after-end", refuses},
      {"after-comment", refuses},
      {"descriptor-and-more", refuses},
      // libzip finds no directory where the offsets point; either way nothing is lost.
      {"self-extracting-unadjusted", doesNotOpen},
  };
  WriteBytes(Path("neu.txt"), "neu");
  WriteBytes(Path("zweite.txt"), "zweite");
  // The archive before against the archive after: every entry as it was, the comment as it was,
  // and the added files.
  const std::string compare = R"(
import sys, zipfile
before, after = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])
assert after.testzip() is None
expected = {i.filename: before.read(i) for i in before.infolist()}
expected.update(dict(pair.split('=') for pair in sys.argv[3:]))
expected = {name: data if isinstance(data, bytes) else data.encode() for name, data in expected.items()}
got = {i.filename: after.read(i) for i in after.infolist()}
assert got == expected, (sorted(got), sorted(expected))
assert after.comment == before.comment, after.comment
)";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.shape);
    const std::string folder = std::string("shapes/") + row.shape;
    const std::string path = folder + "/a.zip";
    const CommandResult made = MakeArchive({Path(path), "shape", row.shape});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string before = ReadBytes(Path(path));
    WriteBytes(Path("before/" + std::string(row.shape) + ".zip"), before);

    CZipArchive archive;
    if (row.expected == doesNotOpen) {
      EXPECT_EQ(CauseOf([&] { archive.Open(Inside(path), CZipArchive::open); }),
                CZipException::badArchive);
      EXPECT_TRUE(ReadBytes(Path(path)) == before);
      continue;
    }
    archive.Open(Inside(path), CZipArchive::open);
    if (row.expected == refuses) {
      EXPECT_EQ(CauseOf([&] { archive.AddNewFile(Inside("neu.txt")); }), CZipException::badArchive);
      // The entries still extract, as Info-ZIP extracts them.
      for (int i = 0; i < archive.GetCount(); ++i) archive.ExtractFile(i, Inside(folder + "/ours"));
      archive.Close();
      RunCommand({"unzip", "-q", Path(path), "-d", Path(folder + "/theirs")});
      EXPECT_FALSE(FilesBelow(folder + "/ours").empty());
      EXPECT_EQ(FilesBelow(folder + "/ours"), FilesBelow(folder + "/theirs"));
      std::filesystem::remove_all(Path(folder + "/ours"));
      std::filesystem::remove_all(Path(folder + "/theirs"));
      EXPECT_TRUE(ReadBytes(Path(path)) == before) << ReadBytes(Path(path)).size() << " bytes";
      EXPECT_EQ(Tree(folder), std::vector<std::string>{"a.zip"});
      continue;
    }
    archive.AddNewFile(Inside("neu.txt"));
    archive.Close();
    EXPECT_EQ(RunCommand({"unzip", "-tq", Path(path)}).exitCode, 0);
    const std::string kept = Path("before/" + std::string(row.shape) + ".zip");
    CommandResult checked = Python(compare, {kept, Path(path), "neu.txt=neu"});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    // What libzip wrote takes the next entry as well.
    archive.Open(Inside(path), CZipArchive::open);
    archive.AddNewFile(Inside("zweite.txt"));
    archive.Close();
    checked = Python(compare, {kept, Path(path), "neu.txt=neu", "zweite.txt=zweite"});
    EXPECT_EQ(checked.exitCode, 0) << checked.output;
    EXPECT_EQ(Tree(folder), std::vector<std::string>{"a.zip"});
  }
}

// What this process has read so far, in bytes, by every read call.
uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

// Judging whether adding would lose bytes reads the archive's records, not its entries' data.
TEST_F(ZipArchiveTest, JudgingAnArchiveBeforeAddingReadsOnlyItsRecords) {
  const CommandResult made = MakeArchive({Path("gross.zip"), "shape", "large-then-more"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  constexpr uint64_t kData = uint64_t{64} << 20;  // the entry's data, a hole in the file
  const auto tail = [&] {
    std::ifstream file(Path("gross.zip"), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(kData));
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const std::string before = tail();
  WriteBytes(Path("neu.txt"), "neu");
  CZipArchive archive;
  archive.Open(Inside("gross.zip"), CZipArchive::open);
  const uint64_t read = BytesRead();
  ASSERT_NE(read, 0u);
  EXPECT_EQ(CauseOf([&] { archive.AddNewFile(Inside("neu.txt")); }), CZipException::badArchive);
  EXPECT_LT(BytesRead() - read, uint64_t{1} << 20);
  archive.Close();
  EXPECT_EQ(std::filesystem::file_size(Path("gross.zip")), kData + before.size());
  EXPECT_TRUE(tail() == before);
}

// The judgement is of the file libzip read: one replaced since takes no entry, so that writing
// what libzip read does not put the old archive back over the new.
TEST_F(ZipArchiveTest, AnArchiveReplacedSinceOpeningTakesNoEntry) {
  WriteBytes(Path("src/a.txt"), "a");
  WriteBytes(Path("src/b.txt"), "b");
  ASSERT_EQ(RunCommand({"zip", "-q", Path("a.zip"), "a.txt"}, Path("src")).exitCode, 0);
  ASSERT_EQ(RunCommand({"zip", "-q", Path("b.zip"), "b.txt"}, Path("src")).exitCode, 0);
  const std::string replacement = ReadBytes(Path("b.zip"));
  CZipArchive archive;
  archive.Open(Inside("a.zip"), CZipArchive::open);
  std::filesystem::rename(Path("b.zip"), Path("a.zip"));
  EXPECT_EQ(CauseOf([&] { archive.AddNewFile(Inside("src/b.txt")); }), CZipException::badArchive);
  archive.Close();
  EXPECT_TRUE(ReadBytes(Path("a.zip")) == replacement);
}

// Two writers of one archive, as two programs or two windows meet: the one that closes second
// read the archive before the first wrote it, and writing what it read would lose the first's
// entries. Its close is refused with the first's archive kept, whatever it added in between.
TEST_F(ZipArchiveTest, TheSecondOfTwoWritersOfOneArchiveDoesNotLoseTheFirstsEntries) {
  WriteBytes(Path("src/old.txt"), "old");
  WriteBytes(Path("src/first.txt"), "first");
  WriteBytes(Path("src/second.txt"), "second");
  std::filesystem::create_directory(Path("w"));
  const std::vector<std::string> kFirstsArchive = {"old.txt", "first.txt"};
  for (const bool secondAddsFirst : {true, false}) {
    SCOPED_TRACE(secondAddsFirst ? "second adds before the first closes" : "second adds after");
    {
      CZipArchive archive;
      archive.Open(Inside("w/two.zip"), CZipArchive::create);
      archive.AddNewFile(Inside("src/old.txt"));
      archive.Close();
    }
    CZipArchive first;
    CZipArchive second;
    first.Open(Inside("w/two.zip"), CZipArchive::open);
    second.Open(Inside("w/two.zip"), CZipArchive::open);
    first.AddNewFile(Inside("src/first.txt"));
    if (secondAddsFirst) second.AddNewFile(Inside("src/second.txt"));
    first.Close();
    if (secondAddsFirst) {
      EXPECT_EQ(CauseOf([&] { second.Close(); }), CZipException::writeFailed);
    } else {
      EXPECT_EQ(CauseOf([&] { second.AddNewFile(Inside("src/second.txt")); }),
                CZipException::badArchive);
      second.Close();
    }
    EXPECT_FALSE(second.IsOpen());
    CZipArchive archive;
    archive.Open(Inside("w/two.zip"), CZipArchive::open);
    std::vector<std::string> names;
    for (int i = 0; i < archive.GetCount(); ++i) names.emplace_back(archive.GetFileName(i));
    archive.Close();
    EXPECT_EQ(names, kFirstsArchive);
  }
  // No temporary of either writer stays beside the archive.
  EXPECT_EQ(Tree("w"), std::vector<std::string>{"two.zip"});
}

}  // namespace
