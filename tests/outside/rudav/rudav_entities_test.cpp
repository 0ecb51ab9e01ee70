// Documents that declare entities: as large and as deep as the library writes them, they save as
// files that open again here, in Python and in xmllint; expansion that grows out of bounds is
// refused however the file is read.
#include <gtest/gtest.h>

#include <string>

#include "tests/outside/rudav/rudav_fixture.h"
#include "tests/support/repeated_text.h"
#include "tests/support/xml_check.h"

namespace {

const char kEntities[] =
    "<!DOCTYPE root [<!ENTITY w \"Wert &n;\"><!ENTITY n \"7\"><!ENTITY t \"<b>&n;</b>\">]>";

class RudavEntitiesTest : public RudavTest {
 protected:
  static ::testing::AssertionResult XmllintReadsHuge(const std::string& path) {
    const CommandResult run = RunCommand({"xmllint", "--huge", "--noout", path});
    if (run.exitCode == 0 && run.output.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "xmllint: " << run.output;
  }
};

// The entities come with the file, or with a copy from another document; the size or depth then
// needs the reading without libxml2's default limits.
TEST_F(RudavEntitiesTest, HugeDocumentsWithEntitiesOpenAgain) {
  const struct {
    const char* label;
    bool copied;  // the entities reach the document with a copy from another one
    int bytes;    // binary data in an attribute of the root, written as hex
    int levels;   // elements one inside the other, the root included
  } cases[] = {
      {"11 MB of text", false, 5500000, 1},
      {"300 levels", false, 0, 300},
      {"11 MB of text, entities copied", true, 5500000, 1},
      {"300 levels, entities copied", true, 0, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string body = "<Objekt k=\"&w;\">&t;&w;</Objekt>";
    const int source = OpenText("quelle.xml", std::string(kEntities) + "<root>" + body + "</root>");
    ASSERT_NE(source, 0);
    int doc = source;
    if (c.copied) {
      doc = Create("kopie.xml");
      RUDAV_CloneElementTree(RUDAV_GetRootElement(source), RUDAV_GetRootElement(doc));
    }
    const int root = RUDAV_GetRootElement(doc);
    const std::string data = RandomBytes(static_cast<size_t>(c.bytes), 3);
    ASSERT_NE(RUDAV_SetBinData(root, "daten", c.bytes, data.data(), 1), 0);
    const std::string hex = RUDAV_GetString(root, "daten");
    RUDAV_SetInt(AddChain(root, c.levels), "innen", 1);
    BYTE saved[16], reopened[16];
    RUDAV_GetFingerPrint(root, saved);
    ASSERT_NE(RUDAV_SaveDoc(doc), 0);
    const std::string path = LinuxPath(c.copied ? "kopie.xml" : "quelle.xml");
    RUDAV_CloseDoc(doc);
    if (doc != source) RUDAV_CloseDoc(source);

    const int again = RUDAV_OpenDoc(PathFromLinux(path));
    ASSERT_NE(again, 0);
    const int back = RUDAV_GetRootElement(again);
    EXPECT_STREQ(RUDAV_GetString(RUDAV_FindFirstChild(back, "Objekt"), "k"), "Wert 7");
    EXPECT_EQ(RUDAV_GetString(back, "daten"), hex);
    EXPECT_EQ(ChainLength(back), c.levels);
    RUDAV_GetFingerPrint(back, reopened);
    EXPECT_EQ(std::string(saved, saved + 16), std::string(reopened, reopened + 16));
    RUDAV_CloseDoc(again);

    EXPECT_TRUE(XmllintReadsHuge(path));
    EXPECT_EQ(PythonEtree(path, "[(root.find('Objekt').get('k'), root.find('Objekt/b').text, "
                                "len(root.get('daten') or ''))]"),
              "[('Wert 7', '7', " + std::to_string(2 * c.bytes) + ")]");
  }
}

// The same files written by another program, and what may not open however large the file.
TEST_F(RudavEntitiesTest, EntityExpansionStaysBoundedInHugeFiles) {
  std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
  std::string parameterLaughs = "<!DOCTYPE r [<!ENTITY % p0 \"<!ENTITY x 'y'>\">";
  for (int i = 1; i <= 9; ++i) {
    const std::string n = std::to_string(i), previous = std::to_string(i - 1);
    laughs += "<!ENTITY l" + n + " \"" + Repeated("&l" + previous + ";", 10) + "\">";
    parameterLaughs += "<!ENTITY % p" + n + " \"" + Repeated("&#37;p" + previous + ";", 10) + "\">";
  }
  const std::string deep = Repeated("<e>", 300) + Repeated("</e>", 300);
  const std::string big = std::string(11000000, 'a');
  const std::string wide = Repeated("x", 100000);
  const struct {
    const char* label;
    std::string text;
    bool opens;
    std::string a;  // the root's attribute "a" when it opens
  } cases[] = {
      {"an entity beside 11 MB of text",
       "<!DOCTYPE r [<!ENTITY x \"y\">]><r a=\"" + big + "\">&x;</r>", true, big},
      {"an entity in an attribute beside 300 levels",
       "<!DOCTYPE r [<!ENTITY x \"y\">]><r a=\"&x;\">" + deep + "</r>", true, "y"},
      {"a parameter entity beside 300 levels",
       "<!DOCTYPE r [<!ENTITY % d \"<!ENTITY x 'y'>\">%d;]><r a=\"&x;\">" + deep + "</r>", true,
       "y"},
      {"a billion in text beside 300 levels", laughs + "]><r>&l9;" + deep + "</r>", false, ""},
      {"a billion in an attribute beside 300 levels",
       laughs + "]><r a=\"&l9;\">" + deep + "</r>", false, ""},
      {"a billion in an attribute beside 11 MB of text",
       laughs + "]><r b=\"" + big + "\" a=\"&l9;\"/>", false, ""},
      {"a billion through parameter entities beside 300 levels",
       parameterLaughs + "%p9;]><r>" + deep + "</r>", false, ""},
      {"100 kB a thousand times beside 300 levels",
       "<!DOCTYPE r [<!ENTITY w \"" + wide + "\">]><r a=\"" + Repeated("&w;", 1000) + "\">" +
           deep + "</r>",
       false, ""},
      {"an entity that refers to itself beside 300 levels",
       "<!DOCTYPE r [<!ENTITY a \"x&b;\"><!ENTITY b \"&a;\">]><r v=\"&a;\">" + deep + "</r>",
       false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const int doc = OpenText("fremd.xml", c.text);
    EXPECT_EQ(doc != 0, c.opens);
    if (doc != 0) {
      EXPECT_EQ(RUDAV_GetString(RUDAV_GetRootElement(doc), "a"), c.a);
      RUDAV_CloseDoc(doc);
    }
  }
}

// References copied until their expansion outgrows what the huge reading allows: the save fails
// and the file on disk stays as it was, rather than a file that no longer opens.
TEST_F(RudavEntitiesTest, SaveThatWouldNotOpenAgainFails) {
  const std::string before = "<!DOCTYPE root [<!ENTITY w \"" + Repeated("x", 100000) +
                             "\">]><root><o>&w;</o></root>";
  const int doc = OpenText("viel.xml", before);
  ASSERT_NE(doc, 0);
  const int root = RUDAV_GetRootElement(doc);
  const int original = RUDAV_FindFirstChild(root, "o");
  for (int copy = 0; copy < 200; ++copy)
    RUDAV_CloneElementTree(original, RUDAV_AddChildElement(root, "o"));
  // 20 MB of references in a file of 100 kB: libxml2's default limits let them be.
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);
  const std::string saved = ReadFile(LinuxPath("viel.xml"));
  EXPECT_LT(saved.size(), 110000u);
  AddChain(root, 300);
  EXPECT_EQ(RUDAV_SaveDoc(doc), 0);
  EXPECT_TRUE(ReadFile(LinuxPath("viel.xml")) == saved);
}

}  // namespace
