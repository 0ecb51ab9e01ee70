// Faces the control builds, drawn: the notch of an L and the opening of a slab stay empty, and
// the tessellator's combined vertices live only as long as one face.
#include <gtest/gtest.h>

#include "graph3d/GluTessWrapper.h"
#include "tests/graph3d/gl_scene.h"

namespace {

// Exact pixel expected wherever nothing is drawn; the notch and the opening are compared for
// equality with it.
const COLORREF kBackground = RGB(191, 191, 191);

TEST(FaceRender, ShadedBoxLFaceAndSlabWithOpening) {
  GlScene scene(400, 200);
  CVistral3DCtrl& ctrl = *scene.ctrl;
  ctrl.EnableCoordAxis(FALSE, "", "", "");
  ctrl.SetAttributes(RGB(220, 40, 40), FALSE, "", 0, 0.0f);
  // Six corners in z = 0: (0,0), (2,0), (2,1), (1,1), (1,2), (0,2). The square 1..2 by 1..2 is
  // left out, so (1.6, 1.6) falls in the notch while (0.5, 1.5) and (1.5, 0.5) fall on the L.
  float l[18] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0};
  ctrl.DrawPolygonPtr(6, l, TRUE);
  ctrl.SetAttributes(RGB(40, 160, 40), FALSE, "", 0, 0.0f);
  LONG sizes[2] = {4, 4};
  // The sizes split the eight points into two contours of four: the outer rectangle 3..6 by 0..2,
  // then the inner 4..5 by 0.5..1.5. So (3.5, 1.0) lies on the ring and (4.5, 1.0) in the opening.
  float slab[24] = {3, 0, 0, 6, 0, 0, 6, 2, 0, 3, 2, 0, 4, 0.5f, 0, 5, 0.5f, 0, 5, 1.5f, 0, 4, 1.5f, 0};
  ctrl.DrawPolygon2Ptr(2, sizes, slab, TRUE);
  ctrl.SetAttributes(RGB(40, 40, 220), TRUE, "", 0, 0.0f);
  // The probe point (8, 1) lies inside this box's x range 7..9 and y range 0..2.
  float box[6] = {7, 0, -1, 9, 2, 0};
  ctrl.DrawBoxPtr(box, TRUE, FALSE);
  FrameProbe* probe = new FrameProbe;
  ctrl.AddDrawable(probe);
  scene.Paint();
  EXPECT_TRUE(scene.window.SavePng("graph3d_faces.png"));

  // Maps a point in z = 0 through the matrices the probe captured during Paint, then reads the
  // captured bitmap at that pixel.
  auto at = [&](float x, float y) {
    const CPoint p = probe->Project(x, y, 0);
    return scene.window.Pixel(p.x, p.y);
  };
  EXPECT_TRUE(Reddish(at(0.5f, 1.5f)));
  EXPECT_TRUE(Reddish(at(1.5f, 0.5f)));
  EXPECT_EQ(at(1.6f, 1.6f), kBackground) << "the notch of the L";
  EXPECT_TRUE(Greenish(at(3.5f, 1.0f)));
  EXPECT_EQ(at(4.5f, 1.0f), kBackground) << "the opening of the slab";
  EXPECT_TRUE(Bluish(at(8.0f, 1.0f)));
  EXPECT_EQ(CombinedVertices().GetSize(), 0);
}

TEST(FaceRender, TessellatorWrapperCombinesACrossingAndFreesIt) {
  GlScene scene;
  ASSERT_EQ(scene.ctrl->MakeContextCurrent(), 1);
  // Rows of six doubles, three of them given and the rest zero. The edges (0,0)-(2,2) and
  // (2,0)-(0,2) cross at (1,1), which is the one vertex the tessellator must combine.
  double bowTie[4][6] = {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}};
  CGluTessWrapper tess;
  EXPECT_TRUE(tess.Create());
  EXPECT_TRUE(tess.BeginPolygon());
  EXPECT_TRUE(tess.BeginContour());
  EXPECT_TRUE(tess.Vertices(bowTie[0], 4));
  EXPECT_TRUE(tess.EndContour());
  EXPECT_TRUE(tess.EndPolygon());
  // The combined vertex is still held after EndPolygon and goes only with Delete.
  ASSERT_EQ(CombinedVertices().GetSize(), 1);
  const double* combined = CombinedVertices()[0];
  EXPECT_DOUBLE_EQ(combined[0], 1.0);
  EXPECT_DOUBLE_EQ(combined[1], 1.0);
  EXPECT_DOUBLE_EQ(combined[5], 0.0);
  EXPECT_TRUE(tess.Delete());
  EXPECT_EQ(CombinedVertices().GetSize(), 0);
  scene.ctrl->ReleaseContext();
}

}  // namespace
