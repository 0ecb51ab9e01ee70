// The paint pass on the recording device: layers in order, attributes, overlays, and the text
// output's font; text measurement in world units.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ctrl_fixture.h"

namespace {

using Calls = std::vector<std::string>;
using CDText = CVistral2DCtrl::CDText;
using CDLine = CVistral2DCtrl::CDLine;
using CDAttributes = CVistral2DCtrl::CDAttributes;

const double kPi = 3.14159265358979323846;

Calls Paint(TestCtrl& ctrl, RecordingCanvas& canvas, CRect bounds = CRect(0, 0, 800, 600)) {
  canvas.Clear();
  ctrl.OnDraw(canvas.dc(), bounds, bounds);
  return canvas.Calls();
}

// The calls that start with one of prefixes, in order.
Calls Only(const Calls& calls, std::initializer_list<std::string> prefixes) {
  Calls kept;
  for (const std::string& call : calls)
    for (const std::string& prefix : prefixes)
      if (call.rfind(prefix, 0) == 0) {
        kept.push_back(call);
        break;
      }
  return kept;
}

void SwitchOverlaysOn(TestCtrl& ctrl) {
  ctrl.EnableCoordAxis(TRUE, TRUE, "X", FALSE, "Y");
  ctrl.DrawTitel("A", 0x22, 14);
  ctrl.SetDragLine(0, 0, 3, 4, 0xFF, 0);
  ctrl.SetPMMarker(1, 1, 1);
}

TEST(Paint, EmptyListShowsWhiteAndTwoGreyEdgesOnly) {
  TestCtrl ctrl;
  SwitchOverlaysOn(ctrl);
  RecordingCanvas canvas;
  EXPECT_EQ(Paint(ctrl, canvas), (Calls{
                                     "SaveDC()",
                                     "FillRect(0,0,800,600,brush BS_SOLID 0xFFFFFF)",
                                     "SelectObject(pen PS_SOLID 0 0xC0C0C0)",
                                     "MoveTo(0,0)",
                                     "LineTo(799,0)",
                                     "MoveTo(0,0)",
                                     "LineTo(0,599)",
                                     "RestoreDC(-1)",
                                 }));
  EXPECT_EQ(ctrl.m_Viewport, CRect(1, 1, 799, 599));
}

class PaintedList : public ::testing::Test {
 protected:
  void SetUp() override {
    ctrl.UseDrawing800x600(0, 0, 10, 5);
    SwitchOverlaysOn(ctrl);
    ctrl.SetAttributes(0xFF0000, 4, 5, FALSE);
    ctrl.AddPolygon({0, 10, 10}, {0, 0, 5});
    ctrl.SetUID(3, 0);
    ctrl.Add(new CDLine(0, 0, 10, 5));
    ctrl.DeleteUID(3);
    ctrl.AddPolygon({0, 1, 1}, {0, 0, 1})->m_bVisible = FALSE;
    CDText* text = ctrl.Add(new CDText);
    text->m_x = 5;
    text->m_y = 2;
    text->m_Angle = -30 * kPi / 180;
    text->m_PixelHeight = 20;
    text->m_Text = "Hallo";
  }
  TestCtrl ctrl;
  RecordingCanvas canvas;
};

TEST_F(PaintedList, LayersInOrder) {
  const Calls calls = Paint(ctrl, canvas);
  // The axes sit at the bottom right, u = (10.2 + 5.1) / 2 / 15 long.
  EXPECT_EQ(Only(calls, {"SelectObject(pen", "SelectObject(brush", "Polygon", "TextOut", "SetROP2"}),
            (Calls{
                "SelectObject(pen PS_SOLID 0 0xC0C0C0)",
                // Every paint starts with the black pen and no brush.
                "SelectObject(pen PS_SOLID 0 0x000000)",
                "SelectObject(brush BS_NULL)",
                "SetROP2(R2_COPYPEN)",
                // Axes.
                "SelectObject(pen PS_SOLID 2 0x808080)",
                "SelectObject(brush BS_NULL)",
                "TextOut(710,526,\"X\")",
                "TextOut(757,576,\"Y\")",
                // The entries: pen type 4 gives the null pen, brush type 5 selects nothing; the
                // deleted line and the pick-only polygon are not painted.
                "SelectObject(pen PS_NULL 0 0x000000)",
                "Polygon(9,494 791,494 791,103)",
                "TextOut(400,338,\"Hallo\")",
                // Title, drag line, marker.
                "TextOut(778,599,\"A\")",
                "SelectObject(pen PS_SOLID 0 0x0000FF)",
                "SelectObject(brush BS_NULL)",
                "TextOut(9,494,\"L=5.00\")",
                "TextOut(244,181,\"dx=3.00/dy=4.00\")",
                "SelectObject(pen PS_SOLID 0 0x4040C0)",
                "SelectObject(brush BS_NULL)",
                "SetROP2(R2_COPYPEN)",
            }));
  // The marker's cross spans about twelve pixels: r = 10.2 * 12 / 798 / 2 world units.
  const Calls tail(calls.end() - 6, calls.end() - 2);
  EXPECT_EQ(tail, (Calls{"MoveTo(81,416)", "LineTo(93,416)", "MoveTo(87,422)", "LineTo(87,410)"}));
}

// Points within millions of pixels of the view reach the device as they are; further out, lines
// and polygons are cut a little beyond the view, on their own lines, and a polygon around the
// view covers it all.
TEST(Paint, FarLinesAndPolygonsAreCutNearTheView) {
  TestCtrl ctrl;
  ctrl.UseScale2Drawing();
  ctrl.Add(new CDLine(-1e6, 10, 1e6, 10));
  ctrl.Add(new CDLine(-1e6, -1e6, 2e6, 2e6));
  ctrl.Add(new CDLine(-1e7, 20, 1e7, 20));
  ctrl.Add(new CDLine(-3e7, -1e7, 3e7, 1e7 + 1));
  ctrl.AddPolygon({-1e7, 1e7, 0}, {-1e7, -1e7, 1e7});
  ctrl.AddPolygon({-1e5, 1e5, 0}, {-1e5, -1e5, 1e5});
  RecordingCanvas canvas;
  const Calls calls = Only(Paint(ctrl, canvas), {"MoveTo", "LineTo", "Polygon"});
  ASSERT_EQ(calls.size(), 14u);
  auto at = [&](double x, double y) {
    return std::to_string(ctrl.ScreenX(x)) + "," + std::to_string(ctrl.ScreenY(y));
  };
  EXPECT_EQ(calls[4], "MoveTo(" + at(-1e6, 10) + ")");
  EXPECT_EQ(calls[5], "LineTo(" + at(1e6, 10) + ")");
  EXPECT_EQ(calls[6], "MoveTo(" + at(-1e6, -1e6) + ")");
  EXPECT_EQ(calls[7], "LineTo(" + at(2e6, 2e6) + ")");
  EXPECT_EQ(calls[13], "Polygon(" + at(-1e5, -1e5) + " " + at(1e5, -1e5) + " " + at(0, 1e5) + ")");

  // The cut ends: within the band, on the line.
  const CRect v = ctrl.m_Viewport;
  auto inBand = [&](int x, int y) {
    return x >= v.left - 4097 && x <= v.right + 4097 && y >= v.top - 4097 && y <= v.bottom + 4097;
  };
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(std::sscanf(calls[8].c_str(), "MoveTo(%d,%d)", &x1, &y1), 2);
  ASSERT_EQ(std::sscanf(calls[9].c_str(), "LineTo(%d,%d)", &x2, &y2), 2);
  EXPECT_TRUE(inBand(x1, y1) && inBand(x2, y2)) << calls[8] << " " << calls[9];
  EXPECT_EQ(y1, ctrl.ScreenY(20));
  EXPECT_EQ(y2, ctrl.ScreenY(20));
  EXPECT_LT(x1, v.left - 4000);
  EXPECT_GT(x2, v.right + 4000);
  ASSERT_EQ(std::sscanf(calls[10].c_str(), "MoveTo(%d,%d)", &x1, &y1), 2);
  ASSERT_EQ(std::sscanf(calls[11].c_str(), "LineTo(%d,%d)", &x2, &y2), 2);
  EXPECT_TRUE(inBand(x1, y1) && inBand(x2, y2)) << calls[10] << " " << calls[11];
  // World slope 1/3 + 1/6e7; the pixels keep it within their rounding.
  EXPECT_NEAR(double(y2 - y1) / (x2 - x1), -1.0 / 3, 1.0 / (x2 - x1));
  EXPECT_NEAR(y1 + (ctrl.ScreenX(0) - x1) * double(y2 - y1) / (x2 - x1), ctrl.ScreenY(0), 0.6);

  // The polygon around the view becomes the band: every point on it, the area all of it.
  std::istringstream points(calls[12].substr(8, calls[12].size() - 9));
  std::vector<std::pair<double, double>> ring;
  for (std::string point; points >> point;) {
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(point.c_str(), "%d,%d", &x, &y), 2) << point;
    EXPECT_TRUE(inBand(x, y)) << point;
    ring.emplace_back(x, y);
  }
  double area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const auto& a = ring[i];
    const auto& b = ring[(i + 1) % ring.size()];
    area += a.first * b.second - b.first * a.second;
  }
  const double side = (v.Width() + 2 * 4096.0) * (v.Height() + 2 * 4096.0);
  EXPECT_NEAR(std::fabs(area) / 2, side, side * 1e-3);
}

