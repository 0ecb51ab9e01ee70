// CVersionCheck and CHECKUPDATE: installed versions, the server's list, and the flags the host
// reads per installer.
#include "suite_services/version_check.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "suite_services/Kamsel.h"
#include "tests/suite_services/update_fixture.h"

namespace {

using CProduct = CVersionCheck::CProduct;

// The only path the fake update server is expected to be asked for; the tests compare its whole
// request log against this one entry, so any extra or different fetch fails them.
constexpr char kListPath[] = "/ftp2023/onlineupdate/versions.dat";

// Sets only code, module and installer; every other field keeps what a default CProduct holds. The
// installer defaults to "I.exe", the value name FlagsPerInstaller expects in the registry.
CProduct Row(const char* code, const char* module, const char* installer = "I.exe") {
  CProduct product;
  product.m_strCode = code;
  product.m_strModule = module;
  product.m_strInstaller = installer;
  return product;
}

// Always program "P", module "m" and installer "I.exe", so the flag cases differ only in the two
// versions, and several rows of one case land in a single registry value.
CProduct VersionRow(double installed, double server) {
  CProduct product = Row("P", "m");
  product.m_dInstalledVersion = installed;
  product.m_dServerVersion = server;
  return product;
}

// Every value of HKEY_CURRENT_USER "software\VEX\OnlineUpdate" with its DWORD.
std::map<std::string, DWORD> ResultValues() {
  // An unopenable key gives an empty map, which never equals an expected map, since each expected
  // map holds bEverythingOK.
  std::map<std::string, DWORD> values;
  CRegistry registry;
  if (!registry.Connect(HKEY_CURRENT_USER) || !registry.Open("software\\VEX\\OnlineUpdate"))
    return values;
  CString name;
  DWORD type = 0;
  // Walks value indexes from 0 until EnumerateValues fails; value and size are reset each round so
  // one entry's result cannot carry into the next.
  for (DWORD index = 0;; ++index) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (!registry.EnumerateValues(index, name, type, reinterpret_cast<LPBYTE>(&value), size)) break;
    // A value of any other type is stored as a marker that matches none of the expected DWORDs, so
    // a wrongly typed value fails the comparison.
    values[name.str()] = type == REG_DWORD ? value : 0xDEADBEEF;
  }
  return values;
}

class VersionCheckTest : public UpdateTest {
 protected:
  // Keeps the order of the rows, so Products()[i] in the tests lines up with the i-th row given
  // here.
  static CVersionCheck::CProductArray Rows(const std::vector<CProduct>& rows) {
    CVersionCheck::CProductArray array;
    for (const CProduct& row : rows) array.Add(row);
    return array;
  }

  // Version-file rows in these tests are read from this pi folder below the fixture's root.
  void WritePiFile(const std::string& name, const std::string& content) {
    WriteBytes(Root() + "/pi/" + name, content);
  }
};

