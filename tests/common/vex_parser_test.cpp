/*
 * Tests CVEXParser end to end: rewriting of dotted operators and decimal commas, evaluation with
 * its coded warnings, variable records keyed by short name, lookup through a parent parser, sorted
 * listings, menus and folder listings, copying, and the shared default parser. The helpers turn
 * the parser's CStringArray and warning arrays into std::vector so gtest can compare and print
 * them. Most tests are tables of cases run under SCOPED_TRACE against one parser.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/VEXParser.h"
#include "tests/support/temp_env.h"

namespace {

// Fresh registry folder, so the evaluator's angle unit never comes from the user's settings.
class CVEXParserTest : public TempEnvTest {};

using Warnings = std::vector<std::pair<int, std::string>>;

// Copies each warning's code and text, in the order the parser recorded them.
Warnings WarningsOf(const CVEXParser& parser) {
  Warnings result;
  for (int i = 0; i < parser.warnings.GetSize(); ++i)
    result.emplace_back(parser.warnings[i].code, parser.warnings[i].text.str());
  return result;
}

std::vector<std::string> Strings(const CStringArray& array) {
  std::vector<std::string> result;
  for (int i = 0; i < array.GetSize(); ++i) result.push_back(array[i].str());
  return result;
}

// usedNames is passed by reference, so the caller can see which short names BuildVariableMenu
// added.
std::vector<std::string> MenuOf(const CVEXParser& parser, CStringArray& usedNames) {
  CStringArray items;
  parser.BuildVariableMenu(items, usedNames);
  return Strings(items);
}

struct Listing {
  std::vector<std::string> fullNames, descriptions, units;
  std::vector<double> values;
};

// Also checks that the returned count matches the number of names listed.
Listing SortedOf(const CVEXParser& parser) {
  CStringArray fullNames, descriptions, units;
  CArray<double> values;
  const int count = parser.GetSortedVariables(fullNames, descriptions, units, values);
  EXPECT_EQ(count, fullNames.GetSize());
  Listing listing{Strings(fullNames), Strings(descriptions), Strings(units), {}};
  for (int i = 0; i < values.GetSize(); ++i) listing.values.push_back(values[i]);
  return listing;
}

// The value starts at -1234.5, so a successful call that writes nothing shows up in the
// comparison.
double ValueOf(CVEXParser& parser, const char* formula) {
  double value = -1234.5;
  EXPECT_TRUE(parser.Evaluate(formula, &value)) << formula;
  return value;
}

}  // namespace

TEST_F(CVEXParserTest, NormalisesAndEvaluates) {
  const struct {
    const char* formula;
    const char* normalised;  // null: not checked
    BOOL ok;
    double value;  // when ok
    Warnings warnings;
  } cases[] = {
      {"1,5*2", "1.5*2", TRUE, 3, {}},
      {"a .GT. 2 .AND. b .lt. 1", "a > 2 && b < 1", TRUE, 1, {}},
      {"a .LE. 4 .OR. b .ne. 0", "a <= 4 || b != 0", TRUE, 1, {}},
      {"a .Gt. 2", nullptr, FALSE, 0, {}},
      {".TRUE. .AND. .false.", "1 && 0", TRUE, 0, {}},
      {"a*.5", "a*0.5", TRUE, 2, {}},
      {".5", "0.5", TRUE, 0.5, {}},
      {"-2^2", " - 2^2", TRUE, -4, {}},
      {"a+-1", "a +  - 1", TRUE, 3, {}},
      {"max(1,2)", "max(1.2)", FALSE, 0, {{512, "';' erwartet."}}},
      {"max(1;2)", nullptr, TRUE, 2, {}},
      // The sign of an exponent stays with its number; one of a name is an operator.
      {"1e-5", "1e-5", TRUE, 1e-5, {}},
      {"2*1e-3", "2*1e-3", TRUE, 2e-3, {}},
      {"2*1e+3", "2*1e+3", TRUE, 2e3, {}},
      {"1e-3*3", "1e-3*3", TRUE, 1e-3 * 3, {}},
      {"1,5E-2+a", "1.5E-2 + a", TRUE, 1.5e-2 + 4, {}},
      {".5e+1-a", "0.5e+1 - a", TRUE, 1, {}},
      {"a-e-1", "a - e - 1", TRUE, 4 - 2.718281828459045 - 1, {}},
      {"x1e-3", "x1e - 3", TRUE, -3, {{32, "'x1e' nicht definiert"}}},
      {"1e-", "1e-", FALSE, 0, {{4, "Fehlerhaftes Zahlenformat: '1e-'"}}},
  };
  // With a = 4 and b = 0: "a .GT. 2 .AND. b .lt. 1" becomes 4 > 2 && 0 < 1, which is 1. "-2^2"
  // gives -4, so the power binds before the sign. In "max(1,2)" the comma becomes a decimal point,
  // which leaves max without its ';' separator.
  CVEXParser parser;
  parser.SetVariable("a", "", "", 4);
  parser.SetVariable("b", "", "", 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    if (c.normalised != nullptr) {
      CString text(c.formula);
      CVEXParser::NormalizeOperators(text);
      EXPECT_EQ(text.str(), c.normalised);
    }
    // The 99 shows that a failing evaluation leaves the caller's value untouched.
    double value = 99;
    EXPECT_EQ(parser.Evaluate(c.formula, &value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 99);
    // Failing cases that list no warnings, such as the mixed-case ".Gt.", are not checked for
    // warnings.
    if (!c.warnings.empty() || c.ok) {
      EXPECT_EQ(WarningsOf(parser), c.warnings);
    }
  }
}

// An undefined name reads as 0 and only warns: "x+1" succeeds with 1 and code 32. Domain errors,
// an unknown function and division by zero fail instead.
TEST_F(CVEXParserTest, WarningsOfAnEvaluation) {
  const struct {
    const char* formula;
    BOOL ok;
    double value;  // 99 is the caller's value before the call
    Warnings warnings;
  } cases[] = {
      {"x+1", TRUE, 1, {{32, "'x' nicht definiert"}}},
      {"sqrt(-4)", FALSE, 99, {{4, "Fehler in sqrt"}}},
      {"mod(5;0)", FALSE, 99, {{4, "Divide by zero in mod"}}},
      {"Sin(1)", FALSE, 99, {{16, "'Sin' nicht implementiert."}}},
      // A message recorded before a domain error stands alone; the error's own text is dropped.
      {"y + sqrt(-4)", FALSE, 99, {{32, "'y' nicht definiert"}}},
      {"1/0", FALSE, 99, {{64, "Division durch Null."}}},
  };
  // One parser runs every case, and each case expects only its own warnings, so each evaluation
  // replaces the warnings of the one before.
  CVEXParser parser;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    double value = 99;
    EXPECT_EQ(parser.Evaluate(c.formula, &value), c.ok);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(WarningsOf(parser), c.warnings);
  }
}

// A formula nested deeper than the evaluator follows fails like any broken formula.
TEST_F(CVEXParserTest, DeepNestingFailsWithAWarning) {
  CVEXParser parser;
  // 40000 opening and 40000 closing parentheses around a single 1.
  const std::string formula = std::string(40000, '(') + "1" + std::string(40000, ')');
  double value = 99;
  EXPECT_FALSE(parser.Evaluate(formula.c_str(), &value));
  EXPECT_EQ(value, 99);
  ASSERT_EQ(parser.warnings.GetSize(), 1);
  EXPECT_EQ(parser.warnings[0].code, 1024);
  // Only the first 28 characters of the message are compared.
  EXPECT_EQ(parser.warnings[0].text.Left(28), CString("Formel zu tief verschachtelt"));
}

TEST_F(CVEXParserTest, VariablesReplaceTheConstants) {
  CVEXParser parser;
  // A user variable named pi and one with short name e under a folder take the place of the
  // built-in constants: 3 × 2 = 6.
  parser.SetVariable("pi", "", "", 3);
  parser.SetVariable("Konstanten\\e", "", "", 2);
  EXPECT_EQ(ValueOf(parser, "pi*e"), 6);
}

TEST_F(CVEXParserTest, OverwriteWarningLastsUntilTheNextEvaluation) {
  CVEXParser parser;
  parser.SetVariable("Profil\\h", "Höhe", "cm", 20);
  // A change of 1e-9 counts as the same value and adds no warning; the change to 25 adds code 1,
  // with the value printed to two decimals.
  parser.SetVariable("Profil\\h", "Höhe", "cm", 20.000000001);
  EXPECT_EQ(WarningsOf(parser), Warnings{});

  parser.SetVariable("Profil\\h", "Höhe", "cm", 25);
  EXPECT_EQ(WarningsOf(parser), (Warnings{{1, "h wird überschrieben mit 25.00"}}));
  EXPECT_EQ(static_cast<unsigned char>(parser.warnings[0].text[7]), 0xFC);  // Windows-1252

  // The next evaluation clears the overwrite warning.
  EXPECT_EQ(ValueOf(parser, "h"), 25);
  EXPECT_EQ(WarningsOf(parser), Warnings{});
}

// One record per short name: a second path to the same name takes the record over.
TEST_F(CVEXParserTest, SameShortNameSharesOneRecord) {
  CVEXParser parser;
  parser.SetVariable("A\\x", "alt", "m", 1);
  // The second path takes over the record's full name, description, unit and value, and the change
  // adds an overwrite warning.
  parser.SetVariable("B\\x", "neu", "cm", 2);
  const Listing listing = SortedOf(parser);
  EXPECT_EQ(listing.fullNames, std::vector<std::string>{"B\\x"});
  EXPECT_EQ(listing.descriptions, std::vector<std::string>{"neu"});
  EXPECT_EQ(listing.units, std::vector<std::string>{"cm"});
  EXPECT_EQ(listing.values, std::vector<double>{2});
  EXPECT_EQ(WarningsOf(parser), (Warnings{{1, "x wird überschrieben mit 2.00"}}));
}

TEST_F(CVEXParserTest, ChildSeesParentVariables) {
  CVEXParser parent, child;
  // The parent link is set directly; the child finds b through it.
  child.parent = &parent;
  parent.SetVariable("b", "", "", 3);
  child.SetVariable("a", "", "", 2);
  EXPECT_EQ(ValueOf(child, "a*b"), 6);
  EXPECT_EQ(WarningsOf(child), Warnings{});
}

// Among equal short names the variable that sorts last by its packed text wins, wherever it
// lives, and the menu lists the first.
TEST_F(CVEXParserTest, EqualShortNamesAcrossParsers) {
  CVEXParser parent, child;
  child.parent = &parent;
  parent.SetVariable("B\\x", "", "", 2);
  child.SetVariable("A\\x", "", "", 1);
  // x resolves to the parent's B\x, worth 2, while the menu shows only the child's A\x, with an
  // empty unit, and records x as used.
  EXPECT_EQ(ValueOf(child, "x"), 2);
  CStringArray usedNames;
  EXPECT_EQ(MenuOf(child, usedNames), std::vector<std::string>{"A\\\t(x=1 )"});
  EXPECT_EQ(Strings(usedNames), std::vector<std::string>{"x"});

  // "|" (0x7C) sorts after "\" (0x5C), so A\x follows A\x\x, although a comparison of the full
  // names alone would put the shorter one first.
  CVEXParser parent2, child2;
  child2.parent = &parent2;
  parent2.SetVariable("A\\x\\x", "", "", 1);
  child2.SetVariable("A\\x", "", "", 2);
  EXPECT_EQ(ValueOf(child2, "x"), 2);
}

TEST_F(CVEXParserTest, SortedListingKeepsFieldsThatHoldBars) {
  CVEXParser parent, child;
  child.parent = &parent;
  parent.SetVariable("Profil\\q", "a|b", "kN|m", 7);
  // 0.1 + 0.2 is compared exactly, so the listing returns the stored double without rounding.
  parent.SetVariable("Profil\\h", "Höhe", "cm", 0.1 + 0.2);
  child.SetVariable("L", "Länge", "m", 3);

  const Listing listing = SortedOf(child);
  // Child and parent variables are merged and sorted by full name.
  EXPECT_EQ(listing.fullNames, (std::vector<std::string>{"L", "Profil\\h", "Profil\\q"}));
  EXPECT_EQ(listing.descriptions, (std::vector<std::string>{"Länge", "Höhe", "a|b"}));
  EXPECT_EQ(listing.units, (std::vector<std::string>{"m", "cm", "kN|m"}));
  EXPECT_EQ(listing.values, (std::vector<double>{3, 0.1 + 0.2, 7}));

  EXPECT_EQ(ValueOf(child, "q*2"), 14);
  EXPECT_EQ(WarningsOf(child), Warnings{});
}

TEST_F(CVEXParserTest, VariableMenuItems) {
  CVEXParser parser;
  parser.SetVariable("Profil\\Steg\\t", "Dicke", "cm", 1.5);
  parser.SetVariable("Profil\\b", "Breite", "cm", 10);
  parser.SetVariable("L", "Länge", "m", 3);
  CStringArray usedNames;
  usedNames.Add("b");
  // b is already in usedNames, so Profil\b is left out. Each item shows the folder path with the
  // description, then short name, value and unit, as with t under Profil\Steg; L and t are
  // appended to the names.
  EXPECT_EQ(MenuOf(parser, usedNames),
            (std::vector<std::string>{"Länge\t(L=3 m)", "Profil\\Steg\\Dicke\t(t=1.5 cm)"}));
  EXPECT_EQ(Strings(usedNames), (std::vector<std::string>{"b", "L", "t"}));
}

TEST_F(CVEXParserTest, FolderListings) {
  CVEXParser parser;
  parser.SetVariable("Profil\\Steg\\t", "Dicke", "cm", 1.5);
  parser.SetVariable("Profil\\h", "Höhe", "cm", 20);
  parser.SetVariable("Profil\\b", "Breite", "cm", 10);
  parser.SetVariable("L", "Länge", "m", 3);

  CStringArray items, keys;
  parser.ListVariableFolders(items, keys);
  // A variable at the root is listed as an item of its own, keyed by its name; folders are keyed
  // by path with a trailing backslash.
  EXPECT_EQ(Strings(keys), (std::vector<std::string>{"L", "Profil\\Steg\\", "Profil\\"}));
  EXPECT_EQ(Strings(items), (std::vector<std::string>{"Länge\t(L=3 m)", "Profil\\Steg", "Profil"}));

  CStringArray folderItems, names;
  names.Add("b");
  parser.ListFolderVariables("Profil\\", folderItems, names);
  EXPECT_EQ(Strings(folderItems), std::vector<std::string>{"Höhe\t(h=20 cm)"});
  EXPECT_EQ(Strings(names), (std::vector<std::string>{"b", "h"}));
}

TEST_F(CVEXParserTest, AssignmentAddsRecordsAndParent) {
  CVEXParser shared, source, target;
  source.parent = &shared;
  source.SetVariable("Profil\\h", "Höhe", "cm", 20);
  // Same short name as Profil\h, so this takes over that record with 30.
  source.SetVariable("h", "", "", 30);  // leaves a warning, which is not copied
  source.SetVariable("b", "", "", 4);
  target.SetVariable("Alt\\h", "", "", 1);
  target.SetVariable("c", "", "", 5);

  // The target keeps its own c, its Alt\h is replaced by the source's h, and the parent link comes
  // along; self-assignment changes nothing. 30 × 4 × 5 = 600.
  target = source;
  target = target;
  EXPECT_EQ(target.parent, &shared);
  EXPECT_EQ(WarningsOf(target), Warnings{});
  EXPECT_EQ(SortedOf(target).fullNames, (std::vector<std::string>{"b", "c", "h"}));
  EXPECT_EQ(ValueOf(target, "h*b*c"), 600);

  // The copies are the target's own.
  source.RemoveAllVariables();
  EXPECT_EQ(ValueOf(target, "h"), 30);
}

TEST_F(CVEXParserTest, RemoveAllVariablesKeepsWarnings) {
  CVEXParser parser;
  parser.SetVariable("h", "", "", 1);
  parser.SetVariable("h", "", "", 2);
  // Removing the variables leaves the overwrite warning in place.
  parser.RemoveAllVariables();
  EXPECT_EQ(WarningsOf(parser).size(), 1u);
  parser.SetVariable("h", "", "", 3);  // a new record, so no overwrite warning
  EXPECT_EQ(WarningsOf(parser).size(), 1u);
  EXPECT_EQ(ValueOf(parser, "h"), 3);
}

TEST_F(CVEXParserTest, DefaultParserIsOneObject) {
  CVEXParser& parser = GetDefaultParser();
  EXPECT_EQ(&parser, &GetDefaultParser());
  parser.SetVariable("Test\\k", "", "", 8);
  EXPECT_EQ(ValueOf(GetDefaultParser(), "k/2"), 4);
  // The variable is removed again, so later tests using the shared parser do not see k.
  parser.RemoveAllVariables();
}
