// What a person sees deep inside a drawing: zoomed in by dragging in the zoom mode the context
// menu switches on, or by a tiny zoom area from the container, the filled polygon, the lines and
// the result field that cross the view are still painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/gdi/surface.h"

namespace test = vex::ui::test;

namespace {

const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);

// A 200 x 200 control in a host.
class ZoomedControl : public TempEnvTest {
 protected:
  void SetUp() override {
    test::ResetDesktop();
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Tragwerk", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300),
                              nullptr, 0));
    ASSERT_TRUE(ctrl.CreateControl(&host, CRect(10, 10, 210, 210), 100));
  }
  void TearDown() override {
    host.DestroyWindow();
    test::ResetDesktop();
  }

  // The shown width in pixels of one world unit.
  double PixelsPerUnit() const { return ctrl.m_ScaleX; }

  // The zoom mode the context menu switches on.
  void ChooseZoomMode() {
    MenuAnswer menu(Choose(10002));
    test::ClickAt(ctrl.m_hWnd, CPoint(100, 100), test::MouseButton::Right);
  }
  // One drag up the view, which shrinks the shown area about eightfold.
  void DragZoom() {
    // Past the double-click time, so each press starts a drag.
    test::AdvanceClock(1000);
    test::DragFromTo(ctrl.m_hWnd, CPoint(100, 180), CPoint(100, 20));
  }
  // Where the world point (50, 50) is shown, which every drag keeps in view.
  CPoint Centre() {
    int cx = 0, cy = 0;
    ctrl.WorldToScreen(50, 50, &cx, &cy);
    EXPECT_TRUE(ctrl.m_Viewport.PtInRect(CPoint(cx, cy))) << cx << "," << cy;
    return CPoint(cx, cy);
  }
  void SavePicture(const std::string& name) {
    std::filesystem::create_directories("graph2d_output");
    EXPECT_TRUE(test::SaveWindowAsPng(ctrl.m_hWnd, CString(("graph2d_output\\" + name).c_str())));
  }

  CWnd host;
  TestCtrl ctrl;
};

// A green square (0, 0)-(100, 100) without outline, a wide red diagonal through its centre and
// a thin black horizontal line through it.
class DeepZoom : public ZoomedControl {
 protected:
  void SetUp() override {
    ZoomedControl::SetUp();
    double x[] = {0, 100, 100, 0}, y[] = {0, 0, 100, 100};
    ctrl.SetAttributes(static_cast<LONG>(kGreen), 4, 0, FALSE);
    ctrl.DrawPolygonPtr(4, x, y);
    ctrl.SetAttributes(static_cast<LONG>(kRed), 5, 3, FALSE);
    ctrl.DrawLine(0, 0, 100, 100);
    ctrl.SetAttributes(static_cast<LONG>(kBlack), 0, 3, FALSE);
    ctrl.DrawLine(0, 50, 100, 50);
    ctrl.Redraw();
  }

  // What a person sees after the latest view change: green away from the lines, the wide red
  // diagonal through the centre, the thin black line along the centre's row.
  void ExpectTheDrawingInView(const std::string& when) {
    SCOPED_TRACE(when);
    test::PixelAt(ctrl.m_hWnd, CPoint(0, 0));
    const CPoint centre = Centre();
    if (HasFailure()) return;
    const int cx = centre.x, cy = centre.y;
    // Above-left and below-right of the diagonal, clear of the horizontal line.
    EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(30, 20)), kGreen);
    EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(170, 180)), kGreen);
    EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(120, 20)), kGreen);
    // The wide pen covers the diagonal's pixels on both sides of the centre.
    for (int d : {-60, -30, 30, 60})
      EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(cx + d, cy - d)), kRed) << d;
    for (int x : {20, 60, 150, 190})
      EXPECT_EQ(test::PixelAt(ctrl.m_hWnd, CPoint(x, cy)), kBlack) << x;
  }
};

