// The raster back end, pixel by pixel: which pixels each primitive sets, as Windows sets them.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform/gdi/surface.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

struct Probe {
  int x, y;
  COLORREF color;
};

struct PrimitiveCase {
  std::string name;
  std::function<void(HDC)> draw;
  std::vector<Probe> probes;
};

std::vector<PrimitiveCase> Cases() {
  return {
      {"one-pixel line leaves out its end point",
       [](HDC dc) {
         MoveToEx(dc, 2, 5, nullptr);
         LineTo(dc, 12, 5);
       },
       {{2, 5, kBlack}, {11, 5, kBlack}, {12, 5, kWhite}, {1, 5, kWhite}, {6, 4, kWhite}, {6, 6, kWhite}}},
      {"diagonal line",
       [](HDC dc) {
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 10, 10);
       },
       {{0, 0, kBlack}, {5, 5, kBlack}, {9, 9, kBlack}, {10, 10, kWhite}, {5, 4, kWhite}}},
      {"dashed line: 18 on, 6 off, gaps in the background colour",
       [](HDC dc) {
         SetBkColor(dc, kRed);
         WithObjects(dc, CreatePen(PS_DASH, 0, kBlack), CreateSolidBrush(kWhite), [&] {
           MoveToEx(dc, 0, 10, nullptr);
           LineTo(dc, 40, 10);
         });
       },
       {{0, 10, kBlack}, {17, 10, kBlack}, {18, 10, kRed}, {23, 10, kRed}, {24, 10, kBlack}, {41, 10, kWhite}}},
      {"dotted line with a transparent background leaves the gaps",
       [](HDC dc) {
         SetBkMode(dc, TRANSPARENT);
         WithObjects(dc, CreatePen(PS_DOT, 0, kBlue), CreateSolidBrush(kWhite), [&] { 
           MoveToEx(dc, 0, 3, nullptr);
           LineTo(dc, 12, 3);
         });
       },
       {{0, 3, kBlue}, {2, 3, kBlue}, {3, 3, kWhite}, {5, 3, kWhite}, {6, 3, kBlue}}},
      {"wide pen is stroked around the line",
       [](HDC dc) {
         WithObjects(dc, CreatePen(PS_SOLID, 5, kBlack), CreateSolidBrush(kWhite), [&] {
           MoveToEx(dc, 5, 20, nullptr);
           LineTo(dc, 35, 20);
         });
       },
       {{20, 18, kBlack}, {20, 22, kBlack}, {20, 24, kWhite}, {20, 16, kWhite}}},
      {"filled polygon with the null pen covers its top left, not its right edge",
       [](HDC dc) {
         WithObjects(dc, static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kBlue), [&] {
           POINT points[3] = {{10, 10}, {30, 10}, {10, 30}};
           Polygon(dc, points, 3);
         });
       },
       {{10, 10, kBlue}, {12, 12, kBlue}, {28, 10, kBlue}, {30, 10, kWhite}, {25, 25, kWhite}}},
      {"polygon outline runs through every vertex",
       [](HDC dc) {
         WithObjects(dc, CreatePen(PS_SOLID, 0, kRed), CreateSolidBrush(kGreen), [&] {
           POINT points[4] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
           Polygon(dc, points, 4);
         });
       },
       {{5, 5, kRed}, {15, 5, kRed}, {15, 15, kRed}, {5, 15, kRed}, {10, 10, kGreen}, {16, 16, kWhite}}},
      {"rectangle: frame on the last row and column inside",
       [](HDC dc) {
         WithObjects(dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kGreen), [&] { Rectangle(dc, 10, 10, 20, 20); });
       },
       {{10, 10, kBlack}, {19, 10, kBlack}, {19, 19, kBlack}, {10, 19, kBlack}, {11, 11, kGreen}, {18, 18, kGreen},
        {20, 20, kWhite}, {20, 15, kWhite}}},
      {"rectangle with the null pen fills one pixel less",
       [](HDC dc) {
         WithObjects(dc, static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kGreen), [&] {
           Rectangle(dc, 10, 10, 20, 20);
         });
       },
       {{10, 10, kGreen}, {18, 18, kGreen}, {19, 18, kWhite}, {18, 19, kWhite}}},
      {"ellipse",
       [](HDC dc) {
         WithObjects(dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kRed), [&] { Ellipse(dc, 10, 10, 31, 31); });
       },
       {{20, 20, kRed}, {10, 20, kBlack}, {30, 20, kBlack}, {20, 10, kBlack}, {31, 20, kWhite}, {11, 11, kWhite}}},
      {"pie from east to north counter-clockwise is the upper right quarter",
       [](HDC dc) {
         WithObjects(dc, static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kBlue), [&] {
           Pie(dc, 10, 10, 31, 31, 30, 20, 20, 10);
         });
       },
       {{25, 15, kBlue}, {15, 15, kWhite}, {15, 25, kWhite}, {25, 25, kWhite}}},
      {"pie clockwise takes the other three quarters",
       [](HDC dc) {
         SetArcDirection(dc, AD_CLOCKWISE);
         WithObjects(dc, static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kBlue), [&] {
           Pie(dc, 10, 10, 31, 31, 30, 20, 20, 10);
         });
       },
       {{25, 15, kWhite}, {15, 15, kBlue}, {15, 25, kBlue}, {25, 25, kBlue}}},
      {"cross hatch is an 8x8 pattern aligned to the device origin",
       [](HDC dc) {
         HBRUSH brush = CreateHatchBrush(HS_CROSS, kBlue);
         RECT area{3, 3, 20, 20};
         FillRect(dc, &area, brush);
         DeleteObject(brush);
       },
       {{4, 5, kBlue}, {12, 9, kBlue}, {5, 12, kBlue}, {5, 5, kWhite}, {13, 13, kWhite}, {2, 4, kWhite}}},
      {"descending diagonal hatch",
       [](HDC dc) {
         HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, kRed);
         RECT area{0, 0, 16, 16};
         FillRect(dc, &area, brush);
         DeleteObject(brush);
       },
       {{7, 0, kRed}, {0, 7, kRed}, {15, 0, kRed}, {0, 0, kWhite}, {7, 1, kWhite}}},
      {"XOR pen drawn twice leaves the background",
       [](HDC dc) {
         SetROP2(dc, R2_XORPEN);
         WithObjects(dc, CreatePen(PS_SOLID, 0, kRed), CreateSolidBrush(kWhite), [&] {
           MoveToEx(dc, 0, 30, nullptr);
           LineTo(dc, 10, 30);
           MoveToEx(dc, 0, 30, nullptr);
           LineTo(dc, 5, 30);
         });
       },
       {{2, 30, kWhite}, {7, 30, RGB(0, 255, 255)}}},
      {"NOTXOR pen draws black on white",
       [](HDC dc) {
         SetROP2(dc, R2_NOTXORPEN);
         WithObjects(dc, CreatePen(PS_SOLID, 0, kBlack), CreateSolidBrush(kWhite), [&] {
           MoveToEx(dc, 0, 30, nullptr);
           LineTo(dc, 10, 30);
         });
       },
       {{2, 30, kBlack}}},
      {"clip rectangle keeps fills inside",
       [](HDC dc) {
         IntersectClipRect(dc, 0, 0, 10, 10);
         HBRUSH brush = CreateSolidBrush(kGreen);
         RECT all{0, 0, 40, 40};
         FillRect(dc, &all, brush);
         DeleteObject(brush);
         // GetPixel answers CLR_INVALID outside the clip, as on Windows.
         EXPECT_EQ(GetPixel(dc, 20, 20), CLR_INVALID);
         SelectClipRgn(dc, nullptr);
       },
       {{5, 5, kGreen}, {9, 9, kGreen}, {10, 5, kWhite}, {20, 20, kWhite}}},
      {"viewport origin moves the drawing",
       [](HDC dc) {
         SetViewportOrgEx(dc, 5, 7, nullptr);
         SetPixel(dc, 0, 0, kRed);
         EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
         SetViewportOrgEx(dc, 0, 0, nullptr);
       },
       {{5, 7, kRed}, {0, 0, kWhite}}},
  };
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, SetsTheExpectedPixels) {
  Canvas canvas(48, 48);
  GetParam().draw(canvas.dc());
  for (const Probe& probe : GetParam().probes)
    EXPECT_EQ(canvas.At(probe.x, probe.y), probe.color) << "pixel " << probe.x << "," << probe.y;
}

