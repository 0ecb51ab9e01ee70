// Files as large and as deep as the library writes them open again; hostile ones give no
// document.
#include <gtest/gtest.h>

#include <string>

#include "tests/outside/rudav/rudav_fixture.h"
#include "tests/support/repeated_text.h"
#include "tests/support/xml_check.h"

namespace {

class RudavLimitsTest : public RudavTest {
 protected:
  // " a0='' a1='' ..." for a start tag.
  static std::string Attributes(size_t count, const std::string& equals = "=") {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += " a" + std::to_string(i) + equals + "''";
    return text;
  }
  static std::string Namespaces(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
      const std::string n = std::to_string(i);
      text += " xmlns:n" + n + "='urn:" + n + "'";
    }
    return text;
  }
  // ASCII text as UTF-16, low byte first, behind the declaration that names it.
  static std::string Utf16(const std::string& ascii) {
    std::string text;
    for (const char c : "<?xml version='1.0' encoding='UTF-16'?>" + ascii)
      text += std::string{c, '\0'};
    return text;
  }
  // The text of elements "e" nested levels deep.
  static std::string Nested(size_t levels) {
    return Repeated("<e>", levels) + Repeated("</e>", levels);
  }
};

TEST_F(RudavLimitsTest, WhatIsSavedOpensAgain) {
  const struct {
    const char* label;
    int bytes;   // binary data in an attribute, written as hex
    int levels;  // elements one inside the other, the root included
  } cases[] = {
      {"5.5 MB of binary data, 11 MB of text", 5500000, 1},
      {"300 levels", 0, 300},
      {"2048 levels", 0, 2048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string data = RandomBytes(static_cast<size_t>(c.bytes), 7);
    const int doc = Create("gross.xml");
    const int root = RUDAV_GetRootElement(doc);
    ASSERT_NE(RUDAV_SetBinData(root, "daten", c.bytes, data.data(), 1), 0);
    const std::string hex = RUDAV_GetString(root, "daten");
    RUDAV_SetInt(AddChain(root, c.levels), "innen", 1);
    ASSERT_NE(RUDAV_SaveDoc(doc), 0);

    const int reopened = Open("gross.xml");
    ASSERT_NE(reopened, 0);
    const int back = RUDAV_GetRootElement(reopened);
    EXPECT_EQ(RUDAV_GetString(back, "daten"), hex);
    EXPECT_EQ(ChainLength(back), c.levels);
    // A copy of the whole chain is made without trouble.
    RUDAV_CloneElementTree(back, RUDAV_AddChildElement(RUDAV_AddChildElement(back, "k"), "k"));
    EXPECT_EQ(ChainLength(RUDAV_FindFirstChild(RUDAV_FindFirstChild(back, "k"), "k")), c.levels);
  }
}

// Deeper than any saved file may be: the save fails and the file stays as it was.
TEST_F(RudavLimitsTest, ADocumentNestedTooDeepIsNotSaved) {
  WriteFile("tief.xml", "<alt/>");
  const int doc = Open("tief.xml");
  AddChain(RUDAV_GetRootElement(doc), 2049);
  EXPECT_EQ(RUDAV_SaveDoc(doc), 0);
  EXPECT_EQ(ReadFile(LinuxPath("tief.xml")), "<alt/>");
  RUDAV_DeleteElement(RUDAV_FindFirstChild(RUDAV_GetRootElement(doc), "e"));
  EXPECT_NE(RUDAV_SaveDoc(doc), 0);
}

// As many attributes as a start tag may hold open and save; one more is not saved, and the
// file stays as it was.
TEST_F(RudavLimitsTest, AttributesOfOneElementUpToTheLimit) {
  const std::string attributes = "<r" + Attributes(4096) + "/>";
  for (const std::string& text :
       {attributes, Utf16(attributes), "\xFF\xFE" + Utf16(attributes).substr(2 * 39)}) {
    const int doc = OpenText("breit.xml", text);
    ASSERT_NE(doc, 0);
    EXPECT_STREQ(RUDAV_GetString(RUDAV_GetRootElement(doc), "a4095"), "");
    ASSERT_NE(RUDAV_SaveDoc(doc), 0);
    EXPECT_EQ(PythonEtree(LinuxPath("breit.xml"), "len(root.attrib)"), "4096");
    EXPECT_NE(Open("breit.xml"), 0);
  }
  const int created = Create("neu.xml");
  const int element = RUDAV_AddChildElement(RUDAV_GetRootElement(created), "x");
  for (int i = 0; i < 4096; ++i) {
    std::string name = "a";
    name += std::to_string(i);
    RUDAV_SetInt(element, name.c_str(), i);
  }
  ASSERT_NE(RUDAV_SaveDoc(created), 0);
  const std::string saved = ReadFile(LinuxPath("neu.xml"));
  RUDAV_SetInt(element, "eins_zu_viel", 1);
  EXPECT_EQ(RUDAV_SaveDoc(created), 0);
  EXPECT_EQ(ReadFile(LinuxPath("neu.xml")), saved);
  RUDAV_DeleteAttr(element, "a0");
  EXPECT_NE(RUDAV_SaveDoc(created), 0);
}

TEST_F(RudavLimitsTest, HostileFilesGiveNoDocument) {
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY l0 \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    const std::string previous = "&l" + std::to_string(i - 1) + ";";
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += previous;
    laughs += "\">\n";
  }
  const struct {
    const char* label;
    std::string text;
  } cases[] = {
      {"2049 levels", Nested(2049)},
      {"a million levels", Nested(1000000)},
      {"entities that expand a billion times in text", laughs + "]>\n<r>&l9;</r>\n"},
      {"entities that expand a billion times in an attribute", laughs + "]>\n<r a=\"&l9;\"/>\n"},
      {"100,000 attributes in one start tag", "<r" + Attributes(100000) + "/>"},
      {"4097 attributes in one start tag", "<r" + Attributes(4097) + "/>"},
      {"4097 attributes after comments, CDATA and quotes",
       "<!DOCTYPE r [<!-- it's --><!ATTLIST r a CDATA '>'>]><r><!-- <x a='--><![CDATA[<y \">]]>"
       "<?p '?><s t='>'/><x" + Attributes(4097) + "/></r>"},
      {"4097 namespace declarations", "<r" + Namespaces(4097) + "/>"},
      {"4097 attributes in UTF-16", Utf16("<r" + Attributes(4097) + "/>")},
      {"4097 attributes in UTF-16 with its mark",
       "\xFF\xFE" + Utf16("<r" + Attributes(4097) + "/>").substr(2 * 39)},
      {"4097 attributes in an entity's text",
       "<!DOCTYPE r [<!ENTITY e \"<x" + Attributes(4097) + "/>\">]><r>&e;</r>"},
      {"4097 attributes in an entity's text of character references",
       "<!DOCTYPE r [<!ENTITY e \"&#60;x" + Attributes(4097, "&#61;") + "/&#62;\">]><r>&e;</r>"},
      // Each pair of hyphens is an error; going on past the first cost time in the square of
      // the comment's length, hours for this one.
      {"a comment of a million hyphens", "<r><!--" + std::string(1000000, '-') + "--></r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(OpenText("feind.xml", c.text), 0);
  }
}

}  // namespace
