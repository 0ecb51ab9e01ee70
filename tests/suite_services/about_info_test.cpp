// The about box's title and the names it derives, and the installation data text.
#include "suite_services/about_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Registry.h"
#include "suite_services/kamsel_settings.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"

namespace {

namespace fs = std::filesystem;

// Each case pairs a version with the caption AboutTitle builds for program "x". The cases show
// that 8.5 and 2010.0 keep two decimals, while 2011 and later show the whole year. A fraction
// after such a year becomes a two-digit service pack. 2022.99999 rounds up to a plain 2023 and
// gets no pack.
TEST(AboutTitleTest, VersionSuffixByMajorAndServicePack) {
  struct Case {
    double version;
    const char* caption;
  };
  // 2023.01 and 2023.1 need the guards against the binary fractions.
  for (const Case& c : std::vector<Case>{{8.5, "x  8.50"},
                                         {2010.0, "x  2010.00"},
                                         {2011.0, "x  2011"},
                                         {2023.01, "x  2023 (SP 01)"},
                                         {2023.1, "x  2023 (SP 10)"},
                                         {2022.99999, "x  2023"}}) {
    // Streaming the version into the failure message names the failing row, since all six rows
    // report from this one line.
    EXPECT_EQ(AboutTitle("x", c.version), CString(c.caption)) << c.version;
  }
}

// Creates the key if needed and writes one string value. An ASSERT inside this void helper only
// returns from the helper, so the calling test goes on after a failed write.
void SetString(HKEY root, LPCTSTR key, LPCTSTR name, LPCTSTR value) {
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(root));
  ASSERT_TRUE(registry.Create(key));
  ASSERT_TRUE(registry.SetStringValue(name, value));
}

// Writes the language value that decides the document suffix in the cases below.
void SetLanguage(LPCTSTR language) {
  SetString(HKEY_CURRENT_USER, "Software\\Orvane\\Kestrel Gantry\\PRL", "VEX Eingabe", language);
}

// Gives each test the temporary environment whose root() the readable-file test builds its folders
// under.
class AboutNamesTest : public TempEnvTest {};

// Table-driven test. Each row gives a name and language setting, the picture number AboutNames
// must choose, whether the title shows, and the document path below the root "R" passed to
// AboutNames.
TEST_F(AboutNamesTest, BitmapTitleAndDocumentFollowTheName) {
  struct Case {
    const char* name;
    const char* language;  // nullptr: no value
    UINT bitmap;
    BOOL showTitle;
    const char* document;  // below R, "" for none
  };
  // Rules the rows show. The slash in "RS/EC" becomes an underscore in the file name. "englisch"
  // and "französisch" add _Eng and _Fra, and a value holding both "deutsch" and "englisch" picks
  // _Eng. For the program whose language is read, "polnisch" or no value gives no document, while
  // the other names get one whatever the language.
  const std::vector<Case> cases = {
      {"Statik", nullptr, 1149, TRUE, "R\\txt\\Statik Versionsbeschreibung.doc"},
      {"RS/EC", nullptr, 1149, TRUE, "R\\txt\\RS_EC Versionsbeschreibung.doc"},
      {"Kestrel Gantry", "deutsch", 1139, TRUE, "R\\txt\\Kestrel Gantry Versionsbeschreibung.doc"},
      {"Kestrel Gantry 3", "englisch", 1139, TRUE,
       "R\\txt\\Kestrel Gantry 3 Versionsbeschreibung_Eng.doc"},
      {"Kestrel Gantry", "französisch", 1139, TRUE,
       "R\\txt\\Kestrel Gantry Versionsbeschreibung_Fra.doc"},
      {"Kestrel Gantry", "deutsch englisch", 1139, TRUE,
       "R\\txt\\Kestrel Gantry Versionsbeschreibung_Eng.doc"},
      {"Kestrel Gantry", "polnisch", 1139, TRUE, ""},
      {"Kestrel Gantry", nullptr, 1139, TRUE, ""},
      {"Lifter Track 2", nullptr, 1144, FALSE, "R\\txt\\Lifter Track 2 Versionsbeschreibung.doc"},
  };
  // Each row starts from a deleted key, so a language left by the previous row cannot leak into
  // this one. The result of DeleteKey is ignored because the key may not exist yet.
  for (const Case& c : cases) {
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
    registry.DeleteKey("Software\\Orvane\\Kestrel Gantry\\PRL");
    if (c.language != nullptr) SetLanguage(c.language);
    // Every row uses 8.5, so only the name varies, and strTitle must come back as exactly this
    // string.
    const CString title = AboutTitle(c.name, 8.5);
    const CAboutNames names = AboutNames(c.name, title, "R");
    EXPECT_EQ(names.nBitmap, c.bitmap) << c.name;
    EXPECT_EQ(names.bShowTitle, c.showTitle) << c.name;
    EXPECT_EQ(names.strDocument, CString(c.document)) << c.name << " " << (c.language ? c.language : "-");
    // A name without a "|DOC=" part is passed through unchanged.
    EXPECT_EQ(names.strName, CString(c.name));
    EXPECT_EQ(names.strTitle, title);
  }
}

