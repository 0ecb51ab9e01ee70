#include "outside/vxfenu/vxfenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "outside/rudav/rudav.h"
#include "platform/base/codepage.h"
#include "platform/registry/registry.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

const char kDatabase[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Materialdatenbank><Kategorie Name=\"Beton\"/></Materialdatenbank>\n";

class VxfenuTest : public TempEnvTest {
 protected:
  void TearDown() override {
    for (int root : m_roots) VXFENU_Close(root);
    VXFENU_SetPathsForTest(nullptr, nullptr);
  }

  std::string LinuxPath(const std::string& name) const { return root() + "/" + name; }
  CString InsidePath(const std::string& name) const { return PathFromLinux(LinuxPath(name)); }

  int Keep(int root) {
    if (root != 0) m_roots.push_back(root);
    return root;
  }
  static std::string FileOf(int root) {
    return PathToLinux(RUDAV_GetCompleteFileName(RUDAV_GetDocument(root)));
  }
  static void SetUserDocSetting(const CString& insidePath) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\VEX\\BaseDesk", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "usermatdoc", 0, REG_SZ,
                  reinterpret_cast<const BYTE*>(insidePath.GetString()),
                  static_cast<DWORD>(insidePath.GetLength() + 1));
    RegCloseKey(key);
  }

 private:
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
  EXPECT_EQ(VXFENU_OpenStandard(), 0);
  VXFENU_SetPathsForTest(InsidePath("broken.xml"), InsidePath("user.xml"));
  EXPECT_EQ(VXFENU_OpenStandard(), 0);
}

TEST_F(VxfenuTest, AMissingUserDatabaseOpensEmptyAndIsWrittenAtTheFirstSave) {
  VXFENU_SetPathsForTest(InsidePath("material.xml"), InsidePath("user.xml"));
  const int root = Keep(VXFENU_OpenUser(0));
  ASSERT_NE(root, 0);
  EXPECT_EQ(RUDAV_FindFirstChild(root, "Kategorie"), 0);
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
  EXPECT_EQ(VXFENU_OpenUser(0), 0);
}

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

TEST_F(VxfenuTest, TheUserDatabaseLiesInTheCommonDataFolderUnlessTheSettingNamesOne) {
  const std::string common = env().commonAppData() + "/vex";
  std::filesystem::create_directories(common);
  WriteBytes(common + "/userMaterial.xml", kDatabase);
  const int inCommon = Keep(VXFENU_OpenUser(0));
  ASSERT_NE(inCommon, 0);
  EXPECT_EQ(FileOf(inCommon), common + "/userMaterial.xml");

  WriteBytes(LinuxPath("elsewhere.xml"), kDatabase);
  SetUserDocSetting(InsidePath("elsewhere.xml"));
  const int configured = Keep(VXFENU_OpenUser(0));
  ASSERT_NE(configured, 0);
  EXPECT_EQ(FileOf(configured), LinuxPath("elsewhere.xml"));
}

TEST_F(VxfenuTest, CloseIgnoresZero) {
  VXFENU_Close(0);
  WriteBytes(LinuxPath("material.xml"), kDatabase);
  VXFENU_SetPathsForTest(InsidePath("material.xml"), nullptr);
  const int root = VXFENU_OpenStandard();
  VXFENU_Close(root);
  EXPECT_EQ(RUDAV_GetDocument(root), 0);
}

}  // namespace
