/*
 * Tests CFenuObj, the in-memory view of one Objekt element. Loading evaluates each property's
 * Formel, writes changed results into Wert01, and leaves the document untouched when the stored
 * text already stands for the result. The fixture writes a database with one object under Stahl /
 * Baustahl / EC3 and opens it directly through RUDAV beside the handler. It detects any write by
 * comparing fingerprints of the root element taken before and after. Further tests cover chains
 * and circles among formulas, properties on the norm, external variables passed to
 * RecalcWithExternalVars, and WriteBack with GetPropertyElements.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "common/FingerPrint.h"
#include "tests/material_editor/fenu_fixture.h"
#include "tests/support/message_box_recorder.h"

namespace {

class FenuObjTest : public FenuTest {
 protected:
  void TearDown() override {
    if (m_doc != 0) RUDAV_CloseDoc(m_doc);
    FenuTest::TearDown();
  }

  // Opens a database whose one object holds the given properties; returns the Objekt element.
  int OpenObject(const std::string& properties, const std::string& normProperties = "") {
    // normProperties go in front of the Objekt, so they become properties of the norm element
    // itself.
    WriteStandard(NormPath("Stahl", "Baustahl", "EC3",
                           normProperties + "<Objekt Name=\"S235\">" + properties + "</Objekt>"));
    // Opened apart from the handler; TearDown closes m_doc unless a test has closed it and reset
    // it to 0.
    m_doc = RUDAV_OpenDoc(InsidePath("material.xml"));
    // Taking the first child at each level is enough because the database holds exactly one path.
    return RUDAV_FindFirstChild(
        RUDAV_FindFirstChild(
            RUDAV_FindFirstChild(RUDAV_FindFirstChild(RUDAV_GetRootElement(m_doc), "Kategorie"),
                                 "Unterkategorie"),
            "Norm"),
        "Objekt");
  }
  CFingerPrint DatabasePrint() const {
    CFingerPrint print;
    // The fingerprint covers the whole tree from the root, so a write to any property, on the
    // object or on the norm, changes it.
    RUDAV_GetFingerPrint(RUDAV_GetRootElement(m_doc), print.m_Bytes);
    return print;
  }
  // An empty formula makes a plain value, and Wert01 may be empty, as it is for formula-only
  // properties.
  static std::string Property(const char* kurzname, const char* wert01, const char* formel = "") {
    return std::string("<Eigenschaft Kurzname=\"") + kurzname + "\" Formel=\"" + formel +
           "\" Wert01=\"" + wert01 + "\"/>";
  }
  // Recalculates with one array of each length.
  static void RecalcWith(CFenuObj& object, std::initializer_list<const char*> names,
                         std::initializer_list<double> values) {
    // Each list becomes its own array, so a test can pass lists of unequal length.
    CStringArray nameArray;
    for (const char* name : names) nameArray.Add(name);
    CArray<double, double> valueArray;
    for (double value : values) valueArray.Add(value);
    object.RecalcWithExternalVars(nameArray, valueArray);
  }
  static CString StoredValue(int object, const char* kurzname) {
    // Reads Wert01 of the first property element with this Kurzname straight from the document,
    // not through the object's maps.
    return RUDAV_GetString(RUDAV_FindFirstChildWithAttr(object, "Kurzname", kurzname), "Wert01");
  }

  int m_doc = 0;
};

TEST_F(FenuObjTest, AnEmptyObjectHasPriorityOneAndNothingElse) {
  const CFenuObj empty;
  EXPECT_EQ(empty.m_element, 0);
  EXPECT_EQ(empty.m_priority, 1);
  EXPECT_TRUE(empty.m_values.empty());
  // A default object has priority 1, but one loaded from element 0 has -1; the second constructor
  // argument is what m_isUser then reports.
  const CFenuObj loaded(0, 1);
  EXPECT_EQ(loaded.m_priority, -1);
  EXPECT_EQ(loaded.m_isUser, 1);
}

TEST_F(FenuObjTest, LoadingWritesChangedFormulaResultsIntoTheDatabase) {
  const int element = OpenObject(Property("E", "3") + Property("F", "0", "2*E"));
  const CFingerPrint before = DatabasePrint();
  // Formula 2*E with E = 3 gives 6, which replaces the stored 0 both in the object's value and in
  // the document.
  const CFenuObj object(element, 0);
  EXPECT_STREQ(object.GetValue("F"), "6");
  EXPECT_STREQ(StoredValue(element, "F"), "6");
  EXPECT_NE(DatabasePrint(), before);
}

TEST_F(FenuObjTest, UnchangedResultsLeaveTheDatabaseAlone) {
  const int element = OpenObject(Property("E", "3") + Property("F", "6", "2*E"));
  const CFingerPrint before = DatabasePrint();
  const CFenuObj object(element, 0);
  EXPECT_STREQ(object.GetValue("F"), "6");
  EXPECT_EQ(DatabasePrint(), before);
}

// A result stored in full, or in a shorter form earlier saves wrote (six digits, or the five the
// grid shows), is the result: loading leaves it. Any other value is replaced by the result in
// full.
TEST_F(FenuObjTest, AResultStoredInAnyOfItsFormsIsNoChange) {
  // 1.23457e+06 is 1234567 to six significant digits and 0.66667 is 2/3 to five, so both count as
  // the result. Four digits, a decimal comma, a trailing space or an empty value do not count, and
  // each is rewritten as 0.6666666666666666.
  const struct {
    const char* stored;
    const char* formula;
    bool kept;
  } cases[] = {
      {"0.6666666666666666", "2/3", true},
      {"0.66666666666666663", "2/3", true},
      {"0.666667", "2/3", true},
      {"0.66667", "2/3", true},
      {"1.23457e+06", "1234567", true},
      {"1234567", "1234567", true},
      {"-0.666667", "-2/3", true},
      {"0.6667", "2/3", false},
      {"0,666667", "2/3", false},
      {"0.666667 ", "2/3", false},
      {"", "2/3", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " for " + c.formula);
    const int element = OpenObject(Property("F", c.stored, c.formula));
    const CFingerPrint before = DatabasePrint();
    const CFenuObj object(element, 0);
    EXPECT_EQ(DatabasePrint() == before, c.kept);
    if (c.kept)
      EXPECT_STREQ(StoredValue(element, "F"), c.stored);
    else
      EXPECT_STREQ(StoredValue(element, "F"), "0.6666666666666666");
    // Closing and zeroing m_doc lets the next OpenObject rewrite and reopen the file, and keeps
    // TearDown from closing it twice.
    RUDAV_CloseDoc(m_doc);
    m_doc = 0;
  }
}

TEST_F(FenuObjTest, RecalculationResults) {
  const std::string kChain =
      Property("a", "1") + Property("z", "", "a+1") + Property("y", "", "z+1") +
      Property("x", "", "y+1");
  const std::string kCircle = Property("p", "7", "q+1") + Property("q", "7", "p+1") +
                              Property("r", "", "q+5") + Property("s", "", "2*s");
  // n199 = n198+1, ..., n01 = n00+1, n00 = 1, listed from the end.
  std::string longChain = Property("n00", "", "1");
  // Each new property is put in front, so the file lists n199 first and n00 last. %02d gives n01
  // to n99 and then three digits up to n199, which the eight-byte buffers hold with the
  // terminator. Traced, n199 = 1 + 199 = 200.
  for (int k = 1; k < 200; ++k) {
    char name[8], used[8];
    std::snprintf(name, sizeof name, "n%02d", k);
    std::snprintf(used, sizeof used, "n%02d", k - 1);
    longChain = Property(name, "", (std::string(used) + "+1").c_str()) + longChain;
  }
  // Worked for the chain formula: with x = 4, y = 3 and z = 2, x*y+sqrt(z*2) = 12 + 2 = 14. The
  // 40000-deep formula fails, so t ends at 0 and not at its stored 5. "n. a." reads as 0, giving q
  // = 0 + 1 = 1.
  const struct {
    const char* label;
    std::string properties;
    const char* kurzname;
    const char* expected;
  } cases[] = {
      // In map order a comes before b, which it uses.
      {"a chain two deep", Property("a", "", "b*2") + Property("b", "", "c+1") + Property("c", "1"),
       "a", "4"},
      // Stored as the shortest text that reads back as the same double.
      {"results keep every digit", Property("d", "", "1/3"), "d", "0.3333333333333333"},
      {"below 1 and negative", Property("d", "", "-2/3"), "d", "-0.6666666666666666"},
      {"above a million", Property("d", "", "1234567"), "d", "1234567"},
      {"a third of ten million", Property("d", "", "1e7/3"), "d", "3333333.3333333335"},
      {"many digits", Property("d", "", "22/7"), "d", "3.142857142857143"},
      {"tiny", Property("d", "", "1/3000000000"), "d", "3.333333333333333e-10"},
      {"one tenth", Property("d", "", "1/10"), "d", "0.1"},
      {"function arguments take semicolons", Property("m", "", "min(4; 2.5)"), "m", "2.5"},
      {"a number as formula", Property("n", "", "7"), "n", "7"},
      {"a plain value that is no number reads as 0",
       Property("p", "n. a.") + Property("q", "", "p+1"), "q", "1"},
      {"a formula nested far too deep fails like a broken one",
       Property("t", "5", (std::string(40000, '(') + "1" + std::string(40000, ')')).c_str()), "t",
       "0"},
      // Deeper than two and against the order of the names, by hand: a = 1, z = 2, y = 3, x = 4.
      {"a chain three deep", kChain, "x", "4"},
      {"a chain three deep, its middle", kChain, "y", "3"},
      {"a formula of the chain's results", kChain + Property("w", "", "x*y+sqrt(z*2)"), "w", "14"},
      {"a chain 200 deep from the end of the alphabet", longChain, "n199", "200"},
      // Formulas in a circle cannot be evaluated: their leading number or 0, as a broken formula
      // is left; what uses them gets that.
      {"a circle", kCircle, "p", "0"},
      {"a circle, its other formula", kCircle, "q", "0"},
      {"a formula using a circle", kCircle, "r", "5"},
      {"a formula using itself", kCircle, "s", "2"},
  };
  // The object's value and the document's Wert01 must carry the same text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const int element = OpenObject(c.properties);
    const CFenuObj object(element, 0);
    EXPECT_STREQ(object.GetValue(c.kurzname), c.expected);
    EXPECT_STREQ(StoredValue(element, c.kurzname), c.expected);
    RUDAV_CloseDoc(m_doc);
    m_doc = 0;
  }
}

// The chain stored with its results is no change, and a stale result is replaced.
TEST_F(FenuObjTest, AChainStoredWithItsResultsIsNoChange) {
  const auto chain = [](const char* x) {
    return Property("a", "1") + Property("z", "2", "a+1") + Property("y", "3", "z+1") +
           Property("x", x, "y+1");
  };
  int element = OpenObject(chain("4"));
  CFingerPrint before = DatabasePrint();
  // A temporary is enough, since its construction does the loading and any writing back.
  CFenuObj(element, 0);
  EXPECT_EQ(DatabasePrint(), before);
  // m_doc is overwritten by the next OpenObject, so it is not reset here.
  RUDAV_CloseDoc(m_doc);
  element = OpenObject(chain("2"));
  before = DatabasePrint();
  CFenuObj(element, 0);
  // The stale x = 2 differs from y + 1 = 4, so loading writes 4 and the fingerprint changes.
  EXPECT_NE(DatabasePrint(), before);
  EXPECT_STREQ(StoredValue(element, "x"), "4");
}

TEST_F(FenuObjTest, AFormulaOnTheNormWritesItsResultIntoTheNorm) {
  // G = 210000 / (2 * 1.3) = 80769.23076923077 is evaluated from the norm's properties while the
  // object loads, then written to the norm's own G element, the object element's parent.
  const int element =
      OpenObject(Property("fy", "235"), Property("E", "210000") + Property("nu", "0.3") +
                                            Property("G", "1", "E/(2*(1+nu))"));
  const CFenuObj object(element, 0);
  EXPECT_STREQ(object.GetValue("G"), "80769.23076923077");
  EXPECT_STREQ(StoredValue(RUDAV_GetParentElement(element), "G"), "80769.23076923077");
}

TEST_F(FenuObjTest, ExternalVariablesAreVisibleToTheFormulas) {
  const int element = OpenObject(Property("A", "2") + Property("M", "0", "A*L^2/8"));
  CFenuObj object(element, 0);
  MessageBoxRecorder boxes;
  // Once L = 4 is supplied, M = A*L^2/8 = 2 * 16 / 8 = 4, with no box shown.
  RecalcWith(object, {"L"}, {4.0});
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_STREQ(object.GetValue("M"), "4");
  EXPECT_STREQ(StoredValue(element, "M"), "4");
  // A copy keeps the variables.
  const CFenuObj copy(object);
  ASSERT_EQ(copy.m_externalNames.GetSize(), 1);
  EXPECT_STREQ(copy.m_externalNames[0], "L");
  EXPECT_EQ(copy.m_externalValues[0], 4.0);
}

TEST_F(FenuObjTest, NamesAndValuesThatDoNotPairAreRefused) {
  const int element = OpenObject(Property("A", "2") + Property("M", "0", "A*L"));
  CFenuObj object(element, 0);
  MessageBoxRecorder boxes;
  // Two names against one value are rejected with one box: nothing is kept as an external
  // variable, and M keeps its stored 0.
  RecalcWith(object, {"L", "B"}, {3.0});
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_STREQ(boxes.last().text,
               "CFenuObj::RecalcWithExternalVars Anzahl Namen ungleich Anzahl Werte!!");
  EXPECT_EQ(object.m_externalNames.GetSize(), 0);
  EXPECT_STREQ(object.GetValue("M"), "0");
}

TEST_F(FenuObjTest, WriteBackWritesTheMapsIntoEveryPropertyElement) {
  const int element = OpenObject(Property("fy", "235"), Property("gamma", "78.5"));
  CFenuObj object(element, 0);
  object.SetValue("fy", "240");
  object.SetValue("gamma", "78");
  // The formula is set as well, so the norm property ends with Formel 78 beside Wert01 78.
  object.m_formulas["gamma"] = "78";
  // WriteBack reports 2 here, one for the object's fy element and one for the norm's gamma
  // element.
  EXPECT_EQ(object.WriteBack(), 2);
  EXPECT_STREQ(StoredValue(element, "fy"), "240");
  const int normProperty =
      RUDAV_FindFirstChildWithAttr(RUDAV_GetParentElement(element), "Kurzname", "gamma");
  EXPECT_STREQ(RUDAV_GetString(normProperty, "Wert01"), "78");
  EXPECT_STREQ(RUDAV_GetString(normProperty, "Formel"), "78");
  CArray<int, int> elements;
  // The object's own property comes first and the norm's second, so index 1 is the norm's gamma.
  object.GetPropertyElements(elements);
  ASSERT_EQ(elements.GetSize(), 2);
  EXPECT_EQ(elements[1], normProperty);
}

}  // namespace
