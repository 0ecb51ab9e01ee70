// Metafiles whose figures reach far beyond the picture (a drawing exported while zoomed far in):
// played, each must show exactly what its near twin shows, the same figure cut a few thousand
// pixels out along the same lines. Far points lie on lines of small whole-number directions, so
// the twins' points are whole pixels on the very same lines.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "canvas.h"
#include "platform/gdi/surface.h"

namespace {

constexpr int kSize = 240;
// Far figures reach this many direction steps out (beyond 2^27 for a step of 7); their twins
// reach kNear steps, some four thousand pixels.
constexpr long kFar = 30000000;
constexpr long kNear = 600;

using Drawing = std::function<void(HDC, long reach)>;

POINT Along(POINT from, int dx, int dy, long steps) {
  return POINT{static_cast<LONG>(from.x + dx * steps), static_cast<LONG>(from.y + dy * steps)};
}

// The picture drawn by draw, with one frame for every picture, played onto a canvas so that a
// picture pixel is a canvas pixel.
void Play(const Drawing& draw, long reach, Canvas& canvas) {
  const RECT frame{0, 0, 6324, 6324};
  HDC recorder = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
  draw(recorder, reach);
  HENHMETAFILE metafile = CloseEnhMetaFile(recorder);
  ENHMETAHEADER header;
  ASSERT_TRUE(GetEnhMetaFileHeader(metafile, sizeof header, &header));
  const double perX = header.szlDevice.cx / (header.szlMillimeters.cx * 100.0);
  const double perY = header.szlDevice.cy / (header.szlMillimeters.cy * 100.0);
  const auto left = static_cast<LONG>(std::lround(header.rclFrame.left * perX));
  const auto top = static_cast<LONG>(std::lround(header.rclFrame.top * perY));
  const RECT where{left, top, static_cast<LONG>(std::lround(header.rclFrame.right * perX)) + 1,
                   static_cast<LONG>(std::lround(header.rclFrame.bottom * perY)) + 1};
  ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &where));
  DeleteEnhMetaFile(metafile);
}

// Selects a pen and a brush for the figure, then leaves the stock ones selected again.
void WithTools(HDC dc, int penWidth, COLORREF brushColor, const std::function<void()>& draw) {
  HBRUSH brush = brushColor == CLR_INVALID ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                                           : CreateSolidBrush(brushColor);
  WithObjects(dc, CreatePen(PS_SOLID, penWidth, RGB(0, 0, 160)), brush, draw);
}

void Line(HDC dc, POINT from, POINT to, int penWidth) {
  WithTools(dc, penWidth, CLR_INVALID, [&] {
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
  });
}

void Ring(HDC dc, std::vector<POINT> points, int penWidth, COLORREF fill) {
  WithTools(dc, penWidth, fill,
            [&] { Polygon(dc, points.data(), static_cast<int>(points.size())); });
}

// A pie about centre from the ray through start to the ray through end, its rim radius away;
// near, the same pie with its rim some four thousand pixels out.
void Wedge(HDC dc, POINT centre, long radius, POINT start, POINT end, int penWidth, long reach) {
  const long r = reach == kFar ? radius : 4 * kNear + 2000;
  WithTools(dc, penWidth, RGB(250, 200, 40), [&] {
    Pie(dc, centre.x - r, centre.y - r, centre.x + r, centre.y + r, start.x, start.y, end.x, end.y);
  });
}

struct FarCase {
  const char* name;
  Drawing draw;
  bool curve = false;  // drawn straight onto a bitmap as well
};

const FarCase kCases[] = {
    {"slanted line",
     [](HDC dc, long reach) {
       Line(dc, {20, 30}, Along({20, 30}, 7, 3, reach), 0);
     }},
    {"line far out on both sides",
     [](HDC dc, long reach) {
       Line(dc, Along({120, 100}, -7, -3, reach), Along({120, 100}, 7, 3, reach), 0);
     }},
    {"line from far out to far out, wide pen",
     [](HDC dc, long reach) {
       Line(dc, Along({100, 120}, -3, 7, reach), Along({100, 120}, 3, -7, reach), 9);
     }},
    {"line ending in the picture, steep and wide",
     [](HDC dc, long reach) {
       Line(dc, Along({150, 150}, -1, -7, reach), {150, 150}, 5);
     }},
    // Cut, a line that leaves the picture and comes back is two lines.
    {"polyline out and back",
     [](HDC dc, long reach) {
       WithTools(dc, 5, CLR_INVALID, [&] {
         const POINT line[4] = {
             {20, 200}, Along({20, 200}, 7, -3, reach), Along({200, 220}, 7, 3, reach), {200, 220}};
         if (reach == kFar) {
           Polyline(dc, line, 4);
         } else {
           Polyline(dc, line, 2);
           Polyline(dc, line + 2, 2);
         }
       });
     }},
    {"polygon strip",
     [](HDC dc, long reach) {
       Ring(dc, {{30, 60}, Along({30, 60}, 7, 3, reach), Along({30, 140}, 7, 3, reach), {30, 140}},
            3, RGB(40, 180, 90));
     }},
    {"wedge polygon, thin pen",
     [](HDC dc, long reach) {
       Ring(dc, {{60, 120}, Along({60, 120}, 7, -3, reach), Along({60, 120}, 7, 3, reach)}, 0,
            RGB(200, 60, 60));
     }},
    {"polypolygon",
     [](HDC dc, long reach) {
       WithTools(dc, 1, RGB(120, 80, 200), [&] {
         const POINT points[6] = {
             {200, 30},  Along({200, 30}, -3, 7, reach),  Along({200, 30}, 3, 7, reach),
             {220, 200}, Along({220, 200}, -7, 3, reach), Along({220, 200}, -7, -3, reach)};
         const INT counts[2] = {3, 3};
         PolyPolygon(dc, points, counts, 2);
       });
     }},
    {"pie with its rim far out",
     [](HDC dc, long reach) {
       Wedge(dc, {40, 160}, 370000000, {140, 160}, {740, -140}, 1, reach);
     },
     true},
    {"pie reaching down and left, wide pen",
     [](HDC dc, long reach) {
       Wedge(dc, {180, 50}, 500000000, {-520, 350}, {-120, 750}, 7, reach);
     },
     true},
};

