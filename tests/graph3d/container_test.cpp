// A container window creates the registered 3D control by class identifier, draws through
// dispatch identifiers and sees the frame in the window's pixels; the PNG is kept in the tests'
// output folder. Also the control's rectangle in its container, erasing and resizing, and the
// mouse through the window: selection clicks the container reads back, and the capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

#include "graph3d/Vistral3DIds.h"
#include "platform/ole/dispatch_args.h"
#include "platform/ole/event_sink.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/support/control_module.h"
#include "tests/support/temp_env.h"

namespace {

using namespace vistral3d;
using vex::ui::test::MouseButton;
using vex::ui::test::PixelAt;

const BYTE kNone[] = VTS_NONE;
const BYTE kRect[] = VTS_I2 VTS_I2 VTS_I2 VTS_I2;
const BYTE kColor[] = VTS_I4;
const BYTE kAttributes[] = VTS_I4 VTS_BOOL VTS_BSTR VTS_I2 VTS_R4;
const BYTE kPolyline[] = VTS_I2 VTS_PR4;
const BYTE kText[] = VTS_PR4 VTS_BSTR;
const BYTE kTitle[] = VTS_I2 VTS_BSTR;

class Container : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_EQ(test_modules::CallModuleExport(VISTRAL3D_MODULE, "DllRegisterServer"), S_OK);
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Modell", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 320),
                              nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }
  void Embed(const CRect& rect) {
    ASSERT_TRUE(view.CreateControl(kClassId, "", WS_VISIBLE, rect, &host, 100));
  }
  CRect RectInHost() {
    CRect rect;
    ::GetWindowRect(view.m_hWnd, &rect);
    ::MapWindowPoints(nullptr, host.m_hWnd, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
  }
  void UpdateControlRect(short x, short y, short sx, short sy) {
    view.InvokeHelper(kUpdateControlRect, DISPATCH_METHOD, VT_EMPTY, nullptr, kRect, x, y, sx, sy);
  }
  // Pixels of the painted control for which test holds.
  int Count(const CRect& area, bool (*test)(COLORREF)) {
    view.UpdateWindow();
    HDC dc = ::GetDC(view.m_hWnd);
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += test(GetPixel(dc, x, y));
    ::ReleaseDC(view.m_hWnd, dc);
    return count;
  }

  CWnd host;
  CWnd view;
};

bool Red(COLORREF c) {
  return GetRValue(c) > 150 && GetGValue(c) < 80 && GetBValue(c) < 80;
}
bool Green(COLORREF c) {
  return GetGValue(c) > 150 && GetRValue(c) < 80 && GetBValue(c) < 80;
}
bool Blue(COLORREF c) {
  return GetBValue(c) > 150 && GetRValue(c) < 80 && GetGValue(c) < 80;
}
bool Dark(COLORREF c) {
  return GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60;
}

TEST_F(Container, DrawsASceneThroughDispatchAndShowsIt) {
  Embed(CRect(10, 10, 410, 310));
  view.InvokeHelper(kSetBackgroundColor, DISPATCH_METHOD, VT_EMPTY, nullptr, kColor, 0xFFFFFF);
  view.InvokeHelper(kSetAttributes, DISPATCH_METHOD, VT_EMPTY, nullptr, kAttributes, 0x000000,
                    FALSE, "Arial", static_cast<short>(14), 0.3f);
  // A frame with its diagonals, a label in space and a title.
  float frame[15] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0, -1, -1, 0};
  view.InvokeHelper(kDrawPolylinePtr, DISPATCH_METHOD, VT_EMPTY, nullptr, kPolyline,
                    static_cast<short>(5), frame);
  float diagonals[6] = {-1, -1, 0, 1, 1, 0};
  view.InvokeHelper(kDrawPolylinePtr, DISPATCH_METHOD, VT_EMPTY, nullptr, kPolyline,
                    static_cast<short>(2), diagonals);
  float label[3] = {0, 0.5f, 0};
  view.InvokeHelper(kDrawText3DPtr, DISPATCH_METHOD, VT_EMPTY, nullptr, kText, label, "Feld 1");
  view.InvokeHelper(kDrawTitle, DISPATCH_METHOD, VT_EMPTY, nullptr, kTitle, static_cast<short>(1),
                    "Decke über EG");
  view.InvokeHelper(kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
  view.UpdateWindow();

  // White clears to 254 per channel.
  EXPECT_EQ(PixelAt(view.m_hWnd, {395, 5}), RGB(254, 254, 254));
  // The triad in the lower right quarter, the drawing and the title elsewhere.
  const CRect lowerRight(200, 150, 400, 300);
  EXPECT_GT(Count(lowerRight, Red), 5);
  EXPECT_GT(Count(lowerRight, Green), 5);
  EXPECT_GT(Count(lowerRight, Blue), 5);
  EXPECT_GT(Count(CRect(0, 0, 400, 300), Dark), 100);

  std::filesystem::create_directories("graph3d_output");
  EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(host.m_hWnd, "graph3d_output\\container.png"));
}

