// The data-folder exports: the copy-once flags, the same-root rule, where the files go, and the
// move of the project templates with their settings.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/Registry.h"
#include "platform/base/codepage.h"
#include "suite_services/Kamsel.h"
#include "tests/support/temp_env.h"

namespace {

namespace fs = std::filesystem;

constexpr char kStartKey[] = "software\\VEX\\INI\\start";
constexpr char kBaseDeskKey[] = "software\\VEX\\BaseDesk";
constexpr char kTemplatesKey[] = "software\\VEX\\Pylon2005\\Vorlagen";
// Folder below the local application data that mirrors the installation. The tests show that a
// file at the same place here is copied instead of the installation's own file.
constexpr char kTwin[] = "/VirtualStore/Program Files (x86)/vex";

// Creates the parent folders first, then writes the bytes in binary mode so no line ends are
// translated.
void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// "<missing>" tells an absent file apart from an empty one.
std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<missing>";
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

CString Inside(const std::string& linuxPath) { return PathFromLinux(linuxPath); }

// Every test starts with an install folder, the three keys under HKCU, and VEXInstallDir naming
// the install folder in Windows form.
class DataFolderTest : public TempEnvTest {
 protected:
  void SetUp() override {
    install = root() + "/install";
    fs::create_directories(install);
    for (const char* key : {kStartKey, kBaseDeskKey, kTemplatesKey}) {
      CRegistry registry;
      ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
      ASSERT_TRUE(registry.Create(key));
    }
    SetString(kBaseDeskKey, "VEXInstallDir", Inside(install));
  }

  // Opens rather than creates the key, so it relies on SetUp having created it. The ASSERTs only
  // return from this helper.
  static void SetString(LPCTSTR key, LPCTSTR name, LPCTSTR value) {
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER) && registry.Open(key));
    ASSERT_TRUE(registry.SetStringValue(name, value));
  }
  static void SetBytes(LPCTSTR key, LPCTSTR name, const std::string& bytes) {
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER) && registry.Open(key));
    // Stores raw bytes, so a test can write flag values of any length.
    ASSERT_TRUE(registry.SetValue(name, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                                  static_cast<DWORD>(bytes.size())));
  }
  static void Delete(LPCTSTR key, LPCTSTR name) {
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER) && registry.Open(key));
    registry.DeleteValue(name);
  }
  // The stored bytes, "<none>" when the value is missing.
  static std::string Value(LPCTSTR key, LPCTSTR name) {
    CRegistry registry;
    if (!registry.Connect(HKEY_CURRENT_USER) || !registry.Open(key)) return "<no key>";
    BYTE data[1024] = {};
    DWORD type = 0;
    DWORD size = sizeof data;
    if (!registry.QueryValue(name, type, data, size)) return "<none>";
    std::string bytes(reinterpret_cast<char*>(data), size);
    if (type == REG_SZ && !bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    return bytes;
  }

  // The default target: "VEX" below the common application data.
  std::string commonTarget() const { return env().commonAppData() + "/VEX"; }
  std::string twinFolder() const { return env().localAppData() + kTwin; }

  std::string install;
};

// ---- the three copies -------------------------------------------------------------------------

struct CopyExport {
  const char* label;
  // The export under test. Each one reads the source file from pathValue and records the attempt
  // in flagValue.
  BOOL (*run)();
  const char* key;
  const char* pathValue;
  const char* flagValue;
};

// The three copy exports, each with its key, the value naming the source file, and its flag.
const CopyExport kCopyExports[] = {
    {"template", CopyStandardVorlage2ProgramData, kStartKey, "Vorlage", "userVorlageKopiert"},
    {"material", CopyUserMaterial2ProgramData, kBaseDeskKey, "usermatdoc", "userFenuKopiert"},
    {"profiles", CopyUserProfil2ProgramData, kBaseDeskKey, "userProfil", "userProfilKopiert"},
};

