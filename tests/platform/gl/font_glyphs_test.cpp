#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/gl/gl_canvas.h"

namespace {

class GlFontTest : public CurrentContextTest {
 protected:
  GlFontTest() : CurrentContextTest(160, 80) {}
  void SetUp() override {
    CurrentContextTest::SetUp();
    if (HasFatalFailure()) return;
    font = CreateFont(-20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                      "Arial");
    saved = SelectObject(canvas.dc(), font);
    base = glGenLists(256);
  }
  void TearDown() override {
    glDeleteLists(base, 256);
    SelectObject(canvas.dc(), saved);
    DeleteObject(font);
    CurrentContextTest::TearDown();
  }
  // A window-coordinate projection: (0, 0) is the lower left pixel.
  void PixelProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 160, 0, 80, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void CallText(const char* text) {
    glListBase(base);
    glCallLists(static_cast<GLsizei>(strlen(text)), GL_UNSIGNED_BYTE, text);
  }
  int InkIn(int left, int top, int right, int bottom, COLORREF ink) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) count += canvas.Pixel(x, y) == ink;
    return count;
  }

  HFONT font = nullptr;
  HGDIOBJ saved = nullptr;
  GLuint base = 0;
};

// The raster position moves by GDI's own advances, bytes above 0x7F included, so a text drawn
// with the lists is as wide as GetTextExtentPoint32 measures it.
TEST_F(GlFontTest, BitmapGlyphsAdvanceAsGdiMeasures) {
  ASSERT_TRUE(wglUseFontBitmaps(canvas.dc(), 0, 256, base));
  PixelProjection();
  const char* text = "Hü\xB0W";
  SIZE extent{};
  ASSERT_TRUE(GetTextExtentPoint32(canvas.dc(), text, 4, &extent));
  glRasterPos2i(10, 20);
  CallText(text);
  GLfloat position[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
  EXPECT_FLOAT_EQ(position[0], 10.0f + static_cast<float>(extent.cx));
  EXPECT_FLOAT_EQ(position[1], 20.0f);
}

TEST_F(GlFontTest, BitmapGlyphsDrawAboveTheBaseLine) {
  ASSERT_TRUE(wglUseFontBitmaps(canvas.dc(), 0, 256, base));
  PixelProjection();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(0, 0, 0);
  glRasterPos2i(10, 40);  // 40 pixels from the bottom: row 40 of the DC is the base line
  CallText("HH");
  ASSERT_TRUE(SwapBuffers(canvas.dc()));
  EXPECT_GT(InkIn(10, 24, 40, 40, RGB(0, 0, 0)), 40);
  EXPECT_EQ(InkIn(0, 41, 160, 80, RGB(0, 0, 0)), 0);
  EXPECT_EQ(InkIn(0, 0, 160, 20, RGB(0, 0, 0)), 0);
}

TEST_F(GlFontTest, OutlineMetricsAreInEmUnits) {
  GLYPHMETRICSFLOAT metrics[256];
  memset(metrics, 0xB0, sizeof(metrics));
  ASSERT_TRUE(wglUseFontOutlines(canvas.dc(), 0, 256, base, 0.01f, 0.0f, WGL_FONT_POLYGONS,
                                 metrics));
  const GLYPHMETRICSFLOAT& H = metrics['H'];
  EXPECT_GT(H.gmfCellIncX, 0.5f);
  EXPECT_LT(H.gmfCellIncX, 1.0f);
  EXPECT_EQ(H.gmfCellIncY, 0.0f);
  EXPECT_NEAR(H.gmfBlackBoxY, 0.716f, 0.05f);  // cap height of a sans face
  EXPECT_NEAR(H.gmfptGlyphOrigin.y, H.gmfBlackBoxY, 1e-6f);
  EXPECT_LT(metrics['i'].gmfCellIncX, metrics['W'].gmfCellIncX);
  // 0xFC is ü in Windows-1252: as wide as u, and taller.
  EXPECT_FLOAT_EQ(metrics[0xFC].gmfCellIncX, metrics['u'].gmfCellIncX);
  EXPECT_GT(metrics[0xFC].gmfBlackBoxY, metrics['u'].gmfBlackBoxY);
  EXPECT_EQ(metrics[' '].gmfBlackBoxX, 0.0f);
  EXPECT_GT(metrics[' '].gmfCellIncX, 0.0f);
}

// Filled glyphs face +z, so they show with back faces culled; each list ends one advance on.
TEST_F(GlFontTest, FilledOutlinesFaceTheViewerAndAdvance) {
  GLYPHMETRICSFLOAT metrics[256];
  ASSERT_TRUE(wglUseFontOutlines(canvas.dc(), 0, 256, base, 0.01f, 0.0f, WGL_FONT_POLYGONS,
                                 metrics));
  PixelProjection();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glColor3f(0, 0, 1);
  glTranslatef(10, 20, 0);
  glScalef(40, 40, 1);
  CallText("HI");
  GLfloat matrix[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
  EXPECT_NEAR(matrix[12], 10 + 40 * (metrics['H'].gmfCellIncX + metrics['I'].gmfCellIncX), 1e-3);
  ASSERT_TRUE(SwapBuffers(canvas.dc()));
  // The H stands 40 * 0.716 = 28 pixels tall above row 60 (20 from the bottom).
  EXPECT_GT(InkIn(10, 32, 40, 60, RGB(0, 0, 255)), 200);
  glDisable(GL_CULL_FACE);
}

// Picking replays the lists in selection mode; lists of strips or fans would crash Mesa there.
TEST_F(GlFontTest, OutlineListsReplayInSelectionMode) {
  ASSERT_TRUE(wglUseFontOutlines(canvas.dc(), 0, 256, base, 0.01f, 0.0f, WGL_FONT_POLYGONS,
                                 nullptr));
  PixelProjection();
  GLuint buffer[64];
  glSelectBuffer(64, buffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(7);
  glScalef(40, 40, 1);
  CallText("Bo@8");
  const GLint hits = glRenderMode(GL_RENDER);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(buffer[3], 7u);
}

TEST_F(GlFontTest, OutlinesAsLinesAndFailures) {
  EXPECT_TRUE(wglUseFontOutlines(canvas.dc(), 'A', 3, base, 0.01f, 0.0f, WGL_FONT_LINES,
                                 nullptr));
  EXPECT_TRUE(glIsList(base));
  EXPECT_FALSE(wglUseFontOutlines(canvas.dc(), 0, 0, base, 0.01f, 0.0f, WGL_FONT_LINES, nullptr));
  wglMakeCurrent(nullptr, nullptr);
  EXPECT_FALSE(wglUseFontBitmaps(canvas.dc(), 0, 256, base));
  wglMakeCurrent(canvas.dc(), context);
}

}  // namespace
