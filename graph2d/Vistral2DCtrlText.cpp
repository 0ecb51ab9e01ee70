// CVistral2DCtrl: the one text output routine with its "Arial" font, and text measurement in
// world units.
#include <cmath>
#include <cstring>

#include "graph2d/Drawable.h"

namespace {

const double kPi = 3.14159265358979323846;

}  // namespace

int CVistral2DCtrl::OutputText(CDC* pDC, int x, int y, int escapement, int height, int width, LPCTSTR text,
                               BOOL draw) {
  if (text == nullptr) text = "";
  CFont font;
  font.CreateFont(height, width, -escapement, -escapement, 400, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS,
                  CLIP_DEFAULT_PRECIS, PROOF_QUALITY, 6, "Arial");
  CFont* oldFont = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextAlign(TA_LEFT | TA_BOTTOM);
  int result = 0;
  const int length = static_cast<int>(std::strlen(text));
  if (draw) {
    result = pDC->TextOut(x, y, text, length);
  } else {
    CRect box(0, 0, 0, 0);
    pDC->DrawText(text, length, &box, DT_SINGLELINE | DT_CALCRECT);
    result = box.Width();
  }
  pDC->SelectObject(oldFont);
  font.DeleteObject();
  return result;
}

void CVistral2DCtrl::GetTextBox(CDText* text, double* x, double* y) {
  const double middle = (m_DataBox.minY + m_DataBox.maxY) / 2;
  const int hp = text->m_bAbsolute ? text->m_PixelHeight : ScreenY(middle) - ScreenY(middle + text->m_WorldHeight);
  const int escapement = static_cast<int>(std::trunc(text->m_Angle * 1800 / kPi));
  int wp = 0;
  if (HDC hdc = GetMeasureDC()) {
    CDC dc;
    dc.Attach(hdc);
    wp = OutputText(&dc, ScreenX(text->m_x), ScreenY(text->m_y), escapement, hp, 0, text->m_Text, FALSE);
    dc.Detach();
    ReleaseMeasureDC(hdc);
  }
  const double lw = wp / m_ScaleX;
  // Negative for a y-up view; the text keeps it and is later drawn with a cell height.
  const double hw = hp / m_ScaleY;
  text->m_WorldHeight = hw;
  const double a = text->m_Angle;
  x[0] = text->m_x;
  y[0] = text->m_y;
  x[1] = x[0] + lw * std::cos(-a);
  y[1] = y[0] + lw * std::sin(-a);
  x[2] = x[1] - hw * std::cos(kPi / 2 - a);
  y[2] = y[1] - hw * std::sin(kPi / 2 - a);
  x[3] = x[2] + lw * std::cos(kPi - a);
  y[3] = y[2] + lw * std::sin(kPi - a);
}

namespace {

// The length of a temporary text's box (the height where asked for); an empty drawing has no
// mapping yet and gives half the height per character.
double MeasureText(CVistral2DCtrl& ctrl, double x, double y, double angle, BOOL absolute, double h, LPCTSTR text,
                   double* pHeight) {
  if (text == nullptr) text = "";
  if (ctrl.IsDataBoxEmpty()) return std::strlen(text) * h * 0.5;
  CVistral2DCtrl::CDText measured;
  measured.m_x = x;
  measured.m_y = y;
  measured.m_Angle = angle;
  measured.m_bAbsolute = absolute;
  if (absolute)
    measured.m_PixelHeight = static_cast<int>(h);
  else
    measured.m_WorldHeight = h;
  measured.m_Text = text;
  double cx[4], cy[4];
  ctrl.GetTextBox(&measured, cx, cy);
  if (pHeight != nullptr) *pHeight = std::hypot(cx[2] - cx[1], cy[2] - cy[1]);
  return std::hypot(cx[1] - cx[0], cy[1] - cy[0]);
}

}  // namespace

double CVistral2DCtrl::GetTextLengthWorld(double x, double y, double angle, double h, LPCTSTR text) {
  return MeasureText(*this, x, y, angle, FALSE, h, text, nullptr);
}

double CVistral2DCtrl::GetTextLengthPixel(double x, double y, double angle, int h, LPCTSTR text, double* pHeight) {
  return MeasureText(*this, x, y, angle, TRUE, h, text, pHeight);
}

double CVistral2DCtrl::GetTextLengthWH(double h, LPCTSTR str) {
  return GetTextLengthWorld((m_DataBox.minX + m_DataBox.maxX) / 2, (m_DataBox.minY + m_DataBox.maxY) / 2, 0, h, str);
}

double CVistral2DCtrl::GetTextLengthSH(short h, LPCTSTR str) {
  return GetTextLengthPixel((m_DataBox.minX + m_DataBox.maxX) / 2, (m_DataBox.minY + m_DataBox.maxY) / 2, 0, h, str,
                            nullptr);
}

double CVistral2DCtrl::GetTextHeightSH(short h, LPCTSTR str) {
  // An empty drawing gives no height; h keeps the units of the length's own fallback.
  double height = h;
  GetTextLengthPixel((m_DataBox.minX + m_DataBox.maxX) / 2, (m_DataBox.minY + m_DataBox.maxY) / 2, 0, h, str,
                     &height);
  return height;
}
