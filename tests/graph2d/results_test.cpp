// Result triangles and contour lines in the 2D control: what DrawTriangles stores, how the entry
// paints smooth and in bands, the calls the contour lines make, and their label texts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ctrl_fixture.h"
#include "graph2d/DTriangles.h"
#include "graph2d/LevelCurve2D.h"
#include "platform/base/restrict_alarm.h"
#include "platform/gdi/surface.h"
#include "tests/graph3d/contour/band_cases.h"

namespace {

using Calls = std::vector<std::string>;
using Blocks_ = std::vector<std::string>;
using CDrawable = CVistral2DCtrl::CDrawable;
using CDTriangles = CVistral2DCtrl::CDTriangles;

// Takes the display list's last entry and checks that its kind is triangles. Callers must have
// appended at least one entry, because an empty list would be indexed at -1.
CDTriangles* LastTriangles(CVistral2DCtrl& ctrl) {
  CDrawable* last = ctrl.m_DisplayList[ctrl.m_DisplayList.GetSize() - 1];
  EXPECT_EQ(last->m_Kind, CDrawable::Triangles);
  return static_cast<CDTriangles*>(last);
}

// The entry's own calls on a recording device, with the view the control has now.
Calls PaintEntry(CVistral2DCtrl& ctrl, CDrawable* entry) {
  // The entry draws through ctrl.m_pDC, so pointing it at the recording canvas captures only this
  // entry's calls. It is reset to nullptr afterwards, so the control never keeps the DC of a
  // canvas that has gone out of scope.
  RecordingCanvas canvas;
  ctrl.m_pDC = canvas.dc();
  entry->Draw(&ctrl);
  ctrl.m_pDC = nullptr;
  return canvas.Calls();
}

// Screen coordinates in the same x,y text form the recording canvas writes, so expected calls can
// be built from world points.
std::string Pixel(CVistral2DCtrl& ctrl, double x, double y) {
  return std::to_string(ctrl.ScreenX(x)) + "," + std::to_string(ctrl.ScreenY(y));
}

// ---- DrawTriangles -----------------------------------------------------------------------

TEST(ResultTriangles, StoreTransformedVerticesWithoutRecordingOrTouchingTheCallersArray) {
  TestCtrl ctrl;
  ctrl.EnableScripting(TRUE);
  ctrl.SetUID(4, 0);
  // Worked: user (0, 3) goes to world (10 - 3, 0) = (7, 0), which is why the data box spans x
  // 7..10 and y 0..2.
  ctrl.SetUCS(10, 0, 0, 1, -1, 0);
  const Blocks_ before = Blocks(ctrl);
  double tri[] = {0, 0, 1, 2, 0, 2, 0, 3, 3};
  // A copy of the input, compared byte by byte after the call, shows that DrawTriangles left the
  // caller's array as it was.
  double copy[9];
  std::memcpy(copy, tri, sizeof tri);
  ctrl.DrawTriangles(1, tri, 0, 10, 5, 1);

  EXPECT_EQ(std::memcmp(copy, tri, sizeof tri), 0);
  CDTriangles* entry = LastTriangles(ctrl);
  // User (x, y) lies at world (10 - y, x).
  EXPECT_EQ(std::vector<double>({entry->m_x[0], entry->m_x[1], entry->m_x[2]}), std::vector<double>({10, 10, 7}));
  EXPECT_EQ(std::vector<double>({entry->m_y[0], entry->m_y[1], entry->m_y[2]}), std::vector<double>({0, 2, 0}));
  EXPECT_EQ(std::vector<double>({entry->m_v[0], entry->m_v[1], entry->m_v[2]}), std::vector<double>({1, 2, 3}));
  EXPECT_EQ(entry->m_min, 0);
  EXPECT_EQ(entry->m_max, 10);
  EXPECT_EQ(entry->m_nRes, 5);
  EXPECT_EQ(entry->m_ColorType, 1);
  EXPECT_EQ(ctrl.m_DataBox.minX, 7);
  EXPECT_EQ(ctrl.m_DataBox.maxX, 10);
  EXPECT_EQ(ctrl.m_DataBox.minY, 0);
  EXPECT_EQ(ctrl.m_DataBox.maxY, 2);
  // With scripting on, the unchanged blocks show that DrawTriangles writes no script block.
  EXPECT_EQ(Blocks(ctrl), before);
  EXPECT_EQ(entry->m_UID, 4);
  ASSERT_NE(ctrl.GetUIDEntries(4), nullptr);
  EXPECT_EQ((*ctrl.GetUIDEntries(4))[0], entry);
}

TEST(ResultTriangles, AreNeverHitNorMoved) {
  TestCtrl ctrl;
  ctrl.SetUID(2, 0);
  double tri[] = {0, 0, 1, 4, 0, 2, 0, 4, 3};
  ctrl.DrawTriangles(1, tri, 0, 10, 0, 0);
  CDTriangles* entry = LastTriangles(ctrl);
  // Neither a vertex nor an interior point is a hit.
  EXPECT_FALSE(entry->HitTest(0, 0));
  EXPECT_FALSE(entry->HitTest(1, 1));
  // Moving UID 2, the entry's own UID, leaves every stored coordinate as it was.
  ctrl.MoveEntity(2, 5, 5);
  EXPECT_EQ(entry->m_x[1], 4);
  EXPECT_EQ(entry->m_y[2], 4);
}

TEST(ResultTriangles, NoTrianglesOrNoArrayStillAppendAnEntryThatPaintsNothing) {
  TestCtrl ctrl;
  ctrl.UseScale2Drawing();
  double tri[] = {0, 0, 1, 4, 0, 2, 0, 4, 3};
  // A count of zero, a negative count and a null array each still append one entry, three in all.
  ctrl.DrawTriangles(0, tri, 0, 10, 0, 0);
  ctrl.DrawTriangles(-2, tri, 0, 10, 5, 0);
  ctrl.DrawTriangles(3, nullptr, 0, 10, 5, 0);
  ASSERT_EQ(ctrl.m_DisplayList.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    auto* entry = static_cast<CDTriangles*>(ctrl.m_DisplayList[i]);
    EXPECT_EQ(entry->m_x.GetSize(), 0);
    // With no vertices stored, painting records no call at all.
    EXPECT_EQ(PaintEntry(ctrl, entry), Calls{});
  }
}

// ---- Smooth paint ------------------------------------------------------------------------

struct SmoothCase {
  LONG nResult;
  LONG colourType;
  const char* colours[3];  // recorded RRGGBB of the values 0, 5 and 10
  COLOR16 channels[3][3];  // 16-bit red, green, blue of the same
};

TEST(ResultTriangles, SmoothPaintIsOneGradientPerTriangle) {
  // nResult 0, 33 and -1 all paint smoothly in the blue-green-red scale, and colour types 1 and 7
  // both give the grey scale. Each 8-bit channel lands in the high byte of the 16-bit one, so 0xFF
  // becomes 0xFF00 and 0x04 becomes 0x0400.
  const SmoothCase cases[] = {
      {0, 0, {"0000FF", "00FF04", "FF0000"}, {{0, 0, 0xFF00}, {0, 0xFF00, 0x0400}, {0xFF00, 0, 0}}},
      {33, 0, {"0000FF", "00FF04", "FF0000"}, {{0, 0, 0xFF00}, {0, 0xFF00, 0x0400}, {0xFF00, 0, 0}}},
      {-1, 0, {"0000FF", "00FF04", "FF0000"}, {{0, 0, 0xFF00}, {0, 0xFF00, 0x0400}, {0xFF00, 0, 0}}},
      {0, 1, {"404040", "959595", "EAEAEA"},
       {{0x4000, 0x4000, 0x4000}, {0x9500, 0x9500, 0x9500}, {0xEA00, 0xEA00, 0xEA00}}},
      {33, 7, {"404040", "959595", "EAEAEA"},
       {{0x4000, 0x4000, 0x4000}, {0x9500, 0x9500, 0x9500}, {0xEA00, 0xEA00, 0xEA00}}},
  };
  for (const SmoothCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "nResult " << c.nResult << " colour type " << c.colourType);
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    // One triangle with the values 0, 5 and 10 at its corners: the range's low end, middle and
    // top.
    double tri[] = {10, 10, 0, 100, 10, 5, 10, 80, 10};
    ctrl.DrawTriangles(1, tri, 0, 10, c.nResult, c.colourType);
    CDTriangles* entry = LastTriangles(ctrl);
    EXPECT_EQ(PaintEntry(ctrl, entry),
              Calls{"GradientFill(TRIANGLE; " + Pixel(ctrl, 10, 10) + "," + c.colours[0] + " " + Pixel(ctrl, 100, 10) +
                    "," + c.colours[1] + " " + Pixel(ctrl, 10, 80) + "," + c.colours[2] + ")"});
    for (int i = 0; i < 3; ++i) {
      // SmoothVertex keeps the given pixel unchanged and colours it from the value alone, with
      // alpha 0.
      const TRIVERTEX v = entry->SmoothVertex(3, 4, tri[3 * i + 2]);
      EXPECT_EQ(v.x, 3);
      EXPECT_EQ(v.y, 4);
      EXPECT_EQ(v.Red, c.channels[i][0]);
      EXPECT_EQ(v.Green, c.channels[i][1]);
      EXPECT_EQ(v.Blue, c.channels[i][2]);
      EXPECT_EQ(v.Alpha, 0);
    }
  }
}

