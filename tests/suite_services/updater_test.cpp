// The updater exports: an updater starts only when it arrived whole and is the file the server's
// list announces.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/digest/digest.h"
#include "suite_services/Kamsel.h"
#include "tests/suite_services/update_fixture.h"
#include "tests/support/argv_record.h"
#include "tests/support/message_box_recorder.h"

namespace {

// The one box that every refused or failed download shows, with an error icon.
constexpr char kDownloadError[] =
    "Fehler beim Zugriff auf den ORVANE - Server oder beim Schreiben im Installationsordner.\n"
    "Bitte überprüfen Sie Ihre Internetverbindung, bzw. Ihre Benutzerrechte\n"
    "und starten Sie diesen Vorgang erneut.\n\n"
    "Hinweis: Wählen Sie über das Kontextmenü 'Als Administrator ausführen'!";
// Only ONLINEUPDATE shows this, after its download step, whether or not that step succeeded.
constexpr char kAfterDownload[] = "ONLINEUPDATE: nach Downlad";
// The server folder for both the list, versions.dat, and the updaters.
constexpr char kFolder[] = "/ftp2023/onlineupdate/";

// Two lower-case hex digits per digest byte; digits has room for both and the terminator.
std::string Sha256Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (BYTE byte : DigestBuffer(DigestAlgorithm::Sha256, bytes.data(), bytes.size())) {
    snprintf(digits, sizeof digits, "%02x", byte);
    hex += digits;
  }
  return hex;
}

// One updater element of the list; List wraps such elements after a group element.
std::string UpdaterEntry(const std::string& file, size_t size, const std::string& sha256) {
  return "<updater file=\"" + file + "\" size=\"" + std::to_string(size) + "\" sha256=\"" +
         sha256 + "\"/>";
}

std::string List(const std::string& updaters) {
  return "<?xml version=\"1.0\"?><versions><group progname=\"pylon\"/>" + updaters +
         "</versions>";
}

struct Updater {
  const char* name;
  std::function<int()> call;
  const char* serverFile;
  const char* target;
};

const Updater kUpdaters[] = {
    {"client", ONLINECLIENTUPDATE, "OnlineClientUpdate.exe", "prog/OnlineClientUpdate2023.exe"},
    {"server", ONLINESERVERUPDATE, "OnlineServerUpdate.exe", "prog/OnlineServerUpdate2023.exe"},
    {"update", ONLINEUPDATE, "OnlineUpdate.exe", "prog/OnlineUpdate2023.exe"},
};

class UpdaterTest : public UpdateTest {
 protected:
  // ProgEntries reads prog, so the folder must exist before any test lists it.
  void SetUp() override {
    UpdateTest::SetUp();
    std::filesystem::create_directories(Root() + "/prog");
  }

  // A script that hands "marker" to the argv recorder, which writes it into the recording.
  static std::string Script() { return "#!/bin/sh\nexec '" + ArgvRecorderPath() + "' marker\n"; }

  std::vector<std::string> ProgEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Root() + "/prog"))
      names.push_back(entry.path().filename().string());
    return names;
  }

  MessageBoxRecorder m_boxes;
};

// The list names a decoy first, so the export has to pick its entry by file name; afterwards
// exactly two requests were made, the list and then the updater.
TEST_F(UpdaterTest, MatchingUpdaterIsPlacedAndStartedWithoutWaiting) {
  for (const Updater& updater : kUpdaters) {
    SCOPED_TRACE(updater.name);
    const std::string script = Script();
    ServeList(List(UpdaterEntry("Other.exe", 1, std::string(64, '0')) +
                   UpdaterEntry(updater.serverFile, script.size(), Sha256Hex(script))));
    m_server.serve(kFolder + std::string(updater.serverFile), script);
    ArgvRecording recording(root());
    recording.MakeFifo();
    // The server's request log grows over the loop, so only this round's requests are compared.
    const size_t requestsBefore = m_server.requests().size();
    m_boxes.clear();

    // The recorder blocks on the FIFO until it is read below, so an export that waited for the
    // updater would never return.
    EXPECT_EQ(updater.call(), 1);

    std::vector<std::string> arguments;
    ASSERT_TRUE(recording.ReadFromFifo(arguments));
    EXPECT_EQ(arguments, std::vector<std::string>{"marker"});
    const std::vector<std::string> requests = m_server.requests();
    EXPECT_EQ(std::vector<std::string>(requests.begin() + static_cast<long>(requestsBefore),
                                       requests.end()),
              (std::vector<std::string>{kFolder + std::string("versions.dat"),
                                        kFolder + std::string(updater.serverFile)}));
    const std::string target = Root() + "/" + updater.target;
    EXPECT_EQ(ReadBytes(target), script);
    // The placed updater must carry the owner's execute bit, and no file named target plus
    // .download may remain.
    struct stat status{};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IXUSR, 0u);
    EXPECT_FALSE(FileExists(target + ".download"));
    if (std::string(updater.name) == "update") {
      ASSERT_EQ(m_boxes.count(), 1u);
      EXPECT_EQ(m_boxes.last().text, kAfterDownload);
    } else {
      EXPECT_EQ(m_boxes.count(), 0u);
    }
  }
}