INSTANTIATE_TEST_SUITE_P(Raster, PrimitiveTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::string name;
                           for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A line's pixels do not depend on how much of it lies outside: seeded random figures drawn on
// a canvas holding them whole, and on a small one that sees a window of them.
TEST(RasterTest, LinesShowTheSamePixelsWhereverTheyStart) {
  constexpr int kSmall = 48, kBig = 3200, kWindow = 1600;  // the small canvas's place in the big
  Canvas whole(kBig, kBig);
  Canvas window(kSmall, kSmall);
  SetViewportOrgEx(whole.dc(), kWindow, kWindow, nullptr);
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> coordinate(-kWindow / 2, kWindow / 2), inside(0, kSmall - 1);
  const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
  const int rops[] = {R2_COPYPEN, R2_XORPEN};
  for (int figure = 0; figure < 300; ++figure) {
    // Through the window: a corner in it, or a first segment across it from far outside.
    const POINT through{inside(random), inside(random)};
    POINT corners[3] = {{coordinate(random), coordinate(random)},
                        through,
                        {coordinate(random), coordinate(random)}};
    if (figure % 2 == 1)
      corners[1] = POINT{2 * through.x - corners[0].x, 2 * through.y - corners[0].y};
    const int style = styles[figure % 5], rop = rops[(figure / 5) % 2];
    SCOPED_TRACE(testing::Message() << "figure " << figure << " style " << style << " rop " << rop
                                    << " from " << corners[0].x << "," << corners[0].y);
    for (HDC dc : {whole.dc(), window.dc()}) {
      // Only the window is compared, so only the window starts white.
      PatBlt(dc, 0, 0, kSmall, kSmall, WHITENESS);
      HPEN pen = CreatePen(style, 0, RGB(200, 30, 60));
      HGDIOBJ old = SelectObject(dc, pen);
      SetROP2(dc, rop);
      SetBkMode(dc, figure % 3 == 0 ? OPAQUE : TRANSPARENT);
      Polyline(dc, corners, 3);
      SelectObject(dc, old);
      DeleteObject(pen);
    }
    int differing = 0;
    for (int y = 0; y < kSmall; ++y)
      for (int x = 0; x < kSmall; ++x)
        if (window.At(x, y) != whole.At(x, y)) ++differing;  // both in logical units
    ASSERT_EQ(differing, 0);
  }
}

// Lines between points near the ends of the int range, as a view zoomed far in gives them.
TEST(RasterTest, LinesBetweenFarPointsCrossThePicture) {
  constexpr int kFar = 2000000000, kPeriod = 24;  // a dashed pen: 18 on, 6 off
  const int phaseZero = -(kFar / kPeriod) * kPeriod;
  const struct {
    const char* name;
    int style;
    POINT from, to;
    std::function<bool(int, int)> drawn;
  } rows[] = {
      {"across", PS_SOLID, {-kFar, 10}, {kFar, 10}, [](int, int y) { return y == 10; }},
      {"down", PS_SOLID, {20, kFar}, {20, -kFar}, [](int x, int) { return x == 20; }},
      {"diagonal",
       PS_SOLID,
       {-(1 << 30), -(1 << 30)},
       {1 << 30, 1 << 30},
       [](int x, int y) { return x == y; }},
      {"dashed",
       PS_DASH,
       {phaseZero, 5},
       {kFar, 5},
       [](int x, int y) { return y == 5 && x % kPeriod < 18; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(48, 48);
    HPEN pen = CreatePen(row.style, 0, kBlack);
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    SetBkMode(canvas.dc(), TRANSPARENT);
    MoveToEx(canvas.dc(), row.from.x, row.from.y, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc(), row.to.x, row.to.y));
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if ((canvas.At(x, y) == kBlack) != row.drawn(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
  }
}

// Wide pens, filled figures and lines played at another scale go through Cairo, whose
// coordinates end near 8 million pixels: from far outside they show what the same figure shows
// from near, dashes in the same places.
TEST(RasterTest, FiguresFromFarOutsideShowWhatNearOnesShow) {
  constexpr int kFar = 24 * 5000000;  // a whole number of dash periods (18 on, 6 off)
  const struct {
    const char* name;
    std::function<void(HDC, int)> draw;  // reach: how far outside the figure starts
  } rows[] = {
      {"wide line",
       [](HDC dc, int reach) {
         MoveToEx(dc, -reach, 20, nullptr);
         LineTo(dc, reach, 20);
       }},
      {"band",
       [](HDC dc, int reach) {
         const POINT band[4] = {{-reach, 10}, {reach, 10}, {reach, 30}, {-reach, 30}};
         Polygon(dc, band, 4);
       }},
      {"dashed line played at about twice its size",
       [](HDC dc, int reach) {
         const RECT frame{0, 0, 635, 635};  // 24 pixels at 96 dots per inch
         HDC recorder = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
         HPEN dashed = CreatePen(PS_DASH, 0, kRed);
         SelectObject(recorder, dashed);
         MoveToEx(recorder, -reach, 5, nullptr);
         LineTo(recorder, reach, 5);
         SelectObject(recorder, GetStockObject(BLACK_PEN));
         DeleteObject(dashed);
         HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
         const RECT where{0, 0, 48, 48};
         PlayEnhMetaFile(dc, metafile, &where);
         DeleteEnhMetaFile(metafile);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas near(48, 48), far(48, 48);
    for (auto [canvas, reach] : {std::pair{&near, 24 * 4}, std::pair{&far, kFar}}) {
      HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
      HBRUSH brush = CreateSolidBrush(kGreen);
      HGDIOBJ oldPen = SelectObject(canvas->dc(), pen);
      HGDIOBJ oldBrush = SelectObject(canvas->dc(), brush);
      row.draw(canvas->dc(), reach);
      SelectObject(canvas->dc(), oldPen);
      SelectObject(canvas->dc(), oldBrush);
      DeleteObject(pen);
      DeleteObject(brush);
    }
    int differing = 0, inked = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        differing += far.At(x, y) != near.At(x, y);
        inked += near.At(x, y) != kWhite;
      }
    EXPECT_GT(inked, 40);
    EXPECT_EQ(differing, 0);
  }
}

// A circle of a billion pixels whose top passes through the picture: there its edge is a
// straight line, its inside filled below it.
TEST(RasterTest, CircleFarLargerThanThePictureShowsItsEdgeAsALine) {
  constexpr int kRadius = 1 << 30;
  const struct {
    const char* name;
    std::function<void(HDC)> draw;
    bool filled;
  } rows[] = {
      {"ellipse",
       [](HDC dc) { Ellipse(dc, 24 - kRadius, 10, 24 + kRadius, 10 + 2 * (kRadius - 8)); }, true},
      {"arc over the top",
       [](HDC dc) { Arc(dc, 24 - kRadius, 10, 24 + kRadius, 10 + 2 * (kRadius - 8), 48, 0, 0, 0); },
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Canvas canvas(48, 48);
    HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
    HBRUSH brush = CreateSolidBrush(kGreen);
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    row.draw(canvas.dc());
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    for (int x = 0; x < 48; x += 6) {
      SCOPED_TRACE(x);
      EXPECT_EQ(canvas.At(x, 7), kWhite);
      EXPECT_EQ(canvas.At(x, 11), kBlue);
      EXPECT_EQ(canvas.At(x, 30), row.filled ? kGreen : kWhite);
    }
  }
}

TEST(RasterTest, GradientTriangleTakesTheVertexColoursAtItsCorners) {
  Canvas canvas(64, 64);
  TRIVERTEX vertices[3] = {{0, 0, 0xFF00, 0, 0, 0}, {60, 0, 0, 0xFF00, 0, 0}, {0, 60, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE triangle{0, 1, 2};
  ASSERT_TRUE(GradientFill(canvas.dc(), vertices, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE));
  COLORREF nearRed = canvas.At(1, 1);
  EXPECT_GT(GetRValue(nearRed), 240);
  EXPECT_LT(GetGValue(nearRed), 15);
  COLORREF nearBlue = canvas.At(1, 57);
  EXPECT_GT(GetBValue(nearBlue), 230);
  EXPECT_EQ(canvas.At(40, 40), RGB(255, 255, 255));  // outside the hypotenuse
}

TEST(RasterTest, GradientRejectsIndicesPastTheVertices) {
  Canvas canvas(8, 8);
  TRIVERTEX vertices[2] = {{0, 0, 0, 0, 0, 0}, {8, 8, 0xFF00, 0xFF00, 0xFF00, 0}};
  GRADIENT_RECT rect{0, 5};
  EXPECT_FALSE(GradientFill(canvas.dc(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
}

TEST(RasterTest, GradientRectRunsFromLeftToRight) {
  Canvas canvas(101, 4);
  TRIVERTEX vertices[2] = {{0, 0, 0, 0, 0, 0}, {100, 4, 0xFF00, 0xFF00, 0xFF00, 0}};
  GRADIENT_RECT rect{0, 1};
  ASSERT_TRUE(GradientFill(canvas.dc(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(canvas.At(0, 2), RGB(0, 0, 0));
  EXPECT_NEAR(GetRValue(canvas.At(50, 2)), 127, 2);
  EXPECT_EQ(canvas.At(100, 2), RGB(255, 255, 255));  // right edge excluded
}

TEST(RasterTest, BitBltCopiesAndStretchBltScales) {
  Canvas source(4, 4);
  SetPixel(source.dc(), 1, 1, kRed);
  Canvas target(16, 16);
  ASSERT_TRUE(BitBlt(target.dc(), 10, 10, 4, 4, source.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(target.At(11, 11), kRed);
  EXPECT_EQ(target.At(10, 10), kWhite);
  ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 8, 8, source.dc(), 0, 0, 4, 4, SRCCOPY));
  EXPECT_EQ(target.At(2, 2), kRed);
  EXPECT_EQ(target.At(3, 3), kRed);
  EXPECT_EQ(target.At(1, 1), kWhite);
  EXPECT_EQ(target.At(4, 4), kWhite);
}

TEST(RasterTest, BitBltWithinOneSurfaceReadsTheOldPixels) {
  Canvas canvas(10, 1);
  for (int x = 0; x < 5; ++x) SetPixel(canvas.dc(), x, 0, RGB(x * 10, 0, 0));
  ASSERT_TRUE(BitBlt(canvas.dc(), 2, 0, 5, 1, canvas.dc(), 0, 0, SRCCOPY));
  for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.At(x + 2, 0), RGB(x * 10, 0, 0));
}

TEST(RasterTest, StretchDIBitsReadsBottomUpRows) {
  // Two rows of 2 pixels, 24 bits, bottom row first: bottom red, top blue.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const unsigned char bits[16] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0};
  Canvas canvas(2, 2);
  EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(canvas.At(0, 1), kRed);
  EXPECT_EQ(canvas.At(1, 0), kBlue);
}

// Heights whose size no bitmap has are refused, the most negative int among them (its sign
// would say top-down, and it has no positive counterpart).
TEST(RasterTest, StretchDIBitsRefusesHeightsBeyondAnyBitmap) {
  const unsigned char bits[16] = {};
  Canvas canvas(2, 2);
  for (LONG height : {LONG{INT_MIN}, LONG{INT_MIN + 1}, LONG{INT_MAX}, LONG{-40000}, LONG{0}}) {
    SCOPED_TRACE(height);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 2, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(canvas.CountOther(RECT{0, 0, 2, 2}, kWhite), 0);
  }
}

TEST(RasterTest, DibSectionBitsAndDrawingStayInStep) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(bits, nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  // The caller's write shows in drawing: the bottom-left pixel is the first in the bits.
  auto* bytes = static_cast<unsigned char*>(bits);
  bytes[2] = 255;
  EXPECT_EQ(GetPixel(dc, 0, 1), kRed);
  // And drawing shows in the bits: top row is the second row of a bottom-up DIB (stride 12).
  SetPixel(dc, 2, 0, kBlue);
  EXPECT_EQ(bytes[12 + 6], 255);
  SelectObject(dc, old);
  DeleteObject(section);
  DeleteDC(dc);
}

TEST(RasterTest, SurfaceDCDrawsAtItsOriginAndOnlyInsideItsVisibleRect) {
  HDC screen = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateCompatibleBitmap(screen, 40, 40);
  RECT visible{10, 10, 20, 20};
  HDC window = CreateSurfaceDC(surface, POINT{10, 10}, &visible);
  ASSERT_NE(window, nullptr);
  HBRUSH brush = CreateSolidBrush(kGreen);
  RECT all{-10, -10, 30, 30};
  FillRect(window, &all, brush);
  RECT box;
  EXPECT_EQ(GetClipBox(window, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 10);
  DeleteDC(window);
  HGDIOBJ old = SelectObject(screen, surface);
  EXPECT_EQ(GetPixel(screen, 10, 10), kGreen);
  EXPECT_EQ(GetPixel(screen, 19, 19), kGreen);
  EXPECT_EQ(GetPixel(screen, 9, 10), kBlack);
  EXPECT_EQ(GetPixel(screen, 20, 20), kBlack);
  SelectObject(screen, old);
  DeleteObject(brush);
  DeleteObject(surface);
  DeleteDC(screen);
}

TEST(RasterTest, DeviceCapsAreThoseOfTheScreen) {
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  SIZE screen = GdiGetScreenSize();
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), screen.cx);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), screen.cy);
  DeleteDC(dc);
}

}  // namespace