TEST(ResultTriangles, PaintSkipsTrianglesWithNumbersThatAreNotFinite) {
  for (LONG nResult : {0L, 4L}) {
    SCOPED_TRACE(nResult);
    TestCtrl ctrl;
    ctrl.UseScale2Drawing();
    const double nan = std::nan("");
    double tri[] = {10, 10, 0,  100, 10, nan, 10,  80, 10,   // value NaN
                    10, 10, 0,  100, 10, 5,   INFINITY, 80, 10,  // x infinite
                    10, 10, 0,  100, 10, 5,   10,  80, 10};  // fine
    // Of the three triangles, only the last is finite throughout.
    ctrl.DrawTriangles(3, tri, 0, 10, nResult, 0);
    const Calls calls = PaintEntry(ctrl, LastTriangles(ctrl));
    ASSERT_FALSE(calls.empty());
    // No call may touch the pixel of the infinite corner, so the second triangle is left out as a
    // whole.
    for (const std::string& call : calls) EXPECT_EQ(call.find(Pixel(ctrl, INFINITY, 80)), std::string::npos) << call;
    if (nResult == 0) {
      // Only the smooth paint has its call count fixed here: one gradient for the one remaining
      // triangle.
      EXPECT_EQ(calls.size(), 1u);
    }
  }
}