TEST_F(DeepZoom, ZoomDragsKeepWhatIsInView) {
  ExpectTheDrawingInView("fitted");
  ChooseZoomMode();
  ASSERT_TRUE(ctrl.m_bZoomMode);
  // Each drag up the view shrinks the shown area about eightfold, until the area is as small as
  // doubles about the centre can show; from there on the view stays, it never jumps back out.
  double scale = PixelsPerUnit();
  for (int drag = 1; drag <= 20; ++drag) {
    DragZoom();
    ExpectTheDrawingInView("after drag " + std::to_string(drag) + " at " +
                           std::to_string(PixelsPerUnit()) + " pixels per unit");
    EXPECT_GE(PixelsPerUnit(), scale) << drag;
    if (HasFailure()) break;
    scale = PixelsPerUnit();
  }
  EXPECT_GT(PixelsPerUnit(), 1e12);
  SavePicture("deep_zoom_drags.png");
}

TEST_F(DeepZoom, ATinyZoomAreaIsShownAsGiven) {
  const double h = 5e-11;
  ctrl.SetZoomArea(50 - h, 50 - h, 50 + h, 50 + h);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  ctrl.GetZoomArea(&minX, &minY, &maxX, &maxY);
  // As near as doubles about 50 come; not a unit square.
  EXPECT_NEAR(maxX - minX, 2 * h, 1e-13);
  EXPECT_NEAR(maxY - minY, 2 * h, 1e-13);
  EXPECT_NEAR((minX + maxX) / 2, 50, 1e-13);
  ExpectTheDrawingInView("tiny zoom area");
  SavePicture("deep_zoom_area.png");
}

// The result field v = x on the square (0, 0)-(100, 100), as two triangles meeting along the
// diagonal through its centre, over the range 0..100.
class ResultFieldZoom : public ZoomedControl {
 protected:
  // Zooms about the centre by drags, in classes of ten (nResult 10) or smooth (0), and checks the
  // colours off the diagonal against those the fitted view showed: the bands 40..50 and 50..60
  // either side of x = 50, or the gradient's colour at 50 above and below the centre.
  void ExpectTheFieldStaysInView(LONG nResult, const std::string& picture) {
    double tri[] = {0, 0, 0, 100, 0, 100, 100, 100, 100, 0, 0, 0, 100, 100, 100, 0, 100, 0};
    ctrl.DrawTriangles(2, tri, 0, 100, nResult, 0);
    ctrl.Redraw();
    const bool bands = nResult > 0;
    const COLORREF left = ShownAt(bands ? 45 : 50, 80), right = ShownAt(bands ? 55 : 50, 20);
    EXPECT_NE(left, kWhite);
    if (bands) {
      EXPECT_NE(left, right);
    }
    ChooseZoomMode();
    ASSERT_TRUE(ctrl.m_bZoomMode);
    for (int drag = 1; drag <= 20 && !HasFailure(); ++drag) {
      DragZoom();
      SCOPED_TRACE("after drag " + std::to_string(drag) + " at " + std::to_string(PixelsPerUnit()) +
                   " pixels per unit");
      const CPoint c = Centre();
      const int aside = bands ? 30 : 0;
      ExpectNear(test::PixelAt(ctrl.m_hWnd, CPoint(c.x - aside, c.y - 60)), left);
      ExpectNear(test::PixelAt(ctrl.m_hWnd, CPoint(c.x + aside, c.y + 60)), right);
    }
    EXPECT_GT(PixelsPerUnit(), 1e12);
    SavePicture(picture);
  }

 private:
  static constexpr COLORREF kWhite = RGB(255, 255, 255);

  COLORREF ShownAt(double x, double y) {
    int sx = 0, sy = 0;
    ctrl.WorldToScreen(x, y, &sx, &sy);
    return test::PixelAt(ctrl.m_hWnd, CPoint(sx, sy));
  }
  // The gradient's colour at x = 50 is read from a pixel half a unit wide in the fitted view.
  static void ExpectNear(COLORREF shown, COLORREF expected) {
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((shown >> shift) & 0xFF),
                  static_cast<int>((expected >> shift) & 0xFF), 3)
          << std::hex << shown << " for " << expected;
  }
};

TEST_F(ResultFieldZoom, BandsStayInViewThroughZoomDrags) {
  ExpectTheFieldStaysInView(10, "deep_zoom_bands.png");
}

