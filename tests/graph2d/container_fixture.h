// A container window holding the registered control, created by class identifier, with the
// helpers that map drawing coordinates to the control's pixels.
#pragma once

#include <algorithm>
#include <cmath>

#include "ctrl_fixture.h"
#include "graph2d/Vistral2DIds.h"
#include "platform/base/codepage.h"
#include "platform/ole/interfaces.h"
#include "platform/shell/module_library.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/support/temp_env.h"

inline HRESULT RegisterModule() {
  HMODULE module = LoadLibrary(PathFromLinux(VISTRAL2D_MODULE));
  if (module == nullptr) return E_FAIL;
  auto function = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
  const HRESULT hr = function != nullptr ? function() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

class Container : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_EQ(RegisterModule(), S_OK);
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Querschnitt", WS_POPUP | WS_VISIBLE,
                              CRect(0, 0, 420, 320), nullptr, 0));
    ASSERT_TRUE(view.CreateControl(vistral2d::kClassId, "", WS_VISIBLE, CRect(10, 10, 410, 310), &host, 100));
  }
  void TearDown() override {
    host.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }

  void Line(double x1, double y1, double x2, double y2) {
    view.InvokeHelper(vistral2d::kDrawLine, DISPATCH_METHOD, VT_EMPTY, nullptr, kLine, x1, y1, x2, y2);
  }
  // The control's pixel at a point of the drawing.
  COLORREF At(double x, double y) { return vex::ui::test::PixelAt(view.m_hWnd, ToPixel(x, y)); }
  CPoint ToPixel(double x, double y) {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    view.InvokeHelper(vistral2d::kGetZoomArea, DISPATCH_METHOD, VT_EMPTY, nullptr, kZoom, &minX, &minY, &maxX,
                      &maxY);
    // The zoom area fills the viewport (1, 1)-(398, 298) isotropically, centred.
    const double scale = std::min(397 / (maxX - minX), 297 / (maxY - minY));
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const int px = 1 + 397 / 2 + static_cast<int>(std::lround((x - cx) * scale));
    const int py = 1 + 297 / 2 - static_cast<int>(std::lround((y - cy) * scale));
    return CPoint(px, py);
  }
  // Lines are one pixel wide: TRUE when the colour is at the point or next to it.
  bool Near(double x, double y, COLORREF colour) {
    const CPoint centre = ToPixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (vex::ui::test::PixelAt(view.m_hWnd, centre + CPoint(dx, dy)) == colour) return true;
    return false;
  }

  static constexpr BYTE kLine[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8;
  static constexpr BYTE kZoom[] = VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8;
  CWnd host;
  CWnd view;
};