// ---- Band paint --------------------------------------------------------------------------

std::string Select(COLORREF colour) {
  char text[64];
  // The colour is printed as a COLORREF with red in the low byte, so 0xFF0000 is blue and 0x0000FF
  // is red.
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
  return std::string("SelectObject(pen PS_SOLID 0 ") + text + ")";
}
std::string Brush(COLORREF colour) {
  char text[64];
  std::snprintf(text, sizeof text, "SelectObject(brush BS_SOLID 0x%06X)", static_cast<unsigned>(colour));
  return text;
}

class BandPaint : public ::testing::Test {
 protected:
  void SetUp() override { ctrl.UseScale2Drawing(); }
  // Appends the triangles banded with colour type 0 and returns only the new entry's recorded
  // calls.
  Calls Paint(std::vector<double> tri, double min, double max, LONG classes) {
    ctrl.DrawTriangles(static_cast<LONG>(tri.size() / 9), tri.data(), min, max, classes, 0);
    return PaintEntry(ctrl, LastTriangles(ctrl));
  }
  // Joins the pixel pairs with single spaces inside Polygon(...), the form the recording canvas
  // writes.
  std::string Polygon(std::initializer_list<std::pair<double, double>> points) {
    std::string text = "Polygon(";
    VEX_RESTRICT_ALARM_OFF
    for (auto [x, y] : points) text += (text.back() == '(' ? "" : " ") + Pixel(ctrl, x, y);
    VEX_RESTRICT_ALARM_ON
    return text + ")";
  }
  TestCtrl ctrl;
};

