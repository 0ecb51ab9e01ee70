// The zip exports and the manager behind them, checked against Info-ZIP and Python's zipfile.
#include "suite_services/zip_exports.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "suite_services/zip_manager.h"
#include "tests/suite_services/zip_test_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/test_files.h"

namespace {

// %s takes the entry name; the tests compare each recorded message box against this text formatted
// with the name they expect.
constexpr char kExtractFailed[] = "Fehler beim extrahieren der Datei '%s'";

// An empty name gives the text expected for indexes that name no entry.
std::string ExtractMessage(const char* name) {
  CString text;
  text.Format(kExtractFailed, name);
  return text.str();
}

// m_boxes records message boxes rather than showing them; the tests count them to prove a failure
// was reported, or that none was.
class ZipExportsTest : public ZipTestFixture {
 protected:
  // An archive made by Info-ZIP from files below src: "top.txt", and "sub/" with "sub/x.txt".
  std::string InfoZipArchive() {
    WriteBytes(Path("src/top.txt"), "oben");
    WriteBytes(Path("src/sub/x.txt"), "unten");
    EXPECT_EQ(
        RunCommand({"zip", "-q", "-r", Path("info.zip"), "top.txt", "sub"}, Path("src")).exitCode,
        0);
    return Inside("info.zip");
  }

  // An archive with entries named as given, each holding "x".
  std::string PythonArchive(const std::vector<std::string>& names) {
    // The maker script stores each name exactly as given, so names such as "../evil.txt" or ones
    // with backslashes reach the archive unchanged.
    std::vector<std::string> args = {"python3", ZIP_ARCHIVE_MAKER, Path("py.zip"), "names"};
    args.insert(args.end(), names.begin(), names.end());
    const CommandResult made = RunCommand(args);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return Inside("py.zip");
  }

  // Every file and folder below the temporary root.
  std::vector<std::string> Tree() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root()))
      names.push_back(entry.path().string());
    // Sorted so two snapshots compare equal whatever order the directory walk returns.
    std::sort(names.begin(), names.end());
    return names;
  }

  bool IsEmptyFolder(const std::string& relative) const {
    // A folder that was never created counts as empty, so a refused extraction passes whether or
    // not it made the destination.
    return !FileExists(Path(relative)) || std::filesystem::is_empty(Path(relative));
  }

  MessageBoxRecorder m_boxes;
};

TEST_F(ZipExportsTest, RoundTripThroughInfoZipPythonAndBack) {
  std::string text;
  for (int i = 0; i < 5000; ++i)
    text += "Zeile " + std::to_string(i) + ": Träger HEB 200, Stütze\r\n";
  const std::vector<std::pair<std::string, std::string>> files = {
      {"text.txt", text},
      {"empty.dat", ""},
      {"random.bin", RandomBytes(1 << 20, 7)},
      {"Prüfung.txt", "geprüft"}};

  const int handle = ZIP_CREATE(Inside("round.zip").c_str());
  ASSERT_NE(handle, 0);
  for (const auto& [name, bytes] : files) {
    WriteBytes(Path("src/" + name), bytes);
    // Each file is added under its bare name; Python's namelist below expects exactly these names,
    // in the order they were added.
    EXPECT_TRUE(ZIP_ADDFILE(handle, Inside("src/" + name).c_str())) << name;
  }
  // ZIP_CLOSE reports success as nonzero and failure as 0, as every test here relies on.
  EXPECT_NE(ZIP_CLOSE(handle), 0);

  const CommandResult tested = RunCommand({"unzip", "-t", Path("round.zip")});
  EXPECT_EQ(tested.exitCode, 0) << tested.output;
  EXPECT_NE(tested.output.find("No errors detected"), std::string::npos) << tested.output;
  const CommandResult listed = Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    names = z.namelist()
    assert names == ['text.txt', 'empty.dat', 'random.bin', 'Prüfung.txt'], names
    for name in names:
        assert z.read(name) == open(sys.argv[2] + '/' + name, 'rb').read(), name
)",
                                      {Path("round.zip"), Path("src")});
  EXPECT_EQ(listed.exitCode, 0) << listed.output;

  const int reopened = ZIP_OPEN(Inside("round.zip").c_str());
  ASSERT_NE(reopened, 0);
  ASSERT_EQ(ZIP_GETNUMOFFILES(reopened), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(ZIP_GETFILENAME(reopened, i), files[i].first.c_str());
    // ZIP_EXTRACTFILE returns nothing the test checks, so its result is judged only by the file it
    // leaves in dest.
    ZIP_EXTRACTFILE(reopened, Inside("dest").c_str(), i);
    EXPECT_EQ(ReadBytes(Path("dest/" + files[i].first)), files[i].second) << files[i].first;
  }
  EXPECT_NE(ZIP_CLOSE(reopened), 0);
  EXPECT_EQ(m_boxes.count(), 0u);
}

