// A container window creates the registered control by class identifier, draws a small section
// through dispatch identifiers, redraws, and sees the drawing in the window's pixels; the PNG is
// kept in the tests' output folder and the recorded calls list what was drawn.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "container_fixture.h"
#include "platform/gdi/surface.h"
#include "tests/support/test_files.h"

namespace {

using namespace vistral2d;
using vex::ui::test::PixelAt;

TEST_F(Container, DrawsASectionThroughDispatchAndShowsIt) {
  static const BYTE attributes[] = VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;
  static const BYTE uid[] = VTS_I4 VTS_I4;
  static const BYTE polygon[] = VTS_I4 VTS_PR8 VTS_PR8;
  static const BYTE point[] = VTS_R8 VTS_R8 VTS_R8;
  static const BYTE text[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
  static const BYTE dimension[] =
      VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2;
  static const BYTE enable[] = VTS_BOOL;

  view.InvokeHelper(kEnableScripting, DISPATCH_METHOD, VT_EMPTY, nullptr, enable, TRUE);
  // An I-section outline, filled grey.
  double x[] = {-5, 5, 5, 1, 1, 5, 5, -5, -5, -1, -1, -5};
  double y[] = {0, 0, 1, 1, 9, 9, 10, 10, 9, 9, 1, 1};
  view.InvokeHelper(kSetUID, DISPATCH_METHOD, VT_EMPTY, nullptr, uid, 1, 0);
  view.InvokeHelper(kSetAttributes, DISPATCH_METHOD, VT_EMPTY, nullptr, attributes, 0x808080, 0, 0,
                    TRUE);
  view.InvokeHelper(kDrawPolygonPtr, DISPATCH_METHOD, VT_EMPTY, nullptr, polygon, 12, x, y);
  // The centroid as a red point with its name, and a blue dimension chain along the bottom.
  view.InvokeHelper(kSetUID, DISPATCH_METHOD, VT_EMPTY, nullptr, uid, 0, 0);
  view.InvokeHelper(kSetAttributes, DISPATCH_METHOD, VT_EMPTY, nullptr, attributes, 0x0000FF, 0, 3,
                    FALSE);
  view.InvokeHelper(kDrawPoint, DISPATCH_METHOD, VT_EMPTY, nullptr, point, 0.0, 5.0, 1.0);
  view.InvokeHelper(kDrawTextWH, DISPATCH_METHOD, VT_EMPTY, nullptr, text, 0.7, 5.3, 0.0, 0.8, "S");
  view.InvokeHelper(kSetAttributes, DISPATCH_METHOD, VT_EMPTY, nullptr, attributes, 0xFF0000, 0, 3,
                    FALSE);
  view.InvokeHelper(kDrawDimensioningWH, DISPATCH_METHOD, VT_EMPTY, nullptr, dimension, -5.0, 0.0,
                    5.0, 0.0, 0.0, -2.0, 0.6, 0.4, nullptr, static_cast<short>(0), FALSE,
                    static_cast<short>(0));
  Line(-8, 10, -8, 10.0001);  // keeps the drawing's frame roomy
  view.InvokeHelper(kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr,
                    reinterpret_cast<const BYTE*>(VTS_NONE));

  EXPECT_EQ(At(4, 0.5), 0x808080u);        // the bottom flange
  EXPECT_EQ(At(0.5, 7), 0x808080u);        // the web
  EXPECT_EQ(At(3, 5), 0xFFFFFFu);          // beside the web
  EXPECT_TRUE(Near(-2.5, -2, 0xFF0000u));  // on the dimension line
  EXPECT_TRUE(Near(-5, -2, 0xFF0000u));    // its mark
  EXPECT_TRUE(Near(0, 4.5, 0x0000FFu));    // the centroid's circle

  std::filesystem::create_directories("graph2d_output");
  HDC dc = ::GetDC(view.m_hWnd);
  EXPECT_TRUE(GdiSaveDCAsPng(dc, "graph2d_output\\section.png"));
  ::ReleaseDC(view.m_hWnd, dc);
}

// A small frame: a beam clamped at its left end and on a pinned support with a spring at its
// right end, under a line load, a point load and a moment, with a spring at the far end.
TEST_F(Container, DrawsAFrameWithItsSymbolsThroughDispatch) {
  static const BYTE attributes[] = VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;
  static const BYTE pointLoad[] = VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR;
  static const BYTE lineLoad[] =
      VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR VTS_BSTR;
  static const BYTE moment[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
  static const BYTE support[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL;
  static const BYTE spring[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
  static const BYTE enable[] = VTS_BOOL;

  view.InvokeHelper(kEnableScripting, DISPATCH_METHOD, VT_EMPTY, nullptr, enable, TRUE);
  // Black, with filled heads and triangles.
  view.InvokeHelper(kSetAttributes, DISPATCH_METHOD, VT_EMPTY, nullptr, attributes, 0, 0, 0, FALSE);
  Line(0, 0, 10, 0);
  Line(-3, -4, -3, -3.999);  // keeps the drawing's frame roomy
  Line(13, 4, 13, 4.001);
  view.InvokeHelper(kSilentRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr,
                    reinterpret_cast<const BYTE*>(VTS_NONE));
  view.InvokeHelper(kDrawLineLoadPtr, DISPATCH_METHOD, VT_EMPTY, nullptr, lineLoad, 0.0f, 0.0f,
                    10.0f, 0.0f, 0.0f, -0.3f, 1.0f, 2.0f, "q1", "q2");
  view.InvokeHelper(kDrawPointLoadPtr, DISPATCH_METHOD, VT_EMPTY, nullptr, pointLoad, 6.0f, 0.0f,
                    0.0f, -0.3f, 3.0f, "F");
  view.InvokeHelper(kDrawMoment, DISPATCH_METHOD, VT_EMPTY, nullptr, moment, 3.0, 0.0, 0.3, 0.0,
                    1.0, "M");
  view.InvokeHelper(kDrawSupport, DISPATCH_METHOD, VT_EMPTY, nullptr, support, 0.0, 0.0, 1.0, 0.0,
                    -1.0, 1.0, -1.0, TRUE);
  view.InvokeHelper(kDrawSupport, DISPATCH_METHOD, VT_EMPTY, nullptr, support, 10.0, 0.0, 0.0, 1.0,
                    5.0, 1.0, 0.0, TRUE);
  view.InvokeHelper(kDrawSpring, DISPATCH_METHOD, VT_EMPTY, nullptr, spring, 10.0, 0.0, 1.0, 0.0,
                    0.5, "k");
  view.InvokeHelper(kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr,
                    reinterpret_cast<const BYTE*>(VTS_NONE));

  EXPECT_EQ(At(1, 0.4), 0xFFDAB5u);        // inside the load area
  EXPECT_EQ(At(10, -0.8), 0x000000u);      // the pinned support's triangle
  EXPECT_TRUE(Near(-1, 0.5, 0x000000u));   // the clamped support's bar
  EXPECT_TRUE(Near(6, 2, 0x000000u));      // the point load's shaft
  EXPECT_TRUE(Near(11, 0, 0x000000u));     // the spring's axis
  EXPECT_EQ(At(5, -3), 0xFFFFFFu);         // below the beam, nothing

  std::filesystem::create_directories("graph2d_output");
  HDC dc = ::GetDC(view.m_hWnd);
  EXPECT_TRUE(GdiSaveDCAsPng(dc, "graph2d_output\\frame.png"));
  ::ReleaseDC(view.m_hWnd, dc);
}

}  // namespace
