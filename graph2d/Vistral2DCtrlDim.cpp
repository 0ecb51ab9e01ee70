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
  double ox = vx - L / 2 * std::cos(b);
  double oy = vy - L / 2 * std::sin(b);
  if (iMoveText != 0) {
    const double m = iMoveText;
    const double k = (L + dist + 2 * lH) / 2;
    ox += k * m * std::cos(b);
    oy += k * m * std::sin(b);
    const double sx = iMoveText == 1 ? p1x : p2x;
    const double sy = iMoveText == 1 ? p1y : p2y;
    DrawLine(sx, sy, sx + (3 * lH + L) * m * std::cos(b), sy + (3 * lH + L) * m * std::sin(b));
  }
  const double tx = (x1 + x2) / 2 + ox, ty = (y1 + y2) / 2 + oy;
  if (absolute)
    DrawTextSH(tx, ty, b * 180 / kPi, static_cast<short>(tH), text);
  else
    DrawTextWH(tx, ty, b * 180 / kPi, tH, text);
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
  double ox = -L / 2 * std::cos(a);
  double oy = -L / 2 * std::sin(a);
  if (iMoveText != 0) {
    const double m = iMoveText;
    const double k = (L + dist + 2 * lH) / 2;
    ox += k * m * std::cos(a);
    oy += k * m * std::sin(a);
    // The extra line starts at the direction point, not the knee, when the text moves back.
    const double sx = iMoveText == 1 ? x2 : x3;
    const double sy = iMoveText == 1 ? y2 : y3;
    DrawLine(sx, sy, sx + (3 * lH + L) * m * std::cos(a), sy + (3 * lH + L) * m * std::sin(a));
  }
  const double tx = (x2 + ex) / 2 + ox, ty = (y2 + ey) / 2 + oy;
  if (absolute)
    DrawTextSH(tx, ty, a * 180 / kPi, static_cast<short>(tH), text);
  else
    DrawTextWH(tx, ty, a * 180 / kPi, tH, text);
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