TEST_F(ZipExportsTest, ForeignArchiveKeepsFoldersSkipsFolderEntriesAndTakesNewFiles) {
  const int handle = ZIP_OPEN(InfoZipArchive().c_str());
  ASSERT_NE(handle, 0);
  ASSERT_EQ(ZIP_GETNUMOFFILES(handle), 3);
  // Extracting index 1, the folder entry "sub/", writes no file, and the folder is still created
  // for "sub/x.txt".
  for (int i = 0; i < 3; ++i) ZIP_EXTRACTFILE(handle, Inside("dest").c_str(), i);
  EXPECT_EQ(ReadBytes(Path("dest/top.txt")), "oben");
  EXPECT_EQ(ReadBytes(Path("dest/sub/x.txt")), "unten");

  WriteBytes(Path("neu.txt"), "neu");
  EXPECT_TRUE(ZIP_ADDFILE(handle, Inside("neu.txt").c_str()));
  EXPECT_NE(ZIP_CLOSE(handle), 0);
  const CommandResult tested = RunCommand({"unzip", "-tq", Path("info.zip")});
  EXPECT_EQ(tested.exitCode, 0) << tested.output;
  const CommandResult listed = RunCommand({"zipinfo", "-1", Path("info.zip")});
  // The three Info-ZIP entries keep their order and the folder entry, and the new file comes last.
  EXPECT_EQ(listed.output, "top.txt\nsub/\nsub/x.txt\nneu.txt\n");
  EXPECT_EQ(m_boxes.count(), 0u);
}

TEST_F(ZipExportsTest, CreateOverAnExistingArchiveLeavesAnEmptyOne) {
  InfoZipArchive();
  // Creating over an existing archive starts from zero entries rather than reading the old ones.
  const int handle = ZIP_CREATE(Inside("info.zip").c_str());
  ASSERT_NE(handle, 0);
  EXPECT_EQ(ZIP_GETNUMOFFILES(handle), 0);
  EXPECT_NE(ZIP_CLOSE(handle), 0);
  const CommandResult listed =
      Python("import sys, zipfile\nassert zipfile.ZipFile(sys.argv[1]).namelist() == []",
             {Path("info.zip")});
  EXPECT_EQ(listed.exitCode, 0) << listed.output;
}

TEST_F(ZipExportsTest, ArchivesThatCannotBeOpenedGiveNoHandle) {
  WriteBytes(Path("plain.zip"), "kein Archiv");
  EXPECT_EQ(ZIP_OPEN(Inside("missing.zip").c_str()), 0);
  EXPECT_EQ(ZIP_OPEN(Inside("plain.zip").c_str()), 0);
  EXPECT_EQ(ZIP_OPEN(nullptr), 0);
  // A missing parent folder is not created, so create fails and gives handle 0.
  EXPECT_EQ(ZIP_CREATE(Inside("no/folder/new.zip").c_str()), 0);
  EXPECT_EQ(ZIP_CREATE(nullptr), 0);
}