TEST_F(BandPaint, AQuadPieceIsThreeTrianglesThenTheTopBandOne) {
  // Scaled by 100 so the pixels are apart; the split is the same.
  const Calls calls = Paint({0, 0, 0, 100, 0, 0, 0, 100, 10}, 0, 10, 2);
  EXPECT_EQ(calls, (Calls{
                       Select(0xFF0000),
                       Brush(0xFF0000),
                       Polygon({{0, 0}, {100, 0}, {50, 50}}),
                       Polygon({{100, 0}, {50, 50}, {0, 50}}),
                       Polygon({{0, 0}, {100, 0}, {0, 50}}),
                       Select(0x0000FF),
                       Brush(0x0000FF),
                       Polygon({{50, 50}, {0, 50}, {0, 100}}),
                   }));
  // The pen and brush of the latest band stay the paint's current ones.
  EXPECT_EQ(ctrl.m_pCurrentPen, ctrl.m_PenMap.GetPen(0, 0x0000FF));
  EXPECT_EQ(ctrl.m_pCurrentBrush, ctrl.m_PenMap.GetBrush(0, 0x0000FF));
}

TEST_F(BandPaint, ATriangleAboveTheRangeIsOnePolygonInTheTopColour) {
  // All three values, 20, 20 and 30, lie above the maximum of 10, so the whole triangle takes the
  // top band's red.
  EXPECT_EQ(Paint({0, 0, 20, 100, 0, 20, 0, 100, 30}, 0, 10, 2),
            (Calls{Select(0x0000FF), Brush(0x0000FF), Polygon({{0, 0}, {100, 0}, {0, 100}})}));
}

TEST_F(BandPaint, ValuesThatDifferOnlyBeyondSinglePrecisionAreFlat) {
  // In double precision these are classes 5 and 6 and would give two bands.
  EXPECT_EQ(Paint({0, 0, 1e8, 100, 0, 1e8 + 1, 0, 100, 1e8 + 1}, 1e8 - 5, 1e8 + 5, 10),
            (Calls{Select(0x00FF34), Brush(0x00FF34), Polygon({{0, 0}, {100, 0}, {0, 100}})}));
}

TEST_F(BandPaint, APaintRepeatsTheSameCalls) {
  // An empty entry comes before the real one, so the entry painted is the last one appended.
  ctrl.DrawTriangles(0, nullptr, 0, 0, 0, 0);
  double tri[] = {0, 0, 0, 100, 0, 3, 0, 100, 10, 100, 0, 3, 100, 100, 7, 0, 100, 10};
  ctrl.DrawTriangles(2, tri, 0, 10, 5, 1);
  CDTriangles* entry = LastTriangles(ctrl);
  const Calls first = PaintEntry(ctrl, entry);
  // More than six calls shows that the two triangles really split into several bands before the
  // repeat is compared.
  EXPECT_GT(first.size(), 6u);
  EXPECT_EQ(PaintEntry(ctrl, entry), first);
}

