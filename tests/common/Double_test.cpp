/*
 * Tests CDouble, a value that holds either a plain number or a formula text which is evaluated
 * through a bound CVEXParser when it is read. Assigning a text decides between the two forms. The
 * tests go through that choice, evaluation after later variable changes, what the operators and
 * comparisons read, which parser a value gets bound to, and saving to and loading from XML through
 * the rudav calls. Assigned binds the parser before the text goes in, because the assignment needs
 * the parser to make that choice. The XML fixture writes a real file and checks it with xmllint
 * and a Python etree query.
 */
#include "common/Double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/VEXParser.h"
#include "outside/rudav/rudav.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/xml_check.h"

namespace {

// A CDouble bound to the parser and assigned the text.
CDouble Assigned(CVEXParser& parser, const char* text) {
  // The parser is bound first: the same "2*3" with no parser becomes the plain number 2, as the
  // cases below show.
  CDouble d(0.0, &parser);
  d = CString(text);
  return d;
}

// storedText is m_strText after the assignment, "" for numbers. value is m_dValue right after the
// assignment, before any GetValue.
struct TextCase {
  const char* text;
  bool withParser;
  bool isNumber;
  const char* storedText;
  double value;
};

// Assigning a text, with a parser that knows h = 1.
TEST(CDoubleText, AssignmentDecidesBetweenNumberAndExpression) {
  // A comma counts as a decimal point ("1,5" is 1.5). Blanks around a number still give a number.
  // "2+" keeps only its leading 2 as a number. Without a parser, "2*3" is the number 2 with no
  // text kept. "" becomes an expression with empty text.
  const TextCase cases[] = {
      {"1,5", true, true, "", 1.5},
      {"2*3", true, false, "2*3", 6.0},
      {"a", true, false, "a", 0.0},
      {"2+", true, true, "", 2.0},
      {"", true, false, "", 0.0},
      {"3.5", false, true, "", 3.5},
      {"2*3", false, true, "", 2.0},
      {"1e-5", true, true, "", 1e-5},
      {" 4 ", true, true, "", 4.0},
      {"1,5*2", true, false, "1,5*2", 3.0},
      {"(2)", true, false, "(2)", 0.0},
      {"2*h", true, false, "2*h", 2.0},
      {"0+h-1", true, false, "0+h-1", 0.0},
      {"2*1e-3", true, false, "2*1e-3", 2e-3},
      {"2*1e+3", true, false, "2*1e+3", 2e3},
      {"1e-3*3", true, false, "1e-3*3", 1e-3 * 3},
      {"1,5E-2", true, true, "", 1.5e-2},
  };
  CVEXParser parser;
  parser.SetVariable("Profil\\h", "Höhe", "cm", 1.0);
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    CDouble d(0.0, c.withParser ? &parser : nullptr);
    d = CString(c.text);
    // Compared against FALSE because a BOOL that counts as true need not equal 1.
    EXPECT_EQ(d.m_bIsNumber != FALSE, c.isNumber);
    EXPECT_STREQ(d.m_strText, c.storedText);
    EXPECT_EQ(d.m_dValue, c.value);
    // Assigning a text never rebinds or drops the parser.
    EXPECT_EQ(d.m_pParser, c.withParser ? &parser : nullptr) << "the parser stays";
  }
}

// A formula whose value happens to equal its leading number stays a formula.
TEST(CDoubleText, FormulaEqualToItsLeadingNumberFollowsItsVariables) {
  CVEXParser parser;
  parser.SetVariable("h", "", "", 1.0);
  // With h = 1 the value 2 equals the formula's leading 2, yet the formula is kept. A second
  // GetValue after h becomes 4 gives 2*4 = 8.
  CDouble d = Assigned(parser, "2*h");
  EXPECT_FALSE(d.m_bIsNumber);
  EXPECT_EQ(d.GetValue(), 2.0);
  parser.SetVariable("h", "", "", 4.0);
  EXPECT_EQ(d.GetValue(), 8.0);
}

// The assignment discards the earlier 5. Reading the empty expression yields 0 and leaves a
// warning on the parser.
TEST(CDoubleText, EmptyExpressionNeverEvaluates) {
  CVEXParser parser;
  CDouble d(5.0, &parser);
  d = CString("");
  EXPECT_EQ(d.GetValue(), 0.0);
  EXPECT_FALSE(parser.warnings.IsEmpty());
}

// The CString constructor binds the default parser; with the parser removed, GetValue just returns
// m_dValue.
TEST(CDoubleText, ExpressionWithoutParserKeepsItsValue) {
  CDouble d(CString("b/2"));
  d.m_pParser = nullptr;
  d.m_dValue = 7.0;
  EXPECT_EQ(d.GetValue(), 7.0);
}