TEST_F(ResultFieldZoom, TheSmoothGradientStaysInViewThroughZoomDrags) {
  ExpectTheFieldStaysInView(0, "deep_zoom_smooth.png");
}

// A dashed horizontal line from 10 million units left of the view, shown about two pixels a unit:
// its start lies beyond what reaches the device uncut. As the view pans by parts of a pixel and by
// several, every pixel of it in view is a dash or a gap as the pattern running from its own first
// pixel says (18 on, 6 off), so the dashes move with the drawing, not with the view.
TEST_F(ZoomedControl, DashesOfALineFromFarOutsideStayOnTheDrawing) {
  const double far = -1e7;
  ctrl.SetAttributes(static_cast<LONG>(kBlack), 2, 3, FALSE);
  ctrl.DrawLine(far, 50, 100, 50);
  for (double pan : {0.0, 0.37, 5.1, 13.77, 40.5}) {
    SCOPED_TRACE("panned " + std::to_string(pan));
    ctrl.SetZoomArea(pan - 50, 0, pan + 50, 100);
    ctrl.Redraw();
    test::PixelAt(ctrl.m_hWnd, CPoint(0, 0));
    ASSERT_GT(ctrl.DeviceX(100) - ctrl.DeviceX(far), 4.2e6 * 4) << "the start is far outside";
    int row = 0, end = 0;
    ctrl.WorldToScreen(100, 50, &end, &row);
    const double first = std::trunc(ctrl.DeviceX(far) + 0.5) + ctrl.PixelX(0.0);
    int wrong = 0, dashes = 0;
    for (int x = ctrl.m_Viewport.left + 1; x < std::min<int>(ctrl.m_Viewport.right - 1, end); ++x) {
      const auto step = static_cast<int64_t>(x - first);
      const bool dash = step % 24 < 18;
      const bool inked = test::PixelAt(ctrl.m_hWnd, CPoint(x, row)) == kBlack;
      if (inked != dash) ++wrong;
      if (inked) ++dashes;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(dashes, 50);
  }
  SavePicture("deep_zoom_dashes.png");
}

// ---- A result field deep inside, on a bitmap ---------------------------------------------

namespace field {

// A seeded random mesh of 3 x 3 squares somewhere at some size, each square two triangles, with
// random values over and beyond the range; every number a float, so the band split sees the
// field as given.
struct Field {
  std::vector<double> tri;
  double min = 0;
  double max = 0;
  LONG classes = 0;
  double size = 0;
  double left = 0;
  double bottom = 0;
};

Field RandomField(std::mt19937& random) {
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  Field f;
  f.size = std::pow(10.0, uniform(-2, 3));
  f.left = single(uniform(-5, 5) * f.size);
  f.bottom = single(uniform(-5, 5) * f.size);
  f.min = single(uniform(-100, 100));
  f.max = single(f.min + std::pow(10.0, uniform(-2, 2)));
  f.classes = std::uniform_int_distribution<LONG>(2, 12)(random);
  const int n = 3;
  const double spread = 0.2 * (f.max - f.min);
  std::vector<double> x(n + 1), y(n + 1), v((n + 1) * (n + 1));
  for (int i = 0; i <= n; ++i) {
    x[i] = single(f.left + f.size * i / n);
    y[i] = single(f.bottom + f.size * i / n);
  }
  for (double& value : v) value = single(uniform(f.min - spread, f.max + spread));
  auto corner = [&](int q, int r) { f.tri.insert(f.tri.end(), {x[q], y[r], v[r * (n + 1) + q]}); };
  for (int r = 0; r < n; ++r)
    for (int q = 0; q < n; ++q) {
      if ((q + r) % 2 == 0) {
        corner(q, r), corner(q + 1, r), corner(q + 1, r + 1);
        corner(q, r), corner(q + 1, r + 1), corner(q, r + 1);
      } else {
        corner(q, r), corner(q + 1, r), corner(q, r + 1);
        corner(q + 1, r), corner(q + 1, r + 1), corner(q, r + 1);
      }
    }
  return f;
}

const int kSide = 300;
const COLORREF kPaper = RGB(255, 255, 255);

// The field painted on a 300 x 300 bitmap, fitted or with a given area in view.
class Picture {
 public:
  Picture() {
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateCompatibleBitmap(&m_dc, kSide, kSide);
    m_old = m_dc.SelectObject(&m_bitmap);
  }
  ~Picture() { m_dc.SelectObject(m_old); }

  // half 0 fits the field into the view.
  void Paint(const Field& f, LONG classes, double cx, double cy, double half) {
    ctrl = std::make_unique<TestCtrl>();
    // As the latest paint of this size left it, so the first one fits to it.
    ctrl->m_Viewport.SetRect(1, 1, kSide - 1, kSide - 1);
    std::vector<double> tri = f.tri;
    ctrl->DrawTriangles(static_cast<LONG>(tri.size() / 9), tri.data(), f.min, f.max, classes, 0);
    ctrl->GrowDataBox(f.left, f.bottom);
    ctrl->GrowDataBox(f.left + f.size, f.bottom + f.size);
    if (half > 0) {
      ctrl->SetZoomArea(cx - half, cy - half, cx + half, cy + half);
      ctrl->m_bFitRequest = FALSE;
    }
    const CRect bounds(0, 0, kSide, kSide);
    ctrl->OnDraw(&m_dc, bounds, bounds);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_pixels.assign(static_cast<size_t>(kSide) * kSide, 0);
    GetDIBits(m_dc.GetSafeHdc(), static_cast<HBITMAP>(m_bitmap.GetSafeHandle()), 0, kSide,
              m_pixels.data(), &info, DIB_RGB_COLORS);
  }
  COLORREF At(int x, int y) const {
    const uint32_t bgr = m_pixels[static_cast<size_t>(y) * kSide + x];
    return RGB((bgr >> 16) & 255, (bgr >> 8) & 255, bgr & 255);
  }
  COLORREF AtWorld(double x, double y) { return At(ctrl->ScreenX(x), ctrl->ScreenY(y)); }
  bool Save(const std::string& name) {
    std::filesystem::create_directories("graph2d_output");
    return GdiSaveDCAsPng(m_dc.GetSafeHdc(), ("graph2d_output\\" + name).c_str());
  }

  std::unique_ptr<TestCtrl> ctrl;

 private:
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_old = nullptr;
  std::vector<uint32_t> m_pixels;
};

// The colours a patch of the picture shows, channel by channel.
struct Colours {
  int lo[3] = {255, 255, 255};
  int hi[3] = {0, 0, 0};
  bool paper = false;
  void Add(COLORREF c) {
    paper = paper || c == kPaper;
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], static_cast<int>((c >> (8 * k)) & 0xFF));
      hi[k] = std::max(hi[k], static_cast<int>((c >> (8 * k)) & 0xFF));
    }
  }
  bool Single() const { return lo[0] == hi[0] && lo[1] == hi[1] && lo[2] == hi[2]; }
  // Within the patch's colours, one step either way for the gradient's rounding.
  bool Holds(COLORREF c, int slack) const {
    for (int k = 0; k < 3; ++k) {
      const int v = static_cast<int>((c >> (8 * k)) & 0xFF);
      if (v < lo[k] - slack || v > hi[k] + slack) return false;
    }
    return true;
  }
};