// The "|DOC=file|" part is cut out of both the name and the title. The named file replaces the
// derived document below R\txt. The title "p  2023 (SP 01)" shows that AboutTitle already drops
// the part.
TEST_F(AboutNamesTest, DocumentNamedInTheNameIsCutOutOfNameAndTitle) {
  const CAboutNames names =
      AboutNames("p|DOC=p neu.doc|", AboutTitle("p|DOC=p neu.doc|", 2023.01), "R");
  EXPECT_EQ(names.strName, CString("p"));
  EXPECT_EQ(names.strTitle, CString("p  2023 (SP 01)"));
  EXPECT_EQ(names.strDocument, CString("R\\txt\\p neu.doc"));
  // A name that matches none of the known programs gets kAboutBitmapDefault.
  EXPECT_EQ(names.nBitmap, kAboutBitmapDefault);
}

// Only an existing regular file counts as readable. A directory whose name ends in .doc, a missing
// file and an empty path are all false.
TEST_F(AboutNamesTest, OnlyARegularFileCountsAsReadable) {
  const fs::path folder = fs::path(root()) / "txt";
  fs::create_directories(folder / "folder.doc");
  std::ofstream(folder / "file.doc") << "doc";
  // PathFromLinux gives the backslash path form the code under test takes, so file names are
  // appended with "\\".
  const CString inside = PathFromLinux(folder.string());
  EXPECT_TRUE(AboutDocumentReadable(inside + "\\file.doc"));
  EXPECT_FALSE(AboutDocumentReadable(inside + "\\folder.doc"));
  EXPECT_FALSE(AboutDocumentReadable(inside + "\\missing.doc"));
  EXPECT_FALSE(AboutDocumentReadable(""));
}

// Settings are added one layer at a time. With none set, WebPageAddress returns its built-in
// address. A machine-wide value replaces that, and a per-user value wins over both, so the order
// of the writes matters.
TEST_F(AboutNamesTest, WebPageFromTheUserBeforeTheMachine) {
  EXPECT_EQ(WebPageAddress(), CString("https://www.orvane.example/"));
  SetString(HKEY_LOCAL_MACHINE, "Software\\VEX\\Kamsel", "WebPage", "https://machine.example/");
  EXPECT_EQ(WebPageAddress(), CString("https://machine.example/"));
  SetString(HKEY_CURRENT_USER, "Software\\VEX\\Kamsel", "WebPage", "https://user.example/");
  EXPECT_EQ(WebPageAddress(), CString("https://user.example/"));
}

// SetUp writes the registry rows shared by every expected text, so each test only sets the user's
// install folder.
class SetupInfoTest : public TempEnvTest {
 protected:
  // Builds one product row from the three fields the expected module lines are made of: code,
  // module and installed version.
  static CVersionCheck::CProduct Product(const char* code, const char* module, double version) {
    CVersionCheck::CProduct product;
    product.m_strCode = code;
    product.m_strModule = module;
    product.m_dInstalledVersion = version;
    return product;
  }

  // The whole text for rows, with the two lines that depend on the registry given.
  static std::string Expected(const std::string& installDir, const std::string& writeResult,
                              const std::string& modules) {
    // Lines end in CRLF and each "=" is followed by a tab. Values that cannot be shown print as
    // nothing after the tab. The HKLM install folder is one of them, because SetUp stores it as a
    // DWORD. The Installationen rows are empty as well, because that key is never created.
    return "Systeminformationen\r\n\r\n"
           "HKCU\\software\\vex\\INI\\start\\common =\tc:\\start\r\n"
           "HKCU\\software\\vex\\BaseDesk\\VEXInstallDir =\t" + installDir + "\r\n"
           "HKLM\\software\\vex\\BaseDesk\\VEXInstallDir =\t\r\n"
           "HKLM\\software\\vex\\BaseDesk\\SetupType =\tvoll\r\n"
           "HKLM\\software\\vex\\Installationen\\Hubrim =\t\r\n"
           "HKLM\\software\\vex\\Installationen\\pylon 2005 =\t\r\n"
           "HKLM\\software\\vex\\Installationen\\Kestrel Gantry =\t\r\n"
           "HKLM\\software\\vex\\Installationen\\Kestrel Gantry Expert =\t\r\n"
           "HKLM\\software\\vex\\Installationen\\Lifter Track =\t\r\n"
           "HKLM\\software\\vex\\Installationen\\Quarnel =\t\r\n"
           "\r\n"
           "Schreibzugriff auf 'VEXInstallDir' =\t" + writeResult + "\r\n"
           "\r\nVersionsnummern der installierten Module:\r\n" + modules;
  }

