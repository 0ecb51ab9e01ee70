/*
 * Checks how CFenuHandler turns the standard and user material databases into name lists:
 * categories, subcategories, norms and objects land in slots set by their priority, and the
 * default object is picked from the same lists. Each test writes both database files through the
 * fixture, then asks Handler() for the handler. It compares the filled CStringArray and the
 * returned count against a table of cases. The cases cover duplicates across the two files,
 * missing and out-of-range priorities, closed databases and a second spelling of a norm name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/material_editor/fenu_fixture.h"

namespace {

// Copies the MFC array into a std::vector so gtest can compare whole lists and print them on
// failure.
std::vector<std::string> Strings(const CStringArray& names) {
  std::vector<std::string> result;
  for (int i = 0; i < names.GetSize(); ++i) result.push_back(names[i].GetString());
  return result;
}

// Builds one self-closing Kategorie element; the priority text is inserted as given, so an empty
// string leaves the element without a Prioritaet attribute.
std::string Category(const std::string& name, const std::string& priority) {
  return "<Kategorie Name=\"" + name + "\" " + priority + "/>";
}

using Names = std::vector<std::string>;

// The two databases' content and the list they give.
struct ListCase {
  const char* label;
  std::string standard;
  std::string user;
  // Names by list index, where an empty string marks a slot no entry took; its size is also the
  // count the list method must return, empty slots included.
  Names expected;
};

class FenuListTest : public FenuTest {};

TEST_F(FenuListTest, CategoriesFillTheSlotsOfTheirPriorities) {
  // Traced for the second case: C takes slot 0 and A slot 1, and B, finding slot 1 taken, goes to
  // index 2 past the slots. In the third, A without a priority takes 0, B's negative priority
  // leaves it unplaced, C takes 1, and B follows at 2. In the sixth, the user's Beton at 3 widens
  // the list to four even though the standard's Beton at 0 keeps its place.
  const ListCase cases[] = {
      {"a slot nobody takes stays empty",
       Category("Stahl", "Prioritaet=\"2\"") + Category("Beton", "Prioritaet=\"0\""),
       "",
       {"Beton", "", "Stahl"}},
      {"a taken slot sends the name after the slots",
       Category("A", "Prioritaet=\"1\"") + Category("B", "Prioritaet=\"1\"") +
           Category("C", "Prioritaet=\"0\""),
       "",
       {"C", "A", "B"}},
      {"missing counts as 0, negative as missing",
       Category("A", "") + Category("B", "Prioritaet=\"-3\"") + Category("C", "Prioritaet=\"1\""),
       "",
       {"A", "C", "B"}},
      {"a priority too large for a list counts as missing",
       Category("A", "Prioritaet=\"2000000000\"") + Category("B", "Prioritaet=\"1\""),
       "",
       {"A", "B"}},
      {"the first occurrence decides",
       Category("Beton", "Prioritaet=\"1\""),
       Category("Beton", "Prioritaet=\"0\"") + Category("Holz", "Prioritaet=\"0\""),
       {"Holz", "Beton"}},
      {"later occurrences still widen the list",
       Category("Beton", "Prioritaet=\"0\""),
       Category("Beton", "Prioritaet=\"3\""),
       {"Beton", "", "", ""}},
  };
  // Both files are rewritten for every case before the handler is asked, and SCOPED_TRACE names
  // the case in any failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteStandard(c.standard);
    WriteUser(c.user);
    CStringArray names;
    // The returned count is the list length including empty slots, not the number of names.
    EXPECT_EQ(Handler().ListCategories(names), static_cast<int>(c.expected.size()));
    EXPECT_EQ(Strings(names), c.expected);
  }
}

// The standard's Baustahl has priority 1 while the user's Betonstahl has none and so takes slot 0,
// which puts the user entry first. EC3 at 1 and the user's DIN 18800 at 0 give the same order for
// norms. Only entries on the Stahl path are merged, so nothing from Holz appears.
TEST_F(FenuListTest, SubcategoriesAndNormsFollowThePathInBothDatabases) {
  WriteStandard(
      "<Kategorie Name=\"Stahl\"><Unterkategorie Name=\"Baustahl\" Prioritaet=\"1\">"
      "<Norm Name=\"EC3\" Prioritaet=\"1\"/></Unterkategorie></Kategorie>"
      "<Kategorie Name=\"Holz\"><Unterkategorie Name=\"Nadelholz\"><Norm Name=\"EC5\"/>"
      "</Unterkategorie></Kategorie>");
  WriteUser(
      "<Kategorie Name=\"Stahl\"><Unterkategorie Name=\"Betonstahl\"/>"
      "<Unterkategorie Name=\"Baustahl\"><Norm Name=\"DIN 18800\"/></Unterkategorie></Kategorie>");
  CFenuHandler& handler = Handler();
  CStringArray names;
  EXPECT_EQ(handler.ListSubcategories("Stahl", names), 2);
  EXPECT_EQ(Strings(names), (Names{"Betonstahl", "Baustahl"}));
  // Emptied so the next comparison sees only what ListNorms puts in.
  names.RemoveAll();
  handler.ListNorms("Stahl", "Baustahl", names);
  EXPECT_EQ(Strings(names), (Names{"DIN 18800", "EC3"}));
  names.RemoveAll();
  // A subcategory that neither file has yields a count of 0.
  EXPECT_EQ(handler.ListNorms("Stahl", "Stahlguss", names), 0);
}

TEST_F(FenuListTest, ClosedDatabasesGiveEmptyLists) {
  CStringArray names;
  // Before the test has written any database file, the count is already 0.
  EXPECT_EQ(Handler().ListCategories(names), 0);
  WriteStandard(Category("Beton", ""));
  WriteUser(Category("Holz", ""));
  CFenuHandler& handler = Handler();
  handler.OpenStandardDatabase(FALSE);
  // Without the standard database no walk reaches the user database.
  EXPECT_EQ(handler.ListCategories(names), 0);
}

// Unlike categories, objects without a priority are numbered from a running counter, and a later
// object with a name already placed moves it. In the first case A takes 2, B gets 3 after the
// highest so far, C takes 0 and D 4, which leaves index 1 empty.
TEST_F(FenuListTest, ObjectsComeInPriorityOrder) {
  const ListCase cases[] = {
      {"objects without a priority are numbered after the highest so far",
       Object("A", "Prioritaet=\"2\"") + Object("B") + Object("C", "Prioritaet=\"0\"") +
           Object("D"),
       "",
       {"C", "", "A", "B", "D"}},
      {"equal priorities keep both",
       Object("A", "Prioritaet=\"0\"") + Object("B", "Prioritaet=\"0\""),
       "",
       {"A", "B"}},
      {"a negative priority takes the running counter",
       Object("A", "Prioritaet=\"-1\"") + Object("B"),
       "",
       {"A", "B"}},
      {"a later object of the same name moves it",
       Object("A", "Prioritaet=\"0\"") + Object("B", "Prioritaet=\"1\""),
       Object("A", "Prioritaet=\"2\""),
       {"", "B", "A"}},
      {"user objects continue the numbering",
       Object("A") + Object("B"),
       Object("U"),
       {"A", "B", "U"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteStandard(NormPath("Stahl", "Baustahl", "EC3", c.standard));
    // An empty user case writes an empty user file rather than an empty Stahl / Baustahl / EC3
    // path.
    WriteUser(c.user.empty() ? "" : NormPath("Stahl", "Baustahl", "EC3", c.user));
    CStringArray names;
    EXPECT_EQ(Handler().ListObjectsByPriority("Stahl", "Baustahl", "EC3", names),
              static_cast<int>(c.expected.size()));
    EXPECT_EQ(Strings(names), c.expected);
  }
}

TEST_F(FenuListTest, ObjectsOfTheOldNormSpellingAreListed) {
  WriteStandard(NormPath("Beton", "Normalbeton", "DIN 1045-1", Object("C20/25")));
  CStringArray names;
  // The norm is stored as DIN 1045-1, yet the lookup spells it DIN 1045-I, and its one object is
  // still counted.
  EXPECT_EQ(Handler().ListObjectsByPriority("Beton", "Normalbeton", "DIN 1045-I", names), 1);
}

TEST_F(FenuListTest, TheDefaultIsTheLastMarkedObjectElseTheFirst) {
  const struct {
    const char* label;
    std::string objects;
    const char* name;
    int index;
  } cases[] = {
      {"last marked",
       Object("A", "Prioritaet=\"3\"") + Object("B", "Prioritaet=\"2\" default=\"1\"") +
           Object("C", "Prioritaet=\"1\" default=\"1\"") + Object("D", "Prioritaet=\"0\""),
       "C", 1},
      {"none marked", Object("A", "Prioritaet=\"1\"") + Object("B", "Prioritaet=\"0\""), "A", 1},
      {"default 0 is no mark", Object("A") + Object("B", "default=\"0\""), "A", 0},
      {"no objects", "", "", 0},
  };
  // The index is the position in the priority-ordered list. In the first case that list is D, C,
  // B, A, so C, the later of the two marked objects, sits at 1. With nothing marked, A, first in
  // the file, is named even though B comes before it in the list.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteStandard(NormPath("Holz", "Nadelholz", "EC5", c.objects));
    CFenuHandler& handler = Handler();
    EXPECT_STREQ(handler.GetDefaultObjectName("Holz", "Nadelholz", "EC5"), c.name);
    EXPECT_EQ(handler.GetDefaultObjectIndex("Holz", "Nadelholz", "EC5"), c.index);
  }
}

}  // namespace
