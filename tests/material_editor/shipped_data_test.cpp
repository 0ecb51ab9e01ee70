// The databases the build installs: the rules their content keeps, the material counts and
// values an engineer would check, and the start of the handler on them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "common/FingerPrint.h"
#include "tests/material_editor/fenu_fixture.h"
#include "tests/support/xml_check.h"

namespace {

// The tests read the databases in the folder where the build places them, not copies in the test
// folder.
const std::string kRoot = VEX_ROOT_DIR;
const char* const kFiles[] = {"material.xml", "userMaterial.xml"};
const char* const kLevels[] = {"Kategorie", "Unterkategorie", "Norm", "Objekt"};

// A short name must start with a letter and continue with letters, digits or underscores: "eps_c1"
// passes, while "1a" and "_x" fail.
bool IsEvaluatorName(const CString& name) {
  return std::regex_match(name.GetString(), std::regex("[A-Za-z][A-Za-z0-9_]*"));
}

// The variable names a formula uses; a name before "(" is a function.
std::set<std::string> FormulaVariables(const CString& formula) {
  std::set<std::string> names;
  const std::string text = formula.GetString();
  const std::regex word("[A-Za-z_][A-Za-z0-9_]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator();
       ++it) {
    // end is the index just after the match. In "sqrt(fck)+8", sqrt is followed by "(" and
    // skipped, fck is kept, and 8 never matches because a word must start with a letter or
    // underscore.
    const size_t end = static_cast<size_t>(it->position() + it->length());
    if (end < text.size() && text[end] == '(') continue;
    names.insert(it->str());
  }
  return names;
}

// This walks the children of parent that carry the tag, from first to next, until the lookup
// returns 0.
template <class Visit>
void ForEachChild(int parent, LPCTSTR tag, Visit visit) {
  for (int child = RUDAV_FindFirstChild(parent, tag); child != 0;
       child = RUDAV_FindNextChild(child, tag))
    visit(child);
}

// Every Objekt element of the database, with the elements of its path.
template <class Visit>
void ForEachObject(int root, Visit visit) {
  // Only Objekt elements below a Kategorie/Unterkategorie/Norm path are visited; each visit
  // receives all four elements of its path.
  ForEachChild(root, "Kategorie", [&](int kat) {
    ForEachChild(kat, "Unterkategorie", [&](int ukat) {
      ForEachChild(ukat, "Norm", [&](int norm) {
        ForEachChild(norm, "Objekt", [&](int object) { visit(kat, ukat, norm, object); });
      });
    });
  });
}

// The databases are opened directly from the installed folder. Every document opened here is
// recorded and closed in TearDown before the base fixture resets the paths.
class ShippedDataTest : public FenuTest {
 protected:
  void TearDown() override {
    for (int doc : m_docs) RUDAV_CloseDoc(doc);
    FenuTest::TearDown();
  }
  int OpenRoot(const char* file) {
    const int doc = RUDAV_OpenDoc(PathFromLinux(kRoot + "/" + file));
    // A document that fails to open is 0 and is not recorded for closing.
    if (doc != 0) m_docs.push_back(doc);
    return RUDAV_GetRootElement(doc);
  }
  // A fingerprint of the root is taken before and after loading to show that loading wrote nothing
  // into the database.
  static CFingerPrint PrintOf(int root) {
    CFingerPrint print;
    RUDAV_GetFingerPrint(root, print.m_Bytes);
    return print;
  }
  // The handler on the installed files.
  CFenuHandler& InstalledHandler() {
    // The paths must point at the installed files before Handler() constructs the handler, which
    // opens whatever the paths name at that moment.
    VXFENU_SetPathsForTest(PathFromLinux(kRoot + "/material.xml"),
                           PathFromLinux(kRoot + "/userMaterial.xml"));
    return Handler();
  }

 private:
  std::vector<int> m_docs;
};

TEST_F(ShippedDataTest, BothFilesAreInstalledAndWellFormed) {
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(XmllintAccepts(kRoot + "/" + file));
  }
}

