// Result fields on a 3D surface: coloured triangles, smooth and in class bands, and contour
// lines with their labels as display-list elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph3d/DAttributes.h"
#include "graph3d/DPolyline.h"
#include "graph3d/DText3D.h"
#include "graph3d/DTriangle.h"
#include "graph3d/contour/ValueToColor.h"
#include "tests/graph3d/contour/band_cases.h"
#include "tests/graph3d/gl_scene.h"

namespace {

// The right triangle (0,0,0), (1,0,0), (0,1,0) with three values.
std::vector<float> Triangle(float v0, float v1, float v2) {
  // Four floats per vertex: x, y, z and the result value.
  return {0, 0, 0, v0, 1, 0, 0, v1, 0, 1, 0, v2};
}

// Gives null unless the list holds exactly one element and it is a triangle element.
const CDTriangle* OnlyTriangles(const CVistral3DCtrl& ctrl) {
  const auto& list = ctrl.GetDisplayList();
  if (list.GetSize() != 1 || list[0]->GetKind() != DRAWABLE_TRIANGLE) return nullptr;
  return static_cast<const CDTriangle*>(list[0]);
}

// A class with no triangles has a null band. Each stored triangle takes 12 floats: three vertices
// and a normal.
int TrianglesIn(const CDTriangle& element, int band) {
  const CArray<float, float>* floats = element.m_Bands[band];
  return floats == nullptr ? 0 : static_cast<int>(floats->GetSize() / 12);
}

// Moves only the origin of the user system and keeps the axes.
void MoveUCS(CVistral3DCtrl& ctrl, float x, float y, float z) {
  float p[3] = {x, y, z}, vx[3] = {1, 0, 0}, vy[3] = {0, 1, 0}, vz[3] = {0, 0, 1};
  ctrl.SetUCSPtr(p, vx, vy, vz, FALSE);
}

// The arguments after the data are min, max and class count. With the origin at (10, 0, 0), the
// caller's coordinates are replaced by mapped ones: x goes from 0 to 10. A second call maps those
// again, to 20. Values are never touched.
TEST(ResultTriangles, CoordinatesAreWrittenBackAndWidenTheSceneBox) {
  CVistral3DCtrl ctrl;
  MoveUCS(ctrl, 10, 0, 0);
  std::vector<float> mesh = Triangle(1, 2, 3);
  ctrl.DrawTriangles(1, mesh.data(), 0, 10, 0, 0);
  EXPECT_EQ(mesh[0], 10);
  EXPECT_EQ(mesh[4], 11);
  ctrl.DrawTriangles(1, mesh.data(), 0, 10, 0, 0);
  EXPECT_EQ(mesh[0], 20);
  EXPECT_EQ(mesh[4], 21);
  EXPECT_EQ(mesh[3], 1) << "values stay";
  // The second element holds what was written back.
  const auto* second = static_cast<const CDTriangle*>(ctrl.GetDisplayList()[1]);
  const float* stored = second->m_Bands[0]->GetData();
  for (int k = 0; k < 3; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(stored[3 * k + c], mesh[4 * k + c]);
  // The scene box spans both elements: x from the first element's 10 to the second's 21.
  EXPECT_EQ(ctrl.GetSceneMin()[0], 10);
  EXPECT_EQ(ctrl.GetSceneMax()[0], 21);
  EXPECT_EQ(ctrl.GetSceneMax()[1], 1);

  CVistral3DCtrl plain;
  std::vector<float> untouched = Triangle(1, 2, 3);
  // With no user system the caller's array stays exactly as given.
  plain.DrawTriangles(1, untouched.data(), 0, 10, 5, 0);
  EXPECT_EQ(untouched, Triangle(1, 2, 3));
  // A count of 0 adds no element.
  plain.DrawTriangles(0, untouched.data(), 0, 10, 5, 0);
  EXPECT_EQ(plain.GetDisplayList().GetSize(), 1) << "no triangles, no element";
}

TEST(ResultTriangles, SmoothModeColoursEveryVertex) {
  // Class counts 0, 33 and 40 all give smooth colouring: one band of 12 floats and one colour per
  // vertex. With 0 classes every vertex is 0x000000FF; otherwise each vertex is ValueToColor of
  // its value.
  for (LONG classes : {0, 33, 40}) {
    CVistral3DCtrl ctrl;
    std::vector<float> mesh = {0, 0, 0, 1, 2, 0, 0, 4, 0, 3, 1, 7};
    ctrl.DrawTriangles(1, mesh.data(), 0, 10, classes, 0);
    const CDTriangle* element = OnlyTriangles(ctrl);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->m_bVertexColors);
    ASSERT_EQ(element->m_Bands.GetSize(), 1);
    ASSERT_EQ(element->m_Bands[0]->GetSize(), 12);
    ASSERT_EQ(element->m_Colors.GetSize(), 3);
    for (int k = 0; k < 3; ++k) {
      const COLORREF expected =
          classes == 0 ? 0x000000FFu : ValueToColor(0, 10, classes, mesh[4 * k + 3], 0);
      EXPECT_EQ(static_cast<COLORREF>(element->m_Colors[k]), expected) << classes << " " << k;
    }
    // -((p0 - p1) x (p1 - p2)) = -((-2,0,0) x (2,-3,-1)), unit length.
    const float* n = element->m_Bands[0]->GetData() + 9;
    const double x = 0, y = 2, z = -6, length = std::sqrt(x * x + y * y + z * z);
    EXPECT_NEAR(n[0], x / length, 1e-6);
    EXPECT_NEAR(n[1], y / length, 1e-6);
    EXPECT_NEAR(n[2], z / length, 1e-6);
  }
}

// triangles holds the number stored in each class after the cut. colourValue is the value whose
// ValueToColor the class colour must match.
struct BandCase {
  float values[3];
  std::vector<int> triangles;  // per class
  int colouredClass;           // a class whose colour is checked, -1 for none
  double colourValue;          // the value that colour belongs to
};

// Single triangles in 0..10 with 10 classes.
const BandCase kBandCases[] = {
    {{1.2f, 1.5f, 1.8f}, {0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1},
    {{3, 3, 3}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 3, 3},
    {{0, 0, 10}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 1}, 9, 9},
    {{-5, -4, -3}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
    {{12, 13, 14}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 9, 9},
};

TEST(ResultTriangles, BandsCutAtTheClassLimits) {
  for (const BandCase& c : kBandCases) {
    CVistral3DCtrl ctrl;
    std::vector<float> mesh = Triangle(c.values[0], c.values[1], c.values[2]);
    ctrl.DrawTriangles(1, mesh.data(), 0, 10, 10, 0);
    const CDTriangle* element = OnlyTriangles(ctrl);
    ASSERT_NE(element, nullptr);
    EXPECT_FALSE(element->m_bVertexColors);
    ASSERT_EQ(element->m_Bands.GetSize(), 10);
    std::vector<int> counts;
    for (int b = 0; b < 10; ++b) counts.push_back(TrianglesIn(*element, b));
    EXPECT_EQ(counts, c.triangles) << c.values[0] << " " << c.values[1] << " " << c.values[2];
    EXPECT_EQ(static_cast<COLORREF>(element->m_Colors[c.colouredClass]),
              ValueToColor(0, 10, 10, c.colourValue, 0))
        << c.values[0];
  }
}

// A level whose class position computes a hair below 7 belongs to class 7, with class 7's
// colour, and leaves class 6's colour alone.
TEST(ResultTriangles, ALevelJustBelowALimitKeepsItsClass) {
  CVistral3DCtrl ctrl;
  std::vector<float> mesh = Triangle(0.75f, 0.75f, 0.85f);
  // With 9 classes over 0..1, the limit 7/9 lies between 0.75 (position 6.75) and 0.85 (position
  // 7.65). Class 6 therefore gets the 3 lower pieces and class 7 the tip.
  ctrl.DrawTriangles(1, mesh.data(), 0, 1, 9, 0);
  const CDTriangle* element = OnlyTriangles(ctrl);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(TrianglesIn(*element, 6), 3);
  EXPECT_EQ(TrianglesIn(*element, 7), 1);
  EXPECT_EQ(static_cast<COLORREF>(element->m_Colors[6]), 0x0000FFFCu);
  EXPECT_EQ(static_cast<COLORREF>(element->m_Colors[7]), 0x000080FFu);
}

// Paints one triangle in bands, looking down -z, and counts the pixels at least three pixels
// inside it that show the background.
int BackgroundInside(std::vector<float> mesh, float min, float max, LONG classes,
                     const char* png = nullptr) {
  // Axes are off, so only the triangle and the background colour RGB(191, 191, 191) can show.
  GlScene scene(400, 300);
  scene.ctrl->EnableCoordAxis(FALSE, "", "", "");
  scene.ctrl->SetAttributes(0, FALSE, "", 0, 0.0f);  // the walk draws what follows attributes
  scene.ctrl->DrawTriangles(1, mesh.data(), min, max, classes, 0);
  scene.ctrl->Redraw();  // fits the view to the scene
  // The probe is added after the triangles, so during the paint it sees the same projection they
  // were drawn with.
  FrameProbe* probe = new FrameProbe;
  scene.ctrl->AddDrawable(probe);
  scene.Paint();
  if (png != nullptr) {
    EXPECT_TRUE(scene.window.SavePng(png));
  }
  double px[3], py[3];
  for (int k = 0; k < 3; ++k) {
    const CPoint p = probe->Project(mesh[4 * k], mesh[4 * k + 1], mesh[4 * k + 2]);
    px[k] = p.x, py[k] = p.y;
  }
  // Twice the signed area in pixels. Its sign gives the orientation that the edge distances below
  // are corrected by.
  const double area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
  EXPECT_GT(std::fabs(area), 2000) << "the triangle fills a good part of the picture";
  int background = 0, inside = 0;
  for (int y = 0; y < scene.window.Height(); ++y) {
    for (int x = 0; x < scene.window.Width(); ++x) {
      // A pixel's distance is its signed distance to the nearest edge, positive inside. Pixels
      // closer than 3 to an edge are skipped, so edge anti-aliasing and rounding are not counted.
      double distance = 1e300;
      for (int k = 0; k < 3; ++k) {
        const int a = k, b = (k + 1) % 3;
        const double cross = (px[b] - px[a]) * (y - py[a]) - (py[b] - py[a]) * (x - px[a]);
        distance = std::min(distance,
                            (area > 0 ? cross : -cross) / std::hypot(px[b] - px[a], py[b] - py[a]));
      }
      if (distance < 3) continue;
      ++inside;
      background += scene.window.Pixel(x, y) == RGB(191, 191, 191);
    }
  }
  EXPECT_GT(inside, 300);
  return background;
}

// A value 7e-7 class steps under a limit once left the piece between that limit and the next
// one out of its band: a fifth of the triangle showed the background.
TEST(ResultTrianglesRender, BandsLeaveNoHoleAtAValueJustOffALimit) {
  // 0.69999993 is one float step below 0.7, the limit of class 7, which puts it at position
  // 6.9999993. 0.70000005 is one step above the same limit.
  EXPECT_EQ(BackgroundInside(Triangle(0, 0.69999993f, 1), 0, 1, 10, "graph3d_band_near_limit.png"),
            0);
  EXPECT_EQ(BackgroundInside(Triangle(0.2f, 0.70000005f, 1), 0, 1, 10), 0);
}

// Seeded random triangles, tilted out of the view plane, so that the bands are cut in each
// triangle's own plane frame from rounded float coordinates.
TEST(ResultTrianglesRender, BandsLeaveNoHoleInTiltedSeededRandomTriangles) {
  // The seed makes the 24 cases repeat. Each vertex holds x, y and a value.
  contour_test::BandCaseMaker maker(3107);
  for (int i = 0; i < 24; ++i) {
    const contour_test::BandCase c = maker.Next();
    // i % 5 gives tiltX in {-0.6, -0.3, 0, 0.3, 0.6}, and i % 3 gives tiltY in {-0.25, 0, 0.25}.
    // Case 7 stays flat.
    const double tiltX = 0.3 * ((i % 5) - 2), tiltY = 0.25 * ((i % 3) - 1);
    std::vector<float> mesh;
    for (int k = 0; k < 3; ++k) {
      const double x = c.vertices[3 * k] - c.vertices[0], y = c.vertices[3 * k + 1] - c.vertices[1];
      // z = tiltX * x + tiltY * y, measured from the first vertex, keeps each triangle planar but
      // out of the view plane.
      mesh.insert(
          mesh.end(),
          {static_cast<float>(c.vertices[3 * k]), static_cast<float>(c.vertices[3 * k + 1]),
           static_cast<float>(tiltX * x + tiltY * y), static_cast<float>(c.vertices[3 * k + 2])});
    }
    SCOPED_TRACE(testing::Message()
                 << "case " << i << ": " << c.min << ".." << c.max << " in " << c.classes
                 << ", values " << mesh[3] << " " << mesh[7] << " " << mesh[11]);
    EXPECT_EQ(
        BackgroundInside(mesh, static_cast<float>(c.min), static_cast<float>(c.max), c.classes), 0);
  }
}

TEST(ResultTriangles, BandsSkipTrianglesWithoutArea) {
  CVistral3DCtrl ctrl;
  std::vector<float> mesh = Triangle(1, 5, 9);
  // In the first added triangle the first two vertices coincide. In the second, (0, 0), (1, 1) and
  // (2, 2) lie on one line.
  const std::vector<float> coincident = {0, 0, 0, 1, 0, 0, 0, 5, 2, 2, 0, 9};
  const std::vector<float> collinear = {0, 0, 0, 1, 1, 1, 0, 5, 2, 2, 0, 9};
  mesh.insert(mesh.end(), coincident.begin(), coincident.end());
  mesh.insert(mesh.end(), collinear.begin(), collinear.end());
  const std::vector<float> sound = Triangle(1, 5, 9);
  mesh.insert(mesh.end(), sound.begin(), sound.end());
  ctrl.DrawTriangles(4, mesh.data(), 0, 10, 10, 0);
  const CDTriangle* element = OnlyTriangles(ctrl);
  ASSERT_NE(element, nullptr);
  CVistral3DCtrl once;
  std::vector<float> single = Triangle(1, 5, 9);
  once.DrawTriangles(1, single.data(), 0, 10, 10, 0);
  int stored = 0, storedOnce = 0;
  for (int b = 0; b < 10; ++b) {
    stored += TrianglesIn(*element, b);
    storedOnce += TrianglesIn(*OnlyTriangles(once), b);
    if (element->m_Bands[b] == nullptr) continue;
    for (int i = 0; i < element->m_Bands[b]->GetSize(); ++i)
      EXPECT_TRUE(std::isfinite((*element->m_Bands[b])[i]));
  }
  // The two triangles without area must add no pieces and no NaN from a zero-length normal. Only
  // the two sound copies count, giving twice the pieces of one.
  EXPECT_EQ(stored, 2 * storedOnce);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(std::isfinite(ctrl.GetSceneMin()[k]));
    EXPECT_TRUE(std::isfinite(ctrl.GetSceneMax()[k]));
  }
}

// ---- Contour lines ------------------------------------------------------------------------

struct Expected {
  // color is checked only for attributes. at holds a polyline's exact floats or a text's x, y, z.
  // text is used only for text elements.
  int kind;
  COLORREF color;         // attributes
  std::vector<float> at;  // polyline points, or the text's position
  const char* text;
};

// Kinds must match in list order. Once one differs, the rest of that element's checks would read
// the wrong type, so the kind check stops the test.
void ExpectElements(const CVistral3DCtrl& ctrl, const std::vector<Expected>& expected) {
  const auto& list = ctrl.GetDisplayList();
  ASSERT_EQ(list.GetSize(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    ASSERT_EQ(list[i]->GetKind(), e.kind) << i;
    if (e.kind == DRAWABLE_ATTRIBUTES) {
      EXPECT_EQ(static_cast<const CDAttributes*>(list[i])->m_Color, e.color) << i;
    } else if (e.kind == DRAWABLE_POLYLINE) {
      const auto* line = static_cast<const CDPolyline*>(list[i]);
      std::vector<float> points(line->m_Points.GetData(),
                                line->m_Points.GetData() + line->m_Points.GetSize());
      EXPECT_EQ(points, e.at) << i;
    } else {
      const auto* text = static_cast<const CDText3D*>(list[i]);
      ASSERT_EQ(text->m_Lines.GetSize(), 1) << i;
      EXPECT_EQ(text->m_Lines[0], e.text) << i;
      EXPECT_TRUE(text->m_bDepthTest);
      EXPECT_FLOAT_EQ(text->m_x, e.at[0]) << i;
      EXPECT_FLOAT_EQ(text->m_y, e.at[1]) << i;
      EXPECT_FLOAT_EQ(text->m_z, e.at[2]) << i;
    }
  }
}

TEST(LevelCurves, SegmentsPointsAndLabelsBecomeElements) {
  for (float dz : {0.0f, 1.0f}) {
    CVistral3DCtrl ctrl;
    if (dz != 0) MoveUCS(ctrl, 0, 0, dz);
    // Each vertex's z is its value. The two levels over 0..10 are 0 and 5.
    double triangle[9] = {0, 0, 0, 1, 0, 5, 0, 1, 0};
    const std::vector<double> given(triangle, triangle + 9);
    ctrl.DrawLevelCurve(1, triangle, 0, 10, 2, 0, "%.2f", 1e10);
    // The caller's double array is left unchanged, even with the user system moved.
    EXPECT_EQ(std::vector<double>(triangle, triangle + 9), given);
    const float s = 5;  // the outline text height of a new control
    // Level 0 runs along the edge from (0, 0) to (0, 1), both of value 0. Level 5 meets only the
    // vertex (1, 0), so it becomes a cross of two segments of half-length s. Lines are drawn at
    // the user system's height dz. Each label sits at its first point, lowered by s / 3, under
    // attributes of colour 0.
    ExpectElements(ctrl, {
                             {DRAWABLE_ATTRIBUTES, 0x00FF0000, {}, nullptr},
                             {DRAWABLE_POLYLINE, 0, {0, 0, dz, 0, 1, dz}, nullptr},
                             {DRAWABLE_ATTRIBUTES, 0, {}, nullptr},
                             {DRAWABLE_TEXT3D, 0, {0, 0, dz - s / 3}, "0.00"},
                             {DRAWABLE_ATTRIBUTES, 0x000000FF, {}, nullptr},
                             {DRAWABLE_POLYLINE, 0, {1 - s, 0, dz, 1 + s, 0, dz}, nullptr},
                             {DRAWABLE_POLYLINE, 0, {1, -s, dz, 1, s, dz}, nullptr},
                             {DRAWABLE_ATTRIBUTES, 0, {}, nullptr},
                             {DRAWABLE_TEXT3D, 0, {1, 0, dz - s / 3}, "5.00"},
                         });
  }
}

}  // namespace
