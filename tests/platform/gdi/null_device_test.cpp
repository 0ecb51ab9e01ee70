// A CDC without a device handle, as a metafile that could not be created leaves it: every call
// fails with its failure value and nothing is drawn anywhere, as GDI answers a NULL device.
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/codepage.h"
#include "platform/gdi/afxgdi.h"
#include "tests/support/temp_env.h"

namespace {

class NullDevice : public TempEnvTest {};

TEST_F(NullDevice, CallsFailAndDrawNothing) {
  // Creating a file in a folder that does not exist fails and leaves the DC without a handle, and
  // every call below runs against that state.
  CMetaFileDC dc;
  EXPECT_FALSE(dc.CreateEnhanced(nullptr, PathFromLinux(root() + "/fehlt/x.emf"), nullptr, nullptr));
  ASSERT_EQ(dc.GetSafeHdc(), nullptr);

  CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
  CBrush brush(HS_BDIAGONAL, RGB(0, 0, 255));
  CFont font;
  // The font is made without any DC, so creating it succeeds; only selecting it has to fail.
  font.CreateFont(-12, 0, 300, 300, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  POINT triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
  TRIVERTEX vertices[3] = {{0, 0, 0xFF00, 0, 0, 0}, {10, 0, 0, 0xFF00, 0, 0}, {0, 10, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE mesh{0, 1, 2};
  CRect box(0, 0, 0, 0);
  struct Call {
    const char* name;
    std::function<long long()> call;
    long long failure;
  };
  // Each entry pairs a call with what GDI answers for a NULL device: zero or FALSE for most, ERROR
  // for clipping and CLR_INVALID for colours; results are widened to long long so that pointer and
  // integer answers compare alike.
  const Call calls[] = {
      {"SelectObject pen", [&] { return reinterpret_cast<long long>(dc.SelectObject(&pen)); }, 0},
      {"SelectObject brush", [&] { return reinterpret_cast<long long>(dc.SelectObject(&brush)); }, 0},
      {"SelectObject font", [&] { return reinterpret_cast<long long>(dc.SelectObject(&font)); }, 0},
      {"SelectStockObject", [&] { return reinterpret_cast<long long>(dc.SelectStockObject(NULL_BRUSH)); }, 0},
      {"SelectObject NULL", [&] { return reinterpret_cast<long long>(dc.SelectObject(static_cast<CFont*>(nullptr))); }, 0},
      {"SetMapMode", [&] { return dc.SetMapMode(MM_TEXT); }, 0},
      {"IntersectClipRect", [&] { return dc.IntersectClipRect(1, 1, 10, 10); }, ERROR},
      {"SetTextColor", [&] { return dc.SetTextColor(0); }, CLR_INVALID},
      {"SetBkMode", [&] { return dc.SetBkMode(TRANSPARENT); }, 0},
      {"SetArcDirection", [&] { return dc.SetArcDirection(AD_COUNTERCLOCKWISE); }, 0},
      {"LineTo", [&] { return dc.LineTo(5, 5); }, FALSE},
      {"Polygon", [&] { return dc.Polygon(triangle, 3); }, FALSE},
      {"Ellipse", [&] { return dc.Ellipse(0, 0, 5, 5); }, FALSE},
      {"Pie", [&] { return dc.Pie(0, 0, 10, 10, 10, 5, 5, 0); }, FALSE},
      {"Arc", [&] { return dc.Arc(0, 0, 10, 10, 10, 5, 5, 0); }, FALSE},
      {"TextOut", [&] { return dc.TextOut(1, 1, "Stütze", 6); }, FALSE},
      {"DrawText", [&] { return dc.DrawText("Stütze", 6, &box, DT_SINGLELINE | DT_CALCRECT); }, 0},
      {"GradientFill", [&] { return dc.GradientFill(vertices, 3, &mesh, 1, GRADIENT_FILL_TRIANGLE); }, FALSE},
      {"StretchBlt", [&] { return dc.StretchBlt(0, 0, 5, 5, &dc, 0, 0, 5, 5, SRCCOPY); }, FALSE},
      {"GetDeviceCaps", [&] { return dc.GetDeviceCaps(TECHNOLOGY); }, 0},
  };
  // Each failing call is named in the message, so one wrong answer does not hide the others.
  for (const Call& c : calls) EXPECT_EQ(c.call(), c.failure) << c.name;
  // MoveTo reports the previous position, which is the origin when the call fails, and the text
  // extent is an empty size.
  EXPECT_EQ(dc.MoveTo(3, 4), CPoint(0, 0));
  EXPECT_EQ(dc.GetTextExtent("abc", 3), CSize(0, 0));
  // Closing a metafile that was never opened gives no handle.
  EXPECT_EQ(dc.CloseEnhanced(), nullptr);
}

}  // namespace
