// The zip exports meeting damaged archives, pipes and devices, a low descriptor limit, a file size
// limit standing in for a nearly full disk, and a host killed inside ZIP_CLOSE; checked with
// Python's zipfile and Info-ZIP.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "suite_services/zip_exports.h"
#include "tests/suite_services/zip_test_fixture.h"
#include "tests/support/kill_mid_write.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/run_in_child.h"
#include "tests/support/test_files.h"

namespace {

class ZipUnusualInputTest : public ZipTestFixture {
 protected:
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path(folder)))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // An Info-ZIP archive at relative holding "a.txt" and "b.txt".
  std::string InfoZipArchive(const std::string& relative) {
    WriteBytes(Path("izsrc/a.txt"), "erste Datei");
    WriteBytes(Path("izsrc/b.txt"), "zweite Datei");
    EXPECT_EQ(RunCommand({"zip", "-q", Path(relative), "a.txt", "b.txt"}, Path("izsrc")).exitCode,
              0);
    std::filesystem::remove_all(Path("izsrc"));
    return ReadBytes(Path(relative));
  }

  MessageBoxRecorder m_boxes;
};

// The end of central directory record of an archive without entries.
std::string EmptyEndRecord() {
  return std::string("PK\x05\x06", 4) + std::string(18, '\0');
}

// An archive opened and closed without a change keeps every byte and ZIP_CLOSE reports success,
// however libzip read it; one holding data outside its entries (read as empty over data it could
// not read, a self-extractor's program, data after the end) takes no new entry.
TEST_F(ZipUnusualInputTest, AnArchiveClosedUnchangedKeepsEveryByte) {
  const std::string good = InfoZipArchive("good.zip");
  const size_t end = good.rfind("PK\x05\x06");
  ASSERT_NE(end, std::string::npos);
  std::string zeroed = good;  // entry counts and directory size zeroed, as a damaged copy has them
  std::fill(zeroed.begin() + static_cast<long>(end) + 8,
            zeroed.begin() + static_cast<long>(end) + 16, '\0');
  std::string commented = good;  // a comment the end record announces
  commented[end + 20] = 9;
  commented += "Kommentar";
  // A program before the entries, the offsets counted from the file's start as zip -A leaves them.
  WriteBytes(Path("sfx.zip"), "#!/bin/sh\nexit 0\n" + std::string(2000, 'P') + good);
  ASSERT_EQ(RunCommand({"zip", "-qA", Path("sfx.zip")}).exitCode, 0);
  const std::string selfExtracting = ReadBytes(Path("sfx.zip"));
  std::filesystem::remove(Path("sfx.zip"));
  const struct {
    const char* label;
    std::string bytes;
    int entries;
    bool takesEntry;
  } rows[] = {
      {"counts zeroed", zeroed, 0, false},
      {"data before an empty end record",
       std::string(3000, 'D') + "Projektdaten\r\n" + EmptyEndRecord(), 0, false},
      {"a self-extracting archive", selfExtracting, 2, false},
      {"data after the end record", good + "Anhang", 2, false},
      {"an empty archive", EmptyEndRecord(), 0, true},
      {"a good archive", good, 2, true},
      {"a good archive with a comment", commented, 2, true},
  };
  WriteBytes(Path("neu.txt"), "neu");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    WriteBytes(Path("damaged.zip"), row.bytes);
    const int handle = ZIP_OPEN(Inside("damaged.zip").c_str());
    ASSERT_NE(handle, 0);
    EXPECT_EQ(ZIP_GETNUMOFFILES(handle), row.entries);
    EXPECT_EQ(ZIP_CLOSE(handle), 1);
    EXPECT_TRUE(ReadBytes(Path("damaged.zip")) == row.bytes)
        << ReadBytes(Path("damaged.zip")).size() << " bytes";

    // Adding writes the archive anew from what was read: refused where that would lose data.
    const int adding = ZIP_OPEN(Inside("damaged.zip").c_str());
    EXPECT_EQ(ZIP_ADDFILE(adding, Inside("neu.txt").c_str()), row.takesEntry);
    EXPECT_EQ(ZIP_CLOSE(adding), 1);
    if (row.takesEntry) {
      EXPECT_EQ(RunCommand({"unzip", "-tq", Path("damaged.zip")}).exitCode, 0);
    } else {
      EXPECT_TRUE(ReadBytes(Path("damaged.zip")) == row.bytes);
    }
  }
  EXPECT_EQ(Names(""),
            (std::vector<std::string>{"appdata", "common_appdata", "damaged.zip", "documents",
                                      "good.zip", "local_appdata", "neu.txt", "registry", "tmp"}));
}

