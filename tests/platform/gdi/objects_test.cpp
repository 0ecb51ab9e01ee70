// GDI objects and their life in device contexts.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"

namespace {

TEST(ObjectsTest, SelectObjectReturnsThePreviousObjectOfItsKind) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
  HPEN blue = CreatePen(PS_DASH, 0, RGB(0, 0, 255));
  HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 255, 0));
  // A new memory DC starts with the stock black pen and white brush, and SelectObject returns only
  // the previous object of its own kind, so selecting the brush leaves the pen answer unchanged.
  EXPECT_EQ(SelectObject(dc, red), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, blue), red);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), blue);
  // The stock objects go back in before the pens and the brush are deleted.
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), blue);
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  DeleteObject(blue);
  DeleteObject(brush);
  DeleteDC(dc);
}

TEST(ObjectsTest, DeletingASelectedObjectIsRefusedUntilItIsDeselected) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
  HGDIOBJ old = SelectObject(dc, pen);
  // Deletion is refused while the pen is selected, and the handle stays a valid pen.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(pen));
  // After deletion the type is 0, and a second delete fails.
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_FALSE(DeleteObject(pen));
  DeleteDC(dc);
}

TEST(ObjectsTest, DeletingTheContextReleasesWhatItHeld) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  SelectObject(dc, brush);
  SelectObject(dc, bitmap);
  SaveDC(dc);
  // The bitmap is both current and part of the saved state, so it cannot be deleted yet.
  EXPECT_FALSE(DeleteObject(bitmap));
  // Deleting the DC drops both the current and the saved selections, after which both objects can
  // be deleted.
  ASSERT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(ObjectsTest, AnObjectHeldOnlyByASavedStateStaysUntilRestored) {
  HDC dc = CreateCompatibleDC(nullptr);
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 1, 1));
  SelectObject(dc, pen);
  int level = SaveDC(dc);
  SelectObject(dc, GetStockObject(NULL_PEN));
  // The pen is no longer current, but the saved state still refers to it, so deletion is refused.
  EXPECT_FALSE(DeleteObject(pen));
  ASSERT_TRUE(RestoreDC(dc, level));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  // Level 1 was the only saved state and the restore took it off, so restoring it again fails.
  EXPECT_FALSE(RestoreDC(dc, 1));
  DeleteDC(dc);
}

TEST(ObjectsTest, StockObjectsSurviveDeletion) {
  HGDIOBJ pen = GetStockObject(NULL_PEN);
  // Deleting a stock object reports success, but the object stays valid and the same handle comes
  // back; 99 names no stock object.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
  EXPECT_EQ(GetStockObject(NULL_PEN), pen);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(ObjectsTest, GetObjectFillsTheLogicalDescription) {
  HPEN pen = CreatePen(PS_DASHDOT, 3, RGB(10, 20, 30));
  LOGPEN logPen;
  // Filled with 0xB0 first, so any field GetObject fails to write would show; for example, width y
  // must come back as 0.
  std::memset(&logPen, 0xB0, sizeof logPen);
  ASSERT_EQ(GetObject(pen, sizeof logPen, &logPen), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_DASHDOT));
  EXPECT_EQ(logPen.lopnWidth.x, 3);
  EXPECT_EQ(logPen.lopnWidth.y, 0);
  EXPECT_EQ(logPen.lopnColor, RGB(10, 20, 30));

  HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, RGB(1, 2, 3));
  LOGBRUSH logBrush;
  ASSERT_EQ(GetObject(brush, sizeof logBrush, &logBrush), static_cast<int>(sizeof(LOGBRUSH)));
  EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_HATCHED));
  EXPECT_EQ(logBrush.lbHatch, static_cast<ULONG_PTR>(HS_DIAGCROSS));

  // Escapement 900 and italic must come back exactly as given in the LOGFONT.
  HFONT font = CreateFont(-13, 0, 900, 900, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  LOGFONT logFont;
  ASSERT_EQ(GetObject(font, sizeof logFont, &logFont), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_EQ(logFont.lfHeight, -13);
  EXPECT_EQ(logFont.lfEscapement, 900);
  EXPECT_EQ(logFont.lfItalic, TRUE);
  EXPECT_STREQ(logFont.lfFaceName, "Arial");

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 7, 5);
  BITMAP info;
  ASSERT_EQ(GetObject(bitmap, sizeof info, &info), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(info.bmWidth, 7);
  EXPECT_EQ(info.bmHeight, 5);
  // A bitmap compatible with a memory DC has 32 bits per pixel here.
  EXPECT_EQ(info.bmBitsPixel, 32);
  // With no buffer, GetObject returns the size it would copy.
  EXPECT_EQ(GetObject(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP)));
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(font),
                         static_cast<HGDIOBJ>(bitmap)})
    EXPECT_TRUE(DeleteObject(object));
  DeleteDC(dc);
}