// With b = 9: 9/2 = 4.5 and sqrt(9) = 3. With b = -4: -4/2 = -2, while sqrt fails, keeps 3, and
// logs exactly one warning with the code and text checked below.
TEST(CDoubleLazy, ExpressionFollowsLaterChangesAndKeepsItsLastValueOnFailure) {
  CVEXParser parser;
  parser.SetVariable("b", "", "", 9.0);
  CDouble half = Assigned(parser, "b/2");
  CDouble root = Assigned(parser, "sqrt(b)");
  EXPECT_EQ(half.GetValue(), 4.5);
  EXPECT_EQ(root.GetValue(), 3.0);

  parser.SetVariable("b", "", "", -4.0);
  EXPECT_EQ(half.GetValue(), -2.0);
  EXPECT_EQ(root.GetValue(), 3.0) << "a failed evaluation keeps the last value";
  ASSERT_EQ(parser.warnings.GetSize(), 1);
  EXPECT_EQ(parser.warnings[0].code, 4);
  EXPECT_STREQ(parser.warnings[0].text, "Fehler in sqrt");
}

// Reading the text yields the six-significant-digit form. From then on the two equal numbers
// compare unequal as CDoubles, but the read one still equals the plain double.
TEST(CDoubleText, ReadingANumbersTextChangesItsEquality) {
  CVEXParser parser;
  CDouble read(1234567.0, &parser);
  CDouble unread(1234567.0, &parser);
  EXPECT_TRUE(read == unread);
  EXPECT_STREQ(read.GetText(), "1.23457e+06");
  EXPECT_FALSE(read == unread);
  EXPECT_TRUE(read != unread);
  EXPECT_TRUE(read == 1234567.0);
}

// twice is b*2, so it is 20 once b = 10. Each of stale, other, third and fourth reads 3 until
// arithmetic touches it.
TEST(CDoubleOperators, ArithmeticAndComparisonUseTheRightValues) {
  CVEXParser parser;
  parser.SetVariable("b", "", "", 3.0);
  CDouble twice = Assigned(parser, "b*2");
  CDouble stale = Assigned(parser, "b+0*1");  // stored value 3
  parser.SetVariable("b", "", "", 10.0);

  CDouble untouched = Assigned(parser, "b+0*1");  // stored value 3, never used in arithmetic
  // twice is evaluated on use: 20*2 = 40 and 20-0.5 = 19.5.
  EXPECT_EQ(twice * 2, 40.0);
  EXPECT_EQ(twice - 0.5, 19.5);
  // Comparisons read the other operand's stored value: still 3, although b is now 10.
  CDouble ten = Assigned(parser, "b*1+0");
  EXPECT_EQ(ten.GetValue(), 10.0);
  EXPECT_TRUE(ten > untouched);
  EXPECT_FALSE(ten <= untouched);
  // Arithmetic brings both operands up to date and keeps the other's new value, so a later
  // comparison with it sees 10, not the stale 3.
  EXPECT_EQ(twice + stale, 30.0);
  EXPECT_EQ(stale.m_dValue, 10.0);
  EXPECT_FALSE(ten > stale);
  EXPECT_TRUE(ten <= stale);
  CDouble other = Assigned(parser, "b/1+0");  // stored value 3
  // 20/10 = 2, 20-10 = 10 and 20*10 = 200; each right operand keeps 10, which is why 15 > fourth
  // holds.
  EXPECT_EQ(twice / other, 2.0);
  EXPECT_EQ(other.m_dValue, 10.0);
  CDouble third = Assigned(parser, "b-0*1");
  EXPECT_EQ(twice - third, 10.0);
  EXPECT_EQ(third.m_dValue, 10.0);
  CDouble fourth = Assigned(parser, "b*1-0");
  EXPECT_EQ(twice * fourth, 200.0);
  EXPECT_TRUE(CDouble(15.0, &parser) > fourth);
  // Division follows IEEE rules: 20/0 is infinite and 0/0 is NaN, with no error raised.
  EXPECT_TRUE(std::isinf(twice / 0));
  EXPECT_TRUE(std::isnan(CDouble(0.0, &parser) / 0.0));
  EXPECT_TRUE(twice >= 20);
  EXPECT_TRUE(twice < 20.5);

  // A compound assignment turns the formula into a plain number, 20+1 = 21, and clears its text.
  // Then 21/2 = 10.5, *4 = 42 and -2 = 40.
  twice += 1.0;
  EXPECT_TRUE(twice.m_bIsNumber);
  EXPECT_STREQ(twice.m_strText, "");
  EXPECT_EQ(twice.m_dValue, 21.0);
  EXPECT_EQ(twice.m_pParser, &parser);
  twice /= 2.0;
  twice *= 4.0;
  twice -= 2.0;
  EXPECT_EQ(twice.GetValue(), 40.0);
}