std::string PngPath(const std::string& name) {
  std::string file = name;
  for (char& c : file)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  const char* folder = std::getenv("VEX_TEST_PICTURES");
  return std::string(folder ? folder : "") + "/" + file + ".png";
}

void ExpectSamePixels(const Canvas& far, const Canvas& near, const std::string& name) {
  if (std::getenv("VEX_TEST_PICTURES")) {
    GdiSaveDCAsPng(far.dc(), PngPath(name + " far").c_str());
    GdiSaveDCAsPng(near.dc(), PngPath(name + " near").c_str());
  }
  int differing = 0, inked = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (far.At(x, y) != near.At(x, y)) ++differing;
      if (near.At(x, y) != RGB(255, 255, 255)) ++inked;
    }
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(inked, 100) << "the twin shows the figure";
}

TEST(EmfFarFigures, ShowWhatTheirNearTwinsShow) {
  for (const FarCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Canvas far(kSize, kSize), near(kSize, kSize);
    Play(c.draw, kFar, far);
    Play(c.draw, kNear, near);
    ExpectSamePixels(far, near, c.name);
  }
}

// A dashed pen's pattern runs from a line's first point on, across its corners. Cut, each piece
// of a far line starts where the pattern stands there, so it shows the dashes its near twin
// shows; the twins' far points differ by whole patterns along the longer axis. Drawn straight
// onto a bitmap, the raster back end shows the same.
TEST(EmfFarFigures, DashedLinesKeepTheirDashes) {
  struct DashedCase {
    const char* name;
    int style;
    std::function<void(HDC, long)> draw;
  };
  const DashedCase cases[] = {
      {"dashed line from far out", PS_DASH,
       [](HDC dc, long reach) {
         const POINT from = Along({150, 100}, -7, -3, reach);
         MoveToEx(dc, from.x, from.y, nullptr);
         LineTo(dc, 150, 100);
       }},
      {"dash-dot line from far out to far out", PS_DASHDOT,
       [](HDC dc, long reach) {
         const POINT from = Along({100, 120}, -3, 7, reach), to = Along({100, 120}, 3, -7, reach);
         MoveToEx(dc, from.x, from.y, nullptr);
         LineTo(dc, to.x, to.y);
       }},
      {"dotted polyline out and back", PS_DOT,
       [](HDC dc, long reach) {
         const POINT line[4] = {
             {20, 200}, Along({20, 200}, 7, -3, reach), Along({200, 220}, 7, 3, reach), {200, 220}};
         Polyline(dc, line, 4);
       }},
      {"dash-dot-dot polyline in from far out", PS_DASHDOTDOT,
       [](HDC dc, long reach) {
         const POINT line[3] = {Along({60, 30}, -7, 3, reach), {60, 30}, {200, 90}};
         Polyline(dc, line, 3);
       }},
  };
  for (const DashedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawing draw = [&](HDC dc, long reach) {
      WithObjects(dc, CreatePen(c.style, 0, RGB(0, 0, 160)),
                  static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)), [&] { c.draw(dc, reach); });
    };
    Canvas far(kSize, kSize), near(kSize, kSize), direct(kSize, kSize);
    Play(draw, kFar, far);
    Play(draw, kNear, near);
    draw(direct.dc(), kFar);
    ExpectSamePixels(far, near, c.name);
    ExpectSamePixels(direct, near, std::string(c.name) + " direct");
  }
}

