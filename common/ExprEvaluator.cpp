// CExprEvaluator: tokenizer and recursive-descent parser. The built-in functions, the angle unit
// and the random generator are in ExprFunctions.cpp.
#include "common/ExprEvaluator.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/ExprFunctions.h"

namespace {

// ASCII only, on unsigned bytes: every byte from 128 up is an illegal character, whatever the
// locale says about it.
bool IsDigit(unsigned char ch) {
  return ch >= '0' && ch <= '9';
}
bool IsLetter(unsigned char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
bool IsSpace(unsigned char ch) {
  // Tab, line feed, vertical tab, form feed and carriage return are the bytes from '\t' to '\r';
  // together with the blank, these are the separators the tokenizer skips.
  return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// The classic conversion of a whole number text; false when any of it is left over.
bool ConvertNumber(const std::string& text, double& value) {
  // std::from_chars takes no leading '+', so any sign is stepped over here and a '-' is applied
  // afterwards. ReadNumber always passes at least one character, so text[0] exists.
  size_t start = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error != std::errc() || end != last) return false;
  if (text[0] == '-') value = -value;
  return true;
}

// Maps the first character of a pair ending in '=' to its TokenKind: '<' to kLessEqual (63), '>'
// to kGreaterEqual, '=' to kEqual, '!' to kNotEqual, and '+', '-', '*', '/' to the four compound
// assignments. 0 means the character starts no such pair.
int TwoCharacterKind(char ch) {
  switch (ch) {
    case '!':
      return 66;
    case '*':
      return 71;
    case '+':
      return 69;
    case '-':
      return 70;
    case '/':
      return 72;
    case '<':
      return 63;
    case '=':
      return 65;
    case '>':
      return 64;
    default:
      return 0;
  }
}

}  // namespace

// Both names are ordinary entries of m_variables, so a formula can assign to them as to any other
// name.
CExprEvaluator::CExprEvaluator(LPCTSTR expression) : m_strExpression(expression) {
  m_variables["pi"] = 3.141592653589793;
  m_variables["e"] = 2.718281828459045;
}

double CExprEvaluator::Evaluate() {
  return Run();
}

double CExprEvaluator::EvaluateText(LPCTSTR text) {
  m_strExpression = text;
  m_nPos = 0;
  // The variables and messages of earlier texts stay, but the token state starts fresh, so a kEnd
  // left from the previous text is not taken as a read past the new text's end.
  m_nTokenKind = kNone;
  return Run();
}

double CExprEvaluator::Run() {
  double value = ParseSequence(TRUE);
  // Any token left after the top-level sequence is quoted from its start to the end of the text:
  // for "2 3" the rest is "3", and for "(1))" it is ")".
  if (m_nTokenKind != kEnd) {
    CString rest = m_strExpression.Mid(m_nTokenStart);
    Fail(kTrailingText, "Unerwartete Zeichen: " + rest,
         "Unexpected text at end of expression: " + rest);
  }
  return value;
}

void CExprEvaluator::AddMessage(int code, const CString& message) {
  // The two arrays are filled together, so a message and its code share an index.
  m_messages.Add(message);
  m_codes.Add(code);
}

void CExprEvaluator::Fail(int code, const CString& message, const CString& text) {
  // The German message is recorded before the throw, so a caller that catches the exception still
  // finds it in m_messages.
  AddMessage(code, message);
  throw CExprEvaluatorException(text);
}

// --- tokenizer --------------------------------------------------------------------------------

void CExprEvaluator::Tokenize(BOOL operandExpected) {
  const std::string& text = m_strExpression.str();
  const int length = static_cast<int>(text.size());
  m_strToken.Empty();
  while (m_nPos < length && IsSpace(text[m_nPos])) ++m_nPos;
  // The token's first character after the blanks; Run quotes trailing text from here.
  m_nTokenStart = m_nPos;

  if (m_nPos >= length) {
    // A second read after the end means the parser wanted more than the text holds. The first read
    // only yields kEnd, whose text then shows in an unexpected-token message.
    if (m_nTokenKind == kEnd)
      Fail(kUnexpectedEnd, "Unerwartetes Ende der Formel", "Unexpected end of expression.");
    m_nTokenKind = kEnd;
    m_strToken = "<end of expression>";
    return;
  }

  const char ch = text[m_nPos];
  const char next = m_nPos + 1 < length ? text[m_nPos + 1] : '\0';
  // In operand position a sign joins the number it stands before.
  if ((operandExpected && (ch == '+' || ch == '-') && IsDigit(next)) || IsDigit(ch)) {
    // After an operator an operand is expected, so in "2*-3" the "-3" is one literal, while in
    // "2-3" the '-' stays an operator. A leading "-2^2" is therefore pow(-2, 2) = 4.
    ReadNumber();
    return;
  }
  // Pairs are tried before single characters, so "<=" is one kLessEqual token and not '<' followed
  // by '='.
  if (next == '=' && TwoCharacterKind(ch) != 0) {
    m_nTokenKind = TwoCharacterKind(ch);
    m_strToken = m_strExpression.Mid(m_nPos, 2);
    m_nPos += 2;
    return;
  }
  // The '\0' test is needed because strchr also finds the terminator of its set. A single
  // character's kind is its unsigned byte value, which Expect and the parsers compare against.
  if (ch != '\0' && std::strchr("!()*+-/;<=>^", ch) != nullptr) {
    m_nTokenKind = static_cast<unsigned char>(ch);
    m_strToken = CString(ch);
    ++m_nPos;
    return;
  }
  // A lone '&' or '|' matches nothing here and ends as an illegal character.
  if ((ch == '&' || ch == '|') && next == ch) {
    m_nTokenKind = ch == '&' ? kAnd : kOr;
    m_strToken = m_strExpression.Mid(m_nPos, 2);
    m_nPos += 2;
    return;
  }
  if (IsLetter(ch)) {
    // A name starts with an ASCII letter and goes on over letters, digits and '_': "x_1" is one
    // name, while "_x" fails at the '_'.
    int end = m_nPos + 1;
    while (end < length && (IsLetter(text[end]) || IsDigit(text[end]) || text[end] == '_')) ++end;
    m_nTokenKind = kName;
    m_strToken = m_strExpression.Mid(m_nPos, end - m_nPos);
    m_nPos = end;
    return;
  }

  const unsigned char byte = static_cast<unsigned char>(ch);
  // Control characters are quoted by their decimal code, as they would not show in the message;
  // every other unmatched byte is quoted as it is.
  if (byte < 32) {
    CString code;
    code.Format("%d", byte);
    Fail(kIllegalCharacter, "Unerlaubtes Zeichen (ASCII " + code + ")",
         "Unexpected character (decimal " + code + ")");
  }
  Fail(kIllegalCharacter, "Unerlaubtes Zeichen ('" + CString(ch) + "')",
       "Unexpected character: " + CString(ch));
}

void CExprEvaluator::ReadNumber() {
  const std::string& text = m_strExpression.str();
  const int length = static_cast<int>(text.size());
  int end = m_nPos;
  // Digits and dots are taken greedily, so ConvertNumber judges the whole run.
  if (text[end] == '+' || text[end] == '-') ++end;
  while (end < length && (IsDigit(text[end]) || text[end] == '.')) ++end;
  // The exponent is taken with its sign and digits, so "2e-3" is one literal worth 0.002.
  if (end < length && (text[end] == 'e' || text[end] == 'E')) {
    ++end;
    if (end < length && (text[end] == '+' || text[end] == '-')) ++end;
    while (end < length && IsDigit(text[end])) ++end;
  }
  m_nTokenKind = kNumber;
  m_strToken = m_strExpression.Mid(m_nPos, end - m_nPos);
  m_nPos = end;
  // "1.2.3" is one malformed number, and "1e" (from a normalised "1e-5") fails rather than
  // reading as 1 followed by the name e.
  if (!ConvertNumber(m_strToken.str(), m_dNumber))
    Fail(kBadNumber, "Fehlerhaftes Zahlenformat: '" + m_strToken + "'",
         "Bad numeric literal: " + m_strToken);
}

void CExprEvaluator::Expect(char ch) {
  // Only checks the current token and never consumes it; callers read past it themselves, which
  // lets CallFunction expect either ';' or ')'.
  if (m_nTokenKind != static_cast<unsigned char>(ch))
    Fail(kExpected, "'" + CString(ch) + "' erwartet.", "'" + CString(ch) + "' expected.");
}

// --- grammar, loosest binding first -------------------------------------------------------------

double CExprEvaluator::ParseSequence(BOOL readFirst) {
  // Each part is evaluated in order and the last value is kept: "x = 2; x * 3" gives 6 and leaves
  // x at 2.
  double value = ParseLogical(readFirst);
  while (m_nTokenKind == ';') value = ParseLogical(TRUE);
  return value;
}

// Both operands are always evaluated; a NaN is true.
double CExprEvaluator::ParseLogical(BOOL readFirst) {
  // && and || share one level and group from the left: "1 || 0 && 0" is (1 || 0) && 0 = 0. As both
  // sides are computed, "0 && (x = 5)" still sets x.
  double value = ParseRelational(readFirst);
  for (;;) {
    const int op = m_nTokenKind;
    if (op != kAnd && op != kOr) return value;
    const double right = ParseRelational(TRUE);
    const bool result =
        op == kAnd ? (value != 0.0 && right != 0.0) : (value != 0.0 || right != 0.0);
    value = result ? 1.0 : 0.0;
  }
}

double CExprEvaluator::ParseRelational(BOOL readFirst) {
  double value = ParseAdditive(readFirst);
  for (;;) {
    const int op = m_nTokenKind;
    if (op != '<' && op != '>' && op != kLessEqual && op != kGreaterEqual && op != kEqual &&
        op != kNotEqual)
      return value;
    // Comparisons chain from the left on 0/1 results: "3 > 2 > 1" is (3 > 2) > 1, which is 1 > 1 =
    // 0. Any comparison with a NaN is false except !=.
    const double right = ParseAdditive(TRUE);
    bool result = false;
    switch (op) {
      case '<':
        result = value < right;
        break;
      case '>':
        result = value > right;
        break;
      case kLessEqual:
        result = value <= right;
        break;
      case kGreaterEqual:
        result = value >= right;
        break;
      case kEqual:
        result = value == right;
        break;
      default:
        result = value != right;
        break;
    }
    value = result ? 1.0 : 0.0;
  }
}

double CExprEvaluator::ParseAdditive(BOOL readFirst) {
  double value = ParseTerm(readFirst);
  for (;;) {
    if (m_nTokenKind == '+') {
      value += ParseTerm(TRUE);
    } else if (m_nTokenKind == '-') {
      value -= ParseTerm(TRUE);
    } else {
      return value;
    }
  }
}

double CExprEvaluator::ParseTerm(BOOL readFirst) {
  double value = ParsePower(readFirst);
  for (;;) {
    if (m_nTokenKind == '*') {
      value *= ParsePower(TRUE);
    } else if (m_nTokenKind == '/') {
      const double divisor = ParsePower(TRUE);
      // The divisor is tested before dividing, so "1/0" fails rather than giving infinity, while a
      // divisor such as 1e-300 passes.
      if (divisor == 0.0) Fail(kDivisionByZero, "Division durch Null.", "Divide by zero");
      value /= divisor;
    } else {
      return value;
    }
  }
}

double CExprEvaluator::ParsePower(BOOL readFirst) {
  double value = ParsePrimary(readFirst);
  while (m_nTokenKind == '^') value = std::pow(value, ParsePrimary(TRUE));
  return value;
}

double CExprEvaluator::ParsePrimary(BOOL readFirst) {
  // Every way of nesting passes here; a text nested deeper would exhaust the stack.
  if (m_nDepth >= kMaxDepth) {
    CString levels;
    levels.Format("%d", kMaxDepth);
    Fail(kTooDeep, "Formel zu tief verschachtelt (mehr als " + levels + " Ebenen)",
         "Expression nested too deeply (more than " + levels + " levels)");
  }
  // The destructor also lowers the count when Fail throws, so m_nDepth is back at 0 for the next
  // EvaluateText.
  struct DepthLevel {
    int& depth;
    explicit DepthLevel(int& d) : depth(++d) {}
    ~DepthLevel() { --depth; }
  } level(m_nDepth);
  if (readFirst) Tokenize(TRUE);
  switch (m_nTokenKind) {
    case kNumber: {
      const double value = m_dNumber;
      Tokenize(FALSE);
      return value;
    }
    case kName: {
      const CString name = m_strToken;
      Tokenize(FALSE);
      // A '(' right after the name makes a call; anything else reads or assigns a variable, so
      // "sin" alone is an undefined variable worth 0.
      return m_nTokenKind == '(' ? CallFunction(name) : UseVariable(name);
    }
    case '!':
      // '!' takes only a primary: "!x + 1" is (!x) + 1, and any non-zero value, NaN included,
      // gives 0.
      return ParsePrimary(TRUE) == 0.0 ? 1.0 : 0.0;
    case '(': {
      const double value = ParseSequence(TRUE);
      Expect(')');
      Tokenize(FALSE);
      return value;
    }
    case '-':
      // Unlike a sign joined to a literal, this minus covers a whole power: "-x^2" with x = 2 is
      // -4.
      return -ParsePower(TRUE);
    default:
      Fail(kUnexpectedToken, "Unerwartetes Symbol: " + m_strToken,
           "Unexpected token: " + m_strToken);
  }
}

double CExprEvaluator::CallFunction(const CString& name) {
  const ExprFunction* function = FindExprFunction(name.str());
  // The name is looked up before any argument is read, so an unknown function fails at its name.
  if (function == nullptr)
    Fail(kUnknownFunction, "'" + name + "' nicht implementiert.",
         "Function '" + name + "' not implemented.");
  double arguments[3] = {};
  for (int i = 0; i < function->arity; ++i) {
    // Arguments are parsed at the logical level, so ';' separates them instead of forming a
    // sequence: "max(1; 2)" reads 1, expects ';', reads 2, expects ')'.
    arguments[i] = ParseLogical(TRUE);
    Expect(i + 1 < function->arity ? ';' : ')');
  }
  // Expect left the ')' current; this steps past it.
  Tokenize(FALSE);
  return function->Call(arguments);
}

double CExprEvaluator::UseVariable(const CString& name) {
  // An unknown name is created as 0 after a message, so "n += 2" on a new n yields 2 and adds a
  // kUndefinedVariable entry.
  if (m_variables.find(name) == m_variables.end()) {
    AddMessage(kUndefinedVariable, "'" + name + "' nicht definiert");
    m_variables[name] = 0.0;
  }
  const int op = m_nTokenKind;
  if (op != '=' && op != kAddAssign && op != kSubtractAssign && op != kMultiplyAssign &&
      op != kDivideAssign)
    return m_variables[name];

  // The right side goes through ParseLogical, which can reach UseVariable again, so assignments
  // group from the right: "a = b = 3" sets both to 3.
  const double right = ParseLogical(TRUE);
  double& value = m_variables[name];
  switch (op) {
    case '=':
      value = right;
      break;
    case kAddAssign:
      value += right;
      break;
    case kSubtractAssign:
      value -= right;
      break;
    case kMultiplyAssign:
      value *= right;
      break;
    default:
      // The divisor is tested before the variable changes, so a failing "/=" leaves the variable
      // as it was.
      if (right == 0.0) Fail(kDivisionByZero, "Division durch Null.", "Divide by zero");
      value /= right;
      break;
  }
  return value;
}
