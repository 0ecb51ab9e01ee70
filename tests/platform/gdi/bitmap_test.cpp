// Bitmaps from files and resources, PNG output, and the MFC wrappers around DCs and objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "canvas.h"
#include "platform/base/codepage.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/surface.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

// A 24-bit BMP file, bottom row first: top row red, green; bottom row blue, grey 192.
std::string TwoByTwoBmp() {
  // Rows are padded to four bytes: two 3-byte pixels plus two zero bytes make 8 per row. Each
  // pixel is stored blue, green, red, so the first row holds blue then grey and the second red
  // then green.
  const unsigned char pixels[16] = {255, 0, 0, 192, 192, 192, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  std::string file(54, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&file[at], &v, 2); };
  file[0] = 'B';
  file[1] = 'M';
  // The BMP header fields: total size 70 at 2, pixel data offset 54 at 10, info header size 40 at
  // 14, width and height 2 at 18 and 22, one plane at 26, 24 bits per pixel at 28, and 16 bytes of
  // pixel data at 34. The positive height marks the rows as stored bottom-up.
  put32(2, 54 + 16);
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  put16(26, 1);
  put16(28, 24);
  put32(34, 16);
  file.append(reinterpret_cast<const char*>(pixels), 16);
  return file;
}

class BitmapFileTest : public TempEnvTest {};

TEST_F(BitmapFileTest, LoadsABmpFileAndScalesItOnRequest) {
  WriteBytes(root() + "/picture.bmp", TwoByTwoBmp());
  CString path = PathFromLinux(root() + "/picture.bmp");
  // Zero width and height keep the file's own size.
  auto bitmap = static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info;
  GetObject(bitmap, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Pixel (0,0) is red although red is stored in the second row, so the loader turned the
  // bottom-up rows the right way up.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteObject(bitmap);

  // A non-zero size stretches the picture to exactly that size.
  auto scaled = static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 120, 300, LR_LOADFROMFILE));
  ASSERT_NE(scaled, nullptr);
  GetObject(scaled, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 120);
  EXPECT_EQ(info.bmHeight, 300);
  DeleteObject(scaled);
  DeleteDC(dc);

  EXPECT_EQ(LoadImage(nullptr, PathFromLinux(root() + "/missing.bmp"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  // The file starts with the BMP signature but is too short to hold a header, and loading it must
  // fail.
  WriteBytes(root() + "/broken.bmp", "BM not really");
  EXPECT_EQ(LoadImage(nullptr, PathFromLinux(root() + "/broken.bmp"), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST_F(BitmapFileTest, ResourcesComeFromTheModulesResourceFolder) {
  WriteBytes(root() + "/module.res/130.bmp", TwoByTwoBmp());
  WriteBytes(root() + "/module.res/LOGO.bmp", TwoByTwoBmp());
  std::string folder = root() + "/module.res";
  // The locator maps every module to the temporary folder. A numeric resource ID is looked up as
  // "130.bmp" and a name as "LOGO.bmp", and a missing file such as 131 gives null.
  GdiSetResourceFolderLocator([folder](HINSTANCE) { return folder; });
  HBITMAP byNumber = LoadBitmap(nullptr, MAKEINTRESOURCE(130));
  HBITMAP byName = LoadBitmap(nullptr, "LOGO");
  EXPECT_NE(byNumber, nullptr);
  EXPECT_NE(byName, nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(131)), nullptr);
  // The standard 3D grey becomes the system's button face.
  auto mapped = static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(130), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, mapped);
  EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_BTNFACE));
  SelectObject(dc, old);
  DeleteDC(dc);
  // The locator is cleared so later tests do not resolve resources into this removed folder.
  GdiSetResourceFolderLocator(nullptr);
  for (HBITMAP b : {byNumber, byName, mapped}) DeleteObject(b);
}

// Windows stretches by nearest pixel after mapping the greys, so every pixel is one of the
// picture's own colours; a zero size keeps that side as it is.
TEST_F(BitmapFileTest, StretchesByNearestPixelAfterMappingTheGreys) {
  WriteBytes(root() + "/picture.bmp", TwoByTwoBmp());
  CString path = PathFromLinux(root() + "/picture.bmp");
  auto stretched = static_cast<HBITMAP>(
      LoadImage(nullptr, path, IMAGE_BITMAP, 4, 4, LR_LOADFROMFILE | LR_LOADMAP3DCOLORS));
  ASSERT_NE(stretched, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, stretched);
  struct Expected {
    int x, y;
    COLORREF color;
  };
  // At 4x4 each source pixel covers a 2x2 block, so (1,1) is still red, (2,1) green and (1,2)
  // blue. The grey block is replaced with the 3D face colour.
  for (const Expected& e : {Expected{0, 0, RGB(255, 0, 0)}, Expected{1, 1, RGB(255, 0, 0)},
                            Expected{2, 1, RGB(0, 255, 0)}, Expected{1, 2, RGB(0, 0, 255)},
                            Expected{2, 2, GetSysColor(COLOR_3DFACE)},
                            Expected{3, 3, GetSysColor(COLOR_3DFACE)}})
    EXPECT_EQ(GetPixel(dc, e.x, e.y), e.color) << e.x << "," << e.y;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(stretched);

  // Width 0 keeps the file's width of 2, while the height is stretched to 6.
  auto tall = static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 6, LR_LOADFROMFILE));
  ASSERT_NE(tall, nullptr);
  BITMAP info;
  GetObject(tall, sizeof info, &info);
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 6);
  DeleteObject(tall);
}