Colours Around(Picture& picture, int x, int y, int reach) {
  Colours c;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) c.Add(picture.At(x + dx, y + dy));
  return c;
}

}  // namespace field

// Zoomed ever deeper into a spot that the fitted picture shows in one band (or, smooth, in a
// small range of colours), until the field's corners lie far beyond any device's range: every
// pixel of the view shows the colour of that spot, nothing is white, nothing wrapped round.
TEST(ResultFieldDeepInside, EveryPixelShowsTheColourOfTheSpot) {
  std::mt19937 random(1207);
  field::Picture fitted, deep;
  int spots = 0;
  bool saved = false;
  for (int m = 0; m < 4; ++m) {
    const field::Field f = field::RandomField(random);
    for (LONG classes : {f.classes, static_cast<LONG>(0)}) {
      SCOPED_TRACE(testing::Message() << "field " << m << " at " << f.left << ", " << f.bottom
                                      << " of size " << f.size << ", " << classes << " classes");
      fitted.Paint(f, classes, 0, 0, 0);
      const std::string kind = classes > 0 ? "bands" : "smooth";
      if (m == 0) {
        EXPECT_TRUE(fitted.Save("deep_field_" + kind + "_fitted.png"));
      }
      for (int found = 0, tries = 0; found < 3 && tries < 400; ++tries) {
        const double x =
            f.left + f.size * std::uniform_real_distribution<double>(0.02, 0.98)(random);
        const double y =
            f.bottom + f.size * std::uniform_real_distribution<double>(0.02, 0.98)(random);
        const int px = fitted.ctrl->ScreenX(x), py = fitted.ctrl->ScreenY(y);
        const field::Colours spot = field::Around(fitted, px, py, 3);
        if (spot.paper || (classes > 0 && !spot.Single())) continue;
        ++found;
        for (int depth : {5, 8, 11}) {
          const double half = f.size * std::pow(10.0, -depth);
          deep.Paint(f, classes, x, y, half);
          int wrong = 0;
          COLORREF first = 0;
          for (int sy = 1; sy < field::kSide - 1; ++sy)
            for (int sx = 1; sx < field::kSide - 1; ++sx) {
              const COLORREF c = deep.At(sx, sy);
              if (!spot.Holds(c, classes > 0 ? 0 : 1) && wrong++ == 0) first = c;
            }
          EXPECT_EQ(wrong, 0) << "spot " << x << ", " << y << " shown at " << px << ", " << py
                              << ", half width 1e-" << depth << " of the field; first wrong "
                              << std::hex << first;
          if (wrong > 0 && !saved) saved = deep.Save("deep_field_wrong.png");
          if (m == 0 && found == 1) {
            EXPECT_TRUE(deep.Save("deep_field_" + kind + "_1e-" + std::to_string(depth) + ".png"));
          }
          if (HasFailure()) return;
        }
        ++spots;
      }
    }
  }
  EXPECT_GT(spots, 16);
}

