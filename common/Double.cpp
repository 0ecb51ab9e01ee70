// CDouble: numbers and formulas, evaluated lazily, with their XML form.
#include "common/Double.h"

#include <cstdio>

#include "common/VEXParser.h"
#include "outside/rudav/rudav.h"

namespace {

CVEXParser* DefaultParser() {
  return &GetDefaultParser();
}

// The value RUDAV_GetDoubleWithDefault gives for a missing attribute.
constexpr double kMissing = -99382822.0;

bool OnlyBlanks(LPCTSTR text) {
  for (; *text != '\0'; ++text) {
    if (*text != ' ' && *text != '\t') return false;
  }
  return true;
}

}  // namespace

CDouble::CDouble() : CDouble(0.0) {}

CDouble::CDouble(double value) : CDouble(value, DefaultParser()) {}

CDouble::CDouble(double value, CVEXParser* parser)
    : m_bIsNumber(TRUE), m_dValue(value), m_pParser(parser) {}

CDouble::CDouble(const CDouble& other) = default;

CDouble::CDouble(const CString& text)
    : m_bIsNumber(FALSE), m_strText(text), m_dValue(0.0), m_pParser(DefaultParser()) {}

CDouble::CDouble(int element, LPCTSTR name) : CDouble() {
  LoadXml(element, name);
}

CDouble::CDouble(int element, LPCTSTR name, const CDouble& defaultValue, BOOL keepZero)
    : CDouble(element, name) {
  const bool missing = RUDAV_GetDoubleWithDefault(element, name, kMissing, 1) == kMissing;
  if (missing || (!keepZero && GetValue() == 0.0)) *this = defaultValue;
}

CDouble::~CDouble() = default;

CDouble& CDouble::operator=(const CDouble& other) = default;

CDouble& CDouble::operator=(int value) {
  BecomeNumber(value);
  return *this;
}

CDouble& CDouble::operator=(double value) {
  BecomeNumber(value);
  return *this;
}

// A text that starts with a number is evaluated at once. It becomes a plain number only when it
// is nothing but that number (blanks aside) and evaluates to it; "2*h" with h = 1 evaluates to 2
// as well but must stay a formula. A broken formula that starts with a number keeps the number.
CDouble& CDouble::operator=(const CString& assigned) {
  const CString text(assigned);  // may be this object's own text
  BecomeNumber(0.0);
  CString points(text);
  points.Replace(',', '.');
  double number = 0.0;
  int consumed = 0;
  if (std::sscanf(points, "%lf%n", &number, &consumed) != 1) {
    m_bIsNumber = FALSE;
    m_strText = points;
    return *this;
  }
  if (m_pParser == nullptr) {
    m_dValue = number;
    return *this;
  }
  double value = 0.0;
  if (!m_pParser->Evaluate(points, &value)) {
    m_dValue = number;
    return *this;
  }
  m_dValue = value;
  if (value != number || !OnlyBlanks(static_cast<LPCTSTR>(points) + consumed)) {
    m_bIsNumber = FALSE;
    m_strText = text;
  }
  return *this;
}

double CDouble::GetValue() {
  Update();
  return m_dValue;
}

CString CDouble::GetText() {
  if (m_bIsNumber) m_strText.Format("%lg", m_dValue);
  return m_strText;
}

void CDouble::Reset() {
  BecomeNumber(0.0);
}

bool CDouble::operator==(const CDouble& other) {
  Update();
  return (m_bIsNumber != FALSE) == (other.m_bIsNumber != FALSE) && m_strText == other.m_strText &&
         m_dValue == other.m_dValue;
}

CDouble& CDouble::operator*=(double value) {
  BecomeNumber(GetValue() * value);
  return *this;
}

CDouble& CDouble::operator+=(double value) {
  BecomeNumber(GetValue() + value);
  return *this;
}

CDouble& CDouble::operator-=(double value) {
  BecomeNumber(GetValue() - value);
  return *this;
}

CDouble& CDouble::operator/=(double value) {
  BecomeNumber(GetValue() / value);
  return *this;
}

void CDouble::LoadXml(int element, LPCTSTR name) {
  m_dValue = RUDAV_GetDouble(element, name);
  const int formula = RUDAV_FindFirstChild(element, name);
  if (formula == 0) {
    m_bIsNumber = TRUE;
    m_strText.Empty();
    return;
  }
  // Function arguments are separated by ";"; a formula written with commas reads that way.
  m_bIsNumber = FALSE;
  m_strText = RUDAV_GetString(formula, "exp");
  m_strText.Replace(',', ';');
}

void CDouble::SaveXml(int element, LPCTSTR name) {
  Update();
  RUDAV_SetDouble(element, name, m_dValue);
  for (int old = RUDAV_FindFirstChild(element, name); old != 0;
       old = RUDAV_FindFirstChild(element, name))
    RUDAV_DeleteElement(old);
  if (m_bIsNumber) return;
  m_strText.Replace(',', '.');
  RUDAV_SetString(RUDAV_AddChildElement(element, name), "exp", m_strText);
}

void CDouble::SaveXml(int element, LPCTSTR name, CDouble value) {
  value.SaveXml(element, name);
}

void CDouble::Update() {
  // Evaluate leaves the value as it was when it fails; the parser's warnings say why.
  if (!m_bIsNumber && m_pParser != nullptr) m_pParser->Evaluate(m_strText, &m_dValue);
}

void CDouble::BecomeNumber(double value) {
  m_bIsNumber = TRUE;
  m_strText.Empty();
  m_dValue = value;
}
