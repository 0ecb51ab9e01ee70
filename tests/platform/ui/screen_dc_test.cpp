// GetDC(NULL): the virtual screen's capabilities, and its pixels composed from the visible
// top-level windows in z-order when a blit reads them.
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace {

class ScreenDCTest : public UiTest {
 protected:
  // A borderless top-level window filled with colour.
  void Open(CWnd& wnd, const CRect& rect, COLORREF colour, DWORD visible = WS_VISIBLE) {
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP | visible, rect, nullptr, 0));
    HDC dc = ::GetDC(wnd.m_hWnd);
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT all{0, 0, rect.Width(), rect.Height()};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ::ReleaseDC(wnd.m_hWnd, dc);
  }
  // The screen's pixel at a point, read through a blit as a capture reads it.
  COLORREF ScreenPixel(int x, int y) {
    HDC screen = ::GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
    HGDIOBJ saved = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, 1, 1, screen, x, y, SRCCOPY);
    const COLORREF c = GetPixel(memory, 0, 0);
    SelectObject(memory, saved);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EXPECT_EQ(::ReleaseDC(nullptr, screen), 1);
    return c;
  }
};

TEST_F(ScreenDCTest, ReportsATrueColourScreen) {
  HDC screen = ::GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  const struct {
    int index, value;
  } caps[] = {{HORZRES, 1280}, {VERTRES, 1024}, {BITSPIXEL, 32}, {SIZEPALETTE, 0},
              {NUMCOLORS, -1}};
  for (const auto& cap : caps) EXPECT_EQ(GetDeviceCaps(screen, cap.index), cap.value) << cap.index;
  PALETTEENTRY entries[4];
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 4, entries), 0u);
  ::ReleaseDC(nullptr, screen);
}

TEST_F(ScreenDCTest, BlitComposesTheVisibleWindowsInZOrder) {
  CWnd below, above, hidden;
  Open(below, CRect(10, 10, 110, 110), RGB(255, 0, 0));
  Open(above, CRect(60, 60, 160, 160), RGB(0, 0, 255));
  Open(hidden, CRect(0, 0, 300, 300), RGB(0, 255, 0), 0);
  const COLORREF desktop = GetSysColor(COLOR_BACKGROUND);
  const struct {
    int x, y;
    COLORREF expected;
  } points[] = {{20, 20, RGB(255, 0, 0)}, {80, 80, RGB(0, 0, 255)}, {150, 150, RGB(0, 0, 255)},
                {5, 5, desktop},          {200, 30, desktop}};
  for (const auto& p : points) EXPECT_EQ(ScreenPixel(p.x, p.y), p.expected) << p.x << "," << p.y;
  // Raising the lower window shows it in the overlap at the next read.
  ::SetWindowPos(below.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(ScreenPixel(80, 80), RGB(255, 0, 0));
}

}  // namespace