// A curved result surface in class bands, with its contour lines, point markers and labels in
// the plane below it.
TEST_F(Container, ShowsAResultSurfaceInBandsWithContours) {
  static const BYTE triangles[] = VTS_I4 VTS_PR4 VTS_R4 VTS_R4 VTS_I4 VTS_I4;
  static const BYTE curves[] = VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8;
  Embed(CRect(10, 10, 410, 310));
  view.InvokeHelper(kSetBackgroundColor, DISPATCH_METHOD, VT_EMPTY, nullptr, kColor, 0xFFFFFF);
  view.InvokeHelper(kSetAttributes, DISPATCH_METHOD, VT_EMPTY, nullptr, kAttributes, 0x000000,
                    FALSE, "Arial", static_cast<short>(14), 0.4f);
  // A bump over a 10 x 10 grid of squares, two triangles each; value = height.
  const int n = 10;
  auto height = [](double x, double y) {
    return 4.0 * std::exp(-((x - 4) * (x - 4) + (y - 5) * (y - 5)) / 8.0);
  };
  std::vector<float> surface;
  std::vector<double> plane;
  auto vertex = [&](int i, int j) {
    const double h = height(i, j);
    surface.insert(surface.end(), {float(i), float(j), float(h), float(h)});
    plane.insert(plane.end(), {double(i), double(j), h});
  };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1);
      vertex(i, j), vertex(i + 1, j + 1), vertex(i, j + 1);
    }
  const LONG count = 2 * n * n;
  view.InvokeHelper(kDrawTriangles, DISPATCH_METHOD, VT_EMPTY, nullptr, triangles, count,
                    surface.data(), 0.0f, 4.0f, 8L, 0L);
  // The contours in a plane above the surface.
  static const BYTE ucs[] = VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL;
  float origin[3] = {0, 0, 4.5f}, vx[3] = {1, 0, 0}, vy[3] = {0, 1, 0}, vz[3] = {0, 0, 1};
  view.InvokeHelper(kSetUCSPtr, DISPATCH_METHOD, VT_EMPTY, nullptr, ucs, origin, vx, vy, vz, FALSE);
  view.InvokeHelper(kDrawLevelCurve, DISPATCH_METHOD, VT_EMPTY, nullptr, curves, count,
                    plane.data(), 0.0, 4.0, 8L, 0L, "%.1f kN", 6.0);
  view.InvokeHelper(kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
  view.UpdateWindow();
  view.InvokeHelper(kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);

  // Bands run from blue at the foot to red at the top.
  EXPECT_GT(Count(CRect(0, 0, 400, 300), Red), 20);
  EXPECT_GT(Count(CRect(0, 0, 400, 300), Blue), 200);
  std::filesystem::create_directories("graph3d_output");
  EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(host.m_hWnd, "graph3d_output\\result.png"));
}