TEST_F(ShippedDataTest, PropertiesKeepTheRulesOfTheFormulaEvaluation) {
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const int root = OpenRoot(file);
    ASSERT_NE(root, 0);
    // A first pass collects the names of every level element in the file. A property's Name is
    // then checked against all of them, not only those on its own path.
    std::set<std::string> levelNames;
    ForEachObject(root, [&](int kat, int ukat, int norm, int object) {
      for (int element : {kat, ukat, norm, object})
        levelNames.insert(RUDAV_GetString(element, "Name"));
    });
    ForEachObject(root, [&](int, int, int, int object) {
      const std::string objectName = RUDAV_GetString(object, "Name");
      SCOPED_TRACE(objectName);
      std::set<std::string> shortNames;
      std::set<std::string> seen;  // short names on this level and above
      std::vector<int> levels;
      // This climbs from the object through its parents until the parent is 0, collecting the
      // object, its Norm, Unterkategorie, Kategorie and the elements above them.
      for (int level = object; level != 0; level = RUDAV_GetParentElement(level))
        levels.push_back(level);
      // From the root down, so a level's formula can be checked against what lies above it.
      for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        const bool isObject = *it == object;
        ForEachChild(*it, "Eigenschaft", [&](int property) {
          const CString kurzname = RUDAV_GetString(property, "Kurzname");
          EXPECT_TRUE(IsEvaluatorName(kurzname)) << kurzname;
          // The insert fails when a short name repeats anywhere along one path, for example fck on
          // both the Norm and the Objekt, or twice on one level.
          EXPECT_TRUE(shortNames.insert(kurzname.GetString()).second)
              << kurzname << " on two levels of one path";
          seen.insert(kurzname.GetString());
          EXPECT_EQ(levelNames.count(RUDAV_GetString(property, "Name")), 0u);
          EXPECT_STRNE(RUDAV_GetString(property, "Dimension"), "");
          EXPECT_STRNE(RUDAV_GetString(property, "Einheit"), "");
          const CString formula = RUDAV_GetString(property, "Formel");
          // Formulas must contain no comma.
          EXPECT_EQ(formula.Find(','), -1) << formula;
          // A level element is shared: its formulas may use only what lies on it or above.
          if (!isObject) {
            for (const std::string& name : FormulaVariables(formula))
              EXPECT_EQ(seen.count(name), 1u) << kurzname << " uses " << name;
          }
        });
      }
    });
  }
}

TEST_F(ShippedDataTest, EveryObjectLoadsUnchangedWithFiniteStableResults) {
  for (const char* file : kFiles) {
    SCOPED_TRACE(file);
    const int root = OpenRoot(file);
    const CFingerPrint before = PrintOf(root);
    int objects = 0;
    ForEachObject(root, [&](int, int, int, int element) {
      SCOPED_TRACE(RUDAV_GetString(element, "Name"));
      ++objects;
      // The object is loaded through CFenuObj, the same way as in use, to inspect its m_values and
      // m_formulas.
      CFenuObj object(element, 0);
      // Formula variables are properties of the path, and chains are at most two deep.
      std::map<CString, int> depth;
      // Every loaded value starts at depth 0. Each round sets a formula's depth to one more than
      // its deepest variable, so fcm = fck+8 gets 1 and a formula using fcm would get 2. Four
      // rounds let chains up to four deep settle before the limit of 2 is checked.
      for (const auto& [name, value] : object.m_values) depth[name] = 0;
      for (int round = 0; round < 4; ++round) {
        for (const auto& [name, formula] : object.m_formulas) {
          int deepest = 0;
          for (const std::string& variable : FormulaVariables(formula)) {
            // A variable missing from the loaded values ends this object's checks at once, since
            // the depth lookup that follows would otherwise invent it at 0.
            ASSERT_EQ(object.m_values.count(variable.c_str()), 1u) << name << " uses " << variable;
            deepest = std::max(deepest, depth[variable.c_str()]);
          }
          depth[name] = deepest + 1;
        }
      }
      for (const auto& [name, d] : depth) EXPECT_LE(d, 2) << name;
      // atof turns each stored string into a number, and isfinite rejects infinities and NaN.
      for (const auto& [name, value] : object.m_values)
        EXPECT_TRUE(std::isfinite(std::atof(value))) << name << " = " << value;
      // Recalculating must reproduce the loaded strings exactly, so the stored values already
      // agree with their formulas.
      const std::map<CString, CString> loaded = object.m_values;
      object.Recalc();
      EXPECT_EQ(object.m_values, loaded);
    });
    EXPECT_GT(objects, 0);
    EXPECT_EQ(PrintOf(root), before) << "loading changed the database";
  }
}

