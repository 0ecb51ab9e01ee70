// What the update tests share: a root folder with a blank in its name, a loopback server named
// as the update server, and registry helpers.
#pragma once

#include <string>
#include <vector>

#include "common/Registry.h"
#include "platform/base/codepage.h"
#include "suite_services/root_folder.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

class UpdateTest : public TempEnvTest {
 protected:
  void SetUp() override {
    KamselSetRootFolderForTest(PathFromLinux(Root()));
    // The trailing slash is dropped before the paths are appended.
    SetUpdateServer(m_server.base() + "/");
  }
  void TearDown() override { KamselSetRootFolderForTest(""); }

  std::string Root() const { return root() + "/VEX Programme"; }
  std::string Temp() const { return env().tempDir(); }

  static void SetUpdateServer(const std::string& address) {
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(registry.Create("Software\\VEX\\Kamsel"));
    ASSERT_TRUE(registry.SetStringValue("UpdateServer", address.c_str()));
  }
  static void RemoveUpdateServer() {
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(registry.Open("Software\\VEX\\Kamsel"));
    ASSERT_TRUE(registry.DeleteValue("UpdateServer"));
  }

  void ServeList(const std::string& xml) {
    m_server.serve("/ftp2023/onlineupdate/versions.dat", xml);
  }

  std::vector<std::string> TempEntries() const;

  LoopbackServer m_server;
};