TEST_F(ZipExportsTest, UnknownAndClosedHandlesGetTheFailureValues) {
  const int closed = ZIP_OPEN(InfoZipArchive().c_str());
  ASSERT_NE(closed, 0);
  EXPECT_NE(ZIP_CLOSE(closed), 0);
  // A second close of the same handle fails, so a handle is valid only until its first close.
  EXPECT_EQ(ZIP_CLOSE(closed), 0);
  // A later archive never takes the closed handle over.
  const int later = ZIP_OPEN(Inside("info.zip").c_str());
  EXPECT_NE(later, closed);

  // closed, 0, -1 and the largest int all get the failure values: false, no extraction, "", 0
  // entries and 0 on close, and no message box, unlike a bad index on a valid handle.
  for (int handle : {closed, 0, -1, 0x7fffffff}) {
    SCOPED_TRACE(handle);
    EXPECT_FALSE(ZIP_ADDFILE(handle, Inside("src/top.txt").c_str()));
    ZIP_EXTRACTFILE(handle, Inside("dest").c_str(), 0);
    EXPECT_STREQ(ZIP_GETFILENAME(handle, 0), "");
    EXPECT_EQ(ZIP_GETNUMOFFILES(handle), 0);
    EXPECT_EQ(ZIP_CLOSE(handle), 0);
  }
  EXPECT_TRUE(IsEmptyFolder("dest"));
  EXPECT_EQ(m_boxes.count(), 0u);
  EXPECT_EQ(ZIP_GETNUMOFFILES(later), 3);
  EXPECT_NE(ZIP_CLOSE(later), 0);
}

TEST_F(ZipExportsTest, FileNameBufferIsSharedAndCutToItsSize) {
  const std::string longName = std::string(150, 'a') + "/" + std::string(150, 'b');
  const int handle = ZIP_OPEN(PythonArchive({"erste.txt", "zweite.txt", longName}).c_str());
  ASSERT_NE(handle, 0);
  // ZIP_GETFILENAME returns the same buffer on every call, so the next call overwrites a name a
  // caller still holds.
  const char* first = ZIP_GETFILENAME(handle, 0);
  EXPECT_STREQ(first, "erste.txt");
  const char* second = ZIP_GETFILENAME(handle, 1);
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "zweite.txt");
  // Slashes come back as backslashes; the 301-character name is cut to its first 259 characters.
  EXPECT_EQ(std::string(ZIP_GETFILENAME(handle, 2)),
            (std::string(150, 'a') + "\\" + std::string(150, 'b')).substr(0, 259));
  // Index 3 is one past the three entries and gives "".
  EXPECT_STREQ(ZIP_GETFILENAME(handle, 3), "");
  ZIP_CLOSE(handle);
}

