// The recording back end: the call list of a drawing, composite calls, fixed text metrics, and
// DrawText's layout measured with them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/afxgdi.h"
#include "platform/gdi/recording.h"

namespace {

using Calls = std::vector<std::string>;

TEST(RecordingTest, KeepsEveryCallInOrder) {
  HDC dc = CreateRecordingDC(200, 100);
  HPEN pen = CreatePen(PS_DASH, 0, RGB(0, 0, 255));
  HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, RGB(255, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  SetTextColor(dc, RGB(0, 128, 0));
  SetBkMode(dc, TRANSPARENT);
  MoveToEx(dc, 10, 20, nullptr);
  LineTo(dc, 30, 40);
  POINT triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
  Polygon(dc, triangle, 3);
  Rectangle(dc, 1, 2, 3, 4);
  TextOut(dc, 5, 6, "Grüße", 5);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  EXPECT_EQ(GdiRecordedCalls(dc), (Calls{
                                      "SelectObject(pen PS_DASH 0 0xFF0000)",
                                      "SelectObject(brush HS_BDIAGONAL 0x0000FF)",
                                      "SetTextColor(0x008000)",
                                      "SetBkMode(TRANSPARENT)",
                                      "MoveTo(10,20)",
                                      "LineTo(30,40)",
                                      "Polygon(0,0 10,0 0,10)",
                                      "Rectangle(1,2,3,4)",
                                      "TextOut(5,6,\"Grüße\")",
                                      "SelectObject(pen PS_SOLID 0 0x000000)",
                                      "SelectObject(brush BS_SOLID 0xFFFFFF)",
                                  }));
  DeleteDC(dc);
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(RecordingTest, CompositeCallsHideTheirParts) {
  HDC dc = CreateRecordingDC(100, 100);
  CDC cdc;
  cdc.Attach(dc);
  RECT box{0, 0, 20, 20};
  cdc.DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  cdc.FillSolidRect(1, 2, 3, 4, RGB(1, 2, 3));
  cdc.Draw3dRect(0, 0, 10, 10, RGB(255, 255, 255), RGB(0, 0, 0));
  EXPECT_EQ(GdiRecordedCalls(dc), (Calls{
                                      "DrawFrameControl(0,0,20,20,4,1024)",
                                      "FillSolidRect(1,2,4,6,0x030201)",
                                      "Draw3dRect(0,0,10,10,0xFFFFFF,0x000000)",
                                  }));
  // As in MFC, FillSolidRect leaves the background colour set.
  EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 0));
}

TEST(RecordingTest, FixedMetricsMakeExtentsExact) {
  HDC dc = CreateRecordingDC(100, 100);
  GdiSetFixedTextMetrics(dc, 7, 12);
  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint32(dc, "abcd", 4, &size));
  EXPECT_EQ(size.cx, 28);
  EXPECT_EQ(size.cy, 12);
  GdiSetFixedTextMetrics(dc, 0, 0);
  GetTextExtentPoint32(dc, "abcd", 4, &size);
  EXPECT_NE(size.cx, 28);
  DeleteDC(dc);
}

TEST(RecordingTest, HalfHeightMetricsFollowTheSelectedFont) {
  HDC dc = CreateRecordingDC(100, 100);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_METAFILE);
  GdiSetHalfHeightTextMetrics(dc);
  for (int height : {-20, 14}) {
    HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32(dc, "abc", 3, &size));
    EXPECT_EQ(size.cx, 3 * std::abs(height) / 2) << height;
    EXPECT_EQ(size.cy, std::abs(height)) << height;
    SelectObject(dc, old);
    DeleteObject(font);
  }
  DeleteDC(dc);
}

TEST(RecordingTest, UpdateCurrentPositionAdvancesByTheTextWidth) {
  HDC dc = CreateRecordingDC(100, 100);
  GdiSetFixedTextMetrics(dc, 5, 10);
  SetTextAlign(dc, TA_UPDATECP);
  MoveToEx(dc, 10, 20, nullptr);
  TextOut(dc, 0, 0, "abc", 3);
  POINT position;
  GetCurrentPositionEx(dc, &position);
  EXPECT_EQ(position.x, 25);
  EXPECT_EQ(GdiRecordedCalls(dc).back(), "TextOut(10,20,\"abc\")");
  DeleteDC(dc);
}

// DrawText's layout, checked by the rectangle DT_CALCRECT computes with fixed metrics.
struct DrawTextCase {
  const char* text;
  UINT format;
  RECT rect;
  RECT expected;
  int height;
};

TEST(RecordingTest, DrawTextCalculatesItsRectangle) {
  const DrawTextCase cases[] = {
      {"abcd", DT_SINGLELINE | DT_CALCRECT, {10, 10, 100, 100}, {10, 10, 10 + 40, 10 + 12}, 12},
      {"ab\ncdef", DT_CALCRECT, {0, 0, 100, 100}, {0, 0, 40, 24}, 24},
      {"aa bb cc", DT_WORDBREAK | DT_CALCRECT, {0, 0, 55, 100}, {0, 0, 50, 24}, 24},
      {"&File", DT_SINGLELINE | DT_CALCRECT, {0, 0, 100, 100}, {0, 0, 40, 12}, 12},
      {"&File", DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT, {0, 0, 100, 100}, {0, 0, 50, 12}, 12},
      {"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT, {0, 0, 60, 100}, {0, 0, 60, 12}, 12},
  };
  HDC dc = CreateRecordingDC(100, 100);
  GdiSetFixedTextMetrics(dc, 10, 12);
  for (const DrawTextCase& c : cases) {
    RECT rect = c.rect;
    EXPECT_EQ(DrawText(dc, c.text, -1, &rect, c.format), c.height) << c.text;
    EXPECT_TRUE(EqualRect(&rect, &c.expected)) << c.text << " " << rect.left << "," << rect.top << ","
                                               << rect.right << "," << rect.bottom;
  }
  DeleteDC(dc);
}

TEST(RecordingTest, DrawTextCentresASingleLine) {
  HDC dc = CreateRecordingDC(100, 100);
  GdiSetFixedTextMetrics(dc, 10, 12);
  RECT rect{0, 0, 100, 40};
  EXPECT_EQ(DrawText(dc, "ab", 2, &rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER), 26);
  EXPECT_EQ(GdiRecordedCalls(dc), (Calls{"DrawText(\"ab\",0,0,100,40,37)"}));
  DeleteDC(dc);
}

}  // namespace