TEST_F(PaintedList, TextFontIsArialTurnedByTheEscapement) {
  // Captures the font selected when the text goes out.
  class FontCapture : public CDC {
   public:
    BOOL TextOut(int x, int y, LPCTSTR text, int count) override {
      LOGFONT font{};
      GetCurrentFont()->GetLogFont(&font);
      fonts.push_back(font);
      return CDC::TextOut(x, y, text, count);
    }
    std::vector<LOGFONT> fonts;
  } dc;
  dc.Attach(CreateRecordingDC(800, 600));
  ctrl.m_pDC = &dc;
  ctrl.FitView();
  ctrl.m_DisplayList[ctrl.m_DisplayList.GetSize() - 1]->Draw(&ctrl);
  ASSERT_EQ(dc.fonts.size(), 1u);
  const LOGFONT& font = dc.fonts[0];
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfHeight, 20);
  EXPECT_EQ(font.lfEscapement, 300);
  EXPECT_EQ(font.lfOrientation, 300);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font.lfOutPrecision, OUT_TT_PRECIS);
  EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
  EXPECT_EQ(font.lfPitchAndFamily, 6);
  EXPECT_EQ(font.lfItalic | font.lfUnderline | font.lfStrikeOut, 0);
  ctrl.m_pDC = nullptr;
}

