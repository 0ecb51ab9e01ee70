/*
 * Tests opening and closing material databases through VXFENU, reading and saving them with RUDAV
 * calls on the root element that VXFENU returns. VXFENU_SetPathsForTest points the standard and
 * user database at files under the test's temporary folder; the last test instead gives registry
 * settings and the common data folder from the environment. Every nonzero root a test hands to
 * Keep is closed in TearDown, and the test paths are reset after that.
 */
#include "outside/vxfenu/vxfenu.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "outside/rudav/rudav.h"
#include "platform/base/codepage.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// A database holding one "Kategorie" named "Beton": a root with a Kategorie child shows the file
// was read, and a root without one shows a new, empty database.
const char kDatabase[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Materialdatenbank><Kategorie Name=\"Beton\"/></Materialdatenbank>\n";

class VxfenuTest : public TempEnvTest {
 protected:
  void TearDown() override {
    // Only roots passed through Keep are closed here; the other tests close their roots
    // themselves.
    for (int root : m_roots) VXFENU_Close(root);
    // Resets the paths so the next test does not open files in this test's temporary folder.
    VXFENU_SetPathsForTest(nullptr, nullptr);
  }

  std::string LinuxPath(const std::string& name) const { return root() + "/" + name; }
  CString InsidePath(const std::string& name) const { return PathFromLinux(LinuxPath(name)); }

  // Records nonzero roots for TearDown and returns the root unchanged, so a zero still reaches the
  // ASSERT_NE that checks it.
  int Keep(int root) {
    if (root != 0) m_roots.push_back(root);
    return root;
  }
  // The file behind a root's document, in Linux form, so it compares directly with LinuxPath or
  // with a path under the common folder.
  static std::string FileOf(int root) {
    return PathToLinux(RUDAV_GetCompleteFileName(RUDAV_GetDocument(root)));
  }
  // An empty text removes the value.
  static void SetSetting(LPCTSTR keyName, LPCTSTR valueName, const CString& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    // The cases pass "" for "no setting", so a value left by an earlier round of the loop is
    // removed instead of carried over.
    if (text.IsEmpty()) {
      RegDeleteValue(key, valueName);
    } else {
      // The size counts the terminating zero, so "abc" is stored as 4 bytes.
      RegSetValueEx(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                    static_cast<DWORD>(text.GetLength() + 1));
    }
    RegCloseKey(key);
  }

 private:
  // Roots to close in TearDown.
  std::vector<int> m_roots;
};

TEST_F(VxfenuTest, OpensTheStandardDatabaseAndGivesZeroWhenItCannotBeRead) {
  WriteBytes(LinuxPath("material.xml"), kDatabase);
  WriteBytes(LinuxPath("broken.xml"), "<Materialdatenbank>");
  VXFENU_SetPathsForTest(InsidePath("material.xml"), InsidePath("user.xml"));
  const int root = Keep(VXFENU_OpenStandard());
  ASSERT_NE(root, 0);
  EXPECT_STREQ(RUDAV_GetString(RUDAV_FindFirstChild(root, "Kategorie"), "Name"), "Beton");

  VXFENU_SetPathsForTest(InsidePath("missing.xml"), InsidePath("user.xml"));
  // A missing file and a file whose root is never closed both give 0, so nothing is kept for
  // TearDown.
  EXPECT_EQ(VXFENU_OpenStandard(), 0);
  VXFENU_SetPathsForTest(InsidePath("broken.xml"), InsidePath("user.xml"));
  EXPECT_EQ(VXFENU_OpenStandard(), 0);
}

TEST_F(VxfenuTest, AMissingUserDatabaseOpensEmptyAndIsWrittenAtTheFirstSave) {
  VXFENU_SetPathsForTest(InsidePath("material.xml"), InsidePath("user.xml"));
  const int root = Keep(VXFENU_OpenUser(0));
  ASSERT_NE(root, 0);
  EXPECT_EQ(RUDAV_FindFirstChild(root, "Kategorie"), 0);
  // Opening a missing user database creates no file; only the save writes it.
  EXPECT_FALSE(FileExists(LinuxPath("user.xml")));

  RUDAV_SetString(RUDAV_AddChildElement(root, "Kategorie"), "Name", "Holz");
  RUDAV_SaveDoc(RUDAV_GetDocument(root));
  VXFENU_Close(root);
  const int reopened = Keep(VXFENU_OpenUser(0));
  EXPECT_STREQ(RUDAV_GetString(RUDAV_FindFirstChild(reopened, "Kategorie"), "Name"), "Holz");
}

TEST_F(VxfenuTest, AnUnreadableUserDatabaseGivesZero) {
  WriteBytes(LinuxPath("user.xml"), "<nicht geschlossen");
  VXFENU_SetPathsForTest(InsidePath("material.xml"), InsidePath("user.xml"));
  // Unlike a missing file, an unreadable one gives no empty database.
  EXPECT_EQ(VXFENU_OpenUser(0), 0);
}

// Flag 1 adds the edition suffix before the extension: "user.xml" becomes "user_Kestrel64.xml",
// and a name without an extension such as "mat.v2/user" gets it at the end, with the dot in the
// folder name left alone.
TEST_F(VxfenuTest, TheEditionFlagOpensItsOwnFile) {
  const struct {
    const char* user;
    const char* edition;
  } cases[] = {
      {"user.xml", "user_Kestrel64.xml"},
      {"mat.v2/user", "mat.v2/user_Kestrel64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    std::filesystem::create_directories(LinuxPath("mat.v2"));
    WriteBytes(LinuxPath(c.edition), kDatabase);
    VXFENU_SetPathsForTest(InsidePath("material.xml"), InsidePath(c.user));
    const int root = Keep(VXFENU_OpenUser(1));
    ASSERT_NE(root, 0);
    EXPECT_EQ(FileOf(root), LinuxPath(c.edition));
    EXPECT_NE(RUDAV_FindFirstChild(root, "Kategorie"), 0);
  }
}

// The user database is always the common data folder's, never the installation's file: the
// folder is made when missing, a missing file opens empty and the first save writes it there.
TEST_F(VxfenuTest, TheUserDatabaseAlwaysLiesInTheCommonDataFolder) {
  const std::string common = env().commonAppData() + "/vex";
  const std::string migrated = LinuxPath("migrated");
  struct Case {
    const char* what;
    bool folderExists;
    std::string setting;         // "usermatdoc", inside form
    std::string programDataDir;  // "ProgramDataDir", inside form
    int flag;
    std::string file;
  };
  // With no setting the file is "userMaterial.xml" in the common folder. A usermatdoc setting
  // gives only the file name, so "install/eigene.xml" becomes common + "/eigene.xml". A
  // ProgramDataDir setting replaces the folder.
  const Case cases[] = {
      {"the folder as the suite made it", true, "", "", 0, common + "/userMaterial.xml"},
      {"a folder that is not there yet", false, "", "", 0, common + "/userMaterial.xml"},
      {"the edition's file", false, "", "", 1, common + "/userMaterial_Kestrel64.xml"},
      {"the setting's file as the migration copied it", true,
       std::string(InsidePath("install/eigene.xml")), "", 0, common + "/eigene.xml"},
      {"the folder the migration fixed", false, "", std::string(InsidePath("migrated")), 0,
       migrated + "/userMaterial.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts with neither folder present, so the rounds where the folder is missing
    // really test that it is created.
    std::filesystem::remove_all(common);
    std::filesystem::remove_all(migrated);
    if (c.folderExists) std::filesystem::create_directories(common);
    SetSetting("software\\VEX\\BaseDesk", "usermatdoc", c.setting.c_str());
    SetSetting("software\\VEX\\INI\\start", "ProgramDataDir", c.programDataDir.c_str());
    WriteBytes(LinuxPath("install/eigene.xml"), kDatabase);

    const int root = VXFENU_OpenUser(c.flag);
    ASSERT_NE(root, 0);
    EXPECT_EQ(FileOf(root), c.file);
    // Even when the setting names the installation's file, which holds a Kategorie, the opened
    // database is empty, so that file was not read.
    EXPECT_EQ(RUDAV_FindFirstChild(root, "Kategorie"), 0);
    RUDAV_SetString(RUDAV_AddChildElement(root, "Kategorie"), "Name", "Holz");
    EXPECT_NE(RUDAV_SaveDoc(RUDAV_GetDocument(root)), 0);
    VXFENU_Close(root);
    EXPECT_NE(ReadBytes(c.file).find("Holz"), std::string::npos);
    // The installation's file keeps its bytes after the save.
    EXPECT_EQ(ReadBytes(LinuxPath("install/eigene.xml")), kDatabase);
  }
}

// Without a common data folder there is no user database, rather than one in the installation.
TEST_F(VxfenuTest, NoCommonDataFolderNoUserDatabase) {
  ::setenv("VEX_COMMON_APPDATA", "", 1);
  // Both flags give 0, so an edition's file is not put anywhere else either.
  EXPECT_EQ(VXFENU_OpenUser(0), 0);
  EXPECT_EQ(VXFENU_OpenUser(1), 0);
}

TEST_F(VxfenuTest, CloseIgnoresZero) {
  VXFENU_Close(0);
  WriteBytes(LinuxPath("material.xml"), kDatabase);
  // Only the standard path is needed, so no user path is set.
  VXFENU_SetPathsForTest(InsidePath("material.xml"), nullptr);
  const int root = VXFENU_OpenStandard();
  VXFENU_Close(root);
  // After closing, the root no longer leads to a document.
  EXPECT_EQ(RUDAV_GetDocument(root), 0);
}

}  // namespace
