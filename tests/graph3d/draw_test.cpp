// What the basic elements draw, checked by pixels at points projected with the frame's own
// matrices, and the font state they build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "graph3d/DAttributes.h"
#include "graph3d/DPolyline.h"
#include "graph3d/DTriangle.h"
#include "tests/graph3d/gl_scene.h"

namespace {

// Pixels that no element covers must read exactly this colour, so the tests compare against it
// with EXPECT_EQ rather than with a colour test.
const COLORREF kBackground = RGB(191, 191, 191);

// A scene looking down -z on the square -1..1 without triad, with matt red attributes and a
// probe at the end that records the frame's matrices.
struct FlatScene : GlScene {
  // The triad is switched off so it cannot land on a probed point, and the red attributes are set
  // after the frame box, ahead of every element a test adds later.
  FlatScene() {
    ctrl->EnableCoordAxis(FALSE, "", "", "");
    AddFrameBox(*ctrl, 1.0f);
    ctrl->SetAttributes(RGB(255, 0, 0), FALSE, "", 0, 0.0f);
  }
  // The probe goes in after every other element, so the matrices it records belong to the frame
  // that drew them. At and probe->Project both dereference probe, which stays null until this has
  // run.
  void PaintProbed() {
    ctrl->AddDrawable(probe = new FrameProbe);
    Paint();
  }
  // Maps a world point to its window pixel through the probe's matrices and reads that pixel. z
  // defaults to 0, the plane all flat test elements lie in.
  COLORREF At(float x, float y, float z = 0.0f) const {
    const CPoint p = probe->Project(x, y, z);
    return window.Pixel(p.x, p.y);
  }
  FrameProbe* probe = nullptr;
};

// With 2 points only the first segment, (-0.8, -0.5) to (0, 0.5), is drawn, so its midpoint (-0.4,
// 0) must be red. The second segment's midpoint (0.4, 0) is red only when points is 3. The point
// (0, -0.5) lies on the edge that would close back to the first point, and it must stay unlit.
TEST(DrawPolyline, TwoPointsDrawOneLineAndThreeAStrip) {
  for (short points : {2, 3}) {
    FlatScene scene;
    float line[9] = {-0.8f, -0.5f, 0, 0.0f, 0.5f, 0, 0.8f, -0.5f, 0};
    scene.ctrl->DrawPolylinePtr(points, line);
    scene.PaintProbed();
    EXPECT_TRUE(Near(scene.window, scene.probe->Project(-0.4f, 0.0f, 0), 1, Reddish));
    EXPECT_EQ(Near(scene.window, scene.probe->Project(0.4f, 0.0f, 0), 1, Reddish), points == 3);
    EXPECT_FALSE(Near(scene.window, scene.probe->Project(0.0f, -0.5f, 0), 1, Reddish))
        << "a polyline is open";
  }
}

// One case per face: its corner points as x, y, z triples, and a probe point.
struct FaceCase {
  std::vector<float> points;  // clockwise seen from +z, so the front face is culled
  float insideX, insideY;     // covered only when all points make one primitive
};

// A triangle, a quad and a pentagon: the probe lies outside the triangle of the first three
// points, so it shows only when the face is drawn as the right primitive.
const FaceCase kFaces[] = {
    {{-0.6f, -0.6f, 0, -0.6f, 0.6f, 0, 0.6f, 0.6f, 0}, -0.3f, 0.3f},
    {{-0.6f, -0.6f, 0, -0.6f, 0.6f, 0, 0.6f, 0.6f, 0, 0.6f, -0.6f, 0}, 0.4f, -0.3f},
    {{-0.6f, -0.6f, 0, -0.6f, 0.6f, 0, 0.0f, 0.8f, 0, 0.6f, 0.6f, 0, 0.6f, -0.6f, 0}, 0.4f, -0.3f},
};

// For the triangle the probe (-0.3, 0.3) lies inside its three points. For the quad and the
// pentagon, (0.4, -0.3) lies below the diagonal y = x, outside the triangle of their first three
// points, so it turns red only when the face is drawn as one quad or polygon. The corner (0.9,
// 0.9) lies outside every face and must stay background.
TEST(DrawPolyline, OneContourFacesDrawTheirPrimitive) {
  for (const FaceCase& face : kFaces) {
    FlatScene scene;
    AddFace(*scene.ctrl, face.points, {0, 0, 1});
    scene.PaintProbed();
    EXPECT_TRUE(Reddish(scene.At(face.insideX, face.insideY))) << face.points.size() + 3;
    EXPECT_EQ(scene.At(0.9f, 0.9f), kBackground);
  }
}

// These points run counter-clockwise seen from +z, the opposite order to the kFaces cases. The
// point (0.4, -0.3) inside them must turn red only when AddFace is given the back-face flag.
TEST(DrawPolyline, ABackFaceFaceShowsFromBothSides) {
  const std::vector<float> counterClockwise = {-0.6f, -0.6f, 0, 0.6f, -0.6f, 0, 0.6f, 0.6f, 0};
  for (bool backFace : {false, true}) {
    FlatScene scene;
    AddFace(*scene.ctrl, counterClockwise, {0, 0, 1}, backFace);
    scene.PaintProbed();
    EXPECT_EQ(Reddish(scene.At(0.4f, -0.3f)), backFace);
  }
}

// The outer square (±0.8) runs clockwise seen from +z and the inner square (±0.3)
// counter-clockwise. The centre (0, 0) lies in the hole and must stay background. (0.55, 0) and
// (0, -0.55) lie in the ring between the squares, and (0.95, 0) lies outside both.
TEST(DrawPolyline, ATwoContourFaceHasAHole) {
  for (bool backFace : {false, true}) {
    FlatScene scene;
    CDPolyline* face = AddFace(*scene.ctrl,
                               {-0.8f, -0.8f, 0, -0.8f, 0.8f, 0, 0.8f, 0.8f, 0, 0.8f, -0.8f, 0,
                                -0.3f, -0.3f, 0, 0.3f, -0.3f, 0, 0.3f, 0.3f, 0, -0.3f, 0.3f, 0},
                               {0, 0, 1}, backFace);
    // The contours are set by hand after AddFace. RemoveAll drops the sizes already stored, so
    // that the two entries, 4 + 4, split the eight points into the outer square and the inner one.
    face->m_nContours = 2;
    face->m_ContourSizes.RemoveAll();
    face->m_ContourSizes.Add(4);
    face->m_ContourSizes.Add(4);
    // Seen from behind only the back-face copy shows.
    if (backFace) scene.ctrl->GetBallController().SetRotation(quaternion(0.0f, 0.0f, 1.0f, 0.0f));
    // At projects through the matrices of the frame just painted, so the same world points are
    // probed whether or not the view was turned.
    scene.PaintProbed();
    EXPECT_EQ(scene.At(0.0f, 0.0f), kBackground);
    EXPECT_TRUE(Reddish(scene.At(0.55f, 0.0f)));
    EXPECT_TRUE(Reddish(scene.At(0.0f, -0.55f)));
    EXPECT_EQ(scene.At(0.95f, 0.0f), kBackground);
  }
}

// The extra bit above the three colour bytes puts the element in the group the message calls
// transparent, which is drawn in two passes, so the probe runs twice. With the last display-list
// entry selected, the colour in effect when the probe runs is the blue given to SetUID, with alpha
// 0.6 and blending on, instead of the attributes' red.
TEST(DrawAttributes, ASelectedElementTakesTheSelectionColour) {
  FlatScene scene;
  scene.ctrl->SetUID(4, RGB(0, 0, 255));
  scene.ctrl->SetAttributes(RGB(255, 0, 0) | (1L << 24), FALSE, "", 0, 0.0f);
  const int index = scene.ctrl->GetDisplayList().GetSize() - 1;
  scene.ctrl->GetDisplayList()[index]->m_bSelected = TRUE;
  scene.PaintProbed();
  EXPECT_EQ(scene.probe->draws, 2) << "transparent group: pass 1 and pass 2";
  EXPECT_FLOAT_EQ(scene.probe->color[0], 0.0f);
  EXPECT_FLOAT_EQ(scene.probe->color[1], 0.0f);
  EXPECT_FLOAT_EQ(scene.probe->color[2], 1.0f);
  EXPECT_FLOAT_EQ(scene.probe->color[3], 0.6f);
  EXPECT_TRUE(scene.probe->blend);
}

// Each override counts the call and then hands it on to the base class. The fonts are still built,
// so the scene paints as with the plain control, and the counters show which font a frame rebuilt.
class CountingCtrl : public CVistral3DCtrl {
 public:
  void CreateOutlineFont(LPCTSTR face, float extrusion, BOOL bold, BOOL italic, int fill,
                         float deviation) override {
    ++outlineBuilds;
    CVistral3DCtrl::CreateOutlineFont(face, extrusion, bold, italic, fill, deviation);
  }
  void CreateBitmapFont(LPCTSTR face, int height) override {
    ++bitmapBuilds;
    CVistral3DCtrl::CreateBitmapFont(face, height);
  }
  int outlineBuilds = 0;
  int bitmapBuilds = 0;
};

struct FontStep {
  const char* face;
  int bitmapHeight;
  float outlineHeight;
  // Calls expected during this step's own Paint; the test subtracts the totals taken just before
  // it.
  int outlineBuilds;  // new builds in this frame
  int bitmapBuilds;
};

// Row by row: the first frame builds both fonts. A new bitmap height rebuilds only the bitmap
// font, and a new face rebuilds both. With outline height 0, a new face rebuilds only the bitmap
// font, and a new outline height then rebuilds only the outline font. The last two rows expect no
// build at all: one has an empty face with new heights, the other has both heights zero.
const FontStep kFontSteps[] = {
    {"Arial", 12, 5.0f, 1, 1},
    {"Arial", 16, 5.0f, 0, 1},            // a new height rebuilds only the bitmap font
    {"Times New Roman", 16, 5.0f, 1, 1},  // a new face with both heights rebuilds both
    {"Courier New", 16, 0.0f, 0, 1},      // no outline height: the outline font stays
    {"Courier New", 16, 2.0f, 1, 0},
    {"", 20, 3.0f, 0, 0},
    {"Courier New", 0, 0.0f, 0, 0},
};

// expectedHeight follows the last non-zero outline height. After the Courier New row with 0 it
// stays 5. After the row with 3.0f it becomes 3, although no outline font is built in that frame.
TEST(DrawAttributes, FontsAreRebuiltOnlyWhenTheirFaceOrHeightChanges) {
  auto* counting = new CountingCtrl;
  GlScene scene(200, 150, counting);
  auto* attributes = new CDAttributes;
  scene.ctrl->AddDrawable(attributes);
  float expectedHeight = 5.0f;
  for (const FontStep& step : kFontSteps) {
    attributes->m_FontName = step.face;
    attributes->m_BitmapFontHeight = step.bitmapHeight;
    attributes->m_OutlineTextHeight = step.outlineHeight;
    const int outline = counting->outlineBuilds;
    const int bitmap = counting->bitmapBuilds;
    scene.Paint();
    EXPECT_EQ(counting->outlineBuilds - outline, step.outlineBuilds) << step.face;
    EXPECT_EQ(counting->bitmapBuilds - bitmap, step.bitmapBuilds) << step.face;
    if (step.outlineHeight != 0.0f) expectedHeight = step.outlineHeight;
    EXPECT_EQ(scene.ctrl->GetOutlineTextHeight(), expectedHeight);
  }
  // Before DeleteGraphic both font bases are non-zero. Afterwards the bases, the glyph metrics and
  // the bitmap font height must all be reset, so the next frame starts without fonts.
  EXPECT_NE(scene.ctrl->GetBitmapFontBase(), 0u);
  EXPECT_NE(scene.ctrl->GetOutlineFontBase(), 0u);
  scene.ctrl->DeleteGraphic(FALSE, FALSE, FALSE);
  EXPECT_EQ(scene.ctrl->GetBitmapFontBase(), 0u);
  EXPECT_EQ(scene.ctrl->GetOutlineFontBase(), 0u);
  EXPECT_EQ(scene.ctrl->GetGlyphMetrics(), nullptr);
  EXPECT_EQ(scene.ctrl->GetBitmapFontHeight(), 0);
}

// TextWidth returns 0 while no outline font exists. After one frame with outline height 1, it sums
// the glyph cell advances of the string's bytes. The expected sums index metrics at 0xFC, 0xDF and
// 0xB0, so they hold only if the literals reach TextWidth as those single bytes and are read as
// unsigned values.
TEST(DrawText, TextWidthReadsBytesAboveTheAsciiRange) {
  FlatScene scene;
  EXPECT_EQ(scene.ctrl->TextWidth("abc"), 0.0f) << "no outline font yet";
  scene.ctrl->SetAttributes(RGB(0, 0, 255), FALSE, "Arial", 12, 1.0f);
  scene.Paint();
  const GLYPHMETRICSFLOAT* metrics = scene.ctrl->GetGlyphMetrics();
  ASSERT_NE(metrics, nullptr);
  EXPECT_GT(metrics[0xFC].gmfCellIncX, 0.0f);
  EXPECT_FLOAT_EQ(scene.ctrl->TextWidth("ü"), metrics[0xFC].gmfCellIncX);
  EXPECT_FLOAT_EQ(scene.ctrl->TextWidth("aß°"),
                  metrics['a'].gmfCellIncX + metrics[0xDF].gmfCellIncX + metrics[0xB0].gmfCellIncX);
}

// Ink rows of the colour, grouped into runs separated by blank rows.
std::vector<std::pair<int, int>> InkBands(const BitmapWindow& window,
                                          bool (*test)(COLORREF)) {
  std::vector<std::pair<int, int>> bands;
  bool inBand = false;
  for (int y = 0; y < window.Height(); ++y) {
    // A row counts as ink when any pixel of its full-width, one-row rectangle passes test.
    const bool ink = CountPixels(window, CRect(0, y, window.Width(), y + 1), test) > 0;
    // The first ink row after a blank one opens a band, and every further ink row moves that
    // band's end. Ink rows 10 to 14 and 20 to 22 give {10, 14} and {20, 22}; a window without ink
    // gives an empty list.
    if (ink && !inBand) bands.push_back({y, y});
    if (ink) bands.back().second = y;
    inBand = ink;
  }
  return bands;
}

// HH has no descenders, so each band's last row is its line's base line and its first row is the
// top of the capitals. The gap between band starts therefore measures the line spacing.
TEST(DrawText, ThreeLinesStackOneAndAHalfHeightsApart) {
  FlatScene scene;
  const float height = 0.2f;
  scene.ctrl->SetAttributes(RGB(0, 0, 255), FALSE, "Arial", 12, height);
  float at[3] = {0, 0, 0};
  scene.ctrl->DrawText3DPtr(at, "HH\nHH\nHH");
  scene.PaintProbed();
  const std::vector<std::pair<int, int>> bands = InkBands(scene.window, Bluish);
  ASSERT_EQ(bands.size(), 3u);
  const double pixelsPerUnit = scene.probe->Project(0, 0, 0).y - scene.probe->Project(0, 1, 0).y;
  for (int i = 1; i < 3; ++i)
    EXPECT_NEAR(bands[i].first - bands[i - 1].first, 1.5 * height * pixelsPerUnit, 1.5);
  // The first line's base line lies a quarter height below the point.
  EXPECT_NEAR(bands[0].second, scene.probe->Project(0, -0.25f * height, 0).y, 1.5);
}

// Only the height differs between the two runs: text 0.2 high must leave blue pixels, and text
// 0.02 high none at all.
TEST(DrawText, SmallOutlineTextIsLeftOut) {
  for (float height : {0.2f, 0.02f}) {
    FlatScene scene;
    scene.ctrl->SetAttributes(RGB(0, 0, 255), FALSE, "Arial", 12, height);
    float at[3] = {0, 0, 0};
    scene.ctrl->DrawText3DPtr(at, "HH");
    scene.Paint();
    // s = height / (zoom * radius * aspect) against 15 / 150 pixels of client height.
    EXPECT_EQ(CountPixels(scene.window, scene.window.Rect(), Bluish) > 0, height == 0.2f);
  }
}

// A bitmap height of 0 leaves both titles undrawn, while 14 draws them. Title 1 is looked for in
// the upper left third of the window and title 2 in the lower left third, for each height.
TEST(DrawText, TitlesNeedTheBitmapFont) {
  for (short bitmapHeight : {0, 14}) {
    FlatScene scene;
    scene.ctrl->SetAttributes(RGB(0, 0, 255), FALSE, "Arial", bitmapHeight, 0.0f);
    scene.ctrl->DrawTitle(1, "Titel");
    scene.ctrl->DrawTitle(2, "Unten");
    scene.Paint();
    const int w = scene.window.Width(), h = scene.window.Height();
    const int upperLeft = CountPixels(scene.window, CRect(0, 0, w / 2, h / 3), Bluish);
    const int lowerLeft = CountPixels(scene.window, CRect(0, 2 * h / 3, w / 2, h), Bluish);
    EXPECT_EQ(upperLeft > 0, bitmapHeight != 0);
    EXPECT_EQ(lowerLeft > 0, bitmapHeight != 0);
  }
}

// The text starts at its projected point and rises from it. The box reaching 60 pixels right of
// the anchor and 14 up must hold more than 20 inked pixels, while a full-width strip 5 to 30 rows
// below it must hold none. Ink here means any pixel that is neither background nor black.
TEST(DrawText, TwoDimensionalTextStandsAtItsPoint) {
  FlatScene scene;
  scene.ctrl->SetAttributes(RGB(0, 0, 255), FALSE, "Arial", 16, 0.0f);
  float at[3] = {-0.5f, 0.2f, 0};
  scene.ctrl->DrawText2DPtr(at, "Knoten");
  scene.PaintProbed();
  const CPoint anchor = scene.probe->Project(-0.5f, 0.2f, 0);
  EXPECT_GT(CountPixels(scene.window, CRect(anchor.x, anchor.y - 14, anchor.x + 60, anchor.y + 1),
                        [](COLORREF c) { return c != kBackground && c != RGB(0, 0, 0); }),
            20);
  EXPECT_EQ(CountPixels(scene.window, CRect(0, anchor.y + 5, scene.window.Width(), anchor.y + 30),
                        [](COLORREF c) { return c != kBackground && c != RGB(0, 0, 0); }),
            0);
}

// The band holds twelve values, three corner points followed by 0, 0, 1, and one colour is given
// for it. The point (0, -0.2) lies inside the triangle and must be green from the front and also
// after the half turn about y.
TEST(DrawTriangle, BandTrianglesShowFromBothSides) {
  for (bool fromBehind : {false, true}) {
    FlatScene scene;
    auto* triangles = new CDTriangle;
    auto* band = new CArray<float, float>;
    for (float v : {-0.6f, -0.6f, 0.0f, 0.6f, -0.6f, 0.0f, 0.0f, 0.6f, 0.0f, 0.0f, 0.0f, 1.0f})
      band->Add(v);
    triangles->m_Bands.Add(band);
    triangles->m_Colors.Add(RGB(0, 200, 0));
    scene.ctrl->AddDrawable(triangles);
    if (fromBehind)
      scene.ctrl->GetBallController().SetRotation(quaternion(0.0f, 0.0f, 1.0f, 0.0f));
    scene.PaintProbed();
    EXPECT_TRUE(Greenish(scene.At(0.0f, -0.2f))) << fromBehind;
  }
}

// With m_bVertexColors set, m_Colors takes one colour per corner: red at (-0.8, -0.8), green at
// (0.8, -0.8) and blue at (0, 0.8). Each probe lies close to its own corner, where that colour
// must still dominate the interpolated mix.
TEST(DrawTriangle, VertexColoursBlendAcrossTheTriangle) {
  FlatScene scene;
  auto* triangles = new CDTriangle;
  triangles->m_bVertexColors = TRUE;
  auto* band = new CArray<float, float>;
  for (float v : {-0.8f, -0.8f, 0.0f, 0.8f, -0.8f, 0.0f, 0.0f, 0.8f, 0.0f, 0.0f, 0.0f, 1.0f})
    band->Add(v);
  triangles->m_Bands.Add(band);
  for (COLORREF c : {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}) triangles->m_Colors.Add(c);
  scene.ctrl->AddDrawable(triangles);
  scene.PaintProbed();
  EXPECT_TRUE(Reddish(scene.At(-0.7f, -0.75f)));
  EXPECT_TRUE(Greenish(scene.At(0.7f, -0.75f)));
  EXPECT_TRUE(Bluish(scene.At(0.0f, 0.7f)));
}

// From the very first frame on the triad shows red, green and blue, for small models and under
// reflective attributes too.
TEST(DrawTriad, ColouredFromTheFirstFrame) {
  // Each model is painted twice in a fresh 300 × 200 scene. Both frames must show more than 8
  // pixels each of red, green and blue in the lower right quarter, and no whitish pixel there.
  for (const TriadModel& model : kTriadModels) {
    SCOPED_TRACE(testing::Message()
                 << "size " << model.size << ", reflective " << model.reflective);
    GlScene scene(300, 200);
    AddTriadModel(*scene.ctrl, model);
    const CRect lowerRight(150, 100, 300, 200);
    for (int frame = 1; frame <= 2; ++frame) {
      SCOPED_TRACE(frame);
      scene.Paint();
      EXPECT_GT(CountPixels(scene.window, lowerRight, Reddish), 8);
      EXPECT_GT(CountPixels(scene.window, lowerRight, Greenish), 8);
      EXPECT_GT(CountPixels(scene.window, lowerRight, Bluish), 8);
      EXPECT_EQ(CountPixels(scene.window, lowerRight, Whitish), 0);
    }
  }
}

// The triad stays at the lower right at one size while its arms turn with the scene.
TEST(DrawTriad, StaysAtTheLowerRightAndTurnsWithTheScene) {
  GlScene scene;
  AddFrameBox(*scene.ctrl, 1.0f);
  scene.Paint();
  scene.Paint();
  const int w = scene.window.Width(), h = scene.window.Height();
  // Averages the coordinates of every reddish pixel. std::max(n, 1) keeps the division defined
  // when none is found, a case EXPECT_GT(n, 0) already reports.
  auto redCentre = [&]() {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (Reddish(scene.window.Pixel(x, y))) {
          sx += x;
          sy += y;
          ++n;
        }
    EXPECT_GT(n, 0);
    return std::make_pair(sx / std::max(n, 1), sy / std::max(n, 1));
  };
  // The lower right sixteenth of the window, a quarter of the width by a quarter of the height,
  // where the triad must stay.
  const CRect lowerRight(w * 3 / 4, h * 3 / 4, w, h);
  EXPECT_GT(CountPixels(scene.window, lowerRight, Reddish), 5);
  EXPECT_GT(CountPixels(scene.window, lowerRight, Greenish), 5);
  const auto before = redCentre();
  EXPECT_GT(before.first, w * 3 / 4);
  // Half a turn about y: the x arm now points left from the same origin.
  scene.ctrl->GetBallController().SetRotation(quaternion(0.0f, 0.0f, 1.0f, 0.0f));
  scene.Paint();
  EXPECT_GT(CountPixels(scene.window, lowerRight, Greenish), 5);
  const auto after = redCentre();
  // After the turn the red centre must lie more than 4 pixels further left but within 2 rows of
  // its former height. So only the x arm's direction changed, not the triad's place.
  EXPECT_LT(after.first, before.first - 4);
  EXPECT_NEAR(after.second, before.second, 2.0);
}

}  // namespace