  // The BaseDesk key is opened rather than created below, which only works because the SetString
  // call just before has created it.
  void SetUp() override {
    SetString(HKEY_CURRENT_USER, "software\\vex\\INI\\start", "common", "c:\\start");
    SetString(HKEY_LOCAL_MACHINE, "software\\vex\\BaseDesk", "SetupType", "voll");
    // The machine's install folder as a DWORD, and no "Installationen" key at all.
    CRegistry registry;
    ASSERT_TRUE(registry.Connect(HKEY_LOCAL_MACHINE));
    ASSERT_TRUE(registry.Open("software\\vex\\BaseDesk"));
    // A DWORD rather than a string: the expected text shows this row with nothing after the tab.
    const DWORD number = 7;
    ASSERT_TRUE(registry.SetValue("VEXInstallDir", REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&number), sizeof number));
  }

  // rfind with position 0 is a prefix test, so this lists every entry whose name starts with
  // "temp". It is used to check that the write probe leaves no file behind.
  static std::vector<fs::path> TempFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().rfind("temp", 0) == 0) files.push_back(entry.path());
    return files;
  }
};

// An existing folder makes the probe report "Ok". The module rows join code and module with a
// slash when the module is not empty and show two decimals. C at 0.01 and D at 0 are left out.
TEST_F(SetupInfoTest, WritableFolderAndModuleRows) {
  const fs::path install = fs::path(root()) / "install";
  fs::create_directories(install);
  const CString inside = PathFromLinux(install.string());
  SetString(HKEY_CURRENT_USER, "software\\vex\\BaseDesk", "VEXInstallDir", inside);

  CVersionCheck::CProductArray rows;
  rows.Add(Product("A", "m", 23.01));
  rows.Add(Product("B", "", 2.5));
  rows.Add(Product("C", "m", 0.01));
  rows.Add(Product("D", "m", 0));
  const CVersionCheck check(rows);
  EXPECT_EQ(SetupInfoText(check).str(), Expected(inside.str(), "Ok", "A/m\t23.01\r\nB\t2.50\r\n"));
  // The write probe must remove what it wrote.
  EXPECT_TRUE(TempFiles(install).empty());
}

// A folder that does not exist and an empty setting both give "Nein".
TEST_F(SetupInfoTest, NoWriteAccessForAMissingOrEmptyFolder) {
  // An empty product array leaves nothing after the module heading.
  const CVersionCheck check{CVersionCheck::CProductArray()};
  const CString missing = PathFromLinux((fs::path(root()) / "missing").string());
  for (const CString& folder : {missing, CString()}) {
    SetString(HKEY_CURRENT_USER, "software\\vex\\BaseDesk", "VEXInstallDir", folder);
    EXPECT_EQ(SetupInfoText(check).str(), Expected(folder.str(), "Nein", ""));
  }
  // The probe must not create the missing folder while testing it.
  EXPECT_FALSE(fs::exists(fs::path(root()) / "missing"));
}

}  // namespace

namespace {

// EncodeAddressSegment keeps letters, digits and "-_.~" as they are. Every other byte becomes %XX
// in capitals: space is %20, each UTF-8 byte of a non-ASCII letter is escaped on its own, and
// "/?#%&+" are all escaped. A name can then stand as a single segment of an address.
TEST(EncodeAddressSegmentTest, KeepsOnlyUnreservedBytes) {
  struct Case {
    const char* name;
    const char* encoded;
  };
  for (const Case& c : std::vector<Case>{
           {"Statik Versionsbeschreibung.doc", "Statik%20Versionsbeschreibung.doc"},
           {"a-b_c.d~e", "a-b_c.d~e"},
           {"Größe.doc", "Gr%C3%B6%C3%9Fe.doc"},
           {"a/b?c#d%e&f+g", "a%2Fb%3Fc%23d%25e%26f%2Bg"},
           {"", ""}}) {
    // Comparing as std::string makes a failure print both texts.
    EXPECT_EQ(EncodeAddressSegment(c.name).str(), c.encoded) << c.name;
  }
}

}  // namespace
