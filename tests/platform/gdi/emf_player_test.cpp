// Metafiles from outside: a picture with one record of each kind the player knows, each field of
// each record set in turn to a value at the edge of the 32-bit range, played onto a bitmap and
// into another metafile. Playing must end, draw inside the bitmap only, and overflow nothing
// (the sanitizer build checks the arithmetic).
#include <gtest/gtest.h>
#include <uemf.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "canvas.h"
#include "platform/gdi/afxgdi.h"

namespace {

std::vector<uint8_t> Bytes(HENHMETAFILE metafile) {
  std::vector<uint8_t> bytes(GetEnhMetaFileBits(metafile, 0, nullptr));
  GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
  return bytes;
}

uint32_t U32(const std::vector<uint8_t>& bytes, size_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

void Put(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

// The records libuemf makes, put before the end record; the header's size and count follow.
std::vector<uint8_t> WithRecords(std::vector<uint8_t> bytes, const std::vector<char*>& records) {
  const size_t end = bytes.size() - 20;
  std::vector<uint8_t> tail(bytes.begin() + static_cast<long>(end), bytes.end());
  bytes.resize(end);
  for (char* record : records) {
    const uint32_t size = reinterpret_cast<const U_EMR*>(record)->nSize;
    bytes.insert(bytes.end(), record, record + size);
    std::free(record);
  }
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  Put(bytes, 48, static_cast<uint32_t>(bytes.size()));
  Put(bytes, 52, U32(bytes, 52) + static_cast<uint32_t>(records.size()));
  return bytes;
}

// Every kind of record the player knows, with ordinary values, on a 60 x 60 picture.
std::vector<uint8_t> Scene() {
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
  HPEN dashed = CreatePen(PS_DASH, 0, RGB(255, 0, 0));
  HBRUSH hatched = CreateHatchBrush(HS_CROSS, RGB(0, 128, 0));
  HFONT font =
      CreateFont(-12, 0, 300, 300, FW_NORMAL, FALSE, TRUE, TRUE, ANSI_CHARSET, OUT_TT_PRECIS,
                 CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrgEx(dc, 1, 1, nullptr);
  SetViewportOrgEx(dc, 2, 2, nullptr);
  IntersectClipRect(dc, 0, 0, 58, 58);
  ExcludeClipRect(dc, 50, 50, 52, 52);
  HRGN region = CreateRectRgn(0, 0, 40, 40);
  HRGN second = CreateRectRgn(30, 30, 60, 60);
  CombineRgn(region, region, second, RGN_OR);
  ExtSelectClipRgn(dc, region, RGN_AND);
  DeleteObject(region);
  DeleteObject(second);
  SelectObject(dc, dashed);
  SelectObject(dc, hatched);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(200, 200, 0));
  SetPolyFillMode(dc, WINDING);
  SetArcDirection(dc, AD_CLOCKWISE);
  MoveToEx(dc, 1, 1, nullptr);
  LineTo(dc, 50, 20);
  const POINT star[5] = {{5, 5}, {40, 10}, {10, 40}, {30, 2}, {20, 45}};
  Polygon(dc, star, 5);
  Polyline(dc, star, 5);
  const POINT two[6] = {{1, 1}, {20, 1}, {1, 20}, {30, 30}, {50, 30}, {30, 50}};
  const INT counts[2] = {3, 3};
  PolyPolygon(dc, two, counts, 2);
  Rectangle(dc, 3, 3, 30, 20);
  SelectObject(dc, wide);
  Ellipse(dc, 10, 10, 50, 40);
  Arc(dc, 5, 5, 55, 55, 55, 30, 5, 30);
  Chord(dc, 5, 5, 55, 55, 30, 5, 30, 55);
  Pie(dc, 5, 5, 55, 55, 5, 30, 55, 30);
  SetROP2(dc, R2_XORPEN);
  Ellipse(dc, 20, 20, 40, 45);
  Rectangle(dc, 15, 25, 45, 35);
  SetROP2(dc, R2_COPYPEN);
  SetPixel(dc, 7, 7, RGB(1, 2, 3));
  SelectObject(dc, font);
  SetTextColor(dc, RGB(10, 20, 30));
  SetTextAlign(dc, TA_BASELINE | TA_CENTER | TA_UPDATECP);
  const RECT box{2, 2, 50, 30};
  const INT dx[4] = {9, 9, 9, 9};
  ExtTextOut(dc, 25, 20, ETO_OPAQUE | ETO_CLIPPED, &box, "Text", 4, dx);
  TextOut(dc, 5, 50, "ab", 2);
  SetTextAlign(dc, TA_LEFT | TA_TOP);
  TRIVERTEX vertices[3] = {
      {2, 2, 0xFF00, 0, 0, 0}, {50, 8, 0, 0xFF00, 0, 0}, {8, 50, 0, 0, 0xFF00, 0}};
  GRADIENT_TRIANGLE triangle{0, 1, 2};
  GradientFill(dc, vertices, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE);
  GRADIENT_RECT rect{0, 1};
  GradientFill(dc, vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V);
  PatBlt(dc, 40, 40, 10, 10, PATINVERT);
  Canvas source(4, 4, RGB(90, 0, 90));
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, 30, 5, 12, 12, source.dc(), 0, 0, 4, 4, SRCCOPY);
  BitBlt(dc, 2, 30, 4, 4, source.dc(), 0, 0, SRCINVERT);
  RestoreDC(dc, -1);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(wide), static_cast<HGDIOBJ>(dashed),
                         static_cast<HGDIOBJ>(hatched), static_cast<HGDIOBJ>(font)})
    DeleteObject(object);
  HENHMETAFILE metafile = CloseEnhMetaFile(dc);
  std::vector<uint8_t> bytes = Bytes(metafile);
  DeleteEnhMetaFile(metafile);