TEST_F(VersionCheckTest, FlagsPerInstaller) {
  struct Case {
    const char* name;
    std::vector<CProduct> rows;
    std::optional<DWORD> installer;
    DWORD everythingOk;
  };
  // installer is the DWORD expected under "I.exe", nullopt when no value may be written for it.
  // Traced: due gives 1, not installed gives 16, and the two mixed in either order give 17, so
  // flags of rows sharing an installer combine; 24.0 against 23.02 and a gap of 0.00005 both give
  // 0.
  const Case cases[] = {
      {"update within the major version", {VersionRow(23.01, 23.02)}, 1, 0},
      {"new major version not offered", {VersionRow(23.02, 24.0)}, 0, 1},
      {"not installed", {VersionRow(0, 23.02)}, 16, 1},
      {"not installed, then due", {VersionRow(0, 23.02), VersionRow(23.01, 23.02)}, 17, 0},
      {"due, then not installed", {VersionRow(23.01, 23.02), VersionRow(0, 23.02)}, 17, 0},
      {"difference below the tolerance", {VersionRow(23.02, 23.02005)}, 0, 1},
      {"not listed by the server", {VersionRow(23.01, 0)}, std::nullopt, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    {
      // A value of an earlier run that this run does not write.
      CRegistry registry;
      // Stale.exe is written before each case and never expected, so the whole-map comparison
      // below proves WriteUpdateFlags clears values it does not write itself.
      ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
      ASSERT_TRUE(registry.Create("software\\VEX\\OnlineUpdate"));
      ASSERT_TRUE(registry.SetDoubleWordValue("Stale.exe", 1));
    }
    // Only WriteUpdateFlags runs, so the versions come solely from the rows, with no version file
    // or server read.
    CVersionCheck check(Rows(test.rows));
    check.WriteUpdateFlags();

    std::map<std::string, DWORD> expected = {{"bEverythingOK", test.everythingOk}};
    if (test.installer) expected["I.exe"] = *test.installer;
    EXPECT_EQ(ResultValues(), expected);
  }
}

TEST_F(VersionCheckTest, ServerListMatchesCodeAndModuleExactly) {
  ServeList(R"(<?xml version="1.0" encoding="UTF-8"?>
<list>
  <group progname="P">
    <module name="m1" version="23.02"/>
    <module name="m2" progname="Q" version="23.03"/>
    <module name="m3" version="23.04"/>
  </group>
  <updater file="OnlineClientUpdate.exe" size="1" sha256="00"/>
</list>)");
  // "p" differs from "P" only in case and gets 0, so the code comparison is case-sensitive; P/m3
  // also gets 0 although the list has an m3 in group P.
  CVersionCheck check(Rows({Row("P", "m1"), Row("Q", "m2"), Row("Q", "m3"), Row("P", "m3"),
                            Row("p", "m1")}));
  check.ReadServerVersions();

  const double expected[] = {23.02, 23.03, 23.04, 0, 0};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(check.Products()[i].m_dServerVersion, expected[i]);
  }
  // ReadServerVersions fetches the list once, from kListPath.
  EXPECT_EQ(m_server.requests(), std::vector<std::string>{kListPath});
  // The list was fetched into a file of its own, which is gone again.
  EXPECT_TRUE(TempEntries().empty());
}

TEST_F(VersionCheckTest, InstalledVersionsFromVersionFilesAndNotes) {
  WritePiFile("a.xml", R"(<?xml version="1.0"?><version progVersion="23.01"/>)");
  WritePiFile("empty.xml", R"(<?xml version="1.0"?>)");
  std::vector<CProduct> rows;
  // The first three rows read a version file in the pi folder: a.xml gives 23.01, while a missing
  // file and one with no version element both give 0.
  for (const char* file : {"a.xml", "missing.xml", "empty.xml"}) {
    rows.push_back(Row("P", file));
    rows.back().m_strVersionFile = file;
  }
  // These rows give a program file instead, under code VEX; only libmissing.so yields 0.
  for (const char* file : {"libversion_note_2023_1.so", "libversion_note_23_10.so",
                           "libversion_note_23.so", "libmissing.so"}) {
    rows.push_back(Row("VEX", file));
    rows.back().m_strProgramFile = file;
  }
  CVersionCheck check(Rows(rows));
  check.ReadInstalledVersions();

  const double expected[] = {23.01, 0, 0, 2023.01, 23.1, 23.0, 0};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(rows[static_cast<size_t>(i)].m_strModule.str());
    EXPECT_DOUBLE_EQ(check.Products()[i].m_dInstalledVersion, expected[i]);
  }
}

