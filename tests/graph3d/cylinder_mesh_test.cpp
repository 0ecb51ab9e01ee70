// The cylinder mesh as data, and one drawn cylinder.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "graph3d/CylinderMesh.h"
#include "outside/orvgeometry/orvGeomVector3d.h"
#include "tests/graph3d/gl_scene.h"

namespace {

using Kind = CylinderPrimitiveKind;

// Wraps three doubles so the vector helpers can be used on stored points and normals.
orvGeomVector3d V(const double* v) {
  return orvGeomVector3d(v[0], v[1], v[2]);
}
// Each primitive's kind and vertex count.
using Shape = std::vector<std::pair<Kind, size_t>>;
// Reduces a mesh to its kinds and vertex counts, so a whole layout is checked in one comparison.
Shape ShapeOf(const std::vector<CylinderPrimitive>& mesh) {
  Shape shape;
  for (const CylinderPrimitive& p : mesh) shape.emplace_back(p.kind, p.vertices.size());
  return shape;
}

orvGeomVector3d Minus(const double* a, const double* b) {
  return orvGeomVector3d(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST(CylinderMesh, ConeHasTwelveTrianglesNormalsSquareToTheSlantAndNoTop) {
  const float base[3] = {0, 0, 0}, dir[3] = {0, 0, 2};
  // The fifth argument sets the length along the normalised direction, so the tip lands at z 2.
  const auto mesh = BuildCylinderMesh(base, dir, 0.5f, 0.0f, 2.0f);
  ASSERT_EQ(ShapeOf(mesh), (Shape{{Kind::Triangles, 36}, {Kind::Polygon, 12}}));
  // Each triangle is listed as the next rim point, this rim point, then the tip.
  for (size_t i = 0; i < 36; i += 3) {
    const CylinderVertex& next = mesh[0].vertices[i];
    const CylinderVertex& here = mesh[0].vertices[i + 1];
    const CylinderVertex& tip = mesh[0].vertices[i + 2];
    EXPECT_NEAR(tip.point[2], 2.0, 1e-6);
    for (const CylinderVertex* rim : {&next, &here}) {
      EXPECT_NEAR(V(rim->normal).length(), 1.0, 1e-9);
      // The normal is square to the slant from the rim point to the tip. With the base at the
      // origin, a positive dot product with the rim point means it points away from the axis.
      EXPECT_NEAR(V(rim->normal).dotProduct(Minus(tip.point, rim->point)), 0.0, 1e-6);
      EXPECT_GT(V(rim->normal).dotProduct(V(rim->point)), 0.0) << "pointing outwards";
    }
    // The tip carries the normal of the rim point before it.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(tip.normal[k], here.normal[k]);
  }
}

TEST(CylinderMesh, CylinderHasRadialQuadsAndTwoCapsInOpposedOrder) {
  const float base[3] = {1, 2, 3}, dir[3] = {0, 0, 5};
  const auto mesh = BuildCylinderMesh(base, dir, 0.5f, 0.5f, 2.0f);
  // Twelve quads give 48 vertices. The length 2 along the direction (0,0,5) puts the top at z 3 +
  // 2 = 5, not 8.
  ASSERT_EQ(ShapeOf(mesh), (Shape{{Kind::Quads, 48}, {Kind::Polygon, 12}, {Kind::Polygon, 12}}));
  for (const CylinderVertex& v : mesh[0].vertices) {
    // The axis runs along z through (1,2), so the radial offset drops z.
    const orvGeomVector3d radial(v.point[0] - 1, v.point[1] - 2, 0);
    EXPECT_NEAR(radial.length(), 0.5, 1e-6);
    EXPECT_NEAR(v.normal[0], radial.x / 0.5, 1e-6);
    EXPECT_NEAR(v.normal[1], radial.y / 0.5, 1e-6);
    EXPECT_NEAR(v.normal[2], 0.0, 1e-6);
  }
  const auto& baseCap = mesh[1];
  const auto& topCap = mesh[2];
  for (int k = 0; k < 12; ++k) {
    const CylinderVertex& b = baseCap.vertices[k];
    // The top cap lists the same rim in reverse, so vertex 11 - k lies above base vertex k. This
    // matches the opposed cap normals of -1 and +1.
    const CylinderVertex& t = topCap.vertices[11 - k];
    EXPECT_NEAR(b.point[2], 3.0, 1e-6);
    EXPECT_NEAR(t.point[2], 5.0, 1e-6);
    EXPECT_NEAR(b.point[0], t.point[0], 1e-6);
    EXPECT_NEAR(b.point[1], t.point[1], 1e-6);
    EXPECT_EQ(b.normal[2], -1.0);
    EXPECT_EQ(t.normal[2], 1.0);
  }
}

// Rim point k lies at r (sin a, cos a) in the frame (X, Y, D), Y the perpendicular of D.
TEST(CylinderMesh, RimStartsOnThePerpendicularVector) {
  const float base[3] = {0, 0, 0}, dir[3] = {1, 1, 0};
  const auto mesh = BuildCylinderMesh(base, dir, 2.0f, 2.0f, 1.0f);
  ASSERT_EQ(mesh.size(), 3u);
  orvGeomVector3d d(1, 1, 0);
  d.normalize();
  const orvGeomVector3d y = d.perpVector();
  const orvGeomVector3d x = y.crossProduct(d);
  for (int k = 0; k < 12; ++k) {
    // Twelve rim points 30 degrees apart, starting at k = 0 on y itself.
    const double a = k * 3.1415927 / 6;
    const double* p = mesh[1].vertices[k].point;
    EXPECT_NEAR(p[0], 2 * (std::sin(a) * x.x + std::cos(a) * y.x), 1e-6) << k;
    EXPECT_NEAR(p[1], 2 * (std::sin(a) * x.y + std::cos(a) * y.y), 1e-6) << k;
    EXPECT_NEAR(p[2], 2 * (std::sin(a) * x.z + std::cos(a) * y.z), 1e-6) << k;
  }
}

TEST(CylinderMesh, NoLengthOrNoDirectionGivesNothing) {
  const float base[3] = {0, 0, 0}, dir[3] = {0, 0, 1}, none[3] = {0, 0, 0};
  // A zero length, or a zero direction even with a non-zero length, both yield an empty mesh.
  EXPECT_TRUE(BuildCylinderMesh(base, dir, 1.0f, 1.0f, 0.0f).empty());
  EXPECT_TRUE(BuildCylinderMesh(base, none, 1.0f, 0.0f, 1.0f).empty());
}

TEST(CylinderRender, LitAndPickableAtItsProjectedCentre) {
  GlScene scene(200, 150);
  CVistral3DCtrl& ctrl = *scene.ctrl;
  ctrl.EnableCoordAxis(FALSE, "", "", "");
  AddFrameBox(ctrl, 2.0f);
  ctrl.SetAttributes(RGB(40, 200, 40), TRUE, "", 0, 0.0f);
  float pos[3] = {-1, 0, 0}, dir[3] = {2, 0, 0};
  ctrl.SetUID(6, RGB(255, 0, 0));
  // The axis runs from x -1 to 1 with radius 0.5, so (0, 0, 0.5) lies on its upper surface and (0,
  // 1.2, 0.5) lies outside it.
  ctrl.DrawCylinder(pos, dir, 0.5f, 0.5f);
  float degenerate[3] = {0, 0, 0};
  // The degenerate cylinder is drawn too. The checks below then expect only the green cylinder at
  // the centre and background beside it.
  ctrl.DrawCylinder(pos, degenerate, 0.5f, 0.5f);
  FrameProbe* probe = new FrameProbe;
  ctrl.AddDrawable(probe);
  scene.Paint();
  scene.Paint();
  const CPoint centre = probe->Project(0, 0, 0.5f);
  EXPECT_TRUE(Near(scene.window, centre, 2, Greenish));
  // The UID set before DrawCylinder is what the pick returns at the projected centre.
  EXPECT_EQ(ctrl.PickAt(centre, TRUE), 6) << "picking replays the same mesh";
  EXPECT_FALSE(Near(scene.window, probe->Project(0, 1.2f, 0.5f), 2, Greenish));
}

}  // namespace
