/*
 * Tests element handles on documents opened through the RudavTest fixture. BuildSample gives most
 * tests the same small tree. That tree is searched with first/next pairs by tag or by attribute,
 * its handles are compared across calls, and parts of it are deleted or closed. Every call on a
 * dead handle must then give 0, "" or 0.0 and leave live elements alone. Other tests check that
 * names are refused and that control characters become '?'. The rest clone element trees across
 * documents and into their own subtree, and check the saved files with XmllintAccepts and
 * PythonEtree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/outside/rudav/rudav_fixture.h"
#include "tests/support/xml_check.h"

namespace {

// Builds on RudavTest, so every document opened through Create or Open is closed in TearDown.
class RudavElementTest : public RudavTest {
 protected:
  // <root><a n="1"/><b n="2" k="x"/><a n="3" k="x"><c/></a><b n="4"/></root>
  int BuildSample() {
    // Create registers the document with the fixture, so callers never close it themselves.
    const int doc = Create("sample.xml");
    const int root = RUDAV_GetRootElement(doc);
    // A null k means the child gets no "k" attribute at all, which is different from an empty
    // value.
    const struct {
      const char* tag;
      const char* n;
      const char* k;
    } children[] = {{"a", "1", nullptr}, {"b", "2", "x"}, {"a", "3", "x"}, {"b", "4", nullptr}};
    for (const auto& child : children) {
      const int element = RUDAV_AddChildElement(root, child.tag);
      RUDAV_SetString(element, "n", child.n);
      // Only children 2 and 3 carry k="x", so a search by that attribute must cross tags a and b.
      if (child.k != nullptr) RUDAV_SetString(element, "k", child.k);
    }
    // The "c" goes under the a with n="3", so it is a grandchild of the root and lets later tests
    // show that Find looks only at direct children.
    RUDAV_AddChildElement(RUDAV_FindFirstChildWithAttr(root, "n", "3"), "c");
    return doc;
  }

  // The "n" attributes of a chain of Find calls from the first.
  template <class First, class Next>
  static std::string Walk(First first, Next next) {
    std::string seen;
    // Appends the "n" of each element until a call gives 0. For tag "a" in the sample this reads
    // 1, then 3, then 0, which gives "13".
    for (int e = first(); e != 0; e = next(e)) seen += RUDAV_GetString(e, "n");
    return seen;
  }
};

TEST_F(RudavElementTest, FindWalksChildrenByTagOrByAttribute) {
  const int root = RUDAV_GetRootElement(BuildSample());
  EXPECT_EQ(Walk([&] { return RUDAV_FindFirstChild(root, "a"); },
                 [](int e) { return RUDAV_FindNextChild(e, "a"); }),
            "13");
  EXPECT_EQ(Walk([&] { return RUDAV_FindFirstChild(root, "b"); },
                 [](int e) { return RUDAV_FindNextChild(e, "b"); }),
            "24");
  // Children of any tag.
  EXPECT_EQ(Walk([&] { return RUDAV_FindFirstChildWithAttr(root, "k", "x"); },
                 [](int e) { return RUDAV_FindNextChildWithAttr(e, "k", "x"); }),
            "23");
  // "c" exists only one level down, under the a with n="3".
  EXPECT_EQ(RUDAV_FindFirstChild(root, "c"), 0) << "only direct children";
  EXPECT_EQ(RUDAV_FindFirstChildWithAttr(root, "k", "X"), 0) << "values compare exactly";
}

TEST_F(RudavElementTest, HandlesAreStableAndKnowTheirDocumentAndParent) {
  const int doc = BuildSample();
  const int root = RUDAV_GetRootElement(doc);
  EXPECT_EQ(RUDAV_GetRootElement(doc), root);
  const int a = RUDAV_FindFirstChild(root, "a");
  EXPECT_EQ(RUDAV_FindFirstChild(root, "a"), a);
  // FindNextChild from the first "a" lands on the a with n="3", whose only child is c, so c's
  // grandparent must be the root.
  const int c = RUDAV_FindFirstChild(RUDAV_FindNextChild(a, "a"), "c");
  EXPECT_EQ(RUDAV_GetParentElement(RUDAV_GetParentElement(c)), root);
  // The root has no parent element and reads as 0, just like a dead handle.
  EXPECT_EQ(RUDAV_GetParentElement(root), 0);
  EXPECT_EQ(RUDAV_GetDocument(c), doc);
  // Document handles and element handles must never coincide, or the last case of the dead-handle
  // table would read live data.
  EXPECT_NE(doc, root);
}

TEST_F(RudavElementTest, DeleteKillsTheHandlesOfTheWholeSubtree) {
  const int root = RUDAV_GetRootElement(BuildSample());
  const int a3 = RUDAV_FindFirstChildWithAttr(root, "n", "3");
  const int c = RUDAV_FindFirstChild(a3, "c");
  const int b4 = RUDAV_FindFirstChildWithAttr(root, "n", "4");
  RUDAV_DeleteElement(a3);

  // A deleted element reads as the empty string, not as its old value.
  EXPECT_STREQ(RUDAV_GetString(a3, "n"), "");
  // The child c was never deleted on its own; it dies with its parent's subtree.
  EXPECT_EQ(RUDAV_GetParentElement(c), 0);
  EXPECT_EQ(RUDAV_AddChildElement(c, "d"), 0);
  EXPECT_STREQ(RUDAV_GetString(b4, "n"), "4") << "a sibling stays alive";
  EXPECT_EQ(Walk([&] { return RUDAV_FindFirstChild(root, "a"); },
                 [](int e) { return RUDAV_FindNextChild(e, "a"); }),
            "1");

  // New elements that take over the freed table slots never bring an old handle back to life.
  const int pool = RUDAV_AddChildElement(root, "pool");
  // Ten thousand children take up handle slots that are all freed together when pool is deleted on
  // the next line.
  for (int i = 0; i < 10000; ++i) RUDAV_AddChildElement(pool, "tmp");
  RUDAV_DeleteElement(pool);
  // These new elements may reuse the freed slots, and each one gets n="neu". So if a stale handle
  // came back to life, it would show that value.
  for (int i = 0; i < 10000; ++i) RUDAV_SetString(RUDAV_AddChildElement(root, "tmp"), "n", "neu");
  EXPECT_EQ(RUDAV_GetParentElement(c), 0);
  EXPECT_STREQ(RUDAV_GetString(a3, "n"), "");
}

TEST_F(RudavElementTest, DeleteAttrRemovesOnlyThatAttribute) {
  const int root = RUDAV_GetRootElement(BuildSample());
  const int b2 = RUDAV_FindFirstChildWithAttr(root, "n", "2");
  // Deleting "k" must leave "n" on the same element untouched.
  RUDAV_DeleteAttr(b2, "k");
  // Deleting an attribute the element lacks is expected to be harmless.
  RUDAV_DeleteAttr(b2, "missing");
  EXPECT_STREQ(RUDAV_GetString(b2, "k"), "");
  EXPECT_STREQ(RUDAV_GetString(b2, "n"), "2");
}

// Every step of a chained lookup through a dead or empty handle gives 0, "" or 0.0.
TEST_F(RudavElementTest, DeadHandlesReadAsNothingAtEveryStep) {
  const int doc = BuildSample();
  const int root = RUDAV_GetRootElement(doc);
  const int deleted = RUDAV_AddChildElement(root, "gone");
  const int deletedChild = RUDAV_AddChildElement(deleted, "inner");
  RUDAV_DeleteElement(deleted);
  // Opened without Create, so it is not registered with the fixture; the test closes it itself two
  // lines below.
  const int closedDoc = RUDAV_CreateDoc(InsidePath("closed.xml"));
  const int closedRoot = RUDAV_GetRootElement(closedDoc);
  const int closedChild = RUDAV_AddChildElement(closedRoot, "x");
  RUDAV_CloseDoc(closedDoc);

  const struct {
    const char* what;
    int handle;
  } dead[] = {
      {"zero", 0},
      {"negative", -5},
      {"never issued", 0x00FFFFFF},
      {"largest int", 0x7FFFFFFF},
      {"deleted element", deleted},
      {"inside a deleted subtree", deletedChild},
      {"root of a closed document", closedRoot},
      {"element of a closed document", closedChild},
      {"document used as an element", doc},
  };
  for (const auto& d : dead) {
    SCOPED_TRACE(d.what);
    const int h = d.handle;
    // The inner call's 0 goes straight into the outer call, which shows that a chain of lookups
    // stays at 0 once one step fails.
    EXPECT_EQ(RUDAV_FindFirstChild(RUDAV_FindFirstChild(h, "a"), "c"), 0);
    EXPECT_EQ(RUDAV_FindNextChild(h, "a"), 0);
    EXPECT_EQ(RUDAV_FindFirstChildWithAttr(h, "n", "1"), 0);
    EXPECT_EQ(RUDAV_FindNextChildWithAttr(h, "n", "1"), 0);
    EXPECT_EQ(RUDAV_GetParentElement(h), 0);
    EXPECT_EQ(RUDAV_GetDocument(h), 0);
    EXPECT_EQ(RUDAV_AddChildElement(h, "x"), 0);
    EXPECT_STREQ(RUDAV_GetString(h, "n"), "");
    EXPECT_EQ(RUDAV_GetInt(h, "n"), 0);
    EXPECT_EQ(RUDAV_GetDouble(h, "n"), 0.0);
    // A dead handle gives back the caller's default, 7.5, instead of 0.
    EXPECT_EQ(RUDAV_GetDoubleWithDefault(h, "n", 7.5, 1), 7.5);
    EXPECT_EQ(RUDAV_SetString(h, "n", "v"), 0);
    EXPECT_EQ(RUDAV_SetDouble(h, "n", 1.0), 0);
    EXPECT_EQ(RUDAV_SetInt(h, "n", 1), 0);
    RUDAV_DeleteAttr(h, "n");
    RUDAV_DeleteElement(h);
    RUDAV_CloneElementTree(h, root);
    RUDAV_CloneElementTree(root, h);
    BYTE digest[16];
    // The digest is filled with 0xB0 first, so the check below proves the call wrote sixteen zeros
    // rather than leaving the buffer alone.
    std::fill(std::begin(digest), std::end(digest), 0xB0);
    RUDAV_GetFingerPrint(h, digest);
    EXPECT_EQ(std::vector<BYTE>(std::begin(digest), std::end(digest)), std::vector<BYTE>(16, 0));
  }
  // Elements used as documents, and closed documents.
  for (int h : {root, closedDoc, closedRoot, 0}) {
    // An element handle, a closed document and 0 must each fail as a document, not be read as one.
    EXPECT_EQ(RUDAV_GetRootElement(h), 0);
    EXPECT_EQ(RUDAV_SaveDoc(h), 0);
    EXPECT_STREQ(RUDAV_GetCompleteFileName(h), "");
    // This closes root and closedDoc, which are not open documents; that must change nothing.
    RUDAV_CloseDoc(h);
  }
  // The root still reads its first child after every call above, including the CloseDoc on the
  // root handle.
  EXPECT_STREQ(RUDAV_GetString(RUDAV_FindFirstChild(root, "a"), "n"), "1") << "nothing harmed";
}

TEST_F(RudavElementTest, NamesThatXmlCannotHoldAreRefused) {
  const int root = RUDAV_GetRootElement(Create("names.xml"));
  // The bad names are empty, contain a space, start with a digit, or contain angle brackets.
  for (const char* bad : {"", "a b", "1x", "<t>"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RUDAV_AddChildElement(root, bad), 0);
    EXPECT_EQ(RUDAV_SetString(root, bad, "v"), 0);
  }
  EXPECT_EQ(RUDAV_AddChildElement(root, nullptr), 0);
  // A name with a non-ASCII letter is a valid XML name and must be accepted and found again.
  EXPECT_NE(RUDAV_AddChildElement(root, "Stütze"), 0);
  EXPECT_NE(RUDAV_FindFirstChild(root, "Stütze"), 0);
}

// A control character cannot stand in an XML 1.0 file; it becomes '?' so the file stays readable.
TEST_F(RudavElementTest, ControlCharactersInValuesKeepTheFileWellFormed) {
  const int doc = Create("control.xml");
  const int root = RUDAV_GetRootElement(doc);
  // The literal is split so that the "b" is not read as part of the hex escape; "\x01b" would be
  // the single character 0x1B. Here \x01 and \x1F must become '?' while the tab stays.
  RUDAV_SetString(root, "v",
                  "a\x01"
                  "b\tc\x1F");
  EXPECT_STREQ(RUDAV_GetString(root, "v"), "a?b\tc?");
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);
  EXPECT_TRUE(XmllintAccepts(LinuxPath("control.xml")));
}

TEST_F(RudavElementTest, CloneCopiesAttributesAndChildrenIntoAnotherDocument) {
  // The source is the sample's a with n="3", which has k="x" and one child c.
  const int source = RUDAV_FindFirstChildWithAttr(RUDAV_GetRootElement(BuildSample()), "n", "3");
  const int targetDoc = Create("target.xml");
  const int target = RUDAV_AddChildElement(RUDAV_GetRootElement(targetDoc), "Objekt");
  RUDAV_SetString(target, "n", "alt");
  RUDAV_SetString(target, "eigen", "bleibt");
  RUDAV_AddChildElement(target, "own");

  // The clone merges into the target. The source's attributes overwrite those with the same name,
  // the target's own attributes and children stay, and the copied children are added after them.
  RUDAV_CloneElementTree(source, target);
  EXPECT_STREQ(RUDAV_GetString(target, "n"), "3") << "the source's value replaces the target's";
  EXPECT_STREQ(RUDAV_GetString(target, "k"), "x");
  EXPECT_STREQ(RUDAV_GetString(target, "eigen"), "bleibt");
  const int own = RUDAV_FindFirstChild(target, "own");
  const int copied = RUDAV_FindFirstChild(target, "c");
  ASSERT_NE(copied, 0);
  EXPECT_EQ(RUDAV_GetDocument(copied), targetDoc);

  // The copy is independent of its source.
  RUDAV_SetString(copied, "neu", "1");
  // The source's c lacks "neu", so the copy has its own attributes and is not shared with the
  // source.
  EXPECT_STREQ(RUDAV_GetString(RUDAV_FindFirstChild(source, "c"), "neu"), "");

  ASSERT_NE(RUDAV_SaveDoc(targetDoc), 0);
  const std::string path = LinuxPath("target.xml");
  EXPECT_TRUE(XmllintAccepts(path));
  // Checks the order of children on disk: the target's own child first, then the copied one.
  EXPECT_EQ(PythonEtree(path, "[e.tag for e in root.find('Objekt')]"), "['own', 'c']");
  EXPECT_NE(own, 0);
}

// Entity references name declarations of their own document: a copy in another one takes the
// declarations along, so the saved copy opens again with the same text.
TEST_F(RudavElementTest, CloneIntoAnotherDocumentTakesEntityDeclarationsAlong) {
  // Entity w refers to n, which is declared after it. Both the text and an attribute value refer
  // to t.
  const int sourceDoc = OpenText("entities.xml",
                                 "<!DOCTYPE root [<!ENTITY w \"Wert &n;\"><!ENTITY n \"7\">"
                                 "<!ENTITY t \"Quelle\">]>"
                                 "<root><Objekt>&w;<c k=\"&t;\">&t;</c></Objekt></root>");
  ASSERT_NE(sourceDoc, 0);
  const int source = RUDAV_FindFirstChild(RUDAV_GetRootElement(sourceDoc), "Objekt");
  const int targetDoc = Create("target.xml");
  const int target = RUDAV_AddChildElement(RUDAV_GetRootElement(targetDoc), "Objekt");
  RUDAV_CloneElementTree(source, target);
  BYTE before[16], copied[16], reopened[16];
  RUDAV_GetFingerPrint(source, before);
  RUDAV_GetFingerPrint(target, copied);
  // The fingerprint of the copy must equal that of the source, so the entity text must come
  // through the clone the same.
  EXPECT_EQ(std::string(before, before + 16), std::string(copied, copied + 16));
  ASSERT_NE(RUDAV_SaveDoc(targetDoc), 0);
  RUDAV_CloseDoc(targetDoc);

  const int again = Open("target.xml");
  ASSERT_NE(again, 0);
  RUDAV_GetFingerPrint(RUDAV_FindFirstChild(RUDAV_GetRootElement(again), "Objekt"), reopened);
  EXPECT_EQ(std::string(copied, copied + 16), std::string(reopened, reopened + 16));
  // iter() starts with Objekt itself, whose text is "Wert 7", and then visits c, whose text is
  // "Quelle".
  EXPECT_EQ(PythonEtree(LinuxPath("target.xml"), "[e.text for e in root.find('Objekt').iter()]"),
            "['Wert 7', 'Quelle']");
  EXPECT_STREQ(
      RUDAV_GetString(
          RUDAV_FindFirstChild(RUDAV_FindFirstChild(RUDAV_GetRootElement(again), "Objekt"), "c"),
          "k"),
      "Quelle");
}

// The source is copied before anything is attached, so cloning into its own subtree ends.
TEST_F(RudavElementTest, CloneIntoOwnSubtreeCopiesOnce) {
  const int doc = Create("self.xml");
  const int outer = RUDAV_AddChildElement(RUDAV_GetRootElement(doc), "outer");
  const int inner = RUDAV_AddChildElement(outer, "inner");
  RUDAV_SetString(outer, "v", "o");

  // The copy of outer is taken first: v="o" plus one child, inner. Applied to inner, this sets
  // v="o" on it and adds one fresh inner without v, which gives the four elements expected below.
  RUDAV_CloneElementTree(outer, inner);
  ASSERT_NE(RUDAV_SaveDoc(doc), 0);
  EXPECT_EQ(PythonEtree(LinuxPath("self.xml"), "[(e.tag, e.get('v')) for e in root.iter()]"),
            "[('root', None), ('outer', 'o'), ('inner', 'o'), ('inner', None)]");
}

}  // namespace