TEST_F(ZipExportsTest, ExtractionFailuresShowTheMessageWithTheEntryName) {
  const struct {
    const char* stored;
    const char* shown;
  } names[] = {
      {"../evil.txt", "..\\evil.txt"},
      {"/abs.txt", "\\abs.txt"},
      {"..\\evil2.txt", "..\\evil2.txt"},
      {"C:\\x.txt", "C:\\x.txt"},
  };
  std::vector<std::string> stored;
  for (const auto& row : names) stored.push_back(row.stored);
  // dest lies in work, so "../evil.txt" would resolve into work; the checks below look there and
  // at the root.
  std::filesystem::create_directories(Path("work/dest"));
  const int handle = ZIP_OPEN(PythonArchive(stored).c_str());
  ASSERT_NE(handle, 0);
  for (int i = 0; i < 4; ++i) ZIP_EXTRACTFILE(handle, Inside("work/dest").c_str(), i);
  // One box per entry: each name is refused, and the box shows it with its slashes turned into
  // backslashes.
  ASSERT_EQ(m_boxes.count(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(m_boxes.boxes()[i].text.str(), ExtractMessage(names[i].shown));
  EXPECT_TRUE(IsEmptyFolder("work/dest"));
  EXPECT_FALSE(FileExists(Path("work/evil.txt")));
  EXPECT_FALSE(FileExists(Path("evil2.txt")));
  EXPECT_FALSE(FileExists("/abs.txt"));
  ZIP_CLOSE(handle);
}

TEST_F(ZipExportsTest, IndexesOutsideTheArchiveExtractNothing) {
  const int handle = ZIP_OPEN(InfoZipArchive().c_str());
  ASSERT_NE(handle, 0);
  // Taken as 16-bit numbers, 65536 and -1 would reach entries 0 and 65535.
  for (int index : {-1, 65536, 3}) {
    // Cleared each round so the one box counted is the one this index caused.
    m_boxes.clear();
    ZIP_EXTRACTFILE(handle, Inside("dest").c_str(), index);
    ASSERT_EQ(m_boxes.count(), 1u) << index;
    // The message carries an empty name because no entry has this index; 3 equals the entry count,
    // so it is the first index past the end.
    EXPECT_EQ(m_boxes.last().text.str(), ExtractMessage("")) << index;
  }
  EXPECT_TRUE(IsEmptyFolder("dest"));
  ZIP_CLOSE(handle);
}

TEST_F(ZipExportsTest, DamagedEntryShowsTheMessageAndLeavesNoFile) {
  const CommandResult made =
      RunCommand({"python3", ZIP_ARCHIVE_MAKER, Path("damaged.zip"), "damaged"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const int handle = ZIP_OPEN(Inside("damaged.zip").c_str());
  ZIP_EXTRACTFILE(handle, Inside("dest").c_str(), 0);
  ASSERT_EQ(m_boxes.count(), 1u);
  EXPECT_EQ(m_boxes.last().text.str(), ExtractMessage("data.txt"));
  // The failed entry leaves no partial file behind.
  EXPECT_TRUE(IsEmptyFolder("dest"));
  ZIP_CLOSE(handle);
}

TEST_F(ZipExportsTest, MissingFileIsRefusedAtOnce) {
  const int handle = ZIP_CREATE(Inside("a.zip").c_str());
  WriteBytes(Path("ok.txt"), "ok");
  // A missing file and a null path are refused when added, not first at close, and leave no entry
  // behind.
  EXPECT_FALSE(ZIP_ADDFILE(handle, Inside("missing.txt").c_str()));
  EXPECT_FALSE(ZIP_ADDFILE(handle, nullptr));
  EXPECT_TRUE(ZIP_ADDFILE(handle, Inside("ok.txt").c_str()));
  EXPECT_NE(ZIP_CLOSE(handle), 0);
  EXPECT_EQ(RunCommand({"zipinfo", "-1", Path("a.zip")}).output, "ok.txt\n");
}

// What happens to an added file before the archive is closed does not reach the archive: its
// bytes were taken when it was added. The other entries, old and new, stay as well.
TEST_F(ZipExportsTest, FilesAreTakenWhenAddedWhateverBecomesOfThemBeforeClose) {
  const struct {
    const char* label;
    std::function<void(const std::string&)> change;
  } changes[] = {
      {"deleted", [](const std::string& path) { std::filesystem::remove(path); }},
      {"shrunk", [](const std::string& path) { std::filesystem::resize_file(path, 10); }},
      {"rewritten", [](const std::string& path) { WriteBytes(path, "anders"); }},
  };
  for (const bool reopen : {false, true}) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(change.label) +
                   (reopen ? " in an opened archive" : " in a new archive"));
      // Clears the previous round's sources and archive, so each round starts from a fresh
      // Info-ZIP archive or from no file at all.
      std::filesystem::remove_all(Path("src"));
      std::filesystem::remove(Path("info.zip"));
      const std::string archive = reopen ? InfoZipArchive() : Inside("info.zip");
      const int handle = reopen ? ZIP_OPEN(archive.c_str()) : ZIP_CREATE(archive.c_str());
      ASSERT_NE(handle, 0);
      for (int i = 0; i < 3; ++i) {
        const std::string name = "neu/" + std::to_string(i) + ".bin";
        WriteBytes(Path(name), RandomBytes(50000, static_cast<unsigned>(i)));
        EXPECT_TRUE(ZIP_ADDFILE(handle, Inside(name).c_str()));
      }
      // Only the middle file is changed after its add; the archive must still hold its original
      // 50000 bytes.
      change.change(Path("neu/1.bin"));
      EXPECT_NE(ZIP_CLOSE(handle), 0);
      const CommandResult read = Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for info in z.infolist():
        data = z.read(info)
        print(info.filename, len(data), data[:4].hex())
)",
                                        {Path("info.zip")});
      // An opened archive keeps its three Info-ZIP entries ahead of the new ones, each with its
      // size and first four bytes in hex; "sub/" has 0 bytes and so no hex.
      std::string expected = reopen ? "top.txt 4 6f62656e\nsub/ 0 \nsub/x.txt 5 756e7465\n" : "";
      for (int i = 0; i < 3; ++i) {
        // The same seed regenerates the same bytes, so the expected head is computed rather than
        // stored. head holds eight hex digits and the terminating zero.
        const std::string bytes = RandomBytes(50000, static_cast<unsigned>(i));
        char head[9];
        std::snprintf(head, sizeof head, "%02x%02x%02x%02x", static_cast<unsigned char>(bytes[0]),
                      static_cast<unsigned char>(bytes[1]), static_cast<unsigned char>(bytes[2]),
                      static_cast<unsigned char>(bytes[3]));
        expected += std::to_string(i) + ".bin 50000 " + head + "\n";
      }
      EXPECT_EQ(read.output, expected);
    }
  }
}

