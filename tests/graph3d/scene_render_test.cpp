// A whole scene as a container draws it, rendered once and kept as a PNG to look at.
#include <gtest/gtest.h>

#include <algorithm>

#include "graph3d/DPolyline.h"
#include "tests/graph3d/gl_scene.h"

namespace {

TEST(SceneRender, LitFacesHoleTextsTitleAndTriad) {
  GlScene scene(400, 300);
  CVistral3DCtrl& ctrl = *scene.ctrl;
  ctrl.ResetView(2, TRUE, FALSE);
  ctrl.SetAttributes(RGB(40, 90, 200), TRUE, "Arial", 14, 0.25f);
  // Floor slab with an opening, and two walls.
  CDPolyline* slab = AddFace(ctrl,
                             {0, 0, 0, 0, 3, 0, 4, 3, 0, 4, 0, 0,  //
                              1, 1, 0, 2, 1, 0, 2, 2, 0, 1, 2, 0},
                             {0, 0, 1}, true);
  slab->m_nContours = 2;
  slab->m_ContourSizes.RemoveAll();
  slab->m_ContourSizes.Add(4);
  slab->m_ContourSizes.Add(4);
  ctrl.SetAttributes(RGB(200, 120, 40), FALSE, "Arial", 14, 0.25f);
  AddFace(ctrl, {0, 0, 0, 0, 0, 2, 4, 0, 2, 4, 0, 0}, {0, -1, 0}, true);
  AddFace(ctrl, {4, 0, 0, 4, 0, 2, 4, 3, 2, 4, 3, 0}, {1, 0, 0}, true);
  ctrl.SetAttributes(RGB(0, 0, 0), FALSE, "Arial", 14, 0.25f);
  float edge[12] = {0, 3, 0, 0, 3, 2, 4, 3, 2, 4, 0, 2};
  ctrl.DrawPolylinePtr(4, edge);
  float label[3] = {2, 1.5f, 2.2f};
  ctrl.DrawText3DPtr(label, "Öffnung\n1 x 1 m");
  float node[3] = {0, 0, 2};
  ctrl.DrawText2DPtr(node, "K1");
  ctrl.DrawTitle(1, "Geschoss 1");
  ctrl.Redraw();
  scene.Paint();
  scene.Paint();
  EXPECT_TRUE(scene.window.SavePng("graph3d_scene.png"));

  // Lit faces turned differently to the lights come out in different shades.
  int shades = 0;
  COLORREF seen[8] = {};
  for (int y = 0; y < 300 && shades < 8; y += 3)
    for (int x = 0; x < 400 && shades < 8; x += 3) {
      const COLORREF c = scene.window.Pixel(x, y);
      if (GetRValue(c) > GetBValue(c) + 60 &&
          std::find(seen, seen + shades, c) == seen + shades)
        seen[shades++] = c;
    }
  EXPECT_GE(shades, 2);
}

}  // namespace
