// An image of world size seen at every zoom, down to views deep inside one of its pixels: each
// screen pixel shows the image pixel under it, as the image's own grid says, element by element;
// an image of pixel size far off stays out of the view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ctrl_fixture.h"
#include "platform/gdi/surface.h"
#include "platform/ui/afxwin.h"

namespace {

const int kSide = 240;
const COLORREF kPaper = RGB(255, 255, 255);
// The image: 4 x 3 pixels of distinct colours, 100 x 75 units with its lower left at (0, 0).
const int kColumns = 4, kRows = 3;
const double kWidth = 100, kHeight = 75;

COLORREF ImageColour(int column, int row) {
  return RGB(40 + 50 * column, 30 + 80 * row, 200 - 40 * column);
}

HBITMAP MakeImage() {
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kColumns, kRows);
  HGDIOBJ old = SelectObject(screen, bitmap);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      SetPixel(screen, column, row, ImageColour(column, row));
  SelectObject(screen, old);
  DeleteDC(screen);
  return bitmap;
}

class ImageZoom : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateCompatibleBitmap(&m_dc, kSide, kSide);
    m_old = m_dc.SelectObject(&m_bitmap);
    ctrl.m_Viewport.SetRect(1, 1, kSide - 1, kSide - 1);
    auto* image = new CVistral2DCtrl::CDImage();
    image->m_hBitmap = MakeImage();
    image->m_WorldWidth = kWidth;
    image->m_WorldHeight = kHeight;
    ctrl.Add(image);
    // A pixel-size image right of and below the view, beyond the int range when zoomed in deep.
    auto* aside = new CVistral2DCtrl::CDImage();
    aside->m_hBitmap = MakeImage();
    aside->m_x = 1000;
    aside->m_y = -1000;
    aside->m_bPixelSize = TRUE;
    aside->m_PixelWidth = aside->m_PixelHeight = -1;
    ctrl.Add(aside);
    ctrl.GrowDataBox(0, 0);
    ctrl.GrowDataBox(kWidth, kHeight);
  }
  void TearDown() override { m_dc.SelectObject(m_old); }

  void Paint(double cx, double cy, double half) {
    ctrl.SetZoomArea(cx - half, cy - half, cx + half, cy + half);
    ctrl.m_bFitRequest = FALSE;
    const CRect bounds(0, 0, kSide, kSide);
    ctrl.OnDraw(&m_dc, bounds, bounds);
  }

  // The screen pixels of the viewport whose span holds no edge of an image pixel, each against
  // the colour under it; the count of those that differ.
  int Wrong(int& checked) {
    int wrong = 0;
    checked = 0;
    for (int sy = ctrl.m_Viewport.top + 1; sy < ctrl.m_Viewport.bottom - 1; sy += 3) {
      for (int sx = ctrl.m_Viewport.left + 1; sx < ctrl.m_Viewport.right - 1; sx += 3) {
        const double x0 = ctrl.ScreenToWorldX(sx - 1), x1 = ctrl.ScreenToWorldX(sx + 2);
        const double y0 = ctrl.ScreenToWorldY(sy + 2), y1 = ctrl.ScreenToWorldY(sy - 1);
        const double c0 = std::floor(x0 / kWidth * kColumns), c1 = std::floor(x1 / kWidth * kColumns);
        const double r0 = std::floor((kHeight - y1) / kHeight * kRows);
        const double r1 = std::floor((kHeight - y0) / kHeight * kRows);
        if (c0 != c1 || r0 != r1) continue;
        const bool inside = c0 >= 0 && c0 < kColumns && r0 >= 0 && r0 < kRows;
        const COLORREF expected =
            inside ? ImageColour(static_cast<int>(c0), static_cast<int>(r0)) : kPaper;
        ++checked;
        if (m_dc.GetPixel(sx, sy) != expected) ++wrong;
      }
    }
    return wrong;
  }

  bool Save(const std::string& name) {
    std::filesystem::create_directories("graph2d_output");
    return GdiSaveDCAsPng(m_dc.GetSafeHdc(), ("graph2d_output\\" + name).c_str());
  }

  TestCtrl ctrl;

 private:
  CDC m_dc;
  CBitmap m_bitmap;
  CBitmap* m_old = nullptr;
};

// Views about seeded random spots in and around the image, from the whole image to a millionth
// of a millionth of a unit across; near pixel corners too, where four image pixels meet in view.
TEST_F(ImageZoom, EveryPixelShowsTheImagePixelUnderIt) {
  std::mt19937 random(67);
  std::uniform_real_distribution<double> exponent(-12, 2.3);
  std::uniform_real_distribution<double> along(-0.2, 1.2);
  bool saved = false;
  for (int view = 0; view < 60; ++view) {
    const double half = std::pow(10.0, exponent(random));
    double cx = along(random) * kWidth, cy = along(random) * kHeight;
    if (view % 3 == 0) {
      // A corner where image pixels meet, a little off it.
      cx = std::round(cx / (kWidth / kColumns)) * (kWidth / kColumns) + half * 0.3;
      cy = std::round(cy / (kHeight / kRows)) * (kHeight / kRows) - half * 0.2;
    }
    SCOPED_TRACE(testing::Message() << "view " << view << " about " << cx << ", " << cy
                                    << " of half width " << half);
    Paint(cx, cy, half);
    int checked = 0;
    EXPECT_EQ(Wrong(checked), 0);
    EXPECT_GT(checked, 100);
    if (!saved && half < 1e-6 && view % 3 == 0) saved = Save("image_deep_corner.png");
  }
}

}  // namespace