  // The short forms only other programs write.
  const U_RECTL bounds{0, 0, 59, 59};
  const U_POINT16 small[4] = {{1, 1}, {50, 3}, {25, 55}, {3, 30}};
  const uint32_t smallCounts[2] = {2, 2};
  return WithRecords(bytes,
                     {U_EMRPOLYGON16_set(bounds, 4, small), U_EMRPOLYLINE16_set(bounds, 4, small),
                      U_EMRPOLYPOLYGON16_set(bounds, 2, smallCounts, 4, small)});
}

// The offsets of the fields after each record's type and size, header included, up to the
// first 64 bytes of a record: the coordinates, counts, offsets and sizes a record starts with.
std::vector<size_t> Fields(const std::vector<uint8_t>& bytes) {
  std::vector<size_t> fields;
  for (size_t offset = 0; offset + 8 <= bytes.size();) {
    const uint32_t size = U32(bytes, offset + 4);
    for (size_t field = 8; field < size && field < 64; field += 4) fields.push_back(offset + field);
    if (size < 8) break;
    offset += size;
  }
  return fields;
}

TEST(EmfPlayerTest, HostileFieldsPlayWithoutOverflow) {
  const std::vector<uint8_t> scene = Scene();
  const uint32_t values[] = {0x7FFFFFFFu, 0x80000000u, 0x80000001u,
                             0x40000000u, 0xC0000000u, 0x7FFF8000u};
  Canvas canvas(64, 64);
  // The canvas inside a white border that nothing may reach.
  const RECT inside{8, 8, 56, 56};
  const RECT border[4] = {{0, 0, 64, 8}, {0, 56, 64, 64}, {0, 8, 8, 56}, {56, 8, 64, 56}};
  int played = 0;
  for (size_t field : Fields(scene)) {
    for (uint32_t value : values) {
      std::vector<uint8_t> bytes = scene;
      Put(bytes, field, value);
      HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
      // A header whose size or signature no longer fits is refused before anything plays.
      if (metafile == nullptr) continue;
      SCOPED_TRACE(testing::Message() << "offset " << field << " value " << std::hex << value);
      PatBlt(canvas.dc(), 0, 0, 64, 64, WHITENESS);
      HRGN clip = CreateRectRgnIndirect(&inside);
      SelectClipRgn(canvas.dc(), clip);
      DeleteObject(clip);
      EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &inside));
      SelectClipRgn(canvas.dc(), nullptr);
      for (const RECT& strip : border) ASSERT_EQ(canvas.CountOther(strip, RGB(255, 255, 255)), 0);

      HDC copy = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
      RECT frame{0, 0, 60, 60};
      EXPECT_TRUE(PlayEnhMetaFile(copy, metafile, &frame));
      DeleteEnhMetaFile(CloseEnhMetaFile(copy));
      DeleteEnhMetaFile(metafile);
      ++played;
    }
  }
  // Nearly every field is a drawing's own; only the header's few checked ones are refused.
  EXPECT_GT(played, 1000);
}

// A gradient of no vertices and no triangles, as other programs may write one, has nothing to
// draw; the records around it play as ever.
TEST(EmfPlayerTest, AGradientOfNoVerticesDrawsNothing) {
  HDC dc = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  const RECT area{0, 0, 10, 10};
  FillRect(dc, &area, blue);
  DeleteObject(blue);
  HENHMETAFILE recorded = CloseEnhMetaFile(dc);
  const std::vector<uint8_t> plain = Bytes(recorded);
  DeleteEnhMetaFile(recorded);

  const uint32_t fixedPart[9] = {U_EMR_GRADIENTFILL, 36, 0, 0, 9, 9, 0, 0, GRADIENT_FILL_TRIANGLE};
  char* gradient = static_cast<char*>(std::malloc(sizeof fixedPart));
  std::memcpy(gradient, fixedPart, sizeof fixedPart);
  const std::vector<uint8_t> bytes = WithRecords(plain, {gradient});
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  ASSERT_NE(metafile, nullptr);
  Canvas canvas(20, 20);
  const RECT where{0, 0, 10, 10};
  EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), metafile, &where));
  EXPECT_EQ(canvas.CountOther(where, RGB(0, 0, 255)), 0);
  HDC copy = CreateEnhMetaFile(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(PlayEnhMetaFile(copy, metafile, &where));
  DeleteEnhMetaFile(CloseEnhMetaFile(copy));
  DeleteEnhMetaFile(metafile);
}

}  // namespace