// Ranges a container may hand over without thinking: no crash, no undefined arithmetic (the
// sanitizer build checks), and every band still closes to a polygon or is left out.
TEST(ResultTriangles, OddRangesAndClassCountsPaintAndContourWithoutFailing) {
  const double inf = INFINITY, nan = std::nan("");
  // NaN, infinite, equal, reversed and very wide ranges, each tried with zero, one, seven and 32
  // classes.
  const double ranges[][2] = {{nan, nan}, {-inf, inf}, {5, 5}, {10, 0}, {0, 1e300}, {-1e39, 1e39}};
  double tri[] = {0, 0, 0, 10, 0, 10, 10, 10, 40, 0, 0, -3, 10, 10, 5, 0, 10, 0};
  for (const auto& range : ranges) {
    for (LONG classes : {0L, 1L, 7L, 32L}) {
      SCOPED_TRACE(testing::Message() << range[0] << ".." << range[1] << " in " << classes);
      TestCtrl ctrl;
      ctrl.UseScale2Drawing();
      ctrl.DrawTriangles(2, tri, range[0], range[1], classes, 0);
      for (const std::string& call : PaintEntry(ctrl, LastTriangles(ctrl))) {
        if (call.rfind("Polygon(", 0) == 0) {
          // Each point is written as x,y, so at least three commas means at least three points.
          EXPECT_GE(std::count(call.begin(), call.end(), ','), 3) << call;
        }
      }
      // The contour lines of the same input only have to finish; their output is not checked.
      ctrl.DrawLevelCurve(2, tri, range[0], range[1], classes, 1, "%g", 1, 0.5);
    }
  }
}

// On a raster device the quad piece is covered whichever diagonal order its level-5 points
// come in; a single polygon through them in the crossed order would leave a triangle white.
TEST(ResultTrianglesRaster, TheQuadPieceIsFilledInBothVertexOrders) {
  // The same triangle with its last two corners swapped, so the level-5 points come in the other
  // order.
  const double orders[2][9] = {{0, 0, 0, 1, 0, 0, 0, 1, 10}, {0, 0, 0, 0, 1, 10, 1, 0, 0}};
  for (const auto& order : orders) {
    TestCtrl ctrl;
    ctrl.UseViewport800x600();
    double tri[9];
    std::memcpy(tri, order, sizeof tri);
    ctrl.DrawTriangles(1, tri, 0, 10, 2, 0);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 800, 600);
    CBitmap* old = dc.SelectObject(&bitmap);
    const CRect bounds(0, 0, 800, 600);
    ctrl.OnDraw(&dc, bounds, bounds);
    // Pixels at least three pixels inside the quad (0, 0), (1, 0), (0.5, 0.5), (0, 0.5).
    const double margin = 3 / std::fabs(static_cast<double>(ctrl.ScreenX(1) - ctrl.ScreenX(0)));
    int checked = 0, wrong = 0;
    // Screen y grows downward, so world y 0.5 is the top row scanned and world y 0 the bottom.
    for (int py = ctrl.ScreenY(0.5); py <= ctrl.ScreenY(0); ++py) {
      for (int px = ctrl.ScreenX(0); px <= ctrl.ScreenX(1); ++px) {
        const double x = ctrl.ScreenToWorldX(px), y = ctrl.ScreenToWorldY(py);
        // Keeps three pixels off each edge. The diagonal x + y = 1 needs the margin times the
        // square root of 2, about 1.414, which 1.5 covers.
        if (x < margin || y < margin || y > 0.5 - margin || x + y > 1 - 1.5 * margin) continue;
        ++checked;
        // 0xFF0000 is the COLORREF of blue, the lower band's colour.
        if (dc.GetPixel(px, py) != 0xFF0000) ++wrong;
      }
    }
    dc.SelectObject(old);
    // Requiring at least 10000 checked pixels keeps the test from passing on an empty region.
    EXPECT_GT(checked, 10000);
    EXPECT_EQ(wrong, 0);
  }
}

// Paints the triangles banded on a raster bitmap of 800 x 600 and counts the pixels at least
// three pixels inside each triangle that are left white.
class RasterBands {
 public:
  RasterBands() {
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateCompatibleBitmap(&m_dc, 800, 600);
    m_old = m_dc.SelectObject(&m_bitmap);
  }
  // Selects the original bitmap back before the members are destroyed, so m_bitmap is no longer
  // selected into the DC when it is deleted.
  ~RasterBands() { m_dc.SelectObject(m_old); }

