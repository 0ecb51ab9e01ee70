/*
 * Exercises the RUDAV document API on files the fixture places. It covers attributes read and
 * written as Windows-1252 bytes, the declared encoding kept or replaced on save, numbers and
 * binary data that must come back exactly, and unreadable input turned away. A document is opened
 * or created as an int handle, where 0 means failure. It is then edited through element handles,
 * saved with RUDAV_SaveDoc and closed. Each saved file is checked as bytes, with xmllint and with
 * Python's ElementTree, and often reopened.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/base/restrict_alarm.h"
#include "tests/outside/rudav/rudav_fixture.h"
#include "tests/support/run_in_child.h"
#include "tests/support/xml_check.h"

namespace {

namespace fs = std::filesystem;

class RudavDocumentTest : public RudavTest {
 protected:
  // The hand-written fixture, copied so that the test can save over it.
  int OpenFixture() {
    const char* data = std::getenv("VEX_TEST_DATA");
    if (data == nullptr) {
      ADD_FAILURE() << "VEX_TEST_DATA is not set";
      return 0;
    }
    // Copying the shared fixture keeps saves from changing the data other tests read; copy_file
    // throws if the target already exists.
    fs::copy_file(fs::path(data) / "rudav" / "stuetze-1252.xml", LinuxPath("stuetze.xml"));
    return Open("stuetze.xml");
  }
  static std::string FirstLine(const std::string& bytes) {
    // The text before the first newline, or the whole text when there is none.
    return bytes.substr(0, bytes.find('\n'));
  }
};

TEST_F(RudavDocumentTest, ReadsWindows1252AttributesWithEntities) {
  const int doc = OpenFixture();
  ASSERT_NE(doc, 0);
  const int root = RUDAV_GetRootElement(doc);
  // Entities in the fixture's attributes come back resolved, in Windows-1252.
  EXPECT_STREQ(RUDAV_GetString(root, "Name"), "Stütze \"S1\"");
  EXPECT_STREQ(RUDAV_GetString(root, "Hersteller"), "Müller & Söhne");
  const int material = RUDAV_FindFirstChild(root, "Material");
  EXPECT_STREQ(RUDAV_GetString(material, "Einheit"), "N/mm²");
  EXPECT_EQ(RUDAV_GetInt(RUDAV_FindFirstChild(material, "Kennwert"), "Wert01"), 33000);
  EXPECT_EQ(strlen(RUDAV_GetString(root, "Name")), 11u) << "one byte per umlaut";
}

TEST_F(RudavDocumentTest, SavingAnEditKeepsTheDeclaredEncoding) {
  const int doc = OpenFixture();
  ASSERT_NE(doc, 0);
  const int root = RUDAV_GetRootElement(doc);
  // The new value holds markup characters and a euro sign, which the writer must escape or encode.
  ASSERT_NE(RUDAV_SetString(root, "Name", "Stütze \"S2\" <Ä€>"), 0);
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);

  const std::string path = LinuxPath("stuetze.xml");
  const std::string saved = ReadFile(path);
  EXPECT_EQ(FirstLine(saved), "<?xml version=\"1.0\" encoding=\"windows-1252\"?>");
  EXPECT_NE(saved.find("St\xFCtze"), std::string::npos) << "written in Windows-1252, not UTF-8";
  EXPECT_NE(saved.find("Beton"), std::string::npos) << "comments survive the save";
  EXPECT_TRUE(XmllintAccepts(path));
  // ElementTree returns UTF-8, so it is compared with the Windows-1252 source text converted to
  // UTF-8.
  EXPECT_EQ(PythonEtree(path, "root.get('Name')"), Cp1252ToUtf8("Stütze \"S2\" <Ä€>"));
  EXPECT_EQ(PythonEtree(path, "root.get('Hersteller')"), Cp1252ToUtf8("Müller & Söhne"));
  EXPECT_EQ(PythonEtree(path, "root.find('Material').get('Einheit')"), Cp1252ToUtf8("N/mm²"));
}

// A declared encoding stays while it holds the document; where libxml2's writer cannot put a
// character into it (and would end the file there: some names iconv takes), the file is written
// in UTF-8 instead.
TEST_F(RudavDocumentTest, SavedInTheDeclaredEncodingOrInUtf8WhenItCannotHoldAText) {
  const struct {
    const char* encoding;
    const char* firstLine;  // of the saved file
  } cases[] = {
      {"windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"},
      {"ISO-8859-15", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>"},
      {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"},
      {"latin1", "<?xml version=\"1.0\" encoding=\"latin1\"?>"},
      {"ISO-88591", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
      {"ISO-88-59-1", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
  };
  const char value[] = "5 \x80 f\xFCr \x84Stahl\x93";  // Windows-1252: € ü „ “
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    // A small document that declares each encoding in turn, with the value written into the
    // attribute of the child element.
    const int doc = OpenText("kodiert.xml", std::string("<?xml version=\"1.0\" encoding=\"") +
                                                c.encoding + "\"?>\n<r a=\"x\"><t b=\"y\"/></r>\n");
    ASSERT_NE(doc, 0);
    ASSERT_NE(RUDAV_SetString(RUDAV_FindFirstChild(RUDAV_GetRootElement(doc), "t"), "b", value),
              0);
    ASSERT_NE(RUDAV_SaveDoc(doc), 0);
    RUDAV_CloseDoc(doc);
    const std::string path = LinuxPath("kodiert.xml");
    EXPECT_EQ(FirstLine(ReadFile(path)), c.firstLine);
    EXPECT_TRUE(XmllintAccepts(path));
    EXPECT_EQ(PythonEtree(path, "root.find('t').get('b')"), Cp1252ToUtf8(value));
    // Reopening must give back the same Windows-1252 bytes whichever encoding the file ended up
    // in.
    const int again = Open("kodiert.xml");
    ASSERT_NE(again, 0);
    EXPECT_STREQ(RUDAV_GetString(RUDAV_FindFirstChild(RUDAV_GetRootElement(again), "t"), "b"),
                 value);
    RUDAV_CloseDoc(again);
  }
}

// Namespace names that hold markup, written one child at a time or as a whole document.
TEST_F(RudavDocumentTest, NamespaceNamesWithMarkupSaveEscaped) {
  const struct {
    const char* declared;  // as the file writes it
    const char* name;      // as Python reads it
  } names[] = {
      {"u&lt;2&gt;", "u<2>"},
      {"a&amp;b", "a&b"},
      {"&quot;q&apos;&amp;&lt;", "\"q'&<"},
  };
  for (const auto& n : names) {
    // Each namespace name is tried with no declaration and after a Windows-1252 one.
    for (const char* before : {"", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"}) {
      SCOPED_TRACE(std::string(n.declared) + " after \"" + before + "\"");
      const int doc =
          OpenText("ns.xml", std::string(before) + "<r><k xmlns:p=\"" + n.declared +
                                 "\"><p:e p:a=\"1\"/></k></r>");
      ASSERT_NE(doc, 0);
      RUDAV_SetString(RUDAV_GetRootElement(doc), "neu", "1");
      ASSERT_NE(RUDAV_SaveDoc(doc), 0);
      RUDAV_CloseDoc(doc);
      const int again = Open("ns.xml");
      ASSERT_NE(again, 0);
      EXPECT_STREQ(RUDAV_GetString(RUDAV_GetRootElement(again), "neu"), "1");
      RUDAV_CloseDoc(again);
      // ElementTree gives the tag as {namespace}local, so the entities must be decoded exactly
      // once: u&lt;2&gt; gives {u<2>}e.
      EXPECT_EQ(PythonEtree(LinuxPath("ns.xml"), "root.find('k')[0].tag"),
                std::string("{") + n.name + "}e");
    }
  }
}

// A character outside Windows-1252 reads as '?', but the file keeps it while nobody rewrites it.
TEST_F(RudavDocumentTest, KeepsCharactersOutsideWindows1252ThatNobodyRewrites) {
  const int doc = OpenText("greek.xml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<r Widerstand=\"10 \xCE\xA9\" Name=\"alt\"/>\n");
  ASSERT_NE(doc, 0);
  const int root = RUDAV_GetRootElement(doc);
  EXPECT_STREQ(RUDAV_GetString(root, "Widerstand"), "10 ?");
  RUDAV_SetString(root, "Name", "neu");
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);
  // The attribute nobody set keeps its original bytes in the saved file, while the edited one
  // takes its new value.
  EXPECT_EQ(PythonEtree(LinuxPath("greek.xml"), "root.get('Widerstand')"), "10 \xCE\xA9");
  EXPECT_EQ(PythonEtree(LinuxPath("greek.xml"), "root.get('Name')"), "neu");
}

TEST_F(RudavDocumentTest, DoublesAndIntsComeBackExactlyAfterSaveAndReopen) {
  const double doubles[] = {0.1,    1e-300,  -0.0, 123456789.123456789,
                            5e-324, DBL_MAX, -1.5, 1.0 / 3.0};
  const int ints[] = {0, -1, INT_MAX, INT_MIN};
  int doc = Create("numbers.xml");
  int root = RUDAV_GetRootElement(doc);
  for (size_t i = 0; i < std::size(doubles); ++i) {
    VEX_RESTRICT_ALARM_OFF
    RUDAV_SetDouble(root, ("d" + std::to_string(i)).c_str(), doubles[i]);
    VEX_RESTRICT_ALARM_ON
  }
  for (size_t i = 0; i < std::size(ints); ++i) {
    VEX_RESTRICT_ALARM_OFF
    RUDAV_SetInt(root, ("i" + std::to_string(i)).c_str(), ints[i]);
    VEX_RESTRICT_ALARM_ON
  }
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);
  RUDAV_CloseDoc(doc);

  doc = Open("numbers.xml");
  root = RUDAV_GetRootElement(doc);
  for (size_t i = 0; i < std::size(doubles); ++i) {
    VEX_RESTRICT_ALARM_OFF
    const double back = RUDAV_GetDouble(root, ("d" + std::to_string(i)).c_str());
    VEX_RESTRICT_ALARM_ON
    EXPECT_EQ(std::memcmp(&back, &doubles[i], sizeof back), 0)
        << doubles[i] << " came back as " << back;
  }
  for (size_t i = 0; i < std::size(ints); ++i) {
    VEX_RESTRICT_ALARM_OFF
    EXPECT_EQ(RUDAV_GetInt(root, ("i" + std::to_string(i)).c_str()), ints[i]);
    VEX_RESTRICT_ALARM_ON
  }
  EXPECT_STREQ(RUDAV_GetString(root, "d0"), "0.1") << "the shortest text, not %.17g";
  EXPECT_TRUE(XmllintAccepts(LinuxPath("numbers.xml")));
}

TEST_F(RudavDocumentTest, NumbersReadTheLeadingNumberOrZero) {
  struct Case {
    const char* text;
    int asInt;
    double asDouble;
  };
  // A number is read from the start of the text: leading spaces and a sign are accepted, reading
  // stops at the first character that cannot continue the number, and no number gives 0. Worked:
  // "-3e2" is -3 as an int but -300 as a double, "1,5" stops at the comma, and 99999999999
  // saturates at INT_MAX as an int.
  const Case cases[] = {
      {"12.7", 12, 12.7}, {" 42xyz", 42, 42.0},
      {"1,5", 1, 1.0},    {"-3e2", -3, -300.0},
      {"abc", 0, 0.0},    {"", 0, 0.0},
      {"+7", 7, 7.0},     {"99999999999", INT_MAX, 99999999999.0},
  };
  const int root = RUDAV_GetRootElement(Create("parse.xml"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RUDAV_SetString(root, "v", c.text);
    EXPECT_EQ(RUDAV_GetInt(root, "v"), c.asInt);
    EXPECT_EQ(RUDAV_GetDouble(root, "v"), c.asDouble);
    // With the attribute present the default plays no part, even where the text reads as 0.
    EXPECT_EQ(RUDAV_GetDoubleWithDefault(root, "v", -99382822.0, 1), c.asDouble);
  }
  // Only a missing attribute returns the given default; the plain getters give 0.
  EXPECT_EQ(RUDAV_GetDoubleWithDefault(root, "missing", -99382822.0, 1), -99382822.0);
  EXPECT_EQ(RUDAV_GetDouble(root, "missing"), 0.0);
  EXPECT_EQ(RUDAV_GetInt(root, "missing"), 0);
}

TEST_F(RudavDocumentTest, BinaryDataIsHexText) {
  const int root = RUDAV_GetRootElement(Create("bin.xml"));
  const unsigned char bytes[] = {0x00, 0xAB, 0x7F, 0x10};
  // Each byte becomes two upper-case hex digits, in order, so 0x00 0xAB 0x7F 0x10 reads back as
  // "00AB7F10".
  EXPECT_NE(RUDAV_SetBinData(root, "b", 4, bytes, 1), 0);
  EXPECT_STREQ(RUDAV_GetString(root, "b"), "00AB7F10");
  // Zero bytes with a null pointer succeed and store an empty text, while a negative count fails
  // with 0.
  EXPECT_NE(RUDAV_SetBinData(root, "e", 0, nullptr, 1), 0);
  EXPECT_STREQ(RUDAV_GetString(root, "e"), "");
  EXPECT_EQ(RUDAV_SetBinData(root, "n", -1, bytes, 1), 0);
}

TEST_F(RudavDocumentTest, CreateWritesNothingUntilTheFirstSave) {
  const int doc = Create("neu.xml");
  ASSERT_NE(doc, 0);
  // The handle exists before any file does, since nothing is written until RUDAV_SaveDoc.
  EXPECT_FALSE(fs::exists(LinuxPath("neu.xml")));
  const int root = RUDAV_GetRootElement(doc);
  RUDAV_SetString(RUDAV_AddChildElement(root, "Stütze"), "Name", "Säule");
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);

  const std::string path = LinuxPath("neu.xml");
  // A new document declares UTF-8, and its root element is named root.
  EXPECT_EQ(FirstLine(ReadFile(path)), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_TRUE(XmllintAccepts(path));
  EXPECT_EQ(PythonEtree(path, "root.tag"), "root");
  EXPECT_EQ(PythonEtree(path, "root[0].tag + '/' + root[0].get('Name')"),
            Cp1252ToUtf8("Stütze/Säule"));
  // An empty or null name gives no document.
  EXPECT_EQ(RUDAV_CreateDoc(""), 0);
  EXPECT_EQ(RUDAV_CreateDoc(nullptr), 0);
}

TEST_F(RudavDocumentTest, CompleteFileNameIsAbsoluteInInsideForm) {
  const int doc = Create("name.xml");
  // InsidePath gives the expected name in the same absolute form that RUDAV_GetCompleteFileName
  // returns.
  EXPECT_EQ(CString(RUDAV_GetCompleteFileName(doc)), InsidePath("name.xml"));

  // A relative name is resolved against the current directory and joined with a backslash; the
  // file need not exist.
  const int relative = Keep(RUDAV_CreateDoc("sub\\Maße.xml"));
  EXPECT_EQ(CString(RUDAV_GetCompleteFileName(relative)),
            PathFromLinux(fs::current_path().string()) + "\\sub\\Maße.xml");
}

// Whitespace between elements is dropped on reading and the save indents afresh.
TEST_F(RudavDocumentTest, SaveIndentsWithoutKeepingOldLayout) {
  // Worked: the whitespace-only text in b is dropped, so b is saved self-closing, while " t " in c
  // keeps its spaces, and each level is indented by two spaces.
  const int doc = OpenText("layout.xml", "<a>\n\t\t<b x=\"1\">\n \n</b><c> t </c>\n</a>");
  ASSERT_NE(doc, 0);
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);
  EXPECT_EQ(ReadFile(LinuxPath("layout.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<a>\n"
            "  <b x=\"1\"/>\n"
            "  <c> t </c>\n"
            "</a>\n");
}

TEST_F(RudavDocumentTest, UnreadableFilesGiveNoDocument) {
  WriteFile("broken.xml", "<a><b></a>");
  WriteFile("empty.xml", "");
  WriteFile("latin.xml", "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><a/>");
  // A missing, malformed, empty or unknown-encoding file, a folder and a link to an endless device
  // must each give 0.
  fs::create_directory(LinuxPath("folder.xml"));
  fs::create_symlink("/dev/zero", LinuxPath("endless.xml"));
  for (const char* name :
       {"missing.xml", "broken.xml", "empty.xml", "latin.xml", "folder.xml", "endless.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Open(name), 0);
  }
  // A named pipe would hold the open waiting for a writer that never comes.
  ASSERT_EQ(mkfifo(LinuxPath("pipe.xml").c_str(), 0600), 0);
  // The open runs in a child process, and the check expects 0, the value the lambda returns when
  // the open gives no document.
  EXPECT_EQ(RunInChild([&] { return RUDAV_OpenDoc(InsidePath("pipe.xml")) == 0 ? 0 : 1; }, 20), 0);
  EXPECT_EQ(RUDAV_OpenDoc(""), 0);
  EXPECT_EQ(RUDAV_OpenDoc(nullptr), 0);
}

// No external entity or DTD is fetched: the content of another file never enters the document.
TEST_F(RudavDocumentTest, ExternalEntitiesAreNotLoaded) {
  WriteFile("secret.txt", "GEHEIM");
  const int doc = OpenText("xxe.xml",
                           "<?xml version=\"1.0\"?>\n"
                           "<!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\">]>\n"
                           "<r><t>&x;</t></r>\n");
  ASSERT_NE(doc, 0);
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);
  // After the save the entity reference must not have been replaced by the other file's contents.
  EXPECT_EQ(ReadFile(LinuxPath("xxe.xml")).find("GEHEIM"), std::string::npos);
}

// A failed save leaves the target as it was and no temporary file behind.
TEST_F(RudavDocumentTest, FailedSaveLeavesTargetUntouched) {
  fs::create_directory(LinuxPath("dir"));
  fs::create_directory(LinuxPath("dir/target.xml"));
  WriteFile("dir/kept.xml", "<old/>");

  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"path is a folder", "dir/target.xml"},
      {"folder is missing", "dir/missing/target.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int doc = Create(c.path);
    ASSERT_NE(doc, 0);
    // Saving onto a folder's path or into a missing folder fails.
    EXPECT_EQ(RUDAV_SaveDoc(doc), 0);
  }
  // A document whose root was deleted would make an unreadable file.
  const int doc = Open("dir/kept.xml");
  RUDAV_DeleteElement(RUDAV_GetRootElement(doc));
  EXPECT_EQ(RUDAV_SaveDoc(doc), 0);

  // Afterwards the folder target is still an empty folder, the missing folder was not made,
  // kept.xml holds its old bytes and dir lists only its two first entries, so no temporary file is
  // left.
  EXPECT_TRUE(fs::is_directory(LinuxPath("dir/target.xml")));
  EXPECT_TRUE(fs::is_empty(LinuxPath("dir/target.xml")));
  EXPECT_FALSE(fs::exists(LinuxPath("dir/missing")));
  EXPECT_EQ(ReadFile(LinuxPath("dir/kept.xml")), "<old/>");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(LinuxPath("dir")))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kept.xml", "target.xml"}));
}

TEST_F(RudavDocumentTest, SaveReplacesTheFileAndKeepsItsMode) {
  WriteFile("mode.xml", "<a/>");
  // The file gets the mode owner read and write plus group read before the save replaces it.
  fs::permissions(LinuxPath("mode.xml"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const int doc = Open("mode.xml");
  RUDAV_SetInt(RUDAV_GetRootElement(doc), "n", 5);
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);
  EXPECT_EQ(PythonEtree(LinuxPath("mode.xml"), "root.get('n')"), "5");
  // The replacement carries the mode the old file had.
  EXPECT_EQ(fs::status(LinuxPath("mode.xml")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace
