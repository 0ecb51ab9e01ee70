// Result fields through the dispatch interface of the registered control: the contour
// calculator's polylines read back level by level, from any control of the module, and a result
// field painted in bands with contour lines, then smoothly, into the container's window. Both
// PNGs are kept in the tests' output folder.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "container_fixture.h"
#include "graph2d/LevelCurveCalculator.h"
#include "platform/gdi/surface.h"
#include "platform/ole/ole_exceptions.h"

namespace {

using namespace vistral2d;

// ---- The merge rule, on a calculator of its own -----------------------------------------

TEST(ContourCalculator, ASegmentStartingStrictlyNearTheLatestEndExtendsIt) {
  CLevelCurveCalculator calculator;
  calculator.OnSegment(1, 0, 0, 0, 2.5);
  calculator.OnSegment(0, 0.00005, 0, 1, 2.5);
  ASSERT_NE(calculator.GetSizes(2.5), nullptr);
  EXPECT_EQ(*calculator.GetSizes(2.5), std::vector<int>{3});
  // Exactly 0.0001 apart is not near.
  calculator.OnSegment(0.0001, 1, 2, 2, 2.5);
  calculator.OnPoint(7, 8, 2.5);
  // Another level keeps its own polylines.
  calculator.OnSegment(0, 1, 3, 3, 4.0);
  EXPECT_EQ(*calculator.GetSizes(2.5), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(*calculator.GetCoordinates(2.5), (std::vector<double>{1, 0, 0, 0, 0, 1, 0.0001, 1, 2, 2, 7, 8}));
  EXPECT_EQ(*calculator.GetSizes(4.0), std::vector<int>{2});
  // 0.0 and -0.0 are one level.
  calculator.OnPoint(1, 1, -0.0);
  ASSERT_NE(calculator.GetSizes(0.0), nullptr);
  EXPECT_EQ(calculator.GetSizes(0.0)->size(), 1u);
  calculator.RemoveAll();
  EXPECT_EQ(calculator.GetSizes(2.5), nullptr);
  EXPECT_EQ(calculator.GetCoordinates(2.5), nullptr);
}

// ---- The calculator through dispatch ---------------------------------------------------------

const LONG kSentinel = -77;
const double kSentinelPoint = -7.5;

class ContourCalculatorDispatch : public Container {
 protected:
  void SetUp() override {
    Container::SetUp();
    Reset(view);
  }

  static void Set(CWnd& ctrl, std::vector<double> tri, double min, double max, LONG nRes) {
    static const BYTE args[] = VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4;
    ctrl.InvokeHelper(kLCCSet, DISPATCH_METHOD, VT_EMPTY, nullptr, args, static_cast<LONG>(tri.size() / 9),
                      tri.data(), min, max, nRes);
  }
  static void Reset(CWnd& ctrl) {
    ctrl.InvokeHelper(kLCCReset, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
  }
  static LONG Count(CWnd& ctrl, double level) {
    static const BYTE args[] = VTS_R8;
    LONG count = kSentinel;
    ctrl.InvokeHelper(kLCCGetNumOfPolys, DISPATCH_METHOD, VT_I4, &count, args, level);
    return count;
  }
  // The sizes of the level's polylines, read into an array one longer than needed; its last
  // element must stay untouched.
  static std::vector<LONG> Sizes(CWnd& ctrl, double level, size_t room) {
    static const BYTE args[] = VTS_R8 VTS_PI4;
    std::vector<LONG> sizes(room, kSentinel);
    ctrl.InvokeHelper(kLCCGetPolySizes, DISPATCH_METHOD, VT_EMPTY, nullptr, args, level, sizes.data());
    return sizes;
  }
  using Points = std::vector<std::pair<double, double>>;
  static Points PolyPoints(CWnd& ctrl, double level, LONG iPoly, size_t room) {
    static const BYTE args[] = VTS_R8 VTS_I4 VTS_PR8 VTS_PR8;
    std::vector<double> x(room, kSentinelPoint), y(room, kSentinelPoint);
    ctrl.InvokeHelper(kLCCGetPolyPoints, DISPATCH_METHOD, VT_EMPTY, nullptr, args, level, iPoly, x.data(), y.data());
    Points points;
    for (size_t i = 0; i < room; ++i) points.emplace_back(x[i], y[i]);
    return points;
  }

  // Two triangles meeting on their diagonal; the value rises with x on the first.
  static std::vector<double> Mesh(double low, double high) {
    return {0, 0, low, 1, 0, high, 1, 1, high, 0, 0, low, 1, 1, high, 0, 1, low};
  }
};

TEST_F(ContourCalculatorDispatch, ReadsEveryLevelsPolylinesBack) {
  Set(view, Mesh(0, 10), 0, 10, 2);
  const double s = kSentinelPoint;
  const struct {
    double level;
    LONG size;
    Points points;
  } cases[] = {
      {0, 2, {{0, 0}, {0, 1}, {s, s}}},
      {5, 3, {{0.5, 0}, {0.5, 0.5}, {0.5, 1}, {s, s}}},
      {10, 2, {{1, 0}, {1, 1}, {s, s}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Count(view, c.level), 1);
    EXPECT_EQ(Sizes(view, c.level, 2), (std::vector<LONG>{c.size, kSentinel}));
    EXPECT_EQ(PolyPoints(view, c.level, 0, c.points.size()), c.points);
  }
  EXPECT_EQ(Count(view, 2.5), 0);
}

TEST_F(ContourCalculatorDispatch, LevelsAreFoundOnlyWhenComputedInTheSameOrder) {
  Set(view, Mesh(0.3, 1.0), 0.3, 1.0, 7);
  const double level = ((1.0 - 0.3) / 7) * 3 + 0.3;
  const double otherOrder = 0.3 + 3 * (1.0 - 0.3) / 7;
  ASSERT_NE(level, otherOrder);
  EXPECT_EQ(Count(view, level), 1);
  EXPECT_EQ(Sizes(view, level, 2), (std::vector<LONG>{3, kSentinel}));
  EXPECT_EQ(Count(view, otherOrder), 0);
  EXPECT_EQ(Sizes(view, otherOrder, 1), std::vector<LONG>{kSentinel});
  EXPECT_EQ(PolyPoints(view, otherOrder, 0, 1), (Points{{kSentinelPoint, kSentinelPoint}}));
}

// 4 x 4 squares of side `side`, each split along its rising diagonal, with the value y / side:
// the limits 1, 2 and 3 of 0..4 run along rows of mesh edges, which the triangles on both sides
// of a row report.
std::vector<double> Rows(double side) {
  std::vector<double> tri;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const double x = i * side, y = j * side, x1 = x + side, y1 = y + side;
      tri.insert(tri.end(), {x, y, double(j), x1, y, double(j), x1, y1, j + 1.0});
      tri.insert(tri.end(), {x, y, double(j), x1, y1, j + 1.0, x, y1, j + 1.0});
    }
  }
  return tri;
}

// Each row is one polyline of five points, on a mesh of unit squares as on one a thousand times
// smaller.
TEST_F(ContourCalculatorDispatch, ALineAlongMeshEdgesIsOnePolyline) {
  for (double side : {1.0, 1e-3}) {
    SCOPED_TRACE(side);
    Set(view, Rows(side), 0, 4, 4);
    for (int level = 1; level <= 3; ++level) {
      SCOPED_TRACE(level);
      EXPECT_EQ(Count(view, level), 1);
      EXPECT_EQ(Sizes(view, level, 2), (std::vector<LONG>{5, kSentinel}));
      Points points = PolyPoints(view, level, 0, 5);
      std::sort(points.begin(), points.end());
      for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(points[k].first, k * side, 1e-12);
        EXPECT_NEAR(points[k].second, level * side, 1e-12);
      }
    }
  }
}

// Two lines of one level, one above the other with a gap of a twentieth of the mesh's size
// between them, on a mesh a millimetre wide: two polylines, neither joined nor stored as one.
TEST_F(ContourCalculatorDispatch, LinesCloseOnATinyMeshStayApart) {
  std::vector<double> tri;
  for (double y : {0.0, 5e-4}) {
    const double y1 = y + 4.5e-4;
    tri.insert(tri.end(), {0, y, 0, 1e-3, y, 10, 1e-3, y1, 10, 0, y, 0, 1e-3, y1, 10, 0, y1, 0});
  }
  Set(view, tri, 0, 10, 2);
  EXPECT_EQ(Count(view, 5), 2);
  EXPECT_EQ(Sizes(view, 5, 3), (std::vector<LONG>{3, 3, kSentinel}));
}

TEST_F(ContourCalculatorDispatch, ReadsGiveNothingWithoutResults) {
  const Points untouched{{kSentinelPoint, kSentinelPoint}};
  auto expectNothing = [&](const char* when) {
    SCOPED_TRACE(when);
    for (double level : {0.0, 5.0, 10.0}) {
      EXPECT_EQ(Count(view, level), 0);
      EXPECT_EQ(Sizes(view, level, 1), std::vector<LONG>{kSentinel});
      EXPECT_EQ(PolyPoints(view, level, 0, 1), untouched);
    }
  };
  expectNothing("after a reset");
  Set(view, Mesh(0, 10), 0, 10, 0);
  expectNothing("with no classes");
  Set(view, Mesh(0, 10), 0, 10, 2);
  Set(view, {}, 0, 10, 2);
  expectNothing("after a set without triangles");
  Set(view, Mesh(0, 10), 0, 10, 2);
  Reset(view);
  Reset(view);
  expectNothing("after a second reset");
}

TEST_F(ContourCalculatorDispatch, APolylineIndexOutsideTheLevelFailsTheCall) {
  Set(view, Mesh(0, 10), 0, 10, 2);
  for (LONG iPoly : {-1L, 1L}) {
    SCOPED_TRACE(iPoly);
    std::vector<double> x(3, kSentinelPoint), y(3, kSentinelPoint);
    static const BYTE args[] = VTS_R8 VTS_I4 VTS_PR8 VTS_PR8;
    EXPECT_THROW(view.InvokeHelper(kLCCGetPolyPoints, DISPATCH_METHOD, VT_EMPTY, nullptr, args, 5.0, iPoly,
                                   x.data(), y.data()),
                 COleDispatchException);
    EXPECT_EQ(x, std::vector<double>(3, kSentinelPoint));
    EXPECT_EQ(y, std::vector<double>(3, kSentinelPoint));
  }
}

TEST_F(ContourCalculatorDispatch, ResultsAreSharedByEveryControlAndOutliveTheirMaker) {
  CWnd other;
  ASSERT_TRUE(other.CreateControl(kClassId, "", WS_VISIBLE, CRect(10, 10, 110, 110), &host, 101));
  Set(other, Mesh(0, 10), 0, 10, 2);
  EXPECT_EQ(Count(view, 5), 1);
  ASSERT_TRUE(other.DestroyWindow());
  EXPECT_EQ(Sizes(view, 5, 1), std::vector<LONG>{3});
  EXPECT_EQ(PolyPoints(view, 10, 0, 2), (Points{{1, 0}, {1, 1}}));
}

// ---- A result field in the window ------------------------------------------------------------

// 10 x 6 unit squares, each split along its rising diagonal, with the value x: vertical bands of
// the five classes of 0..10.
std::vector<double> Field() {
  std::vector<double> tri;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 6; ++j) {
      const double x = i, y = j;
      tri.insert(tri.end(), {x, y, x, x + 1, y, x + 1, x + 1, y + 1, x + 1});
      tri.insert(tri.end(), {x, y, x, x + 1, y + 1, x + 1, x, y + 1, x});
    }
  }
  return tri;
}