  // A new control for each call, drawn into the full 800 x 600 bounds of the shared bitmap.
  int WhiteInside(std::vector<double> tri, double min, double max, LONG classes) {
    TestCtrl ctrl;
    ctrl.UseViewport800x600();
    ctrl.DrawTriangles(static_cast<LONG>(tri.size() / 9), tri.data(), min, max, classes, 0);
    const CRect bounds(0, 0, 800, 600);
    ctrl.OnDraw(&m_dc, bounds, bounds);
    int white = 0;
    // t + 8 < size visits only whole triangles of nine numbers.
    for (size_t t = 0; t + 8 < tri.size(); t += 9) {
      // The corners as the control rounds them, in pixels.
      double px[3], py[3];
      for (int k = 0; k < 3; ++k) {
        px[k] = ctrl.ScreenX(static_cast<float>(tri[t + 3 * k]));
        py[k] = ctrl.ScreenY(static_cast<float>(tri[t + 3 * k + 1]));
      }
      // The bounding box is truncated to whole pixels, then clamped to the bitmap's 0..799 by
      // 0..599.
      const int left = static_cast<int>(std::min({px[0], px[1], px[2]}));
      const int right = static_cast<int>(std::max({px[0], px[1], px[2]}));
      const int top = static_cast<int>(std::min({py[0], py[1], py[2]}));
      const int bottom = static_cast<int>(std::max({py[0], py[1], py[2]}));
      for (int y = std::max(top, 0); y <= std::min(bottom, 599); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, 799); ++x) {
          // Only pixels at least three pixels inside count, so rounding along the edges cannot add
          // to the total.
          if (DistanceInside(px, py, x, y) >= 3 && m_dc.GetPixel(x, y) == RGB(255, 255, 255))
            ++white;
        }
      }
    }
    return white;
  }

  bool Save(const char* name) { return GdiSaveDCAsPng(m_dc.GetSafeHdc(), name); }

 private:
  // How far (x, y) lies inside the triangle, in pixels; negative outside.
  static double DistanceInside(const double* px, const double* py, double x, double y) {
    // Twice the signed area. Its sign gives the corners' direction of travel and is used to flip
    // each edge's cross product so that inside comes out positive.
    const double area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    double inside = 1e300;
    for (int k = 0; k < 3; ++k) {
      const int a = k, b = (k + 1) % 3;
      const double length = std::hypot(px[b] - px[a], py[b] - py[a]);
      const double cross = (px[b] - px[a]) * (y - py[a]) - (py[b] - py[a]) * (x - px[a]);
      // This is the signed distance from edge a->b, and the minimum over the three edges is kept.
      // Worked: for (0, 0), (10, 0), (0, 10) and the point (1, 1), the edges give 1, 80 / 14.14 =
      // 5.66 and 1, so the result is 1.
      inside = std::min(inside, (area > 0 ? cross : -cross) / length);
    }
    return inside;
  }

  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_old = nullptr;
};

// A value 7e-7 class steps under a limit (0.69999993 is the float below 0.7f) once left the piece
// between the limits 0.7 and 0.8 undrawn: a fifth of the triangle stayed white.
TEST(ResultTrianglesRaster, BandsLeaveNoHoleAtAValueJustOffALimit) {
  RasterBands raster;
  // Ten classes of 0..1 put a limit at every tenth. The second case also moves the other two
  // values off 0 and 1.
  EXPECT_EQ(raster.WhiteInside({0, 0, 0, 1, 0, 0.69999993f, 0, 1, 1}, 0, 1, 10), 0);
  EXPECT_TRUE(raster.Save("graph2d_band_near_limit.png"));
  EXPECT_EQ(raster.WhiteInside({0, 0, 0.2, 1, 0, 0.70000005f, 0.3, 1, 1}, 0, 1, 10), 0);
}