// The first run, with an empty path, fails but already sets the flag. The second run, with a real
// file, is then refused, so the file never reaches the common folder.
TEST_F(DataFolderTest, EachCopyIsTriedOnceEvenWhenTheFirstTryFails) {
  Write(install + "/user.dat", "data");
  for (const CopyExport& copy : kCopyExports) {
    SetString(copy.key, copy.pathValue, "");
    EXPECT_FALSE(copy.run()) << copy.label;
    // The four bytes that any finished attempt leaves, whether it succeeded or not.
    EXPECT_EQ(Value(copy.key, copy.flagValue), std::string("\x01\x00\x00\x00", 4)) << copy.label;

    SetString(copy.key, copy.pathValue, Inside(install + "/user.dat"));
    EXPECT_FALSE(copy.run()) << copy.label;
    EXPECT_FALSE(fs::exists(commonTarget() + "/user.dat")) << copy.label;
  }
}

// A two-byte flag, shorter than the four bytes an attempt writes, also stops the copy. The value
// stays as it was and the common folder is never created.
TEST_F(DataFolderTest, ShortFlagEndsTheCopyWithoutTouchingAnything) {
  Write(install + "/user.fdb", "data");
  SetString(kBaseDeskKey, "usermatdoc", Inside(install + "/user.fdb"));
  SetBytes(kBaseDeskKey, "userFenuKopiert", std::string("\x00\x00", 2));
  EXPECT_FALSE(CopyUserMaterial2ProgramData());
  EXPECT_EQ(Value(kBaseDeskKey, "userFenuKopiert"), std::string("\x00\x00", 2));
  EXPECT_FALSE(fs::exists(commonTarget()));
}

// A source on another drive than the installation is refused. A source below the installation, a
// root that differs only in case, no installation folder at all, and a bare drive all let the copy
// run.
TEST_F(DataFolderTest, SourceMustShareTheInstallationsRoot) {
  Write(install + "/daten/user.fdb", "data");
  CString upperInstall = Inside(install);
  // Upper-cases the first four characters, the drive part, so the two roots differ only in case.
  upperInstall = upperInstall.Left(4).MakeUpper() + upperInstall.Mid(4);
  struct Row {
    const char* label;
    CString source;
    CString installDir;
    BOOL result;
  };
  const Row rows[] = {
      {"other drive", "D:\\Daten\\user.fdb", Inside(install), FALSE},
      {"below the installation", Inside(install + "/daten/user.fdb"), Inside(install), TRUE},
      {"root in other case", Inside(install + "/daten/user.fdb"), upperInstall, TRUE},
      {"no installation", Inside(install + "/daten/user.fdb"), "", TRUE},
      {"bare drive", Inside(install + "/daten/user.fdb"), "C:", TRUE},
  };
  for (const Row& row : rows) {
    // Clears the target and the flag on each row. Otherwise the flag set by the first row would
    // stop every later row.
    fs::remove_all(commonTarget());
    Delete(kBaseDeskKey, "userFenuKopiert");
    SetString(kBaseDeskKey, "usermatdoc", row.source);
    SetString(kBaseDeskKey, "VEXInstallDir", row.installDir);
    EXPECT_EQ(CopyUserMaterial2ProgramData(), row.result) << row.label;
    EXPECT_EQ(fs::exists(commonTarget() + "/user.fdb"), row.result == TRUE) << row.label;
  }
}

// When the twin holds the same file, its content is copied, into ProgramDataDir when that is set.
// The usermatdoc setting is not rewritten.
TEST_F(DataFolderTest, RedirectedTwinWinsOverTheInstallationsCopy) {
  Write(install + "/user.fdb", "install");
  Write(twinFolder() + "/user.fdb", "twin");
  const std::string target = root() + "/programdata";
  fs::create_directories(target);
  SetString(kStartKey, "ProgramDataDir", Inside(target));
  SetString(kBaseDeskKey, "usermatdoc", Inside(install + "/user.fdb"));
  EXPECT_TRUE(CopyUserMaterial2ProgramData());
  EXPECT_EQ(Read(target + "/user.fdb"), "twin");
  // The setting keeps pointing where it pointed.
  EXPECT_EQ(Value(kBaseDeskKey, "usermatdoc"), std::string(Inside(install + "/user.fdb")));
}

