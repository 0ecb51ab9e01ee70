// CExprEvaluator: computes one formula text while it parses it (recursive descent, no tree),
// over a table of named values that lives for one evaluation.
//
// A problem is reported twice: a German message with its code goes into m_messages and
// m_codes, and the evaluation ends with a CExprEvaluatorException that carries the English
// text. An undefined name is the one problem that only adds a message (code 32) and goes on with
// the value 0. The domain errors of the built-in functions ("Fehler in sqrt", ...) are thrown
// with their text alone and add no message.
#pragma once

#include <map>

#include "platform/base/afx.h"

class CExprEvaluatorException : public CException {
 public:
  explicit CExprEvaluatorException(const CString& text) : m_strText(text) {}
  const CString& GetText() const { return m_strText; }
  LPCTSTR MessageText() const override { return m_strText; }

 private:
  CString m_strText;
};

class CExprEvaluator {
 public:
  // Message codes.
  enum {
    kUnexpectedEnd = 2,
    kBadNumber = 4,
    kIllegalCharacter = 8,
    kUnknownFunction = 16,
    kUndefinedVariable = 32,
    kDivisionByZero = 64,
    kUnexpectedToken = 128,
    kTrailingText = 256,
    kExpected = 512,
    kTooDeep = 1024,
  };

  // Levels of operands inside operands ("(", "!", a sign, a function argument, an assignment)
  // that an evaluation follows; real formulas stay far below, and each level costs stack.
  static constexpr int kMaxDepth = 256;

  // Angle units of the trigonometric functions, from the registry value "angleUnit".
  enum { kRadians = 0, kDegrees = 1, kGon = 2 };

  explicit CExprEvaluator(LPCTSTR expression);

  // The value of the whole text; throws CExprEvaluatorException.
  double Evaluate();
  // Evaluates another text with the same variables; the messages collect on.
  double EvaluateText(LPCTSTR text);

  // The unit is read from the registry on the first call in the process and kept: a change of
  // the setting takes effect in programs started afterwards.
  static int GetAngleUnit();

  // The random functions on ints: a draw of the 15-bit generator modulo n (0 when n < 1); 1 with
  // a chance of about n percent; the sum of n dice with m faces (each die 1 when m < 1).
  static int RandInt(int n);
  static int PercentInt(int n);
  static int RollInt(int n, int m);
  // One draw of the process's generator, 0 to 32767; seeded with the time on first use.
  static int Draw();

  // The named values of this evaluation, preset with "pi" and "e"; names are case-sensitive.
  std::map<CString, double> m_variables;
  // German messages and their codes, in the order found.
  CStringArray m_messages;
  CArray<int, int> m_codes;

 private:
  enum TokenKind {
    kNone = 0,
    kName = 1,
    kNumber = 2,
    kEnd = 3,
    kLessEqual = 63,
    kGreaterEqual = 64,
    kEqual = 65,
    kNotEqual = 66,
    kAnd = 67,
    kOr = 68,
    kAddAssign = 69,
    kSubtractAssign = 70,
    kMultiplyAssign = 71,
    kDivideAssign = 72,
  };

  double Run();
  void Tokenize(BOOL operandExpected);
  void ReadNumber();
  void Expect(char ch);
  double ParseSequence(BOOL readFirst);
  double ParseLogical(BOOL readFirst);
  double ParseRelational(BOOL readFirst);
  double ParseAdditive(BOOL readFirst);
  double ParseTerm(BOOL readFirst);
  double ParsePower(BOOL readFirst);
  double ParsePrimary(BOOL readFirst);
  double CallFunction(const CString& name);
  double UseVariable(const CString& name);

  void AddMessage(int code, const CString& message);
  [[noreturn]] void Fail(int code, const CString& message, const CString& text);

  CString m_strExpression;
  int m_nPos = 0;
  int m_nTokenStart = 0;
  int m_nTokenKind = kNone;
  int m_nDepth = 0;
  CString m_strToken;
  double m_dNumber = 0.0;
};