TEST(ResultTrianglesRaster, BandsLeaveNoHoleInSeededRandomTriangles) {
  RasterBands raster;
  // The fixed seed 602 makes the 60 cases the same on every run.
  contour_test::BandCaseMaker maker(602);
  for (int i = 0; i < 60; ++i) {
    const contour_test::BandCase c = maker.Next();
    SCOPED_TRACE(testing::Message()
                 << "case " << i << ": " << c.min << ".." << c.max << " in " << c.classes
                 << ", values " << c.vertices[2] << " " << c.vertices[5] << " " << c.vertices[8]);
    EXPECT_EQ(raster.WhiteInside(std::vector<double>(c.vertices, c.vertices + 9), c.min, c.max,
                                 c.classes),
              0);
  }
}

// ---- Contour lines -----------------------------------------------------------------------

std::string SetAttr(unsigned colour) {
  // Each builder gives the text of one script block, in the layout the control records.
  char text[128];
  std::snprintf(text, sizeof text, "SetAttributes\n\trgbColor=%X\n\tpenType=0\n\tbrushType=3\n\tbSelectable=0\n\n",
                colour);
  return text;
}
std::string Line(double x1, double y1, double x2, double y2) {
  char text[160];
  std::snprintf(text, sizeof text, "DrawLine\n\tx1=%lf\n\ty1=%lf\n\tx2=%lf\n\ty2=%lf\n\n", x1, y1, x2, y2);
  return text;
}
std::string Text(double x, double y, double w, const char* str) {
  char text[160];
  std::snprintf(text, sizeof text, "DrawTextWH\n\tx=%lf\n\ty=%lf\n\tw=%lf\n\th=0.500000\n\tstr=%s\n\n", x, y, w, str);
  return text;
}

TEST(ContourLines, EachLevelDrawsColouredLinesThenABlackLabel) {
  TestCtrl ctrl;
  ctrl.EnableScripting(TRUE);
  double tri[] = {0, 0, 0, 1, 0, 10, 1, 1, 10, 0, 0, 0, 1, 1, 10, 0, 1, 0};
  ctrl.DrawLevelCurve(2, tri, 0, 10, 2, 0, "%.1f", 1e10, 0.5);
  // Level 0 lies along x = 0, level 5 at x = 0.5 and level 10 along x = 1. Level 5 crosses both
  // triangles and gives two lines but one label, at the first line's start. The label's w field
  // carries the line's direction, 90 degrees for a vertical line. Only the first level is followed
  // by a Redraw block.
  EXPECT_EQ(Blocks(ctrl), (Blocks_{
                              SetAttr(0xFF0000), Line(0, 0, 0, 1), SetAttr(0), Text(0, 0, 90, "0.0"), "Redraw\n\n",
                              SetAttr(0xFF), Line(0.5, 0, 0.5, 0.5), SetAttr(0xFF), Line(0.5, 0.5, 0.5, 1),
                              SetAttr(0), Text(0.5, 0, 90, "5.0"),
                              SetAttr(0xFF), Line(1, 0, 1, 1), SetAttr(0), Text(1, 0, 90, "10.0"),
                          }));
}