// Each case breaks one condition. The export still returns 1, leaves the old file untouched,
// leaves no other file in prog and shows the download error once.
TEST_F(UpdaterTest, AnythingButTheAnnouncedFileIsRefused) {
  const std::string script = Script();
  const std::string goodEntry = UpdaterEntry("OnlineClientUpdate.exe", script.size(), Sha256Hex(script));
  std::string changed = script;
  // size - 2 is the last letter of "marker" before the closing newline; flipping its low bit keeps
  // the size, so only the SHA-256 check can notice.
  changed[changed.size() - 2] ^= 1;
  const std::string html = "<html><body>Wartungsarbeiten</body></html>";
  struct Case {
    const char* name;
    std::optional<std::string> list;  // none: 404
    std::optional<std::string> updater;
  };
  const Case cases[] = {
      {"one byte changed", List(goodEntry), changed},
      {"wrong size", List(UpdaterEntry("OnlineClientUpdate.exe", script.size() + 1, Sha256Hex(script))),
       script},
      {"no entry", List(UpdaterEntry("OnlineServerUpdate.exe", script.size(), Sha256Hex(script))),
       script},
      {"updater missing", List(goodEntry), std::nullopt},
      {"list missing", std::nullopt, script},
      {"page instead of the updater", List(goodEntry), html},
  };
  const std::string target = Root() + "/prog/OnlineClientUpdate2023.exe";
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Not executable: starting it would show the launcher's error as a second box.
    WriteBytes(target, "old updater");
    chmod(target.c_str(), 0644);
    // Both files are reset to 404 each round before the case serves its own content, so nothing
    // served for an earlier case remains.
    m_server.status(std::string(kFolder) + "versions.dat", 404);
    m_server.status(std::string(kFolder) + "OnlineClientUpdate.exe", 404);
    if (test.list) ServeList(*test.list);
    if (test.updater) m_server.serve(std::string(kFolder) + "OnlineClientUpdate.exe", *test.updater);
    m_boxes.clear();

    // The tests expect 1 whether or not the updater was placed.
    EXPECT_EQ(ONLINECLIENTUPDATE(), 1);

    EXPECT_EQ(ReadBytes(target), "old updater");
    EXPECT_EQ(ProgEntries(), std::vector<std::string>{"OnlineClientUpdate2023.exe"});
    ASSERT_EQ(m_boxes.count(), 1u);
    EXPECT_EQ(m_boxes.last().text, kDownloadError);
    EXPECT_EQ(m_boxes.last().type & MB_ICONMASK, MB_ICONERROR);
  }
}

// An empty list names no updater: both boxes appear in this order and prog stays empty.
TEST_F(UpdaterTest, OnlineUpdateReportsAfterTheDownloadAndThenTheFailure) {
  ServeList(List(""));

  EXPECT_EQ(ONLINEUPDATE(), 1);

  ASSERT_EQ(m_boxes.count(), 2u);
  EXPECT_EQ(m_boxes.boxes()[0].text, kAfterDownload);
  EXPECT_EQ(m_boxes.boxes()[1].text, kDownloadError);
  EXPECT_EQ(m_boxes.boxes()[1].type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_TRUE(ProgEntries().empty());
}

// Without the UpdateServer value no request reaches the server, yet the download error still
// shows.
TEST_F(UpdaterTest, WithoutServerAddressNothingIsAsked) {
  RemoveUpdateServer();
  const std::string script = Script();
  ServeList(List(UpdaterEntry("OnlineClientUpdate.exe", script.size(), Sha256Hex(script))));
  m_server.serve(std::string(kFolder) + "OnlineClientUpdate.exe", script);

  EXPECT_EQ(ONLINECLIENTUPDATE(), 1);

  EXPECT_TRUE(m_server.requests().empty());
  ASSERT_EQ(m_boxes.count(), 1u);
  EXPECT_EQ(m_boxes.last().text, kDownloadError);
  EXPECT_TRUE(ProgEntries().empty());
}

}  // namespace