// Added files hold no descriptor until close: with the limit at 64 open files the host adds 300
// and can still open files of its own while the archive is open.
TEST_F(ZipUnusualInputTest, AddingHoldsNoDescriptorPerFile) {
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i)
    WriteBytes(Path("src/" + std::to_string(i) + ".txt"), "Datei " + std::to_string(i * 7919));
  const int result = RunInChild([&] {
    const rlimit limit{64, 64};
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 10;
    const int handle = ZIP_CREATE(Inside("viele.zip").c_str());
    if (handle == 0) return 11;
    for (int i = 0; i < kFiles; ++i) {
      if (!ZIP_ADDFILE(handle, Inside("src/" + std::to_string(i) + ".txt").c_str())) return 12;
      const int own = open(Path("src/0.txt").c_str(), O_RDONLY);
      if (own < 0) return 13;
      close(own);
    }
    return ZIP_CLOSE(handle) == 1 ? 0 : 14;
  });
  ASSERT_EQ(result, 0);
  const CommandResult read = Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None
    names = z.namelist()
    assert names == ['%d.txt' % i for i in range(300)], names[:5]
    for i in range(300):
        assert z.read('%d.txt' % i) == b'Datei %d' % (i * 7919), i
)",
                                    {Path("viele.zip")});
  EXPECT_EQ(read.exitCode, 0) << read.output;
}

// Added files wait deflated: where no file may grow past 2 MB (a nearly full disk stands in),
// 40 MB of text that deflates to far less are added and written; the archive reads back whole.
TEST_F(ZipUnusualInputTest, AddedFilesTakeOnlyTheirDeflatedRoom) {
  std::string text;
  for (int i = 0; text.size() < (40u << 20); ++i)
    text += "Zeile " + std::to_string(i % 200) + ": Träger HEB 200, Stütze HEA 160\r\n";
  WriteBytes(Path("gross.txt"), text);
  WriteBytes(Path("klein.txt"), "klein");
  const int result = RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{2 << 20, 2 << 20};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    const int handle = ZIP_CREATE(Inside("gross.zip").c_str());
    if (!ZIP_ADDFILE(handle, Inside("gross.txt").c_str())) return 11;
    if (!ZIP_ADDFILE(handle, Inside("klein.txt").c_str())) return 12;
    return ZIP_CLOSE(handle) == 1 ? 0 : 13;
  });
  ASSERT_EQ(result, 0);
  const CommandResult read = Python(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.read('gross.txt') == open(sys.argv[2], 'rb').read()
    assert z.read('klein.txt') == b'klein'
)",
                                    {Path("gross.zip"), Path("gross.txt")});
  EXPECT_EQ(read.exitCode, 0) << read.output;
  EXPECT_EQ(RunCommand({"unzip", "-tq", Path("gross.zip")}).exitCode, 0);
}

