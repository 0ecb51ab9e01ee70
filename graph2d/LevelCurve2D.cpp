#include "graph2d/LevelCurve2D.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "graph3d/contour/ValueToColor.h"

namespace {

enum class LabelFormat { Literal, OneFloat, Other };

// Reads the conversion that starts after the '%' at text; the end of it, or NULL when it is not
// a floating conversion of one argument.
const char* FloatConversionEnd(const char* text) {
  while (*text != '\0' && std::strchr("-+ #0", *text) != nullptr) ++text;
  while (std::isdigit(static_cast<unsigned char>(*text))) ++text;
  if (*text == '.') {
    ++text;
    while (std::isdigit(static_cast<unsigned char>(*text))) ++text;
  }
  if (*text == 'l') ++text;
  if (*text == '\0' || std::strchr("fFeEgGaA", *text) == nullptr) return nullptr;
  return text + 1;
}

LabelFormat Classify(const char* format) {
  int conversions = 0;
  for (const char* p = format; *p != '\0';) {
    if (*p != '%') {
      ++p;
      continue;
    }
    if (p[1] == '%') {
      p += 2;
      continue;
    }
    const char* end = FloatConversionEnd(p + 1);
    if (end == nullptr || ++conversions > 1) return LabelFormat::Other;
    p = end;
  }
  return conversions == 1 ? LabelFormat::OneFloat : LabelFormat::Literal;
}

const char kPlain[] = "%g";

// The format has been checked to take exactly one double at most.
CString Print(const char* format, double level) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
  const int length = std::snprintf(nullptr, 0, format, level);
  // A width or precision beyond what printf can count fails; the plain form cannot.
  if (length < 0) return format != kPlain ? Print(kPlain, level) : CString();
  std::vector<char> text(static_cast<size_t>(length) + 1);
  std::snprintf(text.data(), text.size(), format, level);
#pragma GCC diagnostic pop
  return CString(text.data());
}

}  // namespace

CString FormatLevelLabel(LPCTSTR format, double level) {
  if (format == nullptr) return CString();
  switch (Classify(format)) {
    case LabelFormat::Literal: {
      CString text;
      for (const char* p = format; *p != '\0'; ++p) {
        text += *p;
        if (p[0] == '%' && p[1] == '%') ++p;
      }
      return text;
    }
    case LabelFormat::OneFloat: return Print(format, level);
    case LabelFormat::Other: break;
  }
  return Print(kPlain, level);
}

CLevelCurve2D::CLevelCurve2D(CVistral2DCtrl* ctrl, int colorType, double textHeight, LPCTSTR format)
    : m_pCtrl(ctrl),
      m_ColorType(colorType),
      m_TextHeight(textHeight),
      m_Format(format != nullptr ? format : ""),
      m_bHasFormat(format != nullptr) {}

void CLevelCurve2D::SelectLevelColor(double level) {
  m_pCtrl->SetAttributes(static_cast<LONG>(ValueToColor(m_min, m_max, m_classes, level, m_ColorType)), 0, 3,
                         FALSE);
}

void CLevelCurve2D::DrawLabel(double x, double y, double angle, double level) {
  m_pCtrl->SetAttributes(0, 0, 3, FALSE);
  const CString label = FormatLevelLabel(m_bHasFormat ? m_Format.GetString() : nullptr, level);
  m_pCtrl->DrawTextWH(x, y, angle, m_TextHeight, label);
}

void CLevelCurve2D::OnSegment(double x1, double y1, double x2, double y2, double level) {
  SelectLevelColor(level);
  m_pCtrl->DrawLine(x1, y1, x2, y2);
}

// The point symbol is the control's own, so a recorded script shows one point call.
void CLevelCurve2D::OnPoint(double x, double y, double level) {
  SelectLevelColor(level);
  m_pCtrl->DrawPoint(x, y, m_TextHeight);
  DrawLabel(x, y, 0.0, level);
}

void CLevelCurve2D::OnLabel(double x, double y, double angle, double level) {
  DrawLabel(x, y, angle, level);
}