namespace field {

// Triangle t of the field: where its value is, by the plane through its corners.
struct Plane {
  double x[3], y[3], v[3];
  double area;
  explicit Plane(const double* tri) {
    for (int k = 0; k < 3; ++k) x[k] = tri[3 * k], y[k] = tri[3 * k + 1], v[k] = tri[3 * k + 2];
    area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  }
  // The barycentric weights of (px, py).
  void Weights(double px, double py, double w[3]) const {
    for (int k = 0; k < 3; ++k) {
      const int a = (k + 1) % 3, b = (k + 2) % 3;
      w[k] = ((x[b] - x[a]) * (py - y[a]) - (y[b] - y[a]) * (px - x[a])) / area;
    }
  }
  double Value(double px, double py) const {
    double w[3];
    Weights(px, py, w);
    return w[0] * v[0] + w[1] * v[1] + w[2] * v[2];
  }
  // How far (px, py) lies inside, in world units; negative outside.
  double Inside(double px, double py) const {
    double w[3];
    Weights(px, py, w);
    double inside = 1e300;
    for (int k = 0; k < 3; ++k) {
      const int a = (k + 1) % 3, b = (k + 2) % 3;
      inside = std::min(inside, w[k] * std::fabs(area) / std::hypot(x[b] - x[a], y[b] - y[a]));
    }
    return inside;
  }
  // The value's gradient.
  void Gradient(double& gx, double& gy) const {
    gx = ((v[1] - v[0]) * (y[2] - y[0]) - (v[2] - v[0]) * (y[1] - y[0])) / area;
    gy = ((x[1] - x[0]) * (v[2] - v[0]) - (x[2] - x[0]) * (v[1] - v[0])) / area;
  }
};

}  // namespace field

