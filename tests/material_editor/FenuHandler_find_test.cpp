/*
 * Tests how the handler finds material objects along a Kategorie/Unterkategorie/Norm/Objekt path
 * in the standard and user databases. FindObject returns a CFenuObj copy carrying the element, a
 * user flag, a priority and the merged property values. It caches the last result under a
 * backslash-joined key until a database is opened or closed. Old norm spellings and old
 * reinforcing steel names are translated before the lookup. The element lookups and EnsureNormPath
 * take the database as their last argument: 0 for standard, 1 for user.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/material_editor/fenu_fixture.h"

namespace {

class FenuFindTest : public FenuTest {};

TEST_F(FenuFindTest, FindsTheObjectByItsPath) {
  const struct {
    const char* label;
    std::string standard;
    std::string user;
    const char* kat;
    const char* ukat;
    const char* norm;
    const char* objekt;
    const char* found;  // "" when nothing is found
    int isUser;
    // fy of the found object. Objects written by Object without a value carry 235, and a miss
    // gives an empty string.
    const char* fy;
  } cases[] = {
      {"the standard database wins", NormPath("Stahl", "Baustahl", "EC3", Object("S235")),
       NormPath("Stahl", "Baustahl", "EC3", Object("S235", "", "fy", "240")), "Stahl", "Baustahl",
       "EC3", "S235", "S235", 0, "235"},
      {"an object only the user has", NormPath("Stahl", "Baustahl", "EC3", Object("S235")),
       NormPath("Stahl", "Baustahl", "EC3", Object("S355", "", "fy", "355")), "Stahl", "Baustahl",
       "EC3", "S355", "S355", 1, "355"},
      {"the old spelling of the norm",
       NormPath("Beton", "Normalbeton", "DIN 1045-1", Object("C20/25")), "", "Beton", "Normalbeton",
       "DIN 1045-I", "C20/25", "C20/25", 0, "235"},
      {"an old reinforcing steel name", NormPath("Stahl", "Betonstahl", "EC2", Object("B500B")), "",
       "Stahl", "Betonstahl", "EC2", "BSt 500 MB", "B500B", 0, "235"},
      {"old names under the German annex",
       NormPath("Stahl", "Betonstahl", "EC2 NA (DE)", Object("B500A")), "", "Stahl", "Betonstahl",
       "EC2 NA (DE)", "BSt 500 SA", "B500A", 0, "235"},
      {"another category keeps the name",
       NormPath("Holz", "Betonstahl", "EC2", Object("B500B") + Object("BSt 500 MB", "", "fy", "1")),
       "", "Holz", "Betonstahl", "EC2", "BSt 500 MB", "BSt 500 MB", 0, "1"},
      {"the last matching norm decides",
       NormPath("Stahl", "Baustahl", "EC3", Object("S235")) +
           NormPath("Stahl", "Baustahl", "EC3", Object("S275")),
       "", "Stahl", "Baustahl", "EC3", "S235", "", 0, ""},
      {"nothing on a missing level", NormPath("Stahl", "Baustahl", "EC3", Object("S235")), "",
       "Stahl", "Profilstahl", "EC3", "S235", "", 0, ""},
  };
  // Each case writes both databases afresh, so no object from an earlier case is left to be found.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteStandard(c.standard);
    WriteUser(c.user);
    // When both databases hold the same object, the standard one wins with isUser 0. BSt 500 MB
    // becomes B500B and BSt 500 SA becomes B500A under Stahl, while under Holz the old name is
    // looked up as written. With two Norm elements on one path S235, held only by the first, is
    // not found, and a missing Unterkategorie finds nothing.
    const CFenuObj object = Handler().FindObject(c.kat, c.ukat, c.norm, c.objekt);
    EXPECT_STREQ(NameOf(object.m_element), c.found);
    EXPECT_EQ(object.m_isUser, c.isUser);
    EXPECT_STREQ(object.GetValue("fy"), c.fy);
    // None of them has a priority, whether found or not.
    EXPECT_EQ(object.m_priority, -1);
  }
}

TEST_F(FenuFindTest, HigherLevelsOverrideValuesAndFormulasButEveryRowStays) {
  // Values are given at the category (F), norm (E) and object (E, F) levels. The object's own
  // values lose: E comes from the norm as 2, and F with its formula E*100 comes from the category.
  WriteStandard(
      "<Kategorie Name=\"Stahl\"><Eigenschaft Kurzname=\"F\" Formel=\"E*100\" Wert01=\"200\"/>"
      "<Unterkategorie Name=\"Baustahl\"><Norm Name=\"EC3\">"
      "<Eigenschaft Kurzname=\"E\" Wert01=\"2\"/>"
      "<Objekt Name=\"S235\" Prioritaet=\"7\"><Eigenschaft Kurzname=\"E\" Wert01=\"1\"/>"
      "<Eigenschaft Kurzname=\"F\" Formel=\"E*10\" Wert01=\"20\"/></Objekt>"
      "</Norm></Unterkategorie></Kategorie>");
  const CFenuObj object = Handler().FindObject("Stahl", "Baustahl", "EC3", "S235");
  EXPECT_STREQ(object.GetValue("E"), "2");
  EXPECT_STREQ(object.GetValue("F"), "200");
  EXPECT_EQ(object.m_formulas.at("F"), CString("E*100"));
  // Prioritaet on the object sets m_priority to 7; without it the priority is -1.
  EXPECT_EQ(object.m_priority, 7);
  CStringArray names;
  CStringArray values;
  // The rows are not merged: the object's E and F come first, then the norm's E and the category's
  // F, four rows in all.
  ASSERT_EQ(object.GetNamesAndValues(names, values), 4);
  const char* expected[] = {"E", "F", "E", "F"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(names[i], expected[i]);
  EXPECT_STREQ(values[0], "1");
  EXPECT_STREQ(values[2], "2");
}

TEST_F(FenuFindTest, WithTheStandardDatabaseClosedUserObjectsAreNotFound) {
  WriteStandard(NormPath("Stahl", "Baustahl", "EC3", Object("S235")));
  WriteUser(NormPath("Stahl", "Baustahl", "EC3", Object("S355")));
  CFenuHandler& handler = Handler();
  EXPECT_NE(handler.FindObject("Stahl", "Baustahl", "EC3", "S355").m_element, 0);
  // With the standard database closed, FindObject returns nothing, even for S355, which exists
  // only in the user database.
  handler.OpenStandardDatabase(FALSE);
  EXPECT_EQ(handler.FindObject("Stahl", "Baustahl", "EC3", "S355").m_element, 0);
  // The element lookups name their database and still reach it.
  EXPECT_NE(handler.FindNormElement("Stahl", "Baustahl", "EC3", 1), 0);
}

TEST_F(FenuFindTest, TheCacheHandsOutCopiesUntilADatabaseOpensOrCloses) {
  WriteStandard(NormPath("Stahl", "Baustahl", "EC3", Object("S235")));
  CFenuHandler& handler = Handler();
  CFenuObj first = handler.FindObject("Stahl", "Baustahl", "EC3", "S235");
  // The key joins the four names with backslashes.
  EXPECT_STREQ(handler.m_cacheKey, "Stahl\\Baustahl\\EC3\\S235");
  // SetValue changes only this copy. The direct write of 240 into the first Eigenschaft changes
  // the loaded database itself, yet the cached object still reports 235.
  first.SetValue("fy", "999");
  const int property = RUDAV_FindFirstChild(first.m_element, "Eigenschaft");
  RUDAV_SetString(property, "Wert01", "240");

  // Still the cached object, untouched by the change to the copy.
  EXPECT_STREQ(handler.FindObject("Stahl", "Baustahl", "EC3", "S235").GetValue("fy"), "235");
  // Opening the user database empties the cache, so the next lookup reads 240 from the changed
  // element.
  handler.OpenUserDatabase(TRUE);
  EXPECT_TRUE(handler.m_cacheKey.IsEmpty());
  EXPECT_STREQ(handler.FindObject("Stahl", "Baustahl", "EC3", "S235").GetValue("fy"), "240");

  handler.OpenStandardDatabase(TRUE);  // already open: nothing changes
  EXPECT_FALSE(handler.m_cacheKey.IsEmpty());
  handler.OpenStandardDatabase(FALSE);
  EXPECT_TRUE(handler.m_cacheKey.IsEmpty());
}

TEST_F(FenuFindTest, ElementLookupsAndEnsureNormPathWorkOnTheChosenDatabase) {
  WriteStandard(NormPath("Beton", "Normalbeton", "DIN 1045-1", ""));
  WriteUser("<Kategorie Name=\"Beton\"/>");
  CFenuHandler& handler = Handler();
  // The old spelling DIN 1045-I finds the standard norm named DIN 1045-1. The user database holds
  // only the Beton category and has no such norm.
  const int standardNorm = handler.FindNormElement("Beton", "Normalbeton", "DIN 1045-I", 0);
  EXPECT_STREQ(NameOf(standardNorm), "DIN 1045-1");
  EXPECT_EQ(handler.FindNormElement("Beton", "Normalbeton", "DIN 1045-1", 1), 0);
  EXPECT_NE(handler.FindCategoryElement("Beton", 1), 0);

  // EnsureNormPath creates the missing Unterkategorie and Norm under the existing category and
  // returns the norm. A second call with the new spelling returns that same element.
  const int userNorm = handler.EnsureNormPath("Beton", "Normalbeton", "DIN 1045-I", 1);
  ASSERT_NE(userNorm, 0);
  EXPECT_EQ(handler.FindNormElement("Beton", "Normalbeton", "DIN 1045-1", 1), userNorm);
  EXPECT_EQ(handler.EnsureNormPath("Beton", "Normalbeton", "DIN 1045-1", 1), userNorm);
  // The existing category was used, not doubled.
  const int category = handler.FindCategoryElement("Beton", 1);
  EXPECT_EQ(RUDAV_FindNextChild(category, "Kategorie"), 0);
  EXPECT_STREQ(RUDAV_GetString(RUDAV_FindFirstChild(category, "Unterkategorie"), "Name"),
               "Normalbeton");

  // With the user database closed there is nowhere to create the path, so 0 comes back.
  handler.OpenUserDatabase(FALSE);
  EXPECT_EQ(handler.EnsureNormPath("Holz", "Nadelholz", "EC5", 1), 0);
}

TEST_F(FenuFindTest, TheEditionFlagReopensTheUserDatabaseInTheEditionsFile) {
  WriteStandard(NormPath("Stahl", "Baustahl", "EC3", Object("S235")));
  WriteUser(NormPath("Stahl", "Baustahl", "EC3", Object("S355")));
  WriteDatabase("userMaterial_Kestrel64.xml", NormPath("Stahl", "Baustahl", "EC3", Object("S460")));
  CFenuHandler& handler = Handler();
  const int standardRoot = handler.m_roots[0];
  // Any nonzero flag is stored as 1.
  handler.SetEditionFlag(7);
  EXPECT_EQ(handler.m_editionFlag, 1);
  // The standard root is unchanged. Reopening the user database now reads
  // userMaterial_Kestrel64.xml, so S355 from userMaterial.xml is gone and S460 is found as a user
  // object.
  handler.OpenStandardDatabase(TRUE);
  handler.OpenUserDatabase(TRUE);
  EXPECT_EQ(handler.m_roots[0], standardRoot);
  EXPECT_EQ(handler.FindObject("Stahl", "Baustahl", "EC3", "S355").m_element, 0);
  EXPECT_EQ(handler.FindObject("Stahl", "Baustahl", "EC3", "S460").m_isUser, 1);
}

TEST_F(FenuFindTest, PropertyQueries) {
  // S235 has fy 235, X has 0.0, Y has the text n. a., Leer has no properties, and Fehlt is absent.
  WriteStandard(NormPath("Stahl", "Baustahl", "EC3",
                         Object("S235") + Object("X", "", "fy", "0.0") +
                             Object("Y", "", "fy", "n. a.") + "<Objekt Name=\"Leer\"/>"));
  CFenuHandler& handler = Handler();
  EXPECT_STREQ(handler.GetPropertyValue("Stahl", "Baustahl", "EC3", "S235", "fy"), "235");
  // A property the object lacks comes back as an empty string.
  EXPECT_STREQ(handler.GetPropertyValue("Stahl", "Baustahl", "EC3", "S235", "fu"), "");
  const struct {
    const char* objekt;
    BOOL zero;
  } cases[] = {{"S235", FALSE}, {"X", TRUE}, {"Y", TRUE}, {"Leer", FALSE}, {"Fehlt", FALSE}};
  // HasZeroValue is TRUE for 0.0 and for the non-numeric n. a. It is FALSE for 235, for an object
  // without properties and for a missing object.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objekt);
    EXPECT_EQ(handler.HasZeroValue("Stahl", "Baustahl", "EC3", c.objekt), c.zero);
  }
}

}  // namespace