TEST_F(BitmapFileTest, SavesAnySurfaceAsPng) {
  Canvas canvas(3, 3);
  SetPixel(canvas.dc(), 1, 1, RGB(255, 0, 0));
  CString path = PathFromLinux(root() + "/out.png");
  ASSERT_TRUE(GdiSaveDCAsPng(canvas.dc(), path));
  // The PNG signature has "PNG" in bytes 1 to 3, which is enough to tell the file was written as
  // PNG.
  EXPECT_EQ(ReadBytes(root() + "/out.png").substr(1, 3), "PNG");
  // Saving into a folder that does not exist fails instead of creating the folder.
  EXPECT_FALSE(GdiSaveDCAsPng(canvas.dc(), PathFromLinux(root() + "/no/such/folder/out.png")));
}

TEST(MfcTest, SelectObjectHandsBackThePreviousWrapper) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
  // The first selection hands back a wrapper around the DC's stock black pen. Later selections
  // return the very CPen objects selected before, so restoring the stock wrapper puts the DC back
  // as it was.
  CPen* stock = dc.SelectObject(&red);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(stock->m_hObject, GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.SelectObject(&blue), &red);
  EXPECT_EQ(dc.SelectObject(stock), &blue);
  CBrush brush(HS_CROSS, RGB(0, 255, 0));
  LOGBRUSH log;
  brush.GetLogBrush(&log);
  EXPECT_EQ(log.lbHatch, static_cast<ULONG_PTR>(HS_CROSS));
  CFont font;
  // The size is in tenths of a point, so 100 is 10 points. The font reports a height of -13, the
  // negative sign marking a character height rather than a cell height.
  ASSERT_TRUE(font.CreatePointFont(100, "Arial"));
  LOGFONT logFont;
  font.GetLogFont(&logFont);
  EXPECT_EQ(logFont.lfHeight, -13);
  CFont* oldFont = dc.SelectObject(&font);
  EXPECT_GT(dc.GetTextExtent(CString("Hello")).cx, 0);
  // The old font is selected back so the DC no longer refers to the local CFont when it is
  // destroyed.
  dc.SelectObject(oldFont);
}

TEST(MfcTest, MemoryDcPaintsAndBlitsLikeTheControlsOffscreenBuffer) {
  Canvas window(30, 30);
  CDC* target = CDC::FromHandle(window.dc());
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(target));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(target, 20, 20));
  CBitmap* old = memory.SelectObject(&bitmap);
  // The white fill is drawn first, then the 3D frame with red top and left edges and blue bottom
  // and right edges.
  memory.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
  memory.Draw3dRect(0, 0, 20, 20, RGB(255, 0, 0), RGB(0, 0, 255));
  // The memory bitmap lands at (5,5), so window (5,5) shows its red corner, (24,24) its blue
  // corner at (19,19), and (10,10) its white inside.
  target->BitBlt(5, 5, 20, 20, &memory, 0, 0, SRCCOPY);
  // The old bitmap is selected back before the CBitmap goes out of scope.
  memory.SelectObject(old);
  EXPECT_EQ(window.At(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(window.At(24, 24), RGB(0, 0, 255));
  EXPECT_EQ(window.At(10, 10), RGB(255, 255, 255));
}

TEST(FrameControlTest, CheckedAndUncheckedBoxesDiffer) {
  Canvas unchecked(20, 20), checked(20, 20);
  RECT box{2, 2, 15, 15};
  DrawFrameControl(unchecked.dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK);
  DrawFrameControl(checked.dc(), &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  // The unchecked box's top-left corner uses the button shadow colour and its inside the window
  // colour.
  EXPECT_EQ(unchecked.At(2, 2), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(unchecked.At(8, 8), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(checked.CountOther(RECT{4, 4, 13, 13}, GetSysColor(COLOR_WINDOW)), 21);
}

TEST(FrameControlTest, RaisedEdgeHasLightTopLeftAndDarkBottomRight) {
  Canvas canvas(20, 20);
  RECT box{0, 0, 10, 10};
  // A raised edge is two pixels deep: light then highlight on the top and left, dark shadow then
  // shadow on the bottom and right. BF_ADJUST then shrinks the box by the edge's width on each
  // side, giving {2,2,8,8}.
  ASSERT_TRUE(DrawEdge(canvas.dc(), &box, EDGE_RAISED, BF_RECT | BF_ADJUST));
  EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_3DLIGHT));
  EXPECT_EQ(canvas.At(9, 9), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(canvas.At(8, 8), GetSysColor(COLOR_BTNSHADOW));
  // The temporary RECT is bound to a const reference so std::addressof can take its address for
  // EqualRect.
  EXPECT_TRUE(EqualRect(&box, std::addressof(static_cast<const RECT&>(RECT{2, 2, 8, 8}))));
}

TEST(FrameControlTest, ScrollArrowPointsItsWay) {
  Canvas up(16, 16), down(16, 16);
  RECT box{0, 0, 16, 16};
  DrawFrameControl(up.dc(), &box, DFC_SCROLL, DFCS_SCROLLUP);
  DrawFrameControl(down.dc(), &box, DFC_SCROLL, DFCS_SCROLLDOWN);
  COLORREF arrow = GetSysColor(COLOR_BTNTEXT);
  // The up arrow's tip is above its base: more arrow pixels in the lower half, and the other
  // way round for the down arrow.
  int upTop = 0, upBottom = 0, downTop = 0, downBottom = 0;
  // Only the 12x12 inside is scanned, split into halves at y = 8, and each pixel drawn in the
  // arrow colour is counted in its half.
  for (int y = 2; y < 14; ++y)
    for (int x = 2; x < 14; ++x) {
      (y < 8 ? upTop : upBottom) += up.At(x, y) == arrow;
      (y < 8 ? downTop : downBottom) += down.At(x, y) == arrow;
    }
  EXPECT_GT(upBottom, upTop);
  EXPECT_GT(downTop, downBottom);
}

}  // namespace
