/*
 * Tests the 16-byte fingerprint RUDAV_GetFingerPrint gives for an element tree. It must be stable
 * across calls and change with an attribute deep in the tree. It must come back when that value is
 * restored. Files that differ only in attribute order, encoding, layout or comments must give
 * equal bytes, and pairs that plain concatenation would confuse must give different bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/base/restrict_alarm.h"
#include "tests/outside/rudav/rudav_fixture.h"

namespace {

using Digest = std::array<BYTE, 16>;

Digest FingerPrint(int element) {
  Digest digest;
  // Pre-filled with 0xB0 so that bytes the call leaves unwritten show up in the comparisons.
  digest.fill(0xB0);
  RUDAV_GetFingerPrint(element, digest.data());
  return digest;
}

class RudavFingerPrintTest : public RudavTest {
 protected:
  // Writes the text to a fresh file and returns the fingerprint of its root. A file that fails to
  // open is reported as an error here.
  Digest OfText(const std::string& xml) {
    VEX_RESTRICT_ALARM_OFF
    const std::string name = "f" + std::to_string(m_files++) + ".xml";
    VEX_RESTRICT_ALARM_ON
    const int doc = OpenText(name, xml);
    EXPECT_NE(doc, 0) << xml;
    return FingerPrint(RUDAV_GetRootElement(doc));
  }

 private:
  // Counts OfText calls so that each one writes a new file, f0.xml, f1.xml and so on, and no open
  // document is overwritten.
  int m_files = 0;
};

TEST_F(RudavFingerPrintTest, ChangesWithAnAttributeThreeLevelsDown) {
  const int doc = OpenText("deep.xml", "<a><b><c><d w=\"1\"/></c></b><e/></a>");
  const int root = RUDAV_GetRootElement(doc);
  const Digest before = FingerPrint(root);
  EXPECT_EQ(FingerPrint(root), before);
  // A digest of all zeros is what dead handles give, so a live tree must differ from it.
  EXPECT_NE(before, Digest{});

  const int d =
      RUDAV_FindFirstChild(RUDAV_FindFirstChild(RUDAV_FindFirstChild(root, "b"), "c"), "d");
  RUDAV_SetString(d, "w", "1");
  // Setting an attribute to the value it already holds must leave the digest unchanged.
  EXPECT_EQ(FingerPrint(root), before) << "the value it already had";
  RUDAV_SetString(d, "w", "2");
  EXPECT_NE(FingerPrint(root), before);
  RUDAV_SetString(d, "w", "1");
  EXPECT_EQ(FingerPrint(root), before);
}

// Attribute order, file encoding, layout and comments are not content.
TEST_F(RudavFingerPrintTest, EqualContentGivesEqualBytesAcrossDocuments) {
  const Digest utf8 = OfText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Objekt Name=\"St\xC3\xBCtze\" Norm=\"EN\"><Eigenschaft a=\"1\" b=\"2\">Text</Eigenschaft>"
      "</Objekt>");
  // The same name is spelled in each file's declared encoding, and the attributes come in the
  // other order.
  const Digest latin = OfText(
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
      "<!-- Kommentar -->\n"
      "<Objekt Norm=\"EN\"   Name=\"St\xFCtze\">\n"
      "  <!-- noch einer -->\n"
      "  <Eigenschaft b=\"2\" a=\"1\">Text</Eigenschaft>\n"
      "</Objekt>\n");
  EXPECT_EQ(utf8, latin);
}

// Pairs that a digest over plain concatenation could mistake for each other.
TEST_F(RudavFingerPrintTest, DifferentContentGivesDifferentBytes) {
  const struct {
    const char* first;
    const char* second;
  } pairs[] = {
      {"<a x=\"bc\"/>", "<a xb=\"c\"/>"},
      {"<a><b/>t</a>", "<a><b>t</b></a>"},
      {"<a><b/><c/></a>", "<a><b><c/></b></a>"},
      {"<a>t</a>", "<a>u</a>"},
      {"<a/>", "<b/>"},
      {"<a/>", "<a><b/></a>"},
      {"<a x=\"\"/>", "<a/>"},
  };
  for (const auto& pair : pairs) {
    SCOPED_TRACE(std::string(pair.first) + " vs " + pair.second);
    // Each side is read from its own file, so the two digests come from separate documents.
    EXPECT_NE(OfText(pair.first), OfText(pair.second));
  }
}

}  // namespace