TEST_F(PaintedList, TitleHiddenByPositionZeroKeepsItsText) {
  ctrl.DrawTitel("B", 0, 30);
  EXPECT_EQ(ctrl.m_TitlePos, 0);
  EXPECT_EQ(ctrl.m_pTitle->m_Text, CString("A"));
  EXPECT_EQ(ctrl.m_pTitle->m_PixelHeight, 14);
  EXPECT_TRUE(Only(Paint(ctrl, canvas), {"TextOut(778"}).empty());
}

TEST_F(PaintedList, DragLineWithIdenticalEndsSwitchesOff) {
  ctrl.SetDragLine(2, 2, 2, 2, 0xFF, 0);
  EXPECT_FALSE(ctrl.m_bDragLine);
  EXPECT_TRUE(Only(Paint(ctrl, canvas), {"TextOut(9,494,\"L="}).empty());
}

TEST(Paint, TitlePlacementTable) {
  const struct {
    short pos;
    const char* at;
  } cases[] = {
      {0x22, "TextOut(771,599,\"AB\")"},  // right at the bottom: ends h from the right edge
      // At the top: device y h, which comes back one lower through the world and the rounding
      // of a negative half toward zero.
      {0x06, "TextOut(771,15,\"AB\")"},
      {0x24, "TextOut(392,15,\"AB\")"},   // centred at the top
      {0x20, "TextOut(392,599,\"AB\")"},  // centred at the bottom
      {0x10, "TextOut(14,306,\"AB\")"},   // left, centred vertically
  };
  for (const auto& c : cases) {
    TestCtrl ctrl;
    ctrl.UseDrawing800x600(0, 0, 10, 5);
    ctrl.Add(new CDLine(0, 0, 1, 1));
    ctrl.DrawTitel("AB", c.pos, 14);
    RecordingCanvas canvas;
    EXPECT_EQ(Only(Paint(ctrl, canvas), {"TextOut"}), Calls{c.at}) << c.pos;
  }
}

