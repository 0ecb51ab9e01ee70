// Wall-line sections with known values, shared by the tests, the outline check and the benchmark.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "outside/zornal/zornal.h"

namespace zornal_test {

inline WLine Plate(double x1, double y1, double x2, double y2, double d1, double d2) {
  WLine l{};
  l.x1 = x1;
  l.y1 = y1;
  l.x2 = x2;
  l.y2 = y2;
  l.d1 = d1;
  l.d2 = d2;
  return l;
}

inline WLine Plate(double x1, double y1, double x2, double y2, double d) {
  return Plate(x1, y1, x2, y2, d, d);
}

inline WLine Link(double x1, double y1, double x2, double y2) {
  WLine l = Plate(x1, y1, x2, y2, 0);
  l.excenter = 1;
  return l;
}

inline WLine Rounded(WLine l, double r11, double r21, double r12, double r22) {
  l.r11 = r11;
  l.r21 = r21;
  l.r12 = r12;
  l.r22 = r22;
  return l;
}

// Flanges b x tf at y = +-h/2, web tw on x = 0; r rounds the four web corners.
inline std::vector<WLine> IBeam(double b, double tf, double h, double tw, double r = 0) {
  return {Plate(-b / 2, h / 2, b / 2, h / 2, tf), Plate(-b / 2, -h / 2, b / 2, -h / 2, tf),
          Rounded(Plate(0, -h / 2, 0, h / 2, tw), r, r, r, r)};
}

// Web on x = 0 of height h, flanges b towards +x.
inline std::vector<WLine> Channel(double b, double tf, double h, double tw) {
  return {Plate(0, -h / 2, 0, h / 2, tw), Plate(0, h / 2, b, h / 2, tf),
          Plate(0, -h / 2, b, -h / 2, tf)};
}

// Webs at x = 0 (t1) and x = b (t2), flanges at y = +-h/2.
inline std::vector<WLine> Box(double b, double h, double tf, double t1, double t2) {
  return {Plate(0, -h / 2, 0, h / 2, t1), Plate(b, -h / 2, b, h / 2, t2),
          Plate(0, h / 2, b, h / 2, tf), Plate(0, -h / 2, b, -h / 2, tf)};
}

// A polygon of n lines round (cx, cy), vertices at radius r*cd, thickness t*ct. The vertices sit
// half a step off angle 0, so one line crosses it; slit leaves that line out.
inline std::vector<WLine> Tube(int n, double r, double t, double cx = 0, double cy = 0,
                               double cd = 1, double ct = 1, bool slit = false) {
  std::vector<WLine> lines;
  const double step = 2 * std::numbers::pi / n;
  for (int k = slit ? 1 : 0; k < n; ++k) {
    const double a1 = (k - 0.5) * step, a2 = (k + 0.5) * step;
    lines.push_back(Plate(cx + r * cd * std::cos(a1), cy + r * cd * std::sin(a1),
                          cx + r * cd * std::cos(a2), cy + r * cd * std::sin(a2), t * ct));
  }
  return lines;
}

// The section types' correction constants for tubes drawn with 24 lines.
constexpr double kTubeCd = 1.005703;
constexpr double kTubeCt = 0.997148;

// The lines turned by a about the origin, scaled by f and moved by (dx, dy), thicknesses and
// radii scaled with them.
inline std::vector<WLine> Moved(std::vector<WLine> lines, double a, double f, double dx,
                                double dy) {
  const double c = std::cos(a), s = std::sin(a);
  for (WLine& l : lines) {
    const double x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
    l.x1 = f * (c * x1 - s * y1) + dx;
    l.y1 = f * (s * x1 + c * y1) + dy;
    l.x2 = f * (c * x2 - s * y2) + dx;
    l.y2 = f * (s * x2 + c * y2) + dy;
    for (double* v : {&l.d1, &l.d2, &l.r11, &l.r21, &l.r12, &l.r22}) *v *= f;
  }
  return lines;
}

inline int MakeProfile(const std::vector<WLine>& lines) {
  const int profile = ZRN_PRO_Create();
  ZRN_PRO_Init(profile, ZRN_KIND_WLINES);
  for (const WLine& l : lines) ZRN_PRO_AddWLine(profile, l);
  return profile;
}

inline std::vector<ZRN_DRAWPOINT> Outline(int profile) {
  int count = 0;
  ZRN_PRO_GetDrawingPoints(profile, nullptr, &count);
  std::vector<ZRN_DRAWPOINT> points(count);
  ZRN_PRO_GetDrawingPoints(profile, points.data(), &count);
  points.resize(count);
  return points;
}

}  // namespace zornal_test