// An entry added but not yet written extracts through the same handle, with the bytes it had
// when it was added, beside the entries the archive already held.
TEST_F(ZipUnusualInputTest, AddedEntriesExtractBeforeClose) {
  const std::string first = RandomBytes(300000, 21);
  const std::string second = std::string(100000, 'x') + "Ende";
  for (const bool reopen : {false, true}) {
    SCOPED_TRACE(reopen ? "opened archive" : "new archive");
    std::filesystem::remove_all(Path("dest"));
    std::filesystem::remove(Path("a.zip"));
    if (reopen) InfoZipArchive("a.zip");
    const int handle =
        reopen ? ZIP_OPEN(Inside("a.zip").c_str()) : ZIP_CREATE(Inside("a.zip").c_str());
    ASSERT_NE(handle, 0);
    WriteBytes(Path("src/erste.bin"), first);
    WriteBytes(Path("src/zweite.txt"), second);
    ASSERT_TRUE(ZIP_ADDFILE(handle, Inside("src/erste.bin").c_str()));
    ASSERT_TRUE(ZIP_ADDFILE(handle, Inside("src/zweite.txt").c_str()));
    WriteBytes(Path("src/erste.bin"), "überschrieben");
    const int count = ZIP_GETNUMOFFILES(handle);
    ASSERT_EQ(count, reopen ? 4 : 2);
    for (int i = 0; i < count; ++i) ZIP_EXTRACTFILE(handle, Inside("dest").c_str(), i);
    EXPECT_EQ(m_boxes.count(), 0u);
    // Compared whole, reported by size: the bytes are too many to print.
    EXPECT_TRUE(ReadBytes(Path("dest/erste.bin")) == first)
        << ReadBytes(Path("dest/erste.bin")).size() << " bytes";
    EXPECT_TRUE(ReadBytes(Path("dest/zweite.txt")) == second)
        << ReadBytes(Path("dest/zweite.txt")).size() << " bytes";
    if (reopen) {
      EXPECT_EQ(ReadBytes(Path("dest/b.txt")), "zweite Datei");
    }
    EXPECT_EQ(ZIP_CLOSE(handle), 1);
    EXPECT_EQ(RunCommand({"unzip", "-tq", Path("a.zip")}).exitCode, 0);
  }
}

// What is not a regular file is refused at once: a named pipe without a writer, a device that
// never ends, a socket, a folder. Each call runs in a child that must end within the deadline.
TEST_F(ZipUnusualInputTest, PipesDevicesAndFoldersAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Path("pipe.zip").c_str(), 0600), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket");
  ASSERT_LT(socketPath.size(), sizeof(address.sun_path));
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  std::filesystem::create_directories(Path("ordner"));
  WriteBytes(Path("ok.txt"), "ok");
  const std::string before = InfoZipArchive("a.zip");

  const struct {
    const char* label;
    std::string path;
  } rows[] = {
      {"named pipe", Path("pipe")},    {"named pipe called .zip", Path("pipe.zip")},
      {"endless device", "/dev/zero"}, {"socket", Path("socket")},
      {"folder", Path("ordner")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    const std::string inside = PathFromLinux(row.path).str();
    EXPECT_EQ(RunInChild(
                  [&] {
                    const int handle = ZIP_OPEN(Inside("a.zip").c_str());
                    const bool added = ZIP_ADDFILE(handle, inside.c_str());
                    const bool other = ZIP_ADDFILE(handle, Inside("ok.txt").c_str());
                    return (added ? 1 : 0) | (other ? 0 : 2) | (ZIP_CLOSE(handle) == 1 ? 0 : 4);
                  },
                  20),
              0);
    EXPECT_EQ(RunInChild([&] { return ZIP_OPEN(inside.c_str()) == 0 ? 0 : 1; }, 20), 0);
    EXPECT_EQ(RunInChild([&] { return ZIP_CREATE(inside.c_str()) == 0 ? 0 : 1; }, 20), 0);
    const CommandResult listed = RunCommand({"zipinfo", "-1", Path("a.zip")});
    EXPECT_EQ(listed.output, "a.txt\nb.txt\nok.txt\n");
    WriteBytes(Path("a.zip"), before);
  }
  close(sock);
  EXPECT_TRUE(std::filesystem::is_fifo(Path("pipe.zip")));
  EXPECT_TRUE(std::filesystem::is_directory(Path("ordner")));
}