// A close that cannot write, here for want of room (the file size limit stands in for a full
// disk), leaves the archive that was there before, byte for byte, reports 0 and leaves nothing
// else behind.
TEST_F(ZipExportsTest, ACloseThatCannotWriteKeepsThePreviousArchive) {
  WriteBytes(Path("gross.bin"), RandomBytes(200000, 9));
  for (const bool reopen : {false, true}) {
    SCOPED_TRACE(reopen ? "opened" : "created over");
    std::filesystem::remove_all(Path("src"));
    const std::string archive = InfoZipArchive();
    const std::string before = ReadBytes(Path("info.zip"));
    const int handle = reopen ? ZIP_OPEN(archive.c_str()) : ZIP_CREATE(archive.c_str());
    ASSERT_NE(handle, 0);
    ASSERT_TRUE(ZIP_ADDFILE(handle, Inside("gross.bin").c_str()));
    // Taken before close, so any temporary file a failed close left behind would show in the later
    // comparison.
    const std::vector<std::string> tree = Tree();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // 50000 bytes is far below the 200000-byte file, so writing the new archive fails.
    small.rlim_cur = 50000;
    // With SIGXFSZ ignored, a write past the limit fails with an error rather than ending the test
    // process.
    const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int closed = ZIP_CLOSE(handle);
    // The limit is restored at once, before any check, so the comparisons below and later tests
    // can write again.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ReadBytes(Path("info.zip")), before);
    EXPECT_EQ(Tree(), tree);
  }
}