TEST(ObjectsTest, BadArgumentsGiveTheFailureValue) {
  // 9 is neither a pen style nor a hatch style; handles made from plain numbers are not objects or
  // DCs, and a null point array or a zero width fails as well.
  EXPECT_EQ(CreatePen(9, 0, 0), nullptr);
  EXPECT_EQ(CreateHatchBrush(9, 0), nullptr);
  EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
  EXPECT_FALSE(LineTo(reinterpret_cast<HDC>(0x99), 1, 1));
  EXPECT_FALSE(Polyline(dc, nullptr, 3));
  EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 10), nullptr);
  DeleteDC(dc);
}

TEST(ObjectsTest, ABitmapLivesInOneMemoryContextAtATime) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 2, 2);
  ASSERT_NE(SelectObject(first, bitmap), nullptr);
  // While the bitmap is selected into the first DC it cannot enter the second; deleting the first
  // DC frees it.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  DeleteDC(first);
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  DeleteDC(second);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(RegionTest, CombineGivesTheExpectedAreas) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  struct Row {
    int mode, complexity;
    POINT inside, outside;
  };
  // a is 0..10 and b is 5..15: AND is the square 5..10, a single rectangle; (12,2) lies in neither
  // region, and (7,7) lies in both, so it is outside DIFF and XOR.
  const Row rows[] = {{RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
                      {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
                      {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
                      {RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}}};
  for (const Row& row : rows) {
    EXPECT_EQ(CombineRgn(result, a, b, row.mode), row.complexity) << row.mode;
    EXPECT_TRUE(PtInRegion(result, row.inside.x, row.inside.y)) << row.mode;
    EXPECT_FALSE(PtInRegion(result, row.outside.x, row.outside.y)) << row.mode;
  }
  // The union spans 0 to 15, so its box ends at 15 even though the region is not a rectangle.
  CombineRgn(result, a, b, RGN_OR);
  RECT box;
  EXPECT_EQ(GetRgnBox(result, &box), COMPLEXREGION);
  EXPECT_EQ(box.right, 15);
  // The same area built another way compares equal.
  HRGN again = CreateRectRgn(5, 5, 15, 15);
  // The destination may also be a source: again becomes b OR a, the same area as result.
  CombineRgn(again, again, a, RGN_OR);
  EXPECT_TRUE(EqualRgn(result, again));
  for (HRGN r : {a, b, result, again}) DeleteObject(r);
}

TEST(RegionTest, ClipRegionLimitsTheClipBox) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 50, 50);
  SelectObject(dc, bitmap);
  HRGN region = CreateRectRgn(10, 10, 20, 30);
  EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.bottom, 30);
  // Cutting the top half 10..20 out of 10..20 x 10..30 leaves the rectangle 10..20 x 20..30, which
  // is still simple.
  EXPECT_EQ(ExcludeClipRect(dc, 10, 10, 20, 20), SIMPLEREGION);
  GetClipBox(dc, &box);
  EXPECT_EQ(box.top, 20);
  // A null region removes the clip, and the box grows back to the 50x50 bitmap.
  SelectClipRgn(dc, nullptr);
  GetClipBox(dc, &box);
  EXPECT_EQ(box.right, 50);
  DeleteObject(region);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace
