// HTTP_Download against a loopback server: what counts as a whole download, and that a failed one
// leaves the old file and no partial file behind.
#include "outside/wirelet/wirelet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/registry/registry.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// The target's contents before each download; a failed download must leave exactly these bytes.
constexpr char kOld[] = "old contents";

class DownloadTest : public TempEnvTest {
 protected:
  void SetUp() override {
    // The folder name contains a space, so each download goes to a path with a space in it.
    std::filesystem::create_directories(Folder());
    WriteBytes(Target(), kOld);
  }

  std::string Folder() const { return root() + "/ziel ordner"; }
  std::string Target() const { return Folder() + "/file.bin"; }

  int Download(const std::string& url) {
    return HTTP_Download(url.c_str(), PathFromLinux(Target()));
  }

  // Writes a DWORD under the library's key in HKEY_CURRENT_USER; the tests set "MaxBytes" and
  // "StallTimeout" this way before downloading.
  void SetLimit(const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\VEX\\Wirelet", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof value),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  // Left unsorted; the tests expect "file.bin" alone, so any file left beside the target makes the
  // comparison fail.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  LoopbackServer m_server;
};

TEST_F(DownloadTest, WholeAnswersReplaceTheFileByteForByte) {
  const std::string bytes = RandomBytes(3 * 1024 * 1024, 7);
  m_server.serve("/data.bin", bytes);
  m_server.redirect("/moved", m_server.url("/data.bin"));

  for (const char* path : {"/data.bin", "/moved"}) {
    SCOPED_TRACE(path);
    // Restored for each path, so the second round also has to replace the old contents.
    WriteBytes(Target(), kOld);
    EXPECT_NE(Download(m_server.url(path)), 0);
    EXPECT_TRUE(ReadBytes(Target()) == bytes);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"file.bin"});
  }
  // The redirect is followed with one more request, to "/data.bin", so three requests in all.
  EXPECT_EQ(m_server.requests(),
            (std::vector<std::string>{"/data.bin", "/moved", "/data.bin"}));
}

TEST_F(DownloadTest, FailedAnswersLeaveTheOldFileAndNoPartialOne) {
  SetLimit("MaxBytes", 1024 * 1024);
  m_server.status("/missing", 404);
  m_server.status("/broken", 500);
  m_server.serve("/empty", "");
  // Promises 1000 bytes and sends 500; a body shorter than its length is not a whole download.
  m_server.truncated("/short", 1000, std::string(500, 's'));
  // 2 MiB sent in chunks, twice the MaxBytes set above, so the size is only known once the limit
  // is passed.
  m_server.chunked("/huge", 2 * 1024 * 1024);
  // A redirect away from HTTP is refused, the same as the plain "file:" and "ftp:" URLs below.
  m_server.redirect("/to-file", "file:///etc/passwd");
  ClosedLoopbackPort closed;

  const std::vector<std::string> urls = {
      m_server.url("/missing"), m_server.url("/broken"), m_server.url("/empty"),
      m_server.url("/short"),   m_server.url("/huge"),   m_server.url("/to-file"),
      closed.url("/data.bin"),  "file:///etc/passwd",    "ftp://127.0.0.1/data.bin",
  };
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Download(url), 0);
    EXPECT_EQ(ReadBytes(Target()), kOld);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"file.bin"});
  }
}

// The body is exactly MaxBytes long, so the limit itself is still allowed.
TEST_F(DownloadTest, ChunkedBodyWithinMaxBytesArrives) {
  SetLimit("MaxBytes", 1024 * 1024);
  m_server.chunked("/fits", 1024 * 1024);

  EXPECT_NE(Download(m_server.url("/fits")), 0);
  EXPECT_EQ(ReadBytes(Target()), std::string(1024 * 1024, 'c'));
}

TEST_F(DownloadTest, StalledAnswerIsGivenUpWhileTheServerStillWaits) {
  SetLimit("StallTimeout", 1);
  // Were the stall not noticed, the server would send the body after 20 s and the download
  // would succeed.
  m_server.stall("/slow", "late bytes", 20);

  EXPECT_EQ(Download(m_server.url("/slow")), 0);
  // The server is still waiting when the call returns, so the download gave up on its own timeout
  // and did not just get the late bytes.
  EXPECT_TRUE(m_server.stalling());
  EXPECT_EQ(ReadBytes(Target()), kOld);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"file.bin"});
}

TEST_F(DownloadTest, MissingFolderOrArgumentsGiveZero) {
  m_server.serve("/data.bin", "x");

  EXPECT_EQ(HTTP_Download(m_server.url("/data.bin").c_str(),
                          PathFromLinux(root() + "/no such folder/file.bin")),
            0);
  // Null arguments give 0 and do not change the target.
  EXPECT_EQ(HTTP_Download(nullptr, PathFromLinux(Target())), 0);
  EXPECT_EQ(HTTP_Download(m_server.url("/data.bin").c_str(), nullptr), 0);
  EXPECT_EQ(ReadBytes(Target()), kOld);
}

}  // namespace
