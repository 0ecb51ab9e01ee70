/*
 * Checks that OpenGL drawn through a window's DC from GetDC fills the window: the viewport starts
 * at the 64 by 48 client size, and after SwapBuffers the clear colour and a red lower-left quarter
 * appear in the window's picture.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/gl/wgl.h"
#include "platform/ui/test_api.h"
#include "platform/ui/winuser.h"
#include "tests/platform/gl/gl_canvas.h"

namespace {

// A window's own DC: the frame lands in the window's picture at the client origin.
TEST(GlWindowDC, SwapBuffersShowsTheFrameInTheWindow) {
  vex::ui::test::ResetDesktop();
  HWND hwnd = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 64, 48, nullptr,
                             nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  UpdateWindow(hwnd);
  HDC dc = GetDC(hwnd);
  ASSERT_NE(dc, nullptr);
  PIXELFORMATDESCRIPTOR pfd = WindowDescriptor();
  ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
  HGLRC context = wglCreateContext(dc);
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 64);
  EXPECT_EQ(viewport[3], 48);
  glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1.0f, 0.0f, 0.0f);
  glRectf(-1.0f, -1.0f, 0.0f, 0.0f);
  ASSERT_TRUE(SwapBuffers(dc));
  // (60, 4) lies near the top right, outside the red quarter; (4, 44) lies in client rows 24 to
  // 47, which hold GL's lower half, so the bottom rows come last.
  EXPECT_EQ(vex::ui::test::PixelAt(hwnd, CPoint(60, 4)), RGB(0, 128, 255));
  EXPECT_EQ(vex::ui::test::PixelAt(hwnd, CPoint(4, 44)), RGB(255, 0, 0));
  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(context);
  ReleaseDC(hwnd, dc);
  DestroyWindow(hwnd);
}

}  // namespace
