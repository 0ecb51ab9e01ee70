// The "STATIC" class as a picture (SS_BITMAP) and the font a static paints with.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "platform/ui/test_api.h"

namespace {

using vex::ui::test::PixelAt;

// Fills a 32-bit bitmap through a temporary memory DC; the bitmap is deselected before DeleteDC,
// and the caller owns it and must delete it.
HBITMAP SolidBitmap(int width, int height, COLORREF color) {
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ saved = SelectObject(dc, bitmap);
  HBRUSH brush = CreateSolidBrush(color);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, saved);
  DeleteDC(dc);
  return bitmap;
}

// Returns the previous bitmap, or 0 if the control had none.
LRESULT SetImage(HWND control, HBITMAP bitmap) {
  return SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

class StaticTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(m_parent.CreateTop());
  }
  // m_owned keeps every CStatic alive until the fixture goes away, after its window; each control
  // gets id 100.
  HWND Make(DWORD style, CRect rect, LPCTSTR text = "") {
    CStatic* control = new CStatic;
    m_owned.emplace_back(control);
    EXPECT_TRUE(control->Create(text, WS_CHILD | WS_VISIBLE | style, rect, &m_parent, 100));
    return control->m_hWnd;
  }

  NotifyLog m_parent;
  std::vector<std::unique_ptr<CStatic>> m_owned;
};

TEST_F(StaticTest, PictureHandsBackThePreviousBitmapAndShowsTheNewOne) {
  HWND picture = Make(SS_BITMAP, CRect(10, 10, 50, 30));
  HBITMAP red = SolidBitmap(40, 20, RGB(255, 0, 0));
  HBITMAP blue = SolidBitmap(40, 20, RGB(0, 0, 255));

  EXPECT_EQ(SetImage(picture, red), 0);
  EXPECT_EQ(PixelAt(picture, CPoint(39, 19)), RGB(255, 0, 0));
  // The old bitmap comes back to the caller, which still has to delete it.
  EXPECT_EQ(SetImage(picture, blue), reinterpret_cast<LRESULT>(red));
  EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(blue));
  EXPECT_EQ(PixelAt(picture, CPoint(0, 0)), RGB(0, 0, 255));

  // The static never owns the bitmap: destroying it leaves the bitmap alive.
  DestroyWindow(picture);
  // The window is gone, yet the bitmap it showed is still a valid GDI object.
  EXPECT_EQ(GetObjectType(blue), static_cast<DWORD>(OBJ_BITMAP));
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(StaticTest, TextStaticRefusesABitmap) {
  HWND label = Make(SS_LEFT, CRect(10, 10, 50, 30), "Text");
  HBITMAP red = SolidBitmap(4, 4, RGB(255, 0, 0));
  // An SS_LEFT label returns 0 and keeps no image.
  EXPECT_EQ(SetImage(label, red), 0);
  EXPECT_EQ(SendMessage(label, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  DeleteObject(red);
}

// A font deleted while a static still holds it paints as no font at all: the system font.
TEST_F(StaticTest, DeletedFontPaintsAsTheSystemFont) {
  const CRect size(0, 0, 80, 20);
  HWND plain = Make(SS_LEFT, size + CPoint(10, 10), "Wg");
  HWND orphan = Make(SS_LEFT, size + CPoint(10, 40), "Wg");
  HFONT font = CreateFont(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                          0, "Arial");
  SendMessage(orphan, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // Deleted right away, while the static still holds the handle.
  DeleteObject(font);
  InvalidateRect(orphan, nullptr, TRUE);

  // Both statics have the same size and text, and plain never got a font, so every pixel in their
  // client areas must match.
  int differing = 0;
  for (int y = 0; y < size.Height(); ++y)
    for (int x = 0; x < size.Width(); ++x)
      if (PixelAt(plain, CPoint(x, y)) != PixelAt(orphan, CPoint(x, y))) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
