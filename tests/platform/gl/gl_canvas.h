// A memory DC over a 32-bit bitmap with a pixel format set, for drawing with OpenGL and reading
// the copied frame back through GDI.
#pragma once

#include <gtest/gtest.h>

#include "platform/gl/wgl.h"

class GlCanvas {
 public:
  GlCanvas(int width, int height);
  ~GlCanvas();
  GlCanvas(const GlCanvas&) = delete;
  GlCanvas& operator=(const GlCanvas&) = delete;

  HDC dc() const { return m_dc; }
  // Gives the DC a new bitmap of this size.
  void Resize(int width, int height);
  // Sets the double-buffered window format; FALSE when none is offered.
  bool SetWindowFormat();
  COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y); }

 private:
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_saved = nullptr;
};

// The descriptor the 3D control asks for.
PIXELFORMATDESCRIPTOR WindowDescriptor();

// A canvas of the size given with a context current on it for each test.
class CurrentContextTest : public ::testing::Test {
 protected:
  CurrentContextTest(int width, int height) : canvas(width, height) {}
  void SetUp() override;
  void TearDown() override;

  GlCanvas canvas;
  HGLRC context = nullptr;
};
