// Tovrin_DrawSection into a real 2D graphics control, created by class identifier in a headless
// window by a host with its own wrapper class: the filled polygon's area and centroid against the
// section values, and the painted picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "graph2d/Vistral2DIds.h"
#include "outside/zornal/zornal.h"
#include "platform/base/codepage.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "section_generator/Tovrin.h"
#include "section_generator/TovrinModule.h"
#include "section_generator/Vistral2D.h"
#include "tests/section_generator/DrawingCalls.h"
#include "tests/support/control_module.h"
#include "tests/support/temp_env.h"

namespace {

// What a host's generated wrapper of the control is to the library: some CWnd.
class CHostGraphics : public CWnd {};

struct PolygonProperties {
  double area = 0, cx = 0, cy = 0;
};

// Shoelace area and centroid.
PolygonProperties Shoelace(const std::vector<double>& x, const std::vector<double>& y) {
  PolygonProperties p;
  const size_t n = x.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    const double cross = x[i] * y[j] - x[j] * y[i];
    p.area += cross / 2;
    p.cx += (x[i] + x[j]) * cross / 6;
    p.cy += (y[i] + y[j]) * cross / 6;
  }
  p.cx /= p.area;
  p.cy /= p.area;
  p.area = std::fabs(p.area);
  return p;
}

class SectionDrawingControl : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    Tovrin_Exit();
    TovrinSetRootFolderForTest(PathFromLinux(VEX_ROOT_DIR));
    ASSERT_EQ(test_modules::CallModuleExport(VISTRAL2D_MODULE, "DllRegisterServer"), S_OK);
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Querschnitt", WS_POPUP | WS_VISIBLE,
                              CRect(0, 0, 420, 320), nullptr, 0));
    ASSERT_TRUE(view.CreateControl(vistral2d::kClassId, "", WS_VISIBLE, CRect(10, 10, 410, 310),
                                   &host, 100));
  }
  void TearDown() override {
    host.DestroyWindow();
    Tovrin_Exit();
    TovrinSetRootFolderForTest(nullptr);
    vex::ui::test::ResetDesktop();
  }

  // The filled polygon of a drawing that goes on to the control.
  DrawingCall DrawAndTakeArea(int profile) {
    static const BYTE none[] = VTS_NONE;
    view.InvokeHelper(vistral2d::kDeleteDrawing, DISPATCH_METHOD, VT_EMPTY, nullptr, none);
    DrawingRecorder recorder(view.m_hWnd, false);
    EXPECT_EQ(Tovrin_DrawSection(profile, &view, 1.0), 0);
    const std::vector<DrawingCall> polygons = recorder.Of(kDrawPolygonPtr);
    EXPECT_EQ(polygons.size(), 2u);
    return polygons.empty() ? DrawingCall() : polygons.front();
  }

  // The control's pixel at a point of the drawing: the zoom area fills the viewport
  // (1, 1)-(398, 298) isotropically, centred.
  COLORREF At(double x, double y) {
    static const BYTE zoom[] = VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    view.InvokeHelper(vistral2d::kGetZoomArea, DISPATCH_METHOD, VT_EMPTY, nullptr, zoom, &minX,
                      &minY, &maxX, &maxY);
    const double scale = std::min(397 / (maxX - minX), 297 / (maxY - minY));
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const int px = 1 + 397 / 2 + static_cast<int>(std::lround((x - cx) * scale));
    const int py = 1 + 297 / 2 - static_cast<int>(std::lround((y - cy) * scale));
    return vex::ui::test::PixelAt(view.m_hWnd, CPoint(px, py));
  }

  CWnd host;
  CHostGraphics view;
};

TEST_F(SectionDrawingControl, WrapperNamesTheControlsClass) {
  EXPECT_EQ(CVistral2D::GetClsid(), vistral2d::kClassId);
}

TEST_F(SectionDrawingControl, FilledPolygonHasTheSectionsAreaAndCentroid) {
  const double sin22 = std::sin(std::numbers::pi / 8);
  const struct {
    int type;
    double (*area)(const std::map<std::string, double>& v, double gqsArea);
  } cases[] = {
      {10, [](const std::map<std::string, double>& v, double) { return v.at("h") * v.at("b"); }},
      // A mitred ring is exactly its centre-line length times its thickness.
      {17, [](const std::map<std::string, double>&, double gqsArea) { return gqsArea; }},
  };
  for (const auto& c : cases) {
    const int profile = Tovrin_CreateSection(c.type, 0, nullptr, nullptr);
    ASSERT_GT(profile, 0) << c.type;
    ZRN_GQS gqs{};
    ZRN_PRO_GetResultGqs(profile, &gqs);
    const DrawingCall area = DrawAndTakeArea(profile);
    const PolygonProperties p = Shoelace(area.x, area.y);
    const double expected = c.area(SectionValues(profile), gqs.A);
    EXPECT_NEAR(p.area, expected, 1e-9 * expected) << c.type;
    EXPECT_NEAR(p.area, gqs.A, 1e-9 * gqs.A) << c.type;
    EXPECT_NEAR(p.cx, 0, 1e-9 * std::sqrt(expected)) << c.type;
    EXPECT_NEAR(p.cy, 0, 1e-9 * std::sqrt(expected)) << c.type;
  }

  // The rolled I: each fillet drawn as four chords.
  const int profile = Tovrin_CreateSection(11, 0, nullptr, nullptr);
  ASSERT_GT(profile, 0);
  const std::map<std::string, double> v = SectionValues(profile);
  const double h = v.at("h"), b = v.at("b"), s = v.at("s"), t = v.at("t"), r = v.at("r");
  const double expected = 2 * b * t + (h - 2 * t) * s + 4 * (1 - 2 * sin22) * r * r;
  const DrawingCall area = DrawAndTakeArea(profile);
  const PolygonProperties p = Shoelace(area.x, area.y);
  EXPECT_NEAR(p.area, expected, 1e-9 * expected);
  EXPECT_NEAR(p.cx, 0, 1e-9 * h);
  EXPECT_NEAR(p.cy, 0, 1e-9 * h);

  // The control takes every call with the argument types the wrapper passes: called without
  // the export's guard, nothing throws, and all calls reach the control.
  static const BYTE none[] = VTS_NONE;
  view.InvokeHelper(vistral2d::kDeleteDrawing, DISPATCH_METHOD, VT_EMPTY, nullptr, none);
  CVistral2D wrapper(&view);
  EXPECT_EQ(wrapper.ControlWindow(), view.m_hWnd);
  DrawingRecorder recorder(view.m_hWnd, false);
  EXPECT_NO_THROW(TovrinGenerator().DrawSection(profile, &wrapper, 1.0));
  EXPECT_EQ(recorder.Of(kDrawDimensioningWH).size(), 8u);

  // Painted: the web (away from the markers at the centre) in the fill colour, and the notch
  // between web and flange tip in the background.
  view.InvokeHelper(vistral2d::kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, none);
  EXPECT_EQ(At(0, h / 4), RGB(0xC0, 0xD0, 0xFF));
  EXPECT_EQ(At((s / 2 + b / 2) / 2, h / 4), RGB(0xFF, 0xFF, 0xFF));
  const std::string picture = std::string(VEX_TEST_OUTPUT_DIR) + "/section_type11.png";
  EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(host.m_hWnd, PathFromLinux(picture)));
}

}  // namespace
