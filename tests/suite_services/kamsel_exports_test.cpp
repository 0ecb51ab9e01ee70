// The small exports of Kamsel: the names the host binds, the shell open, and the customer number.
#include "suite_services/Kamsel.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "common/Registry.h"
#include "platform/base/codepage.h"
#include "platform/shell/shell_execute.h"
#include "tests/support/argv_record.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

TEST(KamselExportsTest, LibraryExportsEveryNameTheHostBinds) {
  void* library = dlopen(KAMSEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name :
       {"SHOW_INFO", "SHELL_EXECUTE", "CREATE_SPLASH", "DESTROY_SPLASH", "CHECKUPDATE",
        "ONLINECLIENTUPDATE", "ONLINESERVERUPDATE", "ONLINEUPDATE", "GWAWI", "SWAWI",
        "SetProgramDataDir2Registry", "CopyStandardVorlage2ProgramData",
        "CopyUserMaterial2ProgramData", "CopyUserProfil2ProgramData",
        "CopyUserProjektVorlage2ProgramData", "CopyVorbelegungFiles2ProgramData",
        "WIZARD_ADDFILE", "WIZARD_ZIPMAIL"}) {
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  }
  // The root folder's test setter stays inside.
  EXPECT_EQ(dlsym(library, "_Z26KamselSetRootFolderForTestPKc"), nullptr);
  dlclose(library);
}

// A recording opener first on PATH: a file that does not exist is not found, as on Windows,
// and nothing is started for it; an existing one goes to the opener.
class ShellExecuteExportTest : public TempEnvTest {};

TEST_F(ShellExecuteExportTest, MissingFileIsNotFoundAndStartsNothing) {
  RecordingOpener opener(root());
  WriteBytes(root() + "/Ergebnis.pdf", "%PDF-1.4");
  for (const std::string& missing : {root() + "/fehlt.pdf", root() + "/kein Ordner/x.pdf"}) {
    SCOPED_TRACE(missing);
    SetLastError(0);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(SHELL_EXECUTE(PathFromLinux(missing))), SE_ERR_FNF);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
  EXPECT_GT(reinterpret_cast<LONG_PTR>(SHELL_EXECUTE(PathFromLinux(root() + "/Ergebnis.pdf"))), 32);
  // The first opener to write is the existing file's: none started for the missing ones.
  std::vector<std::string> arguments;
  ASSERT_TRUE(opener.recording().ReadFromFifo(arguments));
  EXPECT_EQ(arguments, std::vector<std::string>{root() + "/Ergebnis.pdf"});
}

// Addresses are no files: each goes to the opener, none is looked for on disk.
TEST_F(ShellExecuteExportTest, AddressesGoToTheOpener) {
  RecordingOpener opener(root());
  const struct {
    const char* address;
    const char* opened;
  } cases[] = {
      {"ftp://ftp.orvane.example/update/x.zip", "ftp://ftp.orvane.example/update/x.zip"},
      {"file:///opt/vex/txt/info.pdf", "file:///opt/vex/txt/info.pdf"},
      {"www.orvane.example", "http://www.orvane.example"},
      {"https://www.orvane.example/", "https://www.orvane.example/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    ASSERT_GT(reinterpret_cast<LONG_PTR>(SHELL_EXECUTE(c.address)), 32);
    std::vector<std::string> arguments;
    ASSERT_TRUE(opener.recording().ReadFromFifo(arguments));
    EXPECT_EQ(arguments, std::vector<std::string>{c.opened});
  }
}

class CustomerNumberTest : public TempEnvTest {};

TEST_F(CustomerNumberTest, StoredOnlyBelowAnExistingKey) {
  SWAWI(4711);
  EXPECT_EQ(GWAWI(), 0);
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
  EXPECT_FALSE(registry.Open("software\\VEX\\BaseDesk"));

  ASSERT_TRUE(registry.Create("Software\\VEX\\BaseDesk"));
  SWAWI(4711);
  EXPECT_EQ(GWAWI(), 4711);
  BYTE data[8] = {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0};
  DWORD type = 0;
  DWORD size = sizeof data;
  ASSERT_TRUE(registry.QueryValue("WAWI", type, data, size));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  ASSERT_EQ(size, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 4), std::string("\x67\x12\x00\x00", 4));
}

}  // namespace
