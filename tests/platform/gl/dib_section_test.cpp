// Rendering into a DIB section: the bitmap format on a memory DC that holds the section, a
// context sharing the window context's lists, and GdiFlush handing the frame to the bits.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/platform/gl/gl_canvas.h"

namespace {

PIXELFORMATDESCRIPTOR BitmapDescriptor() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 16;
  return pfd;
}

struct DibSection {
  DibSection(int width, int height) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    saved = SelectObject(dc, section);
  }
  ~DibSection() {
    SelectObject(dc, saved);
    DeleteObject(section);
    DeleteDC(dc);
  }
  // Bottom-up rows of BGR bytes, each padded to four bytes.
  const unsigned char* Row(int fromBottom, int width) const {
    return static_cast<const unsigned char*>(bits) + fromBottom * ((width * 3 + 3) / 4 * 4);
  }

  HDC dc = nullptr;
  HBITMAP section = nullptr;
  HGDIOBJ saved = nullptr;
  void* bits = nullptr;
};

TEST(DibSection, GdiFlushHandsTheFrameToTheBitsBottomUp) {
  DibSection dib(12, 8);
  PIXELFORMATDESCRIPTOR pfd = BitmapDescriptor();
  const int format = ChoosePixelFormat(dib.dc, &pfd);
  ASSERT_GT(format, 0);
  PIXELFORMATDESCRIPTOR described{};
  DescribePixelFormat(dib.dc, format, sizeof described, &described);
  EXPECT_EQ(described.dwFlags & (PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER),
            static_cast<DWORD>(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL));
  ASSERT_TRUE(SetPixelFormat(dib.dc, format, &pfd));
  HGLRC context = wglCreateContext(dib.dc);
  ASSERT_TRUE(wglMakeCurrent(dib.dc, context));
  // Red below, blue in the upper half.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 4, 12, 4);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glFinish();
  EXPECT_EQ(dib.Row(0, 12)[2], 0) << "nothing reaches the bits before the flush";
  GdiFlush();
  const unsigned char* bottom = dib.Row(0, 12);
  const unsigned char* top = dib.Row(7, 12);
  EXPECT_EQ((std::vector<int>{bottom[0], bottom[1], bottom[2]}), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ((std::vector<int>{top[33], top[34], top[35]}), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(GetPixel(dib.dc, 0, 0), RGB(0, 0, 255));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
}

// A list made in the window's context draws in the bitmap's, and outlives the bitmap's context.
TEST(DibSection, AContextSharingTheWindowsListsDrawsThem) {
  GlCanvas window(8, 8);
  ASSERT_TRUE(window.SetWindowFormat());
  HGLRC windowContext = wglCreateContext(window.dc());
  ASSERT_TRUE(wglMakeCurrent(window.dc(), windowContext));
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  glClearColor(0, 1, 0, 1);
  glEndList();

  DibSection dib(8, 8);
  PIXELFORMATDESCRIPTOR pfd = BitmapDescriptor();
  ASSERT_TRUE(SetPixelFormat(dib.dc, ChoosePixelFormat(dib.dc, &pfd), &pfd));
  HGLRC dibContext = wglCreateContext(dib.dc);
  ASSERT_TRUE(wglShareLists(windowContext, dibContext));
  ASSERT_TRUE(wglMakeCurrent(dib.dc, dibContext));
  EXPECT_TRUE(glIsList(list));
  // A list made here belongs to the window's context as well.
  const GLuint made = glGenLists(1);
  glNewList(made, GL_COMPILE);
  glEndList();
  glCallList(list);
  glClear(GL_COLOR_BUFFER_BIT);
  GdiFlush();
  EXPECT_EQ(GetPixel(dib.dc, 3, 3), RGB(0, 255, 0));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(dibContext);

  ASSERT_TRUE(wglMakeCurrent(window.dc(), windowContext));
  EXPECT_TRUE(glIsList(list));
  EXPECT_TRUE(glIsList(made));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(windowContext);
}

}  // namespace
