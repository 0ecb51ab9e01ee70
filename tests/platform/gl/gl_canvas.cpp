/*
 * Gives GlCanvas a memory DC over a 32-bit bitmap, has WindowDescriptor ask for double-buffered
 * 16-bit RGBA with depth, and has the fixture set that format, create a context and make it
 * current before each test, then release and delete it after.
 */
#include "tests/platform/gl/gl_canvas.h"

GlCanvas::GlCanvas(int width, int height) {
  m_dc = CreateCompatibleDC(nullptr);
  m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  m_saved = SelectObject(m_dc, m_bitmap);
}

GlCanvas::~GlCanvas() {
  SelectObject(m_dc, m_saved);
  DeleteObject(m_bitmap);
  DeleteDC(m_dc);
}

void GlCanvas::Resize(int width, int height) {
  HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
  // The new bitmap is selected before the old one is deleted, and m_saved keeps the DC's first
  // object for the destructor to restore.
  SelectObject(m_dc, bitmap);
  DeleteObject(m_bitmap);
  m_bitmap = bitmap;
}

bool GlCanvas::SetWindowFormat() {
  PIXELFORMATDESCRIPTOR pfd = WindowDescriptor();
  const int format = ChoosePixelFormat(m_dc, &pfd);
  return format != 0 && SetPixelFormat(m_dc, format, &pfd);
}

PIXELFORMATDESCRIPTOR WindowDescriptor() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 16;
  pfd.cDepthBits = 16;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

void CurrentContextTest::SetUp() {
  ASSERT_TRUE(canvas.SetWindowFormat());
  context = wglCreateContext(canvas.dc());
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(wglMakeCurrent(canvas.dc(), context));
}

void CurrentContextTest::TearDown() {
  // Nothing stays current on the canvas once its context is deleted.
  wglMakeCurrent(nullptr, nullptr);
  if (context != nullptr) wglDeleteContext(context);
}