// A grown control draws its whole new area: the context's buffer follows the window.
TEST_F(Container, AGrownControlFillsItsNewArea) {
  Embed(CRect(10, 10, 210, 160));
  view.InvokeHelper(kSetBackgroundColor, DISPATCH_METHOD, VT_EMPTY, nullptr, kColor, 0xFF0000);
  view.InvokeHelper(kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
  EXPECT_EQ(PixelAt(view.m_hWnd, {190, 140}), RGB(0, 0, 254));
  UpdateControlRect(-1, -1, 400, 300);
  EXPECT_EQ(PixelAt(view.m_hWnd, {390, 290}), RGB(0, 0, 254));
  EXPECT_EQ(PixelAt(view.m_hWnd, {5, 5}), RGB(0, 0, 254));
  UpdateControlRect(-1, -1, 100, 80);
  EXPECT_EQ(PixelAt(view.m_hWnd, {95, 75}), RGB(0, 0, 254));
}

struct RectCase {
  short x, y, sx, sy;
  CRect expected;
};

// From (10, 20) sized 200 x 150; 0xFFFF keeps a value.
const RectCase kRectCases[] = {
    {-1, -1, -1, -1, CRect(10, 20, 210, 170)},   {-1, -1, 300, 200, CRect(10, 20, 310, 220)},
    {-20, -1, -1, -1, CRect(-20, 20, 180, 170)}, {5, 6, 50, 40, CRect(5, 6, 55, 46)},
    {-1, 30, -1, 10, CRect(10, 30, 210, 40)},
};

TEST_F(Container, UpdateControlRectKeepsWhatIsAllOnes) {
  Embed(CRect(10, 20, 210, 170));
  for (const RectCase& c : kRectCases) {
    UpdateControlRect(10, 20, 200, 150);
    view.UpdateWindow();
    CRect pending;
    ASSERT_FALSE(::GetUpdateRect(view.m_hWnd, &pending, FALSE));
    UpdateControlRect(c.x, c.y, c.sx, c.sy);
    EXPECT_EQ(RectInHost(), c.expected) << c.x << " " << c.y << " " << c.sx << " " << c.sy;
    // Repainted, background erase asked for.
    EXPECT_TRUE(::GetUpdateRect(view.m_hWnd, &pending, FALSE)) << c.x << " " << c.sx;
  }
}

// Erasing answers done and leaves the pixels, so the old frame stays until the next paint.
TEST_F(Container, EraseBackgroundPaintsNothing) {
  Embed(CRect(10, 10, 210, 160));
  view.UpdateWindow();
  HDC dc = ::GetDC(view.m_hWnd);
  const RECT all{0, 0, 200, 150};
  HBRUSH brush = CreateSolidBrush(RGB(10, 200, 30));
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  EXPECT_NE(::SendMessage(view.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
  ::ReleaseDC(view.m_hWnd, dc);
  EXPECT_EQ(PixelAt(view.m_hWnd, {100, 75}), RGB(10, 200, 30));
}

const BYTE kUID[] = VTS_I4 VTS_I4;
const BYTE kFace[] = VTS_I2 VTS_PR4 VTS_BOOL;
const BYTE kLong[] = VTS_I4;
const BYTE kLongs[] = VTS_PI4;

// A control of 200 x 200 with faces A (UID 1, red, left) and B (UID 2, blue, right), selected
// in green, and a sink counting the events.
class Mouse : public Container {
 protected:
  void SetUp() override {
    Container::SetUp();
    ASSERT_NO_FATAL_FAILURE(Embed(CRect(10, 10, 210, 210)));
    view.InvokeHelper(kSetBackgroundColor, DISPATCH_METHOD, VT_EMPTY, nullptr, kColor, 0xFFFFFF);
    AddFace(1, 0x0000FF, -2.0f, -0.5f);
    AddFace(2, 0xFF0000, 0.5f, 2.0f);
    view.InvokeHelper(kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
    view.UpdateWindow();
    ASSERT_TRUE(sink.Connect(view.GetControlUnknown(), [this](DISPID id, const DISPPARAMS* params) {
      if (id == kSelectionSetChanged) ++setChanged;
      if (id == kUIDClicked) clicked.push_back(params->rgvarg[0].lVal);
      return S_OK;
    }));
    // Found by colour, a path that does not go through picking.
    a = Centre(Red);
    b = Centre(Blue);
  }
  void TearDown() override {
    sink.Disconnect();
    Container::TearDown();
  }
  void AddFace(LONG uid, LONG color, float left, float right) {
    view.InvokeHelper(kSetUID, DISPATCH_METHOD, VT_EMPTY, nullptr, kUID, uid, 0x00FF00L);
    view.InvokeHelper(kSetAttributes, DISPATCH_METHOD, VT_EMPTY, nullptr, kAttributes, color, TRUE,
                      "", static_cast<short>(0), 0.0f);
    float face[12] = {left, -1, 0, right, -1, 0, right, 1, 0, left, 1, 0};
    view.InvokeHelper(kDrawPolygonPtr, DISPATCH_METHOD, VT_EMPTY, nullptr, kFace,
                      static_cast<short>(4), face, TRUE);
  }
  CPoint Centre(bool (*test)(COLORREF)) {
    view.UpdateWindow();
    HDC dc = ::GetDC(view.m_hWnd);
    long x = 0, y = 0, n = 0;
    for (int py = 0; py < 200; ++py)
      for (int px = 0; px < 200; ++px)
        if (test(GetPixel(dc, px, py))) x += px, y += py, ++n;
    ::ReleaseDC(view.m_hWnd, dc);
    EXPECT_GT(n, 100);
    return n == 0 ? CPoint(-1, -1) : CPoint(x / n, y / n);
  }
  LONG Mode(LONG mode) {
    LONG previous = -1;
    view.InvokeHelper(kSetInputMode, DISPATCH_METHOD, VT_I4, &previous, kLong, mode);
    return previous;
  }
  // As a container asks: the count first, then an array of that size.
  std::set<LONG> SelectionSet() {
    LONG count = -1;
    view.InvokeHelper(kGetSelectionSet, DISPATCH_METHOD, VT_I4, &count, kLongs,
                      static_cast<LONG*>(nullptr));
    std::vector<LONG> uids(std::max<LONG>(count, 0) + 1, -1);
    LONG written = -1;
    view.InvokeHelper(kGetSelectionSet, DISPATCH_METHOD, VT_I4, &written, kLongs, uids.data());
    EXPECT_EQ(written, count);
    EXPECT_EQ(uids[uids.size() - 1], -1);
    return std::set<LONG>(uids.begin(), uids.end() - 1);
  }
  std::vector<float> View() {
    std::vector<float> data(15);
    view.InvokeHelper(kGetProjData, DISPATCH_METHOD, VT_EMPTY, nullptr, kProjData, data.data());
    return data;
  }

  static constexpr BYTE kProjData[] = VTS_PR4;
  CEventSinkConnection sink;
  int setChanged = 0;
  std::vector<long> clicked;
  CPoint a, b;
};

TEST_F(Mouse, CtrlClicksSelectAndTheContainerReadsTheSet) {
  EXPECT_EQ(Mode(4), 0);
  vex::ui::test::ClickAt(view.m_hWnd, a, MouseButton::Left, {VK_CONTROL});
  vex::ui::test::ClickAt(view.m_hWnd, b, MouseButton::Left, {VK_CONTROL});
  EXPECT_EQ(setChanged, 2);
  EXPECT_EQ(SelectionSet(), (std::set<LONG>{1, 2}));
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_TRUE(Green(PixelAt(view.m_hWnd, a)));
  EXPECT_TRUE(Green(PixelAt(view.m_hWnd, b)));

  // Without Ctrl the click starts afresh.
  vex::ui::test::ClickAt(view.m_hWnd, a);
  EXPECT_EQ(setChanged, 3);
  EXPECT_EQ(SelectionSet(), std::set<LONG>{1});
  EXPECT_TRUE(Blue(PixelAt(view.m_hWnd, b)));

  // Shift turns the press into a rotation that holds the mouse and leaves the set alone.
  const std::vector<float> before = View();
  {
    vex::ui::test::HeldKeys shift({VK_SHIFT});
    vex::ui::test::PressAt(view.m_hWnd, b);
    EXPECT_EQ(::GetCapture(), view.m_hWnd);
    vex::ui::test::MoveTo(view.m_hWnd, CPoint(b.x - 40, b.y + 30));
    vex::ui::test::ReleaseAt(view.m_hWnd, CPoint(b.x - 40, b.y + 30));
  }
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_NE(View(), before);
  EXPECT_EQ(setChanged, 3);
  EXPECT_EQ(SelectionSet(), std::set<LONG>{1});
}

struct CaptureCase {
  LONG mode;
  MouseButton button;
  bool captured;
  std::vector<long> clicked;
};

// Only a rotation holds the mouse; the left release ends every drag, so a later move leaves the
// view as it is.
TEST_F(Mouse, OnlyARotationHoldsTheMouse) {
  const CaptureCase cases[] = {
      {0, MouseButton::Left, true, {}},     {5, MouseButton::Left, true, {1}},
      {1, MouseButton::Left, false, {}},    {2, MouseButton::Left, false, {}},
      {3, MouseButton::Left, false, {}},    {0, MouseButton::Middle, false, {}},
      {7, MouseButton::Left, false, {}},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.mode);
    Mode(c.mode);
    clicked.clear();
    // Each press a single one, not the second of a double click.
    vex::ui::test::AdvanceClock(::GetDoubleClickTime() + 1);
    vex::ui::test::MoveTo(view.m_hWnd, CPoint(2, 2));
    vex::ui::test::PressAt(view.m_hWnd, a, c.button);
    EXPECT_EQ(::GetCapture() == view.m_hWnd, c.captured);
    EXPECT_EQ(clicked, c.clicked);
    vex::ui::test::ReleaseAt(view.m_hWnd, a, c.button);
    EXPECT_EQ(::GetCapture(), nullptr);
    const std::vector<float> after = View();
    vex::ui::test::MoveTo(view.m_hWnd, CPoint(a.x + 30, a.y - 20));
    EXPECT_EQ(View(), after);
  }
}

}  // namespace
