// Saved files byte for byte: documents built through the library, with every character that needs
// escaping, deep nesting, edits in every order and copied content, against the files the library
// has always written for them (tests/data/rudav/saved_*.xml).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "platform/base/restrict_alarm.h"
#include "tests/outside/rudav/rudav_fixture.h"
#include "tests/support/xml_check.h"

namespace {

class RudavSavedBytesTest : public RudavTest {
 protected:
  static std::string Reference(const std::string& name) {
    return ReadFile(std::string(std::getenv("VEX_TEST_DATA")) + "/rudav/" + name);
  }
};

// Every Windows-1252 byte, so control characters, markup and the upper half all pass through.
std::string AllBytes() {
  std::string text;
  for (int byte = 1; byte < 256; ++byte) text += static_cast<char>(byte);
  return text;
}

void ElementsAndAttributes(int root) {
  RUDAV_SetString(root, "alle", AllBytes().c_str());
  RUDAV_SetString(root, "markup", "<a href=\"x\">&amp;</a>\t\r\n'");
  RUDAV_SetString(root, "leer", "");
  RUDAV_SetInt(root, "kleinste", INT_MIN);
  RUDAV_SetInt(root, "groesste", INT_MAX);
  const double doubles[] = {0.1, -0.0, 5e-324, 1.7976931348623157e308,
                            std::numeric_limits<double>::infinity(), 1e21, 123456.789};
  VEX_RESTRICT_ALARM_OFF
  for (int i = 0; i < 7; ++i) RUDAV_SetDouble(root, ("d" + std::to_string(i)).c_str(), doubles[i]);
  VEX_RESTRICT_ALARM_ON
  unsigned char bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
  RUDAV_SetBinData(root, "bin", 256, bytes, 1);

  // Deeper than the indentation goes.
  int level = RUDAV_AddChildElement(root, "Ebene");
  for (int depth = 1; depth < 34; ++depth) {
    RUDAV_SetInt(level, "tiefe", depth);
    level = RUDAV_AddChildElement(level, "Ebene");
  }

  // Attributes set in turns on two elements, one replaced in place.
  const int a = RUDAV_AddChildElement(root, "A");
  const int b = RUDAV_AddChildElement(root, "B");
  RUDAV_SetString(a, "x", "a1");
  RUDAV_SetString(b, "x", "b1");
  RUDAV_SetString(a, "y", "a2");
  RUDAV_SetString(b, "y", "b2");
  RUDAV_SetString(a, "x", "a3");
  RUDAV_SetDouble(b, "z", 2.5);

  // Deleted and set again: the attribute moves to the end.
  const int c = RUDAV_AddChildElement(root, "C");
  RUDAV_SetInt(c, "a", 1);
  RUDAV_SetInt(c, "b", 2);
  RUDAV_SetInt(c, "c", 3);
  RUDAV_DeleteAttr(c, "b");
  RUDAV_SetInt(c, "b", 4);

  // Read between two writes.
  const int d = RUDAV_AddChildElement(root, "D");
  RUDAV_SetString(d, "v", "gelesen");
  EXPECT_STREQ(RUDAV_GetString(d, "v"), "gelesen");
  RUDAV_SetString(d, "w", "danach");
  EXPECT_NE(RUDAV_FindFirstChildWithAttr(root, "w", "danach"), 0);
  RUDAV_SetString(d, "v", "ersetzt");

  RUDAV_DeleteElement(RUDAV_AddChildElement(root, "weg"));
  RUDAV_AddChildElement(root, "Größe");
  const int e = RUDAV_AddChildElement(root, "E");
  RUDAV_AddChildElement(e, "leer");
  RUDAV_SetString(RUDAV_AddChildElement(e, "voll"), "wert", "ü");

  // A childless element whose attributes are all new, with every byte and the markup.
  const int f = RUDAV_AddChildElement(root, "F");
  RUDAV_SetString(f, "alle", AllBytes().c_str());
  RUDAV_SetString(f, "markup", "<a href=\"x\">&amp;</a>\t\r\n'");
  RUDAV_SetString(f, "leer", "");
  RUDAV_SetString(f, "alle", ("neu " + AllBytes()).c_str());
  // A prefixed name between plain ones keeps its place.
  const int g = RUDAV_AddChildElement(root, "G");
  RUDAV_SetInt(g, "a", 1);
  RUDAV_SetString(g, "xml:lang", "de");
  RUDAV_SetInt(g, "c", 3);
  RUDAV_SetInt(g, "a", 4);
}

TEST_F(RudavSavedBytesTest, CreatedDocumentsKeepTheirBytes) {
  // Text, a comment and a namespace to copy in.
  const int source = OpenText("quelle.xml",
                              "<q xmlns:p=\"urn:p\" p:a=\"1\" b=\"&lt;2&gt;\"><t>Text &amp; mehr</t>"
                              "<!-- Kommentar --><u p:c=\"3\"/></q>");
  ASSERT_NE(source, 0);
  struct Case {
    const char* reference;
    std::function<void(int root)> build;
  };
  const Case cases[] = {
      {"saved_empty.xml", [](int) {}},
      {"saved_elements.xml", ElementsAndAttributes},
      {"saved_copied.xml",
       [source](int root) {
         RUDAV_SetString(root, "vorher", "1");
         const int target = RUDAV_AddChildElement(root, "Ziel");
         RUDAV_SetString(target, "eigen", "ja");
         RUDAV_CloneElementTree(RUDAV_GetRootElement(source), target);
         RUDAV_SetString(target, "nachher", "2");
         RUDAV_SetString(RUDAV_AddChildElement(root, "Ende"), "x", "<&>");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const int doc = Create(c.reference);
    c.build(RUDAV_GetRootElement(doc));
    ASSERT_NE(RUDAV_SaveDoc(doc), 0);
    const std::string saved = ReadFile(LinuxPath(c.reference));
    EXPECT_TRUE(XmllintAccepts(LinuxPath(c.reference)));
    EXPECT_TRUE(saved == Reference(c.reference)) << saved;
  }
}

// Files read, extended by new elements and attributes and saved over themselves: one declared in
// another encoding with a comment and text, one of elements and attributes only.
TEST_F(RudavSavedBytesTest, ExtendedFilesKeepTheirBytes) {
  struct Case {
    const char* reference;
    std::string content;
  };
  const Case cases[] = {
      {"saved_extended.xml",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- Bauteile -->\n<r a=\"\xE4\"><t>Text</t><s/></r>\n"},
      {"saved_extended_plain.xml", "<r a=\"&#228;\">\n  <s/>\n</r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const int doc = OpenText(c.reference, c.content);
    ASSERT_NE(doc, 0);
    const int root = RUDAV_GetRootElement(doc);
    RUDAV_SetString(root, "neu", "Maß & Zahl");
    RUDAV_SetString(root, "a", "ö");
    const int s = RUDAV_FindFirstChild(root, "s");
    RUDAV_SetInt(s, "n", 7);
    RUDAV_SetString(RUDAV_AddChildElement(s, "kind"), "€", "€");
    RUDAV_SetString(RUDAV_AddChildElement(s, "kind"), "euro", "€");
    ASSERT_NE(RUDAV_SaveDoc(doc), 0);
    const std::string saved = ReadFile(LinuxPath(c.reference));
    EXPECT_TRUE(saved == Reference(c.reference)) << saved;
  }
}

}  // namespace
