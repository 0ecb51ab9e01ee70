// CVistral2DCtrl: dimension lines and leader dimensions, composed of DrawLine and the text
// methods, which transform, stamp and record the pieces; the dimensions record nothing of their
// own.
#include <cmath>

#include "graph2d/Drawable.h"

namespace {

const double kPi = 3.14159265358979323846;

// The measured distance as the dimension shows it; a text given by the container wins.
CString ValueText(LPCTSTR str, double dist, short nDigits, bool leader) {
  CString text;
  if (str != nullptr && *str != '\0') return str;
  switch (nDigits) {
    case -1:
      text.Format("%.1f", dist);
      if (text.GetLength() >= 2 && text.Right(2) == ".0") text = text.Left(text.GetLength() - 2);
      break;
    case 0:
      // The digits of an integer without its overflow for a huge distance.
      text.Format("%.0f", std::trunc(dist + 0.5));
      break;
    case 1:
      text.Format("%.1f", dist);
      break;
    case 2:
      text.Format(leader ? "%.1f" : "%.2f", dist);
      break;
    case 3:
      if (!leader) text.Format("%.3f", dist);
      break;
    default:
      break;
  }
  return text;
}

// The value text of length L along the direction t, centred on (cx, cy); moved out (m 1 or -1)
// it goes beyond the line's end with a line from ends (x, y for m 1, then for the other) to it.
void PlaceValueText(CVistral2DCtrl& ctrl, const CString& text, BOOL absolute, double tH, double L,
                    double t, double cx, double cy, double dist, double lH, short m,
                    const double ends[4]) {
  double ox = -L / 2 * std::cos(t);
  double oy = -L / 2 * std::sin(t);
  if (m != 0) {
    const double k = (L + dist + 2 * lH) / 2;
    ox += k * m * std::cos(t);
    oy += k * m * std::sin(t);
    const double sx = m == 1 ? ends[0] : ends[2];
    const double sy = m == 1 ? ends[1] : ends[3];
    ctrl.DrawLine(sx, sy, sx + (3 * lH + L) * m * std::cos(t), sy + (3 * lH + L) * m * std::sin(t));
  }
  if (absolute)
    ctrl.DrawTextSH(cx + ox, cy + oy, t * 180 / kPi, static_cast<short>(tH), text);
  else
    ctrl.DrawTextWH(cx + ox, cy + oy, t * 180 / kPi, tH, text);
}

}  // namespace

void CVistral2DCtrl::DrawDimensioning(double x1, double y1, double x2, double y2, double vx,
                                      double vy, BOOL absolute, double tH, double lH, LPCTSTR str,
                                      short nDigits, BOOL bFullLines, short iMoveText) {
  const double dist = std::hypot(x2 - x1, y2 - y1);
  const CString text = ValueText(str, dist, nDigits, false);
  const double a = std::atan2(vy, vx);
  const double p1x = x1 + vx, p1y = y1 + vy;
  const double p2x = x2 + vx, p2y = y2 + vy;
  DrawLine(p1x, p1y, p2x, p2y);

  const double d = 0.75 * lH;
  const double b = a + kPi / 2;
  if (!bFullLines) {
    DrawLine(p1x + d * std::cos(a), p1y + d * std::sin(a), p1x - d * std::cos(a),
             p1y - d * std::sin(a));
    DrawLine(p2x + d * std::cos(a), p2y + d * std::sin(a), p2x - d * std::cos(a),
             p2y - d * std::sin(a));
  } else {
    DrawLine(x1, y1, x1 + std::cos(a) * (d + std::fabs(vx)),
             y1 + std::sin(a) * (d + std::fabs(vy)));
    DrawLine(x2, y2, x2 + std::cos(a) * (d + std::fabs(vx)),
             y2 + std::sin(a) * (d + std::fabs(vy)));
  }
  const double g = a + kPi / 4;
  const double qx[] = {p1x, p2x}, qy[] = {p1y, p2y};
  for (int i = 0; i < 2; ++i)
    DrawLine(qx[i] - d * std::cos(g), qy[i] + d * std::sin(g), qx[i] + d * std::cos(g),
             qy[i] - d * std::sin(g));

  const double L =
      absolute ? GetTextLengthSH(static_cast<short>(tH), text) : GetTextLengthWH(tH, text);
  const double ends[] = {p1x, p1y, p2x, p2y};
  PlaceValueText(*this, text, absolute, tH, L, b, (x1 + x2) / 2 + vx, (y1 + y2) / 2 + vy, dist, lH,
                 iMoveText, ends);
}

void CVistral2DCtrl::DrawLeaderDim(double x1, double y1, double x2, double y2, double x3, double y3,
                                   BOOL absolute, double tH, double lH, LPCTSTR str, short nDigits,
                                   short iMoveText) {
  const double dist = std::hypot(x2 - x1, y2 - y1);
  const CString text = ValueText(str, dist, nDigits, true);
  const double a = std::atan2(y3 - y2, x3 - x2);
  DrawLine(x1, y1, x2, y2);
  const double L =
      absolute ? GetTextLengthSH(static_cast<short>(tH), text) : GetTextLengthWH(tH, text);
  const double ex = x2 + (2 * lH + L) * std::cos(a), ey = y2 + (2 * lH + L) * std::sin(a);
  DrawLine(x2, y2, ex, ey);
  // The extra line starts at the direction point, not the knee, when the text moves back.
  const double ends[] = {x2, y2, x3, y3};
  PlaceValueText(*this, text, absolute, tH, L, a, (x2 + ex) / 2, (y2 + ey) / 2, dist, lH, iMoveText,
                 ends);
}

void CVistral2DCtrl::DrawDimensioningWH(double x1, double y1, double x2, double y2, double vx,
                                        double vy, double tH, double lH, LPCTSTR str, short nDigits,
                                        BOOL bFullLines, short iMoveText) {
  DrawDimensioning(x1, y1, x2, y2, vx, vy, FALSE, tH, lH, str, nDigits, bFullLines, iMoveText);
}

void CVistral2DCtrl::DrawDimensioningSH(double x1, double y1, double x2, double y2, double vx,
                                        double vy, short tH, double lH, LPCTSTR str, short nDigits,
                                        BOOL bFullLines, short iMoveText) {
  DrawDimensioning(x1, y1, x2, y2, vx, vy, TRUE, tH, lH, str, nDigits, bFullLines, iMoveText);
}

void CVistral2DCtrl::DrawLeaderDimWH(double x1, double y1, double x2, double y2, double x3,
                                     double y3, double tH, double lH, LPCTSTR str, short nDigits,
                                     short iMoveText) {
  DrawLeaderDim(x1, y1, x2, y2, x3, y3, FALSE, tH, lH, str, nDigits, iMoveText);
}

void CVistral2DCtrl::DrawLeaderDimSH(double x1, double y1, double x2, double y2, double x3,
                                     double y3, short tH, double lH, LPCTSTR str, short nDigits,
                                     short iMoveText) {
  DrawLeaderDim(x1, y1, x2, y2, x3, y3, TRUE, tH, lH, str, nDigits, iMoveText);
}