TEST(Paint, MarkerSizeAndShapes) {
  const struct {
    short type;
    Calls shape;
  } cases[] = {
      {1, {"MoveTo(394,298)", "LineTo(406,298)", "MoveTo(400,304)", "LineTo(400,292)"}},
      {2, {"SetArcDirection(AD_COUNTERCLOCKWISE)", "Ellipse(394,292,406,304)"}},
      {3, {"MoveTo(405,301)", "LineTo(400,292)", "MoveTo(400,292)", "LineTo(395,301)", "MoveTo(395,301)",
           "LineTo(405,301)"}},
  };
  for (const auto& c : cases) {
    TestCtrl ctrl;
    ctrl.UseViewport800x600();
    // r = 20.4 * 12 / 798 / 2 world units, six pixels, about the point (400, 298).
    ctrl.GrowDataBox(-10, -6);
    ctrl.GrowDataBox(10, 6);
    ctrl.Add(new CDAttributes(0, 0, 3, FALSE));
    ctrl.SetPMMarker(0, 0, c.type);
    RecordingCanvas canvas;
    const Calls calls = Paint(ctrl, canvas);
    EXPECT_EQ(Calls(calls.end() - 2 - static_cast<long>(c.shape.size()), calls.end() - 2), c.shape) << c.type;
  }
}

// ---- Text measurement ----------------------------------------------------------------------

TEST(TextMeasure, EmptyDrawingUsesHalfTheHeightPerCharacter) {
  TestCtrl ctrl;
  EXPECT_DOUBLE_EQ(ctrl.GetTextLengthWH(2, "abc"), 3.0);
  EXPECT_DOUBLE_EQ(ctrl.GetTextLengthSH(10, "abcd"), 20.0);
  EXPECT_DOUBLE_EQ(ctrl.GetTextHeightSH(12, "abc"), 12.0);
}

class TextOnDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    ctrl.UseDrawing800x600(0, 0, 10, 10);
    ctrl.FitView();
    scale = ctrl.m_ScaleX;
  }
  TestCtrl ctrl;
  double scale = 0;
};

TEST_F(TextOnDrawing, PixelHeightLengthsAndHeight) {
  // 4 characters of 10 pixels each, 20 pixels high.
  EXPECT_NEAR(ctrl.GetTextLengthSH(20, "abcd"), 40 / scale, 1e-12);
  EXPECT_NEAR(ctrl.GetTextHeightSH(20, "abcd"), 20 / scale, 1e-12);
}

TEST_F(TextOnDrawing, WorldHeightLengthFollowsTheScale) {
  const int hp = ctrl.ScreenY(5) - ctrl.ScreenY(6);
  EXPECT_NEAR(ctrl.GetTextLengthWH(1, "abcd"), 4 * (hp / 2) / scale, 1e-12);
}

TEST_F(TextOnDrawing, TextBoxCornersAndTheNegativeStoredHeight) {
  CVistral2DCtrl::CDText text;
  text.m_x = 2;
  text.m_y = 3;
  text.m_Angle = -kPi / 2;  // counterclockwise by 90 degrees: the text runs up
  text.m_PixelHeight = 20;
  text.m_Text = "abc";
  double x[4], y[4];
  ctrl.GetTextBox(&text, x, y);
  const double length = 30 / scale;
  const double height = 20 / scale;
  EXPECT_NEAR(text.m_WorldHeight, -height, 1e-12);
  const double expectedX[] = {2, 2, 2 - height, 2 - height};
  const double expectedY[] = {3, 3 + length, 3 + length, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(x[i], expectedX[i], 1e-12) << i;
    EXPECT_NEAR(y[i], expectedY[i], 1e-12) << i;
  }
  // The stored height now draws as a positive cell height.
  text.m_bAbsolute = FALSE;
  EXPECT_GT(ctrl.ScreenY(text.m_WorldHeight) - ctrl.ScreenY(0), 0);
}

}  // namespace