TEST_F(ShippedDataTest, TheStandardDatabaseHoldsTheGermanStandardMaterials) {
  CFenuHandler& handler = InstalledHandler();
  const struct {
    const char* kat;
    const char* ukat;
    const char* norm;
    int count;
    const char* first;
    const char* last;
    const char* defaultName;
  } cases[] = {
      {"Beton", "Normalbeton", "EC2 NA (DE)", 15, "C12/15", "C100/115", "C30/37"},
      {"Stahl", "Betonstahl", "EC2 NA (DE)", 2, "B500A", "B500B", "B500B"},
      {"Stahl", "Baustahl", "EC3 NA (DE)", 6, "S235", "S460", "S235"},
      {"Holz", "Nadelholz", "EC5 NA (DE)", 12, "C14", "C50", "C24"},
      {"Mauerwerk", "Hochlochziegel", "EC6 NA (DE)", 5, "HLz 8 / NM IIa", "HLz 20 / NM III",
       "HLz 12 / NM IIa"},
      {"Mauerwerk", "Kalksandstein", "EC6 NA (DE)", 5, "KS 12 / NM IIa", "KS 28 / NM III",
       "KS 12 / NM IIa"},
      {"Mauerwerk", "Porenbeton", "EC6 NA (DE)", 3, "PP 2 / DM", "PP 6 / DM", "PP 4 / DM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ukat);
    CStringArray names;
    // ListObjectsByPriority returns the count and fills names in priority order. The first and
    // last entries are checked against it, and the default object separately.
    ASSERT_EQ(handler.ListObjectsByPriority(c.kat, c.ukat, c.norm, names), c.count);
    EXPECT_STREQ(names[0], c.first);
    EXPECT_STREQ(names[c.count - 1], c.last);
    EXPECT_STREQ(handler.GetDefaultObjectName(c.kat, c.ukat, c.norm), c.defaultName);
  }
  // The user's glulam continues the standard's numbering.
  CStringArray glulam;
  // The count of 5 includes user objects, and the check shows GL24c in the last place.
  ASSERT_EQ(handler.ListObjectsByPriority("Holz", "Brettschichtholz", "EC5 NA (DE)", glulam), 5);
  EXPECT_STREQ(glulam[0], "GL24h");
  EXPECT_STREQ(glulam[4], "GL24c");
  CStringArray categories;
  handler.ListCategories(categories);
  // There are four categories with Mauerwerk last, and Baustahl has two norms with DIN 18800
  // second.
  ASSERT_EQ(categories.GetSize(), 4);
  EXPECT_STREQ(categories[3], "Mauerwerk");
  CStringArray norms;
  handler.ListNorms("Stahl", "Baustahl", norms);
  ASSERT_EQ(norms.GetSize(), 2);
  EXPECT_STREQ(norms[1], "DIN 18800");
}

TEST_F(ShippedDataTest, AnchorValues) {
  CFenuHandler& handler = InstalledHandler();
  const struct {
    const char* kat;
    const char* ukat;
    const char* norm;
    const char* objekt;
    const char* kurzname;
    const char* value;
  } cases[] = {
      {"Beton", "Normalbeton", "EC2 NA (DE)", "C30/37", "fcm", "38"},
      {"Beton", "Normalbeton", "EC2 NA (DE)", "C30/37", "fctm", "2.89647"},
      {"Beton", "Normalbeton", "EC2 NA (DE)", "C30/37", "Ecm", "32836.6"},
      {"Beton", "Normalbeton", "EC2 NA (DE)", "C30/37", "eps_c1", "2.16188"},
      {"Beton", "Normalbeton", "EC2 NA (DE)", "C100/115", "fctm", "5.23237"},
      {"Beton", "Normalbeton", "EC2 NA (DE)", "C100/115", "eps_cu2", "2.6"},
      {"Beton", "Normalbeton", "EC2 NA (DE)", "C55/67", "eps_cu1", "3.20517"},
      {"Beton", "Normalbeton", "EC2 NA (DE)", "C20/25", "gamma", "25"},
      {"Stahl", "Betonstahl", "EC2 NA (DE)", "B500B", "fyk", "500"},
      {"Stahl", "Betonstahl", "EC2 NA (DE)", "BSt 500 SB", "ftk", "540"},
      {"Stahl", "Baustahl", "EC3 NA (DE)", "S235", "fy", "235"},
      {"Stahl", "Baustahl", "EC3 NA (DE)", "S355", "G", "80769.2"},
      {"Holz", "Nadelholz", "EC5 NA (DE)", "C24", "E005", "7370"},
      {"Holz", "Nadelholz", "EC5 NA (DE)", "C24", "kmod_12", "0.6"},
      {"Holz", "Brettschichtholz", "EC5 NA (DE)", "GL24h", "E0mean", "11500"},
      {"Mauerwerk", "Kalksandstein", "EC6 NA (DE)", "KS 12 / NM IIa", "E", "5700"},
      {"Stahl", "Baustahl", "DIN 18800", "St 37-2", "fy", "240"},
  };
  // Values are compared as strings, so the formatting, as in "2.89647" or "32836.6", is part of
  // each check.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.objekt) + " " + c.kurzname);
    EXPECT_STREQ(handler.GetPropertyValue(c.kat, c.ukat, c.norm, c.objekt, c.kurzname), c.value);
  }
  // The further values of a property: thicker plates and the other load durations.
  const int fy = RUDAV_FindFirstChildWithAttr(
      handler.FindObject("Stahl", "Baustahl", "EC3 NA (DE)", "S355").m_element, "Kurzname", "fy");
  EXPECT_STREQ(RUDAV_GetString(fy, "Wert02"), "335");
  const int kmod = RUDAV_FindFirstChildWithAttr(
      handler.FindNormElement("Holz", "Nadelholz", "EC5 NA (DE)", 0), "Kurzname", "kmod_3");
  EXPECT_STREQ(RUDAV_GetString(kmod, "Wert05"), "0.9");
  EXPECT_STREQ(RUDAV_GetString(kmod, "Einheit"), "-");
  const int eps = RUDAV_FindFirstChildWithAttr(
      handler.FindObject("Beton", "Normalbeton", "EC2 NA (DE)", "C30/37").m_element, "Kurzname",
      "eps_cu2");
  EXPECT_STREQ(RUDAV_GetString(eps, "Einheit"), "\x89");
}

TEST_F(ShippedDataTest, TheHandlerLogsItsStart) {
  // Constructing the handler writes startup.log in the test's folder. Each line must be a
  // bracketed timestamp, "CFenuHandler():" and a code, ending with CRLF.
  InstalledHandler();
  const std::string log = ReadBytes(LinuxPath("startup.log"));
  const std::regex line(
      R"(\[\d\d\.\d\d\.\d{4} / \d\d:\d\d:\d\d:\d{4}\] CFenuHandler\(\):(\d+)\r\n)");
  std::vector<std::string> codes;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
       ++it)
    codes.push_back((*it)[1]);
  // The codes must be exactly 110, 115 and 117 in that order. Removing every matching line must
  // leave nothing, which shows the log holds no other text.
  EXPECT_EQ(codes, (std::vector<std::string>{"110", "115", "117"})) << log;
  EXPECT_EQ(std::regex_replace(log, line, ""), "");
}

}  // namespace