// With no ProgramDataDir the file goes to the common folder, and no ProgramDataDir value is
// created.
TEST_F(DataFolderTest, EmptyDataFolderSettingSendsTheFileToTheCommonFolder) {
  Write(install + "/profil.lmd", "profiles");
  SetString(kBaseDeskKey, "userProfil", Inside(install + "/profil.lmd"));
  EXPECT_TRUE(CopyUserProfil2ProgramData());
  EXPECT_EQ(Read(commonTarget() + "/profil.lmd"), "profiles");
  EXPECT_EQ(Value(kStartKey, "ProgramDataDir"), "<none>");
}

// ProgramDataDir names a folder that does not exist yet; the export creates it before copying.
TEST_F(DataFolderTest, MissingDataFolderIsCreatedAndFilled) {
  Write(install + "/standard.csx", "template");
  const std::string target = root() + "/programdata";
  SetString(kStartKey, "ProgramDataDir", Inside(target));
  SetString(kStartKey, "Vorlage", Inside(install + "/standard.csx"));
  EXPECT_TRUE(CopyStandardVorlage2ProgramData());
  EXPECT_EQ(Read(target + "/standard.csx"), "template");
}

// A missing source fails but still sets the flag. Once the flag is cleared, a copy in the twin
// alone is enough.
TEST_F(DataFolderTest, NothingToCopyIsAFailureAndStaysDone) {
  SetString(kBaseDeskKey, "usermatdoc", Inside(install + "/gone.fdb"));
  EXPECT_FALSE(CopyUserMaterial2ProgramData());
  EXPECT_EQ(Value(kBaseDeskKey, "userFenuKopiert"), std::string("\x01\x00\x00\x00", 4));
  // Only the twin is there: that is enough.
  Delete(kBaseDeskKey, "userFenuKopiert");
  Write(twinFolder() + "/gone.fdb", "twin");
  EXPECT_TRUE(CopyUserMaterial2ProgramData());
  EXPECT_EQ(Read(commonTarget() + "/gone.fdb"), "twin");
}

// ---- the data folder setting ------------------------------------------------------------------

TEST_F(DataFolderTest, DataFolderSettingIsTheCommonFolder) {
  // Stores the Windows form of the common folder as ProgramDataDir.
  EXPECT_TRUE(SetProgramDataDir2Registry());
  EXPECT_EQ(Value(kStartKey, "ProgramDataDir"), std::string(Inside(commonTarget())));
}

TEST_F(DataFolderTest, UnknownCommonFolderWritesNothing) {
  // setenv with overwrite 1 replaces the variable with an empty value, and then nothing is
  // written.
  setenv("VEX_COMMON_APPDATA", "", 1);
  EXPECT_FALSE(SetProgramDataDir2Registry());
  EXPECT_EQ(Value(kStartKey, "ProgramDataDir"), "<none>");
}

// With the start key deleted, the call fails and does not create the key again.
TEST_F(DataFolderTest, MissingStartKeyTakesNoWrite) {
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(registry.DeleteKey(kStartKey));
  EXPECT_FALSE(SetProgramDataDir2Registry());
  EXPECT_EQ(Value(kStartKey, "ProgramDataDir"), "<no key>");
}

// ---- the project templates --------------------------------------------------------------------

class ProjectTemplateTest : public DataFolderTest {
 protected:
  // Adds to the base setup two templates whose extensions differ in case, a .txt file, and an
  // a.csx of its own in the twin.
  void SetUp() override {
    DataFolderTest::SetUp();
    const std::string templates = install + "/Vorlagen/Anwendervorlagen";
    Write(templates + "/a.csx", "install a");
    Write(templates + "/B.CSX", "install B");
    Write(templates + "/c.txt", "install c");
    Write(twinFolder() + "/Vorlagen/Anwendervorlagen/a.csx", "twin a");
    // The templates land one level deeper than in the installation, in Projektvorlage.
    projectFolder = commonTarget() + "/Vorlagen/Anwendervorlagen/Projektvorlage";
  }
  std::string projectFolder;
};