// Every constructor without a parser argument binds the default parser. A copy takes the source's
// parser, text and expression flag.
TEST(CDoubleParser, ConstructorsBindTheDefaultParserAndCopiesShareIt) {
  CVEXParser* const standard = &GetDefaultParser();
  EXPECT_EQ(CDouble().m_pParser, standard);
  EXPECT_EQ(CDouble(2.0).m_pParser, standard);
  EXPECT_EQ(CDouble(CString("a")).m_pParser, standard);
  EXPECT_EQ(CDouble(0, "x").m_pParser, standard);
  CVEXParser own;
  CDouble bound(CString("a*2"));
  bound.m_pParser = &own;
  const CDouble copy(bound);
  EXPECT_EQ(copy.m_pParser, &own);
  EXPECT_STREQ(copy.m_strText, "a*2");
  EXPECT_FALSE(copy.m_bIsNumber);
}

// Assigning a number and calling Reset both give a plain number; Reset clears the text and the
// value to 0, and the parser stays bound in both cases.
TEST(CDoubleText, ResetAndNumberAssignmentKeepTheParser) {
  CVEXParser parser;
  CDouble d = Assigned(parser, "2*3");
  d = 5;
  EXPECT_TRUE(d.m_bIsNumber);
  EXPECT_EQ(d.GetValue(), 5.0);
  d = CString("2*3");
  d.Reset();
  EXPECT_TRUE(d.m_bIsNumber);
  EXPECT_STREQ(d.m_strText, "");
  EXPECT_EQ(d.m_dValue, 0.0);
  EXPECT_EQ(d.m_pParser, &parser);
}

class CDoubleXmlTest : public TempEnvTest {
 protected:
  // Each test gets a new werte.xml in the temporary root, holding one Objekt element that the
  // tests write into.
  void SetUp() override {
    m_doc = RUDAV_CreateDoc(PathFromLinux(Path()));
    m_element = RUDAV_AddChildElement(RUDAV_GetRootElement(m_doc), "Objekt");
  }
  void TearDown() override { RUDAV_CloseDoc(m_doc); }
  std::string Path() const { return root() + "/werte.xml"; }
  // Counts only direct children of the Objekt element with that tag; the find calls give 0 when no
  // more children are found.
  int Count(LPCTSTR tag) const {
    int count = 0;
    for (int e = RUDAV_FindFirstChild(m_element, tag); e != 0; e = RUDAV_FindNextChild(e, tag))
      ++count;
    return count;
  }
  // Saves, checks the file with xmllint, then returns the printed result of the Python expression
  // evaluated over the parsed root.
  std::string SaveAndRead(const std::string& expression) {
    EXPECT_NE(RUDAV_SaveDoc(m_doc), 0);
    EXPECT_TRUE(XmllintAccepts(Path()));
    return PythonEtree(Path(), expression);
  }

  CVEXParser m_parser;
  int m_doc = 0;
  int m_element = 0;
};

// b/2 with b = 15 is saved as the attribute value 7.5 plus a child holding the formula. Saving
// twice still leaves one child, and saving as a number removes it.
TEST_F(CDoubleXmlTest, ExpressionWritesItsValueAndOneFormulaChild) {
  m_parser.SetVariable("b", "", "", 15.0);
  CDouble d = Assigned(m_parser, "b/2");
  d.SaveXml(m_element, "B");
  d.SaveXml(m_element, "B");
  EXPECT_STREQ(RUDAV_GetString(m_element, "B"), "7.5");
  EXPECT_EQ(Count("B"), 1);
  EXPECT_EQ(SaveAndRead("[(e.tag, e.get('B'), [(c.tag, c.attrib) for c in e]) "
                        "for e in root]"),
            "[('Objekt', '7.5', [('B', {'exp': 'b/2'})])]");

  d = 3.25;
  d.SaveXml(m_element, "B");
  EXPECT_EQ(Count("B"), 0);
  EXPECT_EQ(SaveAndRead("[(e.get('B'), len(e)) for e in root]"), "[('3.25', 0)]");
}

