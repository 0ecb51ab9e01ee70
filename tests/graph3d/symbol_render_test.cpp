// A small structural frame with every symbol, rendered once and kept as a PNG to look at.
#include <gtest/gtest.h>

#include "tests/graph3d/gl_scene.h"

namespace {

TEST(SymbolRender, FrameWithLoadsMomentSupportsAndSprings) {
  GlScene scene(480, 360);
  CVistral3DCtrl& ctrl = *scene.ctrl;
  ctrl.ResetView(2, TRUE, FALSE);
  // White background, so the coloured pixels counted at the end come from the drawing.
  ctrl.SetBackgroundColor(RGB(255, 255, 255));

  // Two columns, a beam and a slab beside them.
  ctrl.SetAttributes(RGB(90, 90, 90), TRUE, "Arial", 14, 0.3f);
  float box1[6] = {-0.1f, -0.1f, 0, 0.1f, 0.1f, 3};
  ctrl.DrawBoxPtr(box1, TRUE, FALSE);
  float box2[6] = {3.9f, -0.1f, 0, 4.1f, 0.1f, 3};
  ctrl.DrawBoxPtr(box2, TRUE, FALSE);
  float beam[6] = {-0.1f, -0.1f, 3, 4.1f, 0.1f, 3.3f};
  ctrl.DrawBoxPtr(beam, TRUE, FALSE);
  ctrl.SetAttributes(RGB(170, 170, 150), TRUE, "Arial", 14, 0.3f);
  float slab[12] = {0, 1, 3.3f, 4, 1, 3.3f, 4, 4, 3.3f, 0, 4, 3.3f};
  ctrl.DrawPolygonPtr(4, slab, TRUE);

  float down[3] = {0, 0, -1};
  float up[3] = {0, 0, 1};
  float p1[3] = {1, 0, 3.3f};
  // Point loads of +1.2 and -0.8 with their texts; the red count's message ties it to negative
  // loads and the blue count's to positive ones.
  ctrl.DrawPointLoadPtr(p1, down, 0.12f, 1.2f, "F=12 kN");
  float p2[3] = {2, 0, 3.0f};
  ctrl.DrawPointLoadPtr(p2, up, 0.12f, -0.8f, "F=-8 kN");
  float l1[3] = {2.5f, 0, 3.3f}, l2[3] = {4, 0, 3.3f};
  ctrl.DrawLineLoadPtr(l1, l2, down, 0.1f, 0.6f, 0.9f, 0, "q=6", "q=9");
  float area[12] = {0.5f, 1.5f, 3.3f, 3.5f, 1.5f, 3.3f, 3.5f, 3.5f, 3.3f, 0.5f, 3.5f, 3.3f};
  // Negative lengths at all four corners of the area load.
  float areaLengths[4] = {-0.5f, -0.5f, -0.7f, -0.7f};
  ctrl.DrawAreaLoadPtr(4, area, down, 0.08f, areaLengths, "p");
  // Grey again after the loads, so the moment and supports are drawn in it.
  ctrl.SetAttributes(RGB(90, 90, 90), TRUE, "Arial", 14, 0.3f);

  float node[3] = {4, 0, 3.3f}, moment[3] = {-1.0f, 0, 0.8f};
  ctrl.DrawMoment(node, moment, 0.08f, "Mx", "", "Mz");

  float foot1[3] = {0, 0, 0}, foot2[3] = {4, 0, 0};
  // -1 on every translation gives the fixed pyramid, as in the DrawSupport rows; 2500 and 1200
  // give a translational and a rotational spring about z.
  float fixed[3] = {-1, -1, -1}, free[3] = {0, 0, 0};
  float springs[3] = {0, 0, 2500};
  float rotations[3] = {0, 0, 1200};
  ctrl.DrawSupport(foot1, fixed, free, 0.8f, TRUE);
  ctrl.DrawSupport(foot2, springs, rotations, 0.8f, TRUE);
  float bearing[3] = {-1.2f, 0, 1.5f};
  float percent[3] = {0, 0, 0}, partial[3] = {0, -0.4f, 0};
  // A lone rotational symbol with a negative fractional value about y, drawn without text.
  ctrl.DrawSupport(bearing, percent, partial, 0.8f, FALSE);

  // Green is set just before the spring, which the green count is meant to find.
  ctrl.SetAttributes(RGB(0, 140, 0), TRUE, "Arial", 14, 0.3f);
  float springAt[3] = {0, 0, 1.5f}, springDir[3] = {-1, 0, 0};
  ctrl.DrawSpring(springAt, springDir, 1.0f, "k=500", TRUE);

  ctrl.Redraw();
  scene.Paint();
  scene.Paint();
  EXPECT_TRUE(scene.window.SavePng("graph3d_symbols.png"));

  // The counts run over the whole window.
  const CRect all(0, 0, scene.window.Width(), scene.window.Height());
  EXPECT_GT(CountPixels(scene.window, all, Reddish), 50) << "negative loads";
  EXPECT_GT(CountPixels(scene.window, all, Bluish), 50) << "positive loads";
  EXPECT_GT(CountPixels(scene.window, all, Greenish), 20) << "the spring";
}

}  // namespace