TEST_F(VersionCheckTest, UnreachableServerFlagsNothingWhateverLiesInTheTemporaryFolder) {
  // An old list in the temporary folder that would flag the first module as due.
  const CProduct first = BuiltInProduct(0);
  // The installed version 2023.01 is one step below the 2023.02 this old list names, so reading
  // the list would flag the module as due.
  WritePiFile(first.m_strVersionFile.str(),
              R"(<?xml version="1.0"?><version progVersion="2023.01"/>)");
  WriteBytes(Temp() + "/versions.dat",
             "<?xml version=\"1.0\" encoding=\"windows-1252\"?><list><group progname=\"" +
                 first.m_strCode.str() + "\"><module name=\"" + first.m_strModule.str() +
                 "\" version=\"2023.02\"/></group></list>");
  const std::map<std::string, DWORD> onlyOk = {{"bEverythingOK", 1}};

  {
    // A URL on which nothing listens, so fetching the list fails.
    ClosedLoopbackPort closed;
    SetUpdateServer(closed.url(""));
    // CHECKUPDATE reports 1 even with the server unreachable, and the stale versions.dat in the
    // temporary folder is not read in its place.
    EXPECT_EQ(CHECKUPDATE(), 1);
    EXPECT_EQ(ResultValues(), onlyOk);
  }
  // With no server set, the served list is never fetched, as the empty request log shows, so again
  // only bEverythingOK is written.
  RemoveUpdateServer();
  ServeList(ReadBytes(SERVER_VERSION_LIST));
  EXPECT_EQ(CHECKUPDATE(), 1);
  EXPECT_EQ(ResultValues(), onlyOk);
  EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(VersionCheckTest, CheckUpdateAgainstTheShippedList) {
  // The first module installed a version behind the list; nothing else of its program is.
  const CProduct first = BuiltInProduct(0);
  // 17 below is the due flag 1 joined with 16, as in the mixed cases of FlagsPerInstaller.
  WritePiFile(first.m_strVersionFile.str(),
              R"(<?xml version="1.0"?><version progVersion="2023.00"/>)");
  ServeList(ReadBytes(SERVER_VERSION_LIST));

  EXPECT_EQ(CHECKUPDATE(), 1);
  const std::map<std::string, DWORD> values = ResultValues();
  EXPECT_EQ(values.at(first.m_strInstaller.str()), 17u);
  EXPECT_EQ(values.at("bEverythingOK"), 0u);
  EXPECT_EQ(m_server.requests(), std::vector<std::string>{kListPath});
}

TEST_F(VersionCheckTest, ShippedListNamesEveryBuiltInRow) {
  ServeList(ReadBytes(SERVER_VERSION_LIST));
  // A default CVersionCheck holds the built-in rows; this test checks that the shipped list names
  // every one of them.
  CVersionCheck check;
  check.ReadServerVersions();

  const CVersionCheck::CProductArray& products = check.Products();
  ASSERT_EQ(products.GetSize(), 106);
  int versionFiles = 0;
  int programFiles = 0;
  std::set<std::string> versionFileNames;
  for (int i = 0; i < products.GetSize(); ++i) {
    const CProduct& product = products[i];
    SCOPED_TRACE(product.m_strCode.str() + " / " + product.m_strModule.str());
    // Every row gets a server version above 2000, so no built-in row is left unlisted by the
    // shipped list.
    EXPECT_GT(product.m_dServerVersion, 2000.0);
    EXPECT_FALSE(product.m_strInstaller.IsEmpty());
    // Each row gives exactly one of the two files.
    EXPECT_NE(product.m_strVersionFile.IsEmpty(), product.m_strProgramFile.IsEmpty());
    if (!product.m_strVersionFile.IsEmpty()) {
      ++versionFiles;
      versionFileNames.insert(product.m_strVersionFile.str());
    }
    if (!product.m_strProgramFile.IsEmpty()) ++programFiles;
  }
  EXPECT_EQ(versionFiles, 101);
  EXPECT_EQ(programFiles, 5);
  // Equal to versionFiles, so no two rows share a version file.
  EXPECT_EQ(versionFileNames.size(), 101u);
}

}  // namespace
