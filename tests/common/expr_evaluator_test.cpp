/*
 * Checks the formula evaluator from text to value: parsing and precedence, variables shared with
 * the caller, the codes and German messages collected in m_codes and m_messages, the English text
 * of the thrown CExprEvaluatorException, built-in functions, random draws and the nesting limit.
 * Most tests are tables run through a fresh evaluator per row, so assignments never leak from one
 * row to the next. Eval wraps one throwaway evaluation, Codes copies the code array for
 * comparison, and ThrownText turns a throw into its text, so a single assertion covers both the
 * value path and the failure path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/ExprEvaluator.h"
#include "tests/support/repeated_text.h"
#include "tests/support/temp_env.h"

namespace {

// Fresh registry folder, so the angle unit is radians and nothing reads the user's settings.
class CExprEvaluatorTest : public TempEnvTest {};

// A temporary evaluator per call, so names a formula assigns are gone afterwards and each call
// starts with an empty variable table.
double Eval(const char* text) {
  return CExprEvaluator(text).Evaluate();
}

// Copying into std::vector lets EXPECT_EQ compare against a braced list and print both sides on
// failure.
std::vector<int> Codes(const CExprEvaluator& evaluator) {
  std::vector<int> codes;
  for (int i = 0; i < evaluator.m_codes.GetSize(); ++i) codes.push_back(evaluator.m_codes[i]);
  return codes;
}

// The thrown English text, or "no exception".
std::string ThrownText(CExprEvaluator& evaluator) {
  // Only CExprEvaluatorException is turned into text; any other exception escapes and fails the
  // test.
  try {
    evaluator.Evaluate();
  } catch (const CExprEvaluatorException& e) {
    return e.GetText().str();
  }
  return "no exception";
}

// Marks rows expected to fail; those rows are found with std::isnan, because a NaN never compares
// equal, not even to itself.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The table fixes precedence and grouping by example: "2^3^2" is 64, so powers group from the left
// as (2^3)^2; "3>2>1" is (3>2)>1, that is 1>1, so 0; " - 2^2" gives -4 because a separated minus
// is applied after the power, while "-2^2" squares the literal -2; "a = 4; a += 2; a *= 3; a -= 1;
// a /= 2" steps through 6, 18, 17 and 8.5, and the last part of a sequence is its value.
TEST_F(CExprEvaluatorTest, GrammarOnNormalisedText) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"2^3^2", 64},
      {" - 2^2", -4},
      {"-2^2", 4},   // the sign joins the number in operand position
      {"2 -3", -1},  // after an operand a sign is an operator
      {"2 - -3", 5},
      {"2 * - 3", -6},
      {"!0", 1},
      {"!2^2", 0},
      {"!!5", 1},
      {"3>2>1", 0},
      {"1 < 2 < 3", 1},
      {"1 + 2 * 3", 7},
      {"7 - 2 - 1", 4},
      {"8 / 4 / 2", 1},
      {"(1 + 2) * 3", 9},
      {"(1; 2) + 1", 3},
      {"a=2; a*3", 6},
      {"a=b=3; a+b", 6},
      {"a = 4; a += 2; a *= 3; a -= 1; a /= 2", 8.5},
      {"a = 1; a == 1", 1},
      {"x_1 = 5; x_1", 5},
      {"2 <= 2", 1},
      {"2 >= 3", 0},
      {"2 != 3", 1},
      {"1 && 0 || 1", 1},
      {"0 || 0", 0},
      {"1.5e3 + 1e+2 + 2E-1", 1600.2},
      {"1. + 0.5", 1.5},
      {"\t7\r\n", 7},
      {"pi", 3.141592653589793},
      {"e", 2.718281828459045},
      // A NaN is true, and unequal to everything.
      {"!arcosh(0)", 0},
      {"arcosh(0) && 1", 1},
      {"if(arcosh(0);1;2)", 1},
      {"arcosh(0) != arcosh(0)", 1},
      {"arcosh(0) == arcosh(0)", 0},
      {"arcosh(0) < 1", 0},
  };
  // Each row gets its own evaluator, so a name assigned in one row is undefined in the next.
  for (const auto& c : cases) {
    CExprEvaluator evaluator(c.text);
    EXPECT_DOUBLE_EQ(c.expected, evaluator.Evaluate()) << c.text;
  }
}

// Values put into m_variables before Evaluate are read by name: 20 * 0.5 + 3 = 13, with the
// caller's pi taking the place of the built-in constant.
TEST_F(CExprEvaluatorTest, VariablesOfTheDriverAndOfTheFormula) {
  CExprEvaluator evaluator("h * b + pi");
  evaluator.m_variables["h"] = 20;
  evaluator.m_variables["b"] = 0.5;
  evaluator.m_variables["pi"] = 3;  // the driver may replace the constants
  EXPECT_EQ(13, evaluator.Evaluate());
  EXPECT_EQ(0, evaluator.m_messages.GetSize());

  // EvaluateText goes on with the same table.
  EXPECT_EQ(5, evaluator.EvaluateText("c = 5"));
  // c still holds 5 from the previous EvaluateText, so the result is 5 * 2 = 10.
  EXPECT_EQ(10, evaluator.EvaluateText("c * 2"));
  // H is not h, so it reads as 0 and the comparison with 0 is true.
  EXPECT_EQ(1, evaluator.EvaluateText("H == 0"));  // names are case-sensitive
  // A name is looked up before its assignment, so a new one is reported as well.
  EXPECT_EQ((std::vector<int>{32, 32}), Codes(evaluator));
  // The first message belongs to c, reported when "c = 5" looked it up; this second one belongs to
  // H.
  EXPECT_EQ(CString("'H' nicht definiert"), evaluator.m_messages[1]);

  // A formula's own assignments vanish with its evaluator.
  CExprEvaluator fresh("c");
  // c was assigned only in the other evaluator's table, so here it is undefined and counts as 0.
  EXPECT_EQ(0, fresh.Evaluate());
}

TEST_F(CExprEvaluatorTest, AnUndefinedNameIsZeroWithAMessageAndNoThrow) {
  CExprEvaluator evaluator("x + 1");
  // x counts as 0, so x + 1 is 1; the failure is only recorded as one code and one message, and
  // Evaluate returns normally.
  EXPECT_EQ(1, evaluator.Evaluate());
  EXPECT_EQ(std::vector<int>{32}, Codes(evaluator));
  ASSERT_EQ(1, evaluator.m_messages.GetSize());
  EXPECT_EQ(CString("'x' nicht definiert"), evaluator.m_messages[0]);
}

// Each row pins the English exception text, the whole code list and the last German message.
// "if(0;1/0;2)" fails although the condition selects 2, so the division in the other branch is
// still evaluated; "y /= 0" first records the undefined y and then the division; "max(1;2;3)"
// fails at the third argument; "1e - 5" fails because the exponent digits must follow the e
// directly; "-1e400" shows the sign taken into the literal and an out-of-range literal reported as
// a bad format.
TEST_F(CExprEvaluatorTest, ErrorsGiveCodeGermanMessageAndEnglishText) {
  const struct {
    const char* text;
    std::vector<int> codes;
    const char* message;  // the last German message
    const char* thrown;
  } cases[] = {
      {"if(0;1/0;2)", {64}, "Division durch Null.", "Divide by zero"},
      {"y /= 0", {32, 64}, "Division durch Null.", "Divide by zero"},
      {"max(1;2;3)", {512}, "')' erwartet.", "')' expected."},
      {"max(1)", {512}, "';' erwartet.", "';' expected."},
      {"(1 + 2", {512}, "')' erwartet.", "')' expected."},
      {"Sin(1)", {16}, "'Sin' nicht implementiert.", "Function 'Sin' not implemented."},
      {"2 3", {256}, "Unerwartete Zeichen: 3", "Unexpected text at end of expression: 3"},
      {"1 + 2 ) * 4",
       {256},
       "Unerwartete Zeichen: ) * 4",
       "Unexpected text at end of expression: ) * 4"},
      {"",
       {128},
       "Unerwartetes Symbol: <end of expression>",
       "Unexpected token: <end of expression>"},
      {"1 +",
       {128},
       "Unerwartetes Symbol: <end of expression>",
       "Unexpected token: <end of expression>"},
      {"* 2", {128}, "Unerwartetes Symbol: *", "Unexpected token: *"},
      {"+ 2", {128}, "Unerwartetes Symbol: +", "Unexpected token: +"},
      {"1 & 2", {8}, "Unerlaubtes Zeichen ('&')", "Unexpected character: &"},
      {"1 | 2", {8}, "Unerlaubtes Zeichen ('|')", "Unexpected character: |"},
      {"1\x01", {8}, "Unerlaubtes Zeichen (ASCII 1)", "Unexpected character (decimal 1)"},
      {"a . 5", {8}, "Unerlaubtes Zeichen ('.')", "Unexpected character: ."},
      {"_a", {8}, "Unerlaubtes Zeichen ('_')", "Unexpected character: _"},
      {"2 * Länge", {8}, "Unerlaubtes Zeichen ('ä')", "Unexpected character: ä"},
      {"1.2.3", {4}, "Fehlerhaftes Zahlenformat: '1.2.3'", "Bad numeric literal: 1.2.3"},
      {"1e", {4}, "Fehlerhaftes Zahlenformat: '1e'", "Bad numeric literal: 1e"},
      {"1e - 5", {4}, "Fehlerhaftes Zahlenformat: '1e'", "Bad numeric literal: 1e"},
      {"2 * -1e400", {4}, "Fehlerhaftes Zahlenformat: '-1e400'", "Bad numeric literal: -1e400"},
  };
  for (const auto& c : cases) {
    CExprEvaluator evaluator(c.text);
    EXPECT_EQ(c.thrown, ThrownText(evaluator)) << c.text;
    EXPECT_EQ(c.codes, Codes(evaluator)) << c.text;
    // Asserting the count first keeps the GetUpperBound index valid; with no messages it would be
    // -1.
    ASSERT_EQ(static_cast<int>(c.codes.size()), evaluator.m_messages.GetSize()) << c.text;
    EXPECT_EQ(CString(c.message), evaluator.m_messages[evaluator.m_messages.GetUpperBound()])
        << c.text;
  }
}

TEST_F(CExprEvaluatorTest, ReadingPastTheEndIsTheUnexpectedEnd) {
  CExprEvaluator evaluator("1");
  EXPECT_EQ(1, evaluator.Evaluate());
  // The second Evaluate on the same evaluator reads on from where the first stopped, already at
  // the end, so it throws; the first call left no message, so this one sits at index 0.
  EXPECT_EQ("Unexpected end of expression.", ThrownText(evaluator));
  EXPECT_EQ(std::vector<int>{2}, Codes(evaluator));
  EXPECT_EQ(CString("Unerwartetes Ende der Formel"), evaluator.m_messages[0]);
}

// A domain error throws only its own text, in the language shown, and adds neither a code nor a
// message; mod by zero has a text of its own.
TEST_F(CExprEvaluatorTest, DomainErrorsThrowTheirTextAlone) {
  const struct {
    const char* text;
    const char* thrown;
  } cases[] = {
      {"sqrt(-1)", "Fehler in sqrt"},   {"log(-1)", "Fehler in log"},
      {"log10(-1)", "Fehler in log10"}, {"asin(2)", "Fehler in asin"},
      {"acos(-2)", "Fehler in acos"},   {"mod(5;0)", "Divide by zero in mod"},
  };
  for (const auto& c : cases) {
    CExprEvaluator evaluator(c.text);
    EXPECT_EQ(c.thrown, ThrownText(evaluator)) << c.text;
    EXPECT_EQ(0, evaluator.m_messages.GetSize()) << c.text;
  }
  // A message found before stays.
  CExprEvaluator evaluator("x + sqrt(-4)");
  // The undefined x is reported before sqrt fails, and that earlier code stays as the only one.
  EXPECT_EQ("Fehler in sqrt", ThrownText(evaluator));
  EXPECT_EQ(std::vector<int>{32}, Codes(evaluator));
}

// int truncates toward zero and gives -2147483648 for anything outside the int range and for NaN;
// mod keeps the dividend's sign, so mod(-5;3) is -2; roll(2;0) returns the count 2; roll(0;6),
// roll(3e9;6) and rand of 0, 1 or 3e9 give 0; percent gives 0 at 0 and 1 from 100 upward.
TEST_F(CExprEvaluatorTest, BuiltInValues) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"log(0)", -std::numeric_limits<double>::infinity()},
      {"mod(5.5;2)", 1.5},
      {"mod(-5;3)", -2},
      {"int(-2.7)", -2},
      {"int(2147483647.9)", 2147483647},
      {"int(-2147483648.5)", -2147483648.0},
      {"int(3e9)", -2147483648.0},
      {"int(-3e9)", -2147483648.0},
      {"int(arcosh(0))", -2147483648.0},
      {"min(2;1)", 1},
      {"max(1;2)", 2},
      {"pow(2;10)", 1024},
      {"abs(-3)", 3},
      {"ceil(1.2)", 2},
      {"floor(-1.2)", -2},
      {"exp(1)", 2.718281828459045},
      {"cosh(0)", 1},
      {"sqrt(16)", 4},
      {"log10(1000)", 3},
      {"rad(180)", 3.141592653589793},
      {"grad(pi)", 180},
      {"acot(0)", 1.5707963267948966},
      {"cot(0)", std::numeric_limits<double>::infinity()},
      {"artanh(1)", std::numeric_limits<double>::infinity()},
      {"if(0;1;2)", 2},
      {"roll(2;0)", 2},
      {"roll(0;6)", 0},
      {"roll(3e9;6)", 0},
      {"rand(0)", 0},
      {"rand(1)", 0},
      {"rand(3e9)", 0},
      {"percent(0)", 0},
      {"percent(100)", 1},
      {"percent(250)", 1},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.expected, Eval(c.text)) << c.text;
  // A NaN as first argument comes back; as second, the first does.
  EXPECT_TRUE(std::isnan(Eval("min(arcosh(0);1)")));
  EXPECT_TRUE(std::isnan(Eval("max(arcosh(0);1)")));
  EXPECT_EQ(1, Eval("min(1;arcosh(0))"));
  EXPECT_EQ(1, Eval("max(1;arcosh(0))"));
}

TEST_F(CExprEvaluatorTest, InverseHyperbolicFunctions) {
  // Expected values from python3's math.acosh, asinh and atanh.
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"arcosh(1.5)", 0.9624236501192069}, {"arcosh(10)", 2.993222846126381},
      {"arsinh(-2)", -1.4436354751788103}, {"arsinh(0.5)", 0.48121182505960347},
      {"artanh(0.5)", 0.5493061443340548}, {"artanh(-0.9)", -1.4722194895832204},
      {"arcoth(3)", 0.34657359027997264},  // atanh(1/3)
  };
  // The tolerance is relative, 1e-14 times the expected value, so about 3e-14 for arcosh(10).
  for (const auto& c : cases)
    EXPECT_NEAR(c.expected, Eval(c.text), 1e-14 * std::fabs(c.expected)) << c.text;
  // Below 1 arcosh has no real value, so a NaN comes back rather than an exception.
  EXPECT_TRUE(std::isnan(Eval("arcosh(0.5)")));
}

TEST_F(CExprEvaluatorTest, DayNumbers) {
  // Arguments are day;month;year; 1 January 2000 is day 109514, and the table below is compared as
  // offsets from it.
  EXPECT_EQ(109514, Eval("ndate(1;1;2000)"));
  // Days from 1 January 2000, from python3's datetime.date.toordinal.
  const struct {
    const char* text;
    double days;
  } cases[] = {
      {"ndate(1;3;2000)", 60},   {"ndate(29;2;2000)", 59},    {"ndate(31;12;1999)", -1},
      {"ndate(1;1;2024)", 8766}, {"ndate(15;8;2099)", 36386}, {"ndate(1;3;1901)", -36100},
  };
  // ndate(29;2;2000) is 59, so 2000 counts as a leap year, and dates before 2000 give negative
  // offsets.
  for (const auto& c : cases) EXPECT_EQ(c.days, Eval(c.text) - 109514) << c.text;
}

TEST_F(CExprEvaluatorTest, RandomFunctionsStayInTheirRange) {
  for (int i = 0; i < 200; ++i) {
    // roll(3;6) must be a whole number from 3 to 18, that is from 3 times 1 up to 3 times 6.
    double roll = Eval("roll(3;6)");
    EXPECT_TRUE(roll >= 3 && roll <= 18 && roll == std::floor(roll)) << roll;
    double rand = Eval("rand(10)");
    EXPECT_TRUE(rand >= 0 && rand <= 9) << rand;
    double percent = Eval("percent(50)");
    EXPECT_TRUE(percent == 0 || percent == 1) << percent;
  }
  int lowest = 32767, highest = 0;
  for (int i = 0; i < 2000; ++i) {
    // Draw stays in 0 to 32767, and over 2000 draws the spread must exceed half that range.
    int draw = CExprEvaluator::Draw();
    lowest = std::min(lowest, draw);
    highest = std::max(highest, draw);
  }
  EXPECT_GE(lowest, 0);
  EXPECT_LE(highest, 32767);
  EXPECT_GT(highest - lowest, 16384);  // spread over the range, not stuck
  EXPECT_EQ(4, CExprEvaluator::RollInt(4, 0));
  // A negative count rolls 0, and percent of INT_MIN is 0.
  EXPECT_EQ(0, CExprEvaluator::RollInt(-1, 6));
  EXPECT_EQ(0, CExprEvaluator::PercentInt(INT_MIN));
}

TEST_F(CExprEvaluatorTest, EveryBuiltInNameIsKnownAndCaseSensitive) {
  const char* one[] = {"abs",    "acos",   "asin", "atan",  "acot",    "arcosh", "arsinh",
                       "artanh", "arcoth", "ceil", "cos",   "cosh",    "cot",    "coth",
                       "exp",    "floor",  "log",  "log10", "sin",     "sinh",   "tan",
                       "tanh",   "sqrt",   "int",  "rand",  "percent", "rad",    "grad"};
  // Each one-argument built-in must evaluate at 0.5 without throwing, and the same name with a
  // capital first letter must fail with code 16 alone.
  for (const char* name : one) {
    CExprEvaluator evaluator((std::string(name) + "(0.5)").c_str());
    EXPECT_EQ("no exception", ThrownText(evaluator)) << name;
    CExprEvaluator capital(
        (std::string(1, char(std::toupper(name[0]))) + (name + 1) + "(0.5)").c_str());
    // The comma operator runs ThrownText first, so the codes are read after the evaluation.
    EXPECT_EQ(std::vector<int>{16}, (ThrownText(capital), Codes(capital))) << name;
  }
  for (const char* name : {"min", "max", "mod", "pow", "roll"}) {
    CExprEvaluator evaluator((std::string(name) + "(3;2)").c_str());
    EXPECT_EQ("no exception", ThrownText(evaluator)) << name;
  }
  // 1;2;2000 suits both names: if gets a true condition, and ndate reads it as 1 February 2000.
  for (const char* name : {"if", "ndate"}) {
    CExprEvaluator evaluator((std::string(name) + "(1;2;2000)").c_str());
    EXPECT_EQ("no exception", ThrownText(evaluator)) << name;
  }
}

// Each way of nesting costs stack; a text from a file or the clipboard may nest far deeper than
// any formula. Up to the limit it evaluates, beyond it fails with a message and a code.
TEST_F(CExprEvaluatorTest, NestingStopsAtTheLimitWithAMessage) {
  const int limit = CExprEvaluator::kMaxDepth;
  // Each " - (" opens two levels, the minus and the parenthesis, so pairs stays within limit - 1
  // levels; were kMaxDepth 9, pairs would be 4, using 8 levels.
  const int pairs = (limit - 1) / 2;  // " - (" is two levels
  const struct {
    const char* label;
    std::string text;
    double value;  // NaN: fails as nested too deeply
  } cases[] = {
      {"parentheses at the limit", Repeated("(", limit - 1) + "1" + Repeated(")", limit - 1), 1},
      {"parentheses one beyond", Repeated("(", limit) + "1" + Repeated(")", limit), kNaN},
      {"signs and parentheses at the limit", Repeated(" - (", pairs) + "2" + Repeated(")", pairs),
       pairs % 2 == 0 ? 2.0 : -2.0},
      {"40000 parentheses", Repeated("(", 40000) + "1" + Repeated(")", 40000), kNaN},
      {"unclosed parentheses", Repeated("(", 100000), kNaN},
      {"20000 negated parentheses", Repeated(" - (", 20000) + "1" + Repeated(")", 20000), kNaN},
      {"80000 nots", Repeated("!", 80000) + "1", kNaN},
      {"nested function calls", Repeated("abs(", 50000) + "1" + Repeated(")", 50000), kNaN},
      {"nested arguments", Repeated("max(1;", 50000) + "1" + Repeated(")", 50000), kNaN},
      {"chained assignments", Repeated("a = ", 50000) + "1", kNaN},
      {"chained signed powers", std::string("2").append(Repeated("^ - 2", 50000)), kNaN},
  };
  // Rows with a value must evaluate; all others must fail with the same depth message, whether the
  // nesting comes from parentheses, signs, nots, calls, arguments, assignments or powers, closed
  // or not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CExprEvaluator evaluator(c.text.c_str());
    if (!std::isnan(c.value)) {
      EXPECT_EQ(c.value, evaluator.Evaluate());
      continue;
    }
    const std::string levels = std::to_string(limit);
    EXPECT_EQ("Expression nested too deeply (more than " + levels + " levels)",
              ThrownText(evaluator));
    // An undefined name met on the way keeps its message before.
    ASSERT_FALSE(Codes(evaluator).empty());
    // Only the last code must be kTooDeep; chained assignments, for one, record the undefined a
    // before it.
    EXPECT_EQ(CExprEvaluator::kTooDeep, Codes(evaluator).back());
    EXPECT_EQ(CString(("Formel zu tief verschachtelt (mehr als " + levels + " Ebenen)").c_str()),
              evaluator.m_messages[evaluator.m_messages.GetUpperBound()]);
  }
  // The evaluator stays usable: the levels of the failed text are given back.
  CExprEvaluator evaluator((Repeated("(", limit) + "1").c_str());
  ThrownText(evaluator);
  EXPECT_EQ(7, evaluator.EvaluateText("(((7)))"));
}