// A host killed inside ZIP_CLOSE leaves libzip's temporary beside the archive. While the writer
// lives nothing touches it; once it is dead the next open removes it, and the archive stays as it
// was before the close. Files that merely look alike stay.
TEST_F(ZipUnusualInputTest, TheTemporaryOfAHostKilledInsideCloseGoesWithTheNextOpen) {
  const std::string before = InfoZipArchive("kill.zip");
  WriteBytes(Path("gross.bin"), RandomBytes(1 << 20, 31));
  const int handle = ZIP_OPEN(Inside("kill.zip").c_str());
  ASSERT_NE(handle, 0);
  ASSERT_TRUE(ZIP_ADDFILE(handle, Inside("gross.bin").c_str()));

  std::vector<std::string> alike = {"kill.zip.backup", "kill.zip.Lang123", "other.zip.Ab12Cd"};
  WriteBytes(Path("kill.zip.backup"), before);  // a complete copy someone keeps
  WriteBytes(Path("kill.zip.Lang123"), "");
  WriteBytes(Path("other.zip.Ab12Cd"), "");
  const std::vector<std::string> leftovers = {"kill.zip.aB3dE9", "kill.zip.Zz0Yy1"};
  WriteBytes(Path(leftovers[0]), "");                    // killed before its first write
  WriteBytes(Path(leftovers[1]), before.substr(0, 60));  // killed half-way
  const std::vector<std::string> expectedAfter = [&] {
    std::vector<std::string> names = {"appdata",  "common_appdata", "documents", "gross.bin",
                                      "kill.zip", "local_appdata",  "registry",  "tmp"};
    names.insert(names.end(), alike.begin(), alike.end());
    std::sort(names.begin(), names.end());
    return names;
  }();

  {
    WriterStoppedInsideWrite writer([&] { ZIP_CLOSE(handle); }, 300000);
    ASSERT_TRUE(writer.stopped());
    std::vector<std::string> names = Names("");
    std::vector<std::string> temporaries;
    for (const std::string& name : names)
      if (name.rfind("kill.zip.", 0) == 0 && name.size() == 15 &&
          std::find(alike.begin(), alike.end(), name) == alike.end() &&
          std::find(leftovers.begin(), leftovers.end(), name) == leftovers.end())
        temporaries.push_back(name);
    ASSERT_EQ(temporaries.size(), 1u);
    const std::string living = temporaries[0];

    // The living writer's temporary stays through an open and close of the same archive.
    const int other = ZIP_OPEN(Inside("kill.zip").c_str());
    EXPECT_EQ(ZIP_GETNUMOFFILES(other), 2);
    EXPECT_EQ(ZIP_CLOSE(other), 1);
    EXPECT_TRUE(FileExists(Path(living)));
    for (const std::string& left : leftovers) EXPECT_FALSE(FileExists(Path(left))) << left;
    ASSERT_TRUE(writer.Kill());
    EXPECT_TRUE(FileExists(Path(living)));
    EXPECT_GT(std::filesystem::file_size(Path(living)), 200000u);
  }
  EXPECT_EQ(ReadBytes(Path("kill.zip")), before);
  const int reopened = ZIP_OPEN(Inside("kill.zip").c_str());
  EXPECT_EQ(Names(""), expectedAfter);
  EXPECT_EQ(ZIP_CLOSE(reopened), 1);

  // The host's own handle still writes its archive.
  EXPECT_EQ(ZIP_CLOSE(handle), 1);
  const CommandResult listed = RunCommand({"zipinfo", "-1", Path("kill.zip")});
  EXPECT_EQ(listed.output, "a.txt\nb.txt\ngross.bin\n");
  EXPECT_EQ(RunCommand({"unzip", "-tq", Path("kill.zip")}).exitCode, 0);
  EXPECT_EQ(Names(""), expectedAfter);
}

}  // namespace