// The static form converts a copy. The member form rewrites the object's own text, so a1,5 becomes
// a*1.5 both in the object and in the file.
TEST_F(CDoubleXmlTest, SavingTurnsCommasIntoPoints) {
  CDouble d(CString("a*1,5"));
  d.m_pParser = &m_parser;
  CDouble::SaveXml(m_element, "A", d);
  EXPECT_STREQ(d.m_strText, "a*1,5") << "the static form works on a copy";
  d.SaveXml(m_element, "A");
  EXPECT_STREQ(d.m_strText, "a*1.5");
  EXPECT_STREQ(RUDAV_GetString(RUDAV_FindFirstChild(m_element, "A"), "exp"), "a*1.5");
}

// When loading, commas in a formula are read as argument separators and become semicolons. A
// missing attribute gives the number 0.
TEST_F(CDoubleXmlTest, LoadingReadsCommasAsArgumentSeparators) {
  RUDAV_SetDouble(m_element, "M", 4.0);
  RUDAV_SetString(RUDAV_AddChildElement(m_element, "M"), "exp", "max(a,b)");
  RUDAV_SetDouble(m_element, "N", 2.5);
  CDouble formula(m_element, "M");
  CDouble number(m_element, "N");
  CDouble missing(m_element, "X");
  EXPECT_FALSE(formula.m_bIsNumber);
  EXPECT_STREQ(formula.m_strText, "max(a;b)");
  EXPECT_EQ(formula.m_dValue, 4.0) << "the stored value serves until the first evaluation";
  EXPECT_TRUE(number.m_bIsNumber);
  EXPECT_EQ(number.m_dValue, 2.5);
  EXPECT_TRUE(missing.m_bIsNumber);
  EXPECT_EQ(missing.m_dValue, 0.0);
}

// The formula that evaluates to its own leading number survives the XML round trip too.
TEST_F(CDoubleXmlTest, FormulaEqualToItsLeadingNumberSurvivesARoundTrip) {
  // Saved with h = 1, where the value 2 equals the leading number. It still loads as the formula
  // and follows h to 8.
  m_parser.SetVariable("h", "", "", 1.0);
  CDouble d = Assigned(m_parser, "2*h");
  d.SaveXml(m_element, "H");
  CDouble back(m_element, "H");
  back.m_pParser = &m_parser;
  EXPECT_FALSE(back.m_bIsNumber);
  EXPECT_STREQ(back.m_strText, "2*h");
  m_parser.SetVariable("h", "", "", 4.0);
  EXPECT_EQ(back.GetValue(), 8.0);
}

// A file's formula nested far too deep: the stored value stays, the parser says why.
TEST_F(CDoubleXmlTest, DeeplyNestedFormulaKeepsTheStoredValue) {
  RUDAV_SetDouble(m_element, "T", 2.5);
  // 40000 opening parentheses, a 1 and 40000 closing ones, written to disk and opened again.
  // Evaluation fails, the stored 2.5 remains, and one warning with the code checked below is
  // recorded.
  const std::string formula = std::string(40000, '(') + "1" + std::string(40000, ')');
  RUDAV_SetString(RUDAV_AddChildElement(m_element, "T"), "exp", formula.c_str());
  ASSERT_EQ(RUDAV_SaveDoc(m_doc), 1);
  const int doc = RUDAV_OpenDoc(PathFromLinux(Path()));
  ASSERT_NE(doc, 0);
  CDouble loaded(RUDAV_FindFirstChild(RUDAV_GetRootElement(doc), "Objekt"), "T");
  RUDAV_CloseDoc(doc);
  loaded.m_pParser = &m_parser;
  EXPECT_FALSE(loaded.m_bIsNumber);
  EXPECT_EQ(loaded.GetValue(), 2.5);
  ASSERT_EQ(m_parser.warnings.GetSize(), 1);
  EXPECT_EQ(m_parser.warnings[0].code, 1024);
}

// The default's value 9 replaces a missing attribute, and replaces a stored 0 only when keepZero
// is FALSE. The default's parser comes along only in those cases.
TEST_F(CDoubleXmlTest, ConstructorWithDefaultReplacesMissingAndUnwantedZeros) {
  RUDAV_SetDouble(m_element, "Null", 0.0);
  RUDAV_SetDouble(m_element, "Wert", 2.0);
  CVEXParser other;
  const CDouble fallback(9.0, &other);
  const struct {
    const char* name;
    BOOL keepZero;
    double value;
  } cases[] = {
      {"Fehlt", TRUE, 9.0},
      {"Null", FALSE, 9.0},
      {"Null", TRUE, 0.0},
      {"Wert", FALSE, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.keepZero ? " keep" : " replace"));
    CDouble d(m_element, c.name, fallback, c.keepZero);
    EXPECT_EQ(d.m_dValue, c.value);
    EXPECT_EQ(d.m_pParser == &other, c.value == 9.0) << "the default's parser comes along";
  }
}

}  // namespace
