// Text through fontconfig and FreeType: faces, extents, metrics, rotation, Windows-1252.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "canvas.h"
#include "platform/gdi/gdi.h"

namespace {

// The advance of each character of text in the named family at ppem, read with FreeType alone.
int FreeTypeWidth(const char* family, int ppem, const std::u32string& text) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  FcPatternGetString(match, FC_FILE, 0, &file);
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face face;
  FT_New_Face(library, reinterpret_cast<const char*>(file), 0, &face);
  int width = 0;
  for (char32_t c : text) {
    FT_Fixed advance = 0;
    FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &advance);
    width += static_cast<int>(std::lround(static_cast<double>(advance) * ppem / face->units_per_EM));
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return width;
}

HFONT MakeFont(const char* face, int height, int escapement = 0) {
  return CreateFont(height, 0, escapement, escapement, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                    OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

TEST(TextTest, ArialTenPointMeasuresWithLiberationSansAdvances) {
  HDC dc = CreateCompatibleDC(nullptr);
  // 10 points at 96 dots per inch: a character height of 13 pixels.
  HFONT font = MakeFont("Arial", -13);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size;
  ASSERT_TRUE(GetTextExtentPoint32(dc, "Hello", 5, &size));
  EXPECT_EQ(size.cx, FreeTypeWidth("Liberation Sans", 13, U"Hello"));
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(size.cy, tm.tmHeight);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}

TEST(TextTest, PositiveHeightIsTheCellHeight) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = MakeFont("Times New Roman", 20);
  SelectObject(dc, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_NEAR(tm.tmHeight, 20, 1);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  DeleteDC(dc);
}

TEST(TextTest, FacesResolveToTheirMetricTwins) {
  struct Row {
    const char* asked;
    const char* twin;
  };
  const Row rows[] = {{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Row& row : rows) {
    HFONT font = MakeFont(row.asked, -20);
    SelectObject(dc, font);
    SIZE size;
    GetTextExtentPoint32(dc, "Width of this", 13, &size);
    EXPECT_EQ(size.cx, FreeTypeWidth(row.twin, 20, U"Width of this")) << row.asked;
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  DeleteDC(dc);
}

TEST(TextTest, UnknownAndDialogFacesStillMeasure) {
  HDC dc = CreateCompatibleDC(nullptr);
  for (const char* face : {"MS Shell Dlg", "Tahoma", "No Such Face 123"}) {
    HFONT font = MakeFont(face, -12);
    SelectObject(dc, font);
    SIZE size{0, 0};
    ASSERT_TRUE(GetTextExtentPoint32(dc, "abc", 3, &size));
    EXPECT_GT(size.cx, 10) << face;
    EXPECT_GT(size.cy, 10) << face;
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  DeleteDC(dc);
}

// The extent of text in a font of the given face and character height.
SIZE Extent(const char* face, int height, const char* text) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = MakeFont(face, -height);
  SelectObject(dc, font);
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &size);
  DeleteDC(dc);
  DeleteObject(font);
  return size;
}

TEST(TextTest, TextIsConvertedFromWindows1252BeforeItReachesTheFont) {
  // 0x80 is the euro sign in Windows-1252 and a control character in Unicode.
  EXPECT_EQ(Extent("Arial", 20, "\x80").cx, FreeTypeWidth("Liberation Sans", 20, U"\u20AC"));
  EXPECT_EQ(Extent("Arial", 20, "ü").cx, FreeTypeWidth("Liberation Sans", 20, U"\u00FC"));
}

TEST(TextTest, SymbolFontShowsGreekLetters) {
  EXPECT_EQ(Extent("Symbol", 20, "a").cx, FreeTypeWidth("DejaVu Sans", 20, U"\u03B1"));
  EXPECT_EQ(Extent("Symbol", 20, "W").cx, FreeTypeWidth("DejaVu Sans", 20, U"\u03A9"));
}

TEST(TextTest, TextWithEscapement900IsTallerThanWide) {
  Canvas canvas(120, 120);
  HFONT font = MakeFont("Arial", -20, 900);
  SelectObject(canvas.dc(), font);
  SetBkMode(canvas.dc(), TRANSPARENT);
  ASSERT_TRUE(TextOut(canvas.dc(), 50, 100, "Test", 4));
  RECT ink = canvas.InkBox(RGB(255, 255, 255));
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  // Turned counter-clockwise: the text runs upwards from the reference point.
  EXPECT_LE(ink.bottom, 101);
  EXPECT_GE(ink.left, 50);
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(TextTest, DrawnTextFitsItsMeasuredBox) {
  Canvas canvas(200, 60);
  HFONT font = MakeFont("Arial", -16);
  SelectObject(canvas.dc(), font);
  SetBkMode(canvas.dc(), TRANSPARENT);
  SIZE size;
  GetTextExtentPoint32(canvas.dc(), "Measured", 8, &size);
  TextOut(canvas.dc(), 10, 10, "Measured", 8);
  RECT ink = canvas.InkBox(RGB(255, 255, 255));
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + size.cx + 1);
  EXPECT_GE(ink.top, 10);
  EXPECT_LE(ink.bottom, 10 + size.cy);
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(TextTest, AlignmentMovesTheReferencePoint) {
  struct Row {
    UINT align;
    int expectLeftOf, expectAbove;  // ink entirely left of / above the reference point
  };
  const Row rows[] = {{TA_LEFT | TA_TOP, 0, 0}, {TA_RIGHT | TA_TOP, 1, 0}, {TA_LEFT | TA_BOTTOM, 0, 1}, {TA_RIGHT | TA_BASELINE, 1, 1}};
  for (const Row& row : rows) {
    Canvas canvas(200, 100);
    HFONT font = MakeFont("Arial", -16);
    SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), row.align);
    TextOut(canvas.dc(), 100, 50, "Text", 4);
    RECT ink = canvas.InkBox(RGB(255, 255, 255));
    if (row.expectLeftOf) EXPECT_LE(ink.right, 101) << row.align; else EXPECT_GE(ink.left, 100) << row.align;
    if (row.expectAbove) EXPECT_LE(ink.bottom, 51) << row.align; else EXPECT_GE(ink.top, 50) << row.align;
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

TEST(TextTest, OpaqueBackgroundFillsTheTextCell) {
  Canvas canvas(100, 40);
  HFONT font = MakeFont("Arial", -16);
  SelectObject(canvas.dc(), font);
  SetBkColor(canvas.dc(), RGB(0, 255, 0));
  TextOut(canvas.dc(), 5, 5, "i", 1);
  EXPECT_EQ(canvas.At(5, 5), RGB(0, 255, 0));
  SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

}  // namespace