// Zoomed deep into a place where a class limit crosses a triangle: the pixels on either side of
// the limit line show the colours the fitted picture shows just below and just above it, up to
// the pixels the line's outline and rounding touch.
TEST(ResultFieldDeepInside, ClassLimitsStayWhereTheyCross) {
  std::mt19937 random(2911);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  field::Picture fitted, deep;
  int crossings = 0;
  for (int m = 0; m < 6; ++m) {
    const field::Field f = field::RandomField(random);
    SCOPED_TRACE(testing::Message() << "field " << m << " at " << f.left << ", " << f.bottom
                                    << " of size " << f.size << ", " << f.classes << " classes");
    fitted.Paint(f, f.classes, 0, 0, 0);
    const double perPixel = 1 / std::fabs(fitted.ctrl->m_ScaleX);
    const double step = (f.max - f.min) / f.classes;
    const int triangles = static_cast<int>(f.tri.size() / 9);
    for (int found = 0, tries = 0; found < 2 && tries < 200; ++tries) {
      const field::Plane plane(
          &f.tri[9 * std::uniform_int_distribution<int>(0, triangles - 1)(random)]);
      const int k = std::uniform_int_distribution<int>(1, f.classes - 1)(random);
      const double limit = f.min + k * step;
      // Where the limit crosses the triangle's edges.
      std::vector<double> cross;
      for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3;
        if ((plane.v[a] - limit) * (plane.v[b] - limit) >= 0) continue;
        const double t = (limit - plane.v[a]) / (plane.v[b] - plane.v[a]);
        cross.insert(cross.end(), {plane.x[a] + t * (plane.x[b] - plane.x[a]),
                                   plane.y[a] + t * (plane.y[b] - plane.y[a])});
      }
      if (cross.size() != 4) continue;
      const double u = uniform(0.3, 0.7);
      const double x = cross[0] + u * (cross[2] - cross[0]),
                   y = cross[1] + u * (cross[3] - cross[1]);
      double gx = 0, gy = 0;
      plane.Gradient(gx, gy);
      const double g = std::hypot(gx, gy);
      // Six fitted pixels down and up the slope, inside the triangle and the neighbouring bands.
      const double dx = gx / g * 6 * perPixel, dy = gy / g * 6 * perPixel;
      if (plane.Inside(x - dx, y - dy) < 3 * perPixel ||
          plane.Inside(x + dx, y + dy) < 3 * perPixel ||
          plane.Value(x - dx, y - dy) < limit - step || plane.Value(x + dx, y + dy) > limit + step)
        continue;
      const field::Colours below =
          field::Around(fitted, fitted.ctrl->ScreenX(x - dx), fitted.ctrl->ScreenY(y - dy), 1);
      const field::Colours above =
          field::Around(fitted, fitted.ctrl->ScreenX(x + dx), fitted.ctrl->ScreenY(y + dy), 1);
      if (!below.Single() || !above.Single() || below.paper || above.paper) continue;
      ASSERT_FALSE(below.Holds(RGB(above.lo[0], above.lo[1], above.lo[2]), 0));
      ++found;
      ++crossings;
      for (int depth : {6, 11}) {
        deep.Paint(f, f.classes, x, y, f.size * std::pow(10.0, -depth));
        const double pixel = 1 / std::fabs(deep.ctrl->m_ScaleX);
        int checked = 0, wrong = 0;
        for (int sy = 1; sy < field::kSide - 1; ++sy)
          for (int sx = 1; sx < field::kSide - 1; ++sx) {
            const double wx = deep.ctrl->ScreenToWorldX(sx), wy = deep.ctrl->ScreenToWorldY(sy);
            const double off = (plane.Value(wx, wy) - limit) / g / pixel;
            if (plane.Inside(wx, wy) < 3 * pixel || std::fabs(off) < 3) continue;
            ++checked;
            if (!(off < 0 ? below : above).Holds(deep.At(sx, sy), 0)) ++wrong;
          }
        EXPECT_GT(checked, 1000) << depth;
        EXPECT_EQ(wrong, 0) << "limit " << limit << " at " << x << ", " << y << ", half width 1e-"
                            << depth << " of the field";
        if (m == 0 && found == 1) {
          EXPECT_TRUE(deep.Save("deep_field_limit_1e-" + std::to_string(depth) + ".png"));
        }
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GT(crossings, 8);
}

}  // namespace