TEST(ContourLines, AnIsolatedPointIsOnePointCallWithItsLabel) {
  TestCtrl ctrl;
  ctrl.EnableScripting(TRUE);
  // With the values 5, 10 and 10, level 5 touches only the corner (0, 0), level 10 runs along the
  // edge from (1, 0) to (0, 1), and no value reaches 0.
  double tri[] = {0, 0, 5, 1, 0, 10, 0, 1, 10};
  ctrl.DrawLevelCurve(1, tri, 0, 10, 2, 0, "%.1f", 1e10, 0.5);
  EXPECT_EQ(Blocks(ctrl), (Blocks_{
                              SetAttr(0xFF), "DrawPoint\n\tx=0.000000\n\ty=0.000000\n\td=0.500000\n\n",
                              SetAttr(0), Text(0, 0, 0, "5.0"), "Redraw\n\n",
                              // 135 degrees is not beyond the bound, so the label keeps its start.
                              SetAttr(0xFF), Line(1, 0, 0, 1), SetAttr(0), Text(1, 0, 135, "10.0"),
                          }));
  // The symbol itself is a circle of diameter 0.5 and its two crossing lines.
  int arcs = 0, lines = 0;
  for (int i = 0; i < ctrl.m_DisplayList.GetSize(); ++i) {
    arcs += ctrl.m_DisplayList[i]->m_Kind == CDrawable::Arc;
    lines += ctrl.m_DisplayList[i]->m_Kind == CDrawable::Line;
  }
  EXPECT_EQ(arcs, 1);
  // The three lines are the symbol's two crossing lines and the level-10 line.
  EXPECT_EQ(lines, 3);
  auto* circle = static_cast<CVistral2DCtrl::CDArc*>(ctrl.m_DisplayList[1]);
  ASSERT_EQ(circle->m_Kind, CDrawable::Arc);
  // m_StartX 0.25 is the centre's x of 0 plus the radius 0.25 of the 0.5 diameter.
  EXPECT_EQ(circle->m_StartX, 0.25);
}

TEST(ContourLines, NothingIsComputedWithoutTrianglesAndBadTrianglesAreLeftOut) {
  TestCtrl ctrl;
  ctrl.EnableScripting(TRUE);
  double tri[] = {0, 0, 0, 1, 0, 10, 1, 1, 10,  0, 0, 0, 1, std::nan(""), 10, 0, 1, 0};
  ctrl.DrawLevelCurve(0, tri, 0, 10, 2, 0, "%.1f", 1e10, 0.5);
  ctrl.DrawLevelCurve(2, nullptr, 0, 10, 2, 0, "%.1f", 1e10, 0.5);
  // Zero triangles and a null array each add nothing to the display list.
  EXPECT_EQ(ctrl.m_DisplayList.GetSize(), 0);
  // With the second triangle left out, the lines are those of the first alone.
  ctrl.DrawLevelCurve(2, tri, 0, 10, 2, 0, "%.1f", 1e10, 0.5);
  TestCtrl first;
  first.EnableScripting(TRUE);
  first.DrawLevelCurve(1, tri, 0, 10, 2, 0, "%.1f", 1e10, 0.5);
  EXPECT_EQ(Blocks(ctrl), Blocks(first));
  EXPECT_EQ(ctrl.m_DisplayList.GetSize(), first.m_DisplayList.GetSize());
  EXPECT_GT(first.m_DisplayList.GetSize(), 0);
}

TEST(ContourLines, LabelFormats) {
  const struct {
    const char* format;
    const char* label;
  } cases[] = {
      {"%.1f", "5.0"}, {"Wert %.2lf %%", "Wert 5.00 %"}, {"ohne", "ohne"}, {"100%% fertig", "100% fertig"},
      {"%+08.3E", "+5.000E+00"}, {"%a", "0x1.4p+2"}, {"%s", "5"}, {"%d", "5"}, {"%n", "5"}, {"%*f", "5"},
      {"%Lf", "5"}, {"%f %f", "5"}, {"%ls", "5"}, {"50%", "5"}, {"%", "5"}, {"", ""}, {nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format != nullptr ? c.format : "NULL");
    // Every format gets the same value 5.0. A format with one conversion that takes a double is
    // used. Any other format with a conversion gives the plain text 5. Text without a conversion
    // stays as written, with %% becoming one %. Empty and null formats give empty labels.
    EXPECT_STREQ(FormatLevelLabel(c.format, 5.0).GetString(), c.label);
  }
  // -0.125 rounds to -0.12 with two decimals, and the text after the conversion is kept.
  EXPECT_STREQ(FormatLevelLabel("%.2f m", -0.125).GetString(), "-0.12 m");
}

}  // namespace
