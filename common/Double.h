// CDouble: the value of an input field that takes a number or a formula. A formula is kept as
// text with the parser that evaluates it, and is evaluated each time its value is needed, so it
// follows later changes of the parser's variables. Its XML form is a double attribute any reader
// understands, plus a child element with the formula in "exp" for this system.
#pragma once

#include "platform/base/afx.h"

class CVEXParser;

class CDouble {
 public:
  CDouble();  // 0.0, default parser
  CDouble(double value);
  CDouble(double value, CVEXParser* parser);
  CDouble(const CDouble& other);
  // An expression with exactly this text, not examined; use operator= to have it read.
  CDouble(const CString& text);
  CDouble(int element, LPCTSTR name);
  // As the previous one, but takes the default when the attribute is missing, or when the loaded
  // value is 0.0 and keepZero is FALSE.
  CDouble(int element, LPCTSTR name, const CDouble& defaultValue, BOOL keepZero);
  virtual ~CDouble();

  CDouble& operator=(const CDouble& other);
  CDouble& operator=(int value);
  CDouble& operator=(double value);
  // A number when the text is one, else an expression; see the .cpp for the rules.
  CDouble& operator=(const CString& text);

  // An expression is evaluated first; a failed evaluation keeps the last value.
  double GetValue();
  // A number's text is set to its "%lg" form first.
  CString GetText();
  void Reset();

  // Equal flags, texts and values; the other's stored value is used as it is.
  bool operator==(const CDouble& other);
  bool operator!=(const CDouble& other) { return !(*this == other); }
  bool operator==(double value) { return GetValue() == value; }
  bool operator!=(double value) { return !(*this == value); }

  // Both operands are brought up to date, so a later comparison sees the other's new value.
  double operator*(CDouble& other) { return GetValue() * other.GetValue(); }
  double operator-(CDouble& other) { return GetValue() - other.GetValue(); }
  double operator+(CDouble& other) { return GetValue() + other.GetValue(); }
  double operator/(CDouble& other) { return GetValue() / other.GetValue(); }
  double operator*(int value) { return GetValue() * value; }
  double operator-(int value) { return GetValue() - value; }
  double operator+(int value) { return GetValue() + value; }
  double operator/(int value) { return GetValue() / value; }
  double operator*(double value) { return GetValue() * value; }
  double operator-(double value) { return GetValue() - value; }
  double operator+(double value) { return GetValue() + value; }
  double operator/(double value) { return GetValue() / value; }

  // The other CDouble's stored value is used without evaluating it.
  bool operator<(const CDouble& other) { return GetValue() < other.m_dValue; }
  bool operator<=(const CDouble& other) { return GetValue() <= other.m_dValue; }
  bool operator>(const CDouble& other) { return GetValue() > other.m_dValue; }
  bool operator>=(const CDouble& other) { return GetValue() >= other.m_dValue; }
  bool operator<(int value) { return GetValue() < value; }
  bool operator<=(int value) { return GetValue() <= value; }
  bool operator>(int value) { return GetValue() > value; }
  bool operator>=(int value) { return GetValue() >= value; }
  bool operator<(double value) { return GetValue() < value; }
  bool operator<=(double value) { return GetValue() <= value; }
  bool operator>(double value) { return GetValue() > value; }
  bool operator>=(double value) { return GetValue() >= value; }

  // Each leaves a plain number with the result.
  CDouble& operator*=(double value);
  CDouble& operator+=(double value);
  CDouble& operator-=(double value);
  CDouble& operator/=(double value);

  void LoadXml(int element, LPCTSTR name);
  // Also turns the commas of this object's own formula into points.
  void SaveXml(int element, LPCTSTR name);
  static void SaveXml(int element, LPCTSTR name, CDouble value);

  BOOL m_bIsNumber;       // FALSE: m_strText is an expression
  CString m_strText;      // the expression; for a number empty, or its "%lg" form after GetText
  double m_dValue;        // the number, or the expression's last value
  CVEXParser* m_pParser;  // not owned; may be null, and then an expression is never evaluated

 private:
  void Update();
  void BecomeNumber(double value);
};