// A picture of 4 x 2 pixels stretched so far that one of its corners lies in view, each of its
// pixels magnification pixels wide: drawn directly and played, every pixel of the canvas shows
// the picture's pixel under its centre, element by element.
TEST(EmfFarFigures, AFarStretchedPictureShowsThePixelUnderEachPixel) {
  const COLORREF colours[2][4] = {{RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(90, 90, 90)},
                                  {RGB(250, 200, 40), RGB(40, 180, 90), RGB(120, 80, 200), RGB(0, 0, 0)}};
  uint32_t bits[8];
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 4; ++column) {
      const COLORREF c = colours[row][column];
      bits[4 * row + column] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  for (long magnification : {1000L, 100000L, 3000000L, 100000000L}) {
    // Columns 2 and 3 meet at x = 100, rows 0 and 1 at y = 120.
    const long left = 100 - 3 * magnification, top = 120 - magnification;
    const Drawing draw = [&](HDC dc, long) {
      StretchDIBits(dc, left, top, 4 * magnification, 2 * magnification, 0, 0, 4, 2, bits, &info,
                    DIB_RGB_COLORS, SRCCOPY);
    };
    Canvas direct(kSize, kSize), played(kSize, kSize);
    draw(direct.dc(), kFar);
    Play(draw, kFar, played);
    for (const Canvas* canvas : {&direct, &played}) {
      SCOPED_TRACE(std::string(canvas == &direct ? "direct" : "played") + ", magnification " +
                   std::to_string(magnification));
      int wrong = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const auto column = static_cast<int>(std::floor((x + 0.5 - left) / magnification));
          const auto row = static_cast<int>(std::floor((y + 0.5 - top) / magnification));
          if (canvas->At(x, y) != colours[row][column]) ++wrong;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

// The raster back end holds a curve's box within its reach; one reaching past it is drawn as
// its outline instead, so drawn straight onto a bitmap it shows what it shows played.
TEST(EmfFarFigures, CurvesDrawnDirectlyShowWhatTheirNearTwinsShow) {
  for (const FarCase& c : kCases) {
    if (!c.curve) continue;
    SCOPED_TRACE(c.name);
    Canvas far(kSize, kSize), near(kSize, kSize);
    c.draw(far.dc(), kFar);
    c.draw(near.dc(), kNear);
    ExpectSamePixels(far, near, std::string(c.name) + " direct");
  }
}

// Arcs of a circle of radius 3e8 along the picture's top, from far right to the centre's column,
// x = 120: beyond the picture nearly straight. A curve's pen runs inside it, so each column
// right of the end holds exactly the pen's rows below the box's top, played or drawn directly.
TEST(EmfFarFigures, ArcsKeepTheirPlaceAndEnd) {
  const long radius = 300000000;
  for (int penWidth : {1, 6}) {
    const int top = 100;
    const Drawing arc = [&](HDC dc, long) {
      WithTools(dc, penWidth, CLR_INVALID, [&] {
        Arc(dc, 120 - radius, top, 120 + radius, top + 2 * radius, 120 + 1000,
            top + radius - 100000, 120, top + radius - 1000);
      });
    };
    Canvas played(kSize, kSize), drawn(kSize, kSize);
    Play(arc, kFar, played);
    arc(drawn.dc(), kFar);
    for (const Canvas* canvas : {&played, &drawn}) {
      SCOPED_TRACE(std::string(canvas == &played ? "played" : "drawn") + ", pen " +
                   std::to_string(penWidth));
      if (std::getenv("VEX_TEST_PICTURES"))
        GdiSaveDCAsPng(canvas->dc(), PngPath("arc pen " + std::to_string(penWidth) +
                                             (canvas == &played ? " played" : " drawn"))
                                         .c_str());
      for (int x = 124; x < kSize; x += 23) {
        std::vector<int> rows;
        for (int y = 0; y < kSize; ++y)
          if (canvas->At(x, y) != RGB(255, 255, 255)) rows.push_back(y);
        std::vector<int> expected;
        for (int y = top; y < top + penWidth; ++y) expected.push_back(y);
        EXPECT_EQ(rows, expected) << "column " << x;
      }
      EXPECT_EQ(canvas->CountOther(RECT{0, 0, 120 - penWidth, kSize}, RGB(255, 255, 255)), 0)
          << "past its end";
    }
  }
}

// The pie of a drawing exported while zoomed far in: 0 to 30 degrees with its rim 3.7e8 pixels
// away. Its upper edge rises by tan 30 degrees per pixel from the centre.
TEST(EmfFarFigures, APieKeepsItsAngle) {
  const POINT centre{20, 200};
  const long radius = 370000000;
  Canvas canvas(kSize, kSize);
  Play(
      [&](HDC dc, long) {
        WithTools(dc, 0, RGB(0, 0, 0), [&] {
          Pie(dc, centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius,
              centre.x + 1000, centre.y, centre.x + 866, centre.y - 500);
        });
      },
      kFar, canvas);
  auto ink = [&](int x, int y) { return canvas.At(x, y) != RGB(255, 255, 255); };
  for (int dx : {50, 100, 150, 200}) {
    int bottom = centre.y + 2;
    while (bottom > centre.y - 2 && !ink(centre.x + dx, bottom)) --bottom;
    int top = bottom;
    while (top > 0 && ink(centre.x + dx, top - 1)) --top;
    EXPECT_NEAR(bottom, centre.y, 1) << dx << " pixels out";
    EXPECT_NEAR(bottom - top, dx * std::tan(std::numbers::pi / 6), 1.5) << dx << " pixels out";
  }
}

}  // namespace