class ResultField : public Container {
 protected:
  void Triangles(std::vector<double> tri, LONG nResult) {
    static const BYTE args[] = VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4;
    view.InvokeHelper(kDrawTriangles, DISPATCH_METHOD, VT_EMPTY, nullptr, args, static_cast<LONG>(tri.size() / 9),
                      tri.data(), 0.0, 10.0, nResult, 0L);
  }
  void Contours(std::vector<double> tri) {
    static const BYTE args[] = VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8 VTS_R8;
    view.InvokeHelper(kDrawLevelCurve, DISPATCH_METHOD, VT_EMPTY, nullptr, args, static_cast<LONG>(tri.size() / 9),
                      tri.data(), 0.0, 10.0, 5L, 0L, "%.0f", 1e10, 0.4);
  }
  void RedrawAndSave(const char* name) {
    view.InvokeHelper(kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
    std::filesystem::create_directories("graph2d_output");
    HDC dc = ::GetDC(view.m_hWnd);
    EXPECT_TRUE(GdiSaveDCAsPng(dc, CString("graph2d_output\\") + name));
    ::ReleaseDC(view.m_hWnd, dc);
  }
  // Text is smoothed, so its pixels are dark rather than black. Counted in a rectangle of world
  // coordinates.
  int CountDarkPixels(double x1, double y1, double x2, double y2) {
    const CPoint low = ToPixel(x1, y1), high = ToPixel(x2, y2);
    int count = 0;
    for (int y = high.y; y <= low.y; ++y) {
      for (int x = low.x; x <= high.x; ++x) {
        const COLORREF c = vex::ui::test::PixelAt(view.m_hWnd, CPoint(x, y));
        count += GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
      }
    }
    return count;
  }
};

TEST_F(ResultField, PaintsClassBandsWithContourLinesThenASmoothGradient) {
  Triangles(Field(), 5);
  // The contour lines of the field, and one more triangle off to the right whose corner (12, 1)
  // sits on the limit 6 alone: a point symbol.
  std::vector<double> contours = Field();
  contours.insert(contours.end(), {12, 1, 6, 14, 1, 9, 12, 3, 9});
  Contours(contours);
  RedrawAndSave("result_bands.png");

  const struct {
    double x;
    COLORREF colour;
  } bands[] = {{1, RGB(0, 0, 255)}, {3, RGB(0, 252, 255)}, {5, RGB(0, 255, 4)}, {7, RGB(252, 255, 0)},
               {9, RGB(255, 0, 0)}};
  for (const auto& band : bands) {
    SCOPED_TRACE(band.x);
    EXPECT_EQ(At(band.x, 3.3), band.colour);
    EXPECT_EQ(At(band.x + 0.4, 2.2), band.colour);
  }
  // The point symbol in the colour of level 6, on white, and the labels in black.
  EXPECT_TRUE(Near(11.9, 0.9, RGB(252, 255, 0)));
  EXPECT_TRUE(Near(12.2, 1, RGB(252, 255, 0)));
  EXPECT_EQ(At(13.5, 4), RGB(255, 255, 255));
  // Each line along the mesh's edges is one polyline: its label at its foot, and no other.
  for (int x = 0; x <= 10; x += 2) {
    SCOPED_TRACE(x);
    EXPECT_GT(CountDarkPixels(x - 0.45, 0, x, 0.8), 3);
    EXPECT_EQ(CountDarkPixels(x - 0.45, 1.2, x + 0.45, 6), 0);
  }

  view.InvokeHelper(kDeleteDrawing, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
  Triangles(Field(), 0);
  Line(12, 1, 14, 3);  // the same frame as the banded drawing
  RedrawAndSave("result_smooth.png");
  const COLORREF low = At(0.2, 3.3), middle = At(5, 3.3), high = At(9.8, 3.3);
  EXPECT_GT(GetBValue(low), 240);
  EXPECT_LT(GetRValue(low), 10);
  EXPECT_GT(GetGValue(middle), 240);
  EXPECT_LT(GetRValue(middle), 30);
  EXPECT_LT(GetBValue(middle), 30);
  EXPECT_GT(GetRValue(high), 240);
  EXPECT_LT(GetBValue(high), 10);
  // A gradient, not bands: neighbouring columns differ.
  EXPECT_NE(At(1, 3.3), At(1.5, 3.3));
}

}  // namespace