// Every level of folder is created. The twin's a.csx wins over the installation's. B.CSX shows
// that the extension is matched without regard to case, and the .txt file is not moved.
// VorlagenDir then names the common Vorlagen folder.
TEST_F(ProjectTemplateTest, TemplatesMoveWithTheTwinOnTop) {
  EXPECT_TRUE(CopyVorbelegungFiles2ProgramData());
  for (const char* folder : {"", "/Vorlagen", "/Vorlagen/Anwendervorlagen",
                             "/Vorlagen/Anwendervorlagen/Projektvorlage"})
    EXPECT_TRUE(fs::is_directory(commonTarget() + folder)) << folder;
  EXPECT_EQ(Read(projectFolder + "/a.csx"), "twin a");
  EXPECT_EQ(Read(projectFolder + "/B.CSX"), "install B");
  EXPECT_FALSE(fs::exists(projectFolder + "/c.txt"));
  EXPECT_EQ(Value(kStartKey, "VorlagenDir"), std::string(Inside(commonTarget() + "/Vorlagen")));
}

// Only settings that name a moved template, one in the installation's Anwendervorlagen, are
// pointed at its new place. A system template, another drive and a 300-character value keep their
// values. The row after the long value shows that the walk goes on past it.
TEST_F(ProjectTemplateTest, OnlySettingsOfMovedTemplatesAreRewritten) {
  const CString moved = Inside(projectFolder + "/a.csx");
  // 300 bytes, below the installation, naming a template that does move.
  const CString installFolder = Inside(install);
  const CString longValue =
      installFolder + "\\" + CString('x', 300 - installFolder.GetLength() - 7) + "\\a.csx";
  ASSERT_EQ(longValue.GetLength(), 300);
  struct Row {
    const char* name;
    CString value;
    CString expected;
  };
  const Row rows[] = {
      {"erste", Inside(install + "/Vorlagen/Anwendervorlagen/a.csx"), moved},
      {"system", Inside(install + "/Vorlagen/System/std.csx"),
       Inside(install + "/Vorlagen/System/std.csx")},
      {"fremd", "D:\\x.csx", "D:\\x.csx"},
      {"lang", longValue, ""},
      {"danach", Inside(install + "/Vorlagen/Anwendervorlagen/a.csx"), moved},
  };
  for (const Row& row : rows) SetString(kTemplatesKey, row.name, row.value);

  EXPECT_TRUE(CopyVorbelegungFiles2ProgramData());
  for (const Row& row : rows) {
    // An empty expected value means the setting must stay as it was.
    const CString expected = row.expected.IsEmpty() ? row.value : row.expected;
    EXPECT_EQ(Value(kTemplatesKey, row.name), std::string(expected)) << row.name;
  }
}

// After a run, a second one fails and recreates nothing, even though the files were removed. With
// VorlagenDir removed and VEXInstallDir empty it fails as well.
TEST_F(ProjectTemplateTest, RunsOnceAndNeedsTheInstallationFolder) {
  EXPECT_TRUE(CopyVorbelegungFiles2ProgramData());
  fs::remove_all(commonTarget());
  EXPECT_FALSE(CopyVorbelegungFiles2ProgramData());
  EXPECT_FALSE(fs::exists(commonTarget()));

  Delete(kStartKey, "VorlagenDir");
  SetString(kBaseDeskKey, "VEXInstallDir", "");
  EXPECT_FALSE(CopyVorbelegungFiles2ProgramData());
  EXPECT_FALSE(fs::exists(commonTarget()));
}

// Without the settings key the files are still moved.
TEST_F(ProjectTemplateTest, MissingSettingsKeyStillMovesTheFiles) {
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(registry.DeleteKey(kTemplatesKey));
  EXPECT_TRUE(CopyVorbelegungFiles2ProgramData());
  EXPECT_EQ(Read(projectFolder + "/B.CSX"), "install B");
}

}  // namespace
