// The drawing of the paint benchmark: 100k lines, then 100k filled triangles, each group after
// its attributes entry, at fixed-seed world coordinates in (0, 0)-(80, 60), fitted to an
// 800x600 viewport.
#pragma once

#include <random>

#include "graph2d/Drawable.h"

constexpr int kPaintWidth = 800, kPaintHeight = 600, kPaintCount = 100000;

inline void AddPaintDrawing(CVistral2DCtrl& ctrl) {
  std::mt19937 random(42);
  std::uniform_real_distribution<double> x(0, 80), y(0, 60), d(-2, 2);
  ctrl.SetAttributes(0x000000, 0, 3, FALSE);
  for (int i = 0; i < kPaintCount; ++i) {
    const double x1 = x(random), y1 = y(random);
    ctrl.AddDrawable(new CVistral2DCtrl::CDLine(x1, y1, x1 + d(random), y1 + d(random)));
  }
  ctrl.SetAttributes(0x0080FF, 0, 0, FALSE);
  for (int i = 0; i < kPaintCount; ++i) {
    const double px = x(random), py = y(random);
    const double tx[] = {px, px + d(random), px + d(random)};
    const double ty[] = {py, py + d(random), py + d(random)};
    ctrl.AddDrawable(new CVistral2DCtrl::CDFilledPoly(tx, ty, 3));
  }
  ctrl.GrowDataBox(0, 0);
  ctrl.GrowDataBox(80, 60);
  ctrl.m_Viewport.SetRect(1, 1, kPaintWidth - 1, kPaintHeight - 1);
  ctrl.FitView();
}