// The size the archive's directory declares for an entry bounds what it may write: data
// beyond it, or a size that would leave less than 64 MiB free where it goes, is refused with
// the extraction message and leaves nothing. The same data declared honestly comes out.
TEST_F(ZipExportsTest, ExtractionKeepsToTheDeclaredSizeAndTheFreeSpace) {
  constexpr long long kActual = 16 << 20;
  std::filesystem::create_directories(Path("dest"));
  struct statvfs disk {};
  ASSERT_EQ(statvfs(Path("dest").c_str(), &disk), 0);
  // Free bytes available to an unprivileged process: available blocks times the fragment size.
  const unsigned long long free = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
  const struct {
    const char* label;
    unsigned long long declared;
    bool refused;
  } rows[] = {
      {"data beyond the declared size", 1000, true},
      {"a size as large as the free space", free, true},
      {"a size beyond any disk", 1ull << 50, true},
      {"the size of the data", kActual, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    m_boxes.clear();
    const CommandResult made = RunCommand({"python3", ZIP_ARCHIVE_MAKER, Path("gross.zip"), "sized",
                                           std::to_string(row.declared), std::to_string(kActual)});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const int handle = ZIP_OPEN(Inside("gross.zip").c_str());
    ASSERT_NE(handle, 0);
    ZIP_EXTRACTFILE(handle, Inside("dest").c_str(), 0);
    ZIP_CLOSE(handle);
    if (row.refused) {
      ASSERT_EQ(m_boxes.count(), 1u);
      EXPECT_EQ(m_boxes.last().text.str(), ExtractMessage("gross.bin"));
      EXPECT_TRUE(IsEmptyFolder("dest"));
    } else {
      EXPECT_EQ(m_boxes.count(), 0u);
      EXPECT_EQ(std::filesystem::file_size(Path("dest/gross.bin")),
                static_cast<uintmax_t>(kActual));
      // Removed so dest is empty again after the honest row.
      std::filesystem::remove(Path("dest/gross.bin"));
    }
  }
}

TEST_F(ZipExportsTest, DestroyedManagerLeavesCompleteArchives) {
  WriteBytes(Path("a.txt"), RandomBytes(100000, 3));
  {
    CZipManager manager;
    for (const char* name : {"one.zip", "two.zip"}) {
      // Both archives stay open when the manager goes out of scope; its destruction alone must
      // write them completely.
      const int handle = manager.Create(Inside(name).c_str());
      ASSERT_NE(handle, 0);
      ASSERT_TRUE(manager.AddFile(handle, Inside("a.txt").c_str()));
    }
  }
  for (const char* name : {"one.zip", "two.zip"}) {
    const CommandResult tested = RunCommand({"unzip", "-tq", Path(name)});
    EXPECT_EQ(tested.exitCode, 0) << name << ": " << tested.output;
  }
}

TEST_F(ZipExportsTest, UnloadedLibraryLeavesCompleteArchives) {
  // RTLD_LOCAL keeps the library's symbols out of the global scope, so only the dlsym lookups
  // below reach them.
  void* kamsel = dlopen(KAMSEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(kamsel, nullptr) << dlerror();
  for (const char* name : {"ZIP_CREATE", "ZIP_OPEN", "ZIP_ADDFILE", "ZIP_EXTRACTFILE",
                           "ZIP_GETFILENAME", "ZIP_GETNUMOFFILES", "ZIP_CLOSE"})
    EXPECT_NE(dlsym(kamsel, name), nullptr) << name;
  // The manager's Close method is not exported from the library; only the flat ZIP_ functions are.
  EXPECT_EQ(dlsym(kamsel, "_ZN11CZipManager5CloseEi"), nullptr);
  auto create = reinterpret_cast<decltype(&ZIP_CREATE)>(dlsym(kamsel, "ZIP_CREATE"));
  auto add = reinterpret_cast<decltype(&ZIP_ADDFILE)>(dlsym(kamsel, "ZIP_ADDFILE"));
  ASSERT_TRUE(create != nullptr && add != nullptr);
  WriteBytes(Path("a.txt"), RandomBytes(100000, 4));
  const int handle = create(Inside("left.zip").c_str());
  ASSERT_NE(handle, 0);
  EXPECT_TRUE(add(handle, Inside("a.txt").c_str()));
  // Nothing is written at add time; the archive first appears when the library is unloaded below.
  EXPECT_FALSE(FileExists(Path("left.zip")));
  // The archive left open is completed during the unload, as unzip -tq then confirms.
  dlclose(kamsel);
  const CommandResult tested = RunCommand({"unzip", "-tq", Path("left.zip")});
  EXPECT_EQ(tested.exitCode, 0) << tested.output;
}

}  // namespace
