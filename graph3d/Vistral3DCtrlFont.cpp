// CVistral3DCtrl: the bitmap font of screen-aligned texts and the outline font of texts in
// space, 256 display lists each, one per Windows-1252 code.
#include <GL/gl.h>

#include "graph3d/Vistral3DCtrl.h"

namespace {

const int kOutlineFontHeight = 14;

}  // namespace

void CVistral3DCtrl::CreateOutlineFont(LPCTSTR faceName, float extrusion, BOOL bBold,
                                       BOOL bItalic, int fillMode, float deviation) {
  ++m_nOutlineFontBuilds;
  // The metrics array is made once, with one zeroed entry per list, and later builds reuse it.
  // TextWidth indexes it by byte code, so m_nFontLists must be at least 256.
  if (m_pGlyphMetrics == nullptr) m_pGlyphMetrics = new GLYPHMETRICSFLOAT[m_nFontLists]();
  CFont font;
  if (m_pDC == nullptr ||
      !font.CreateFont(kOutlineFontHeight, 0, 0, 0, bBold ? FW_BOLD : FW_NORMAL,
                       static_cast<BYTE>(bItalic), FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                       faceName)) {
    // A zero base marks the outline font as absent. TextWidth then returns 0, and
    // ApplyFontAttributes tries again on its next call because it tests for that zero.
    m_OutlineFontBase = 0;
    return;
  }
  // wglUseFontOutlines reads the glyphs from the font selected into the DC. The previous font is
  // selected back before the CFont is deleted.
  CFont* previous = m_pDC->SelectObject(&font);
  if (m_OutlineFontBase > 0) glDeleteLists(m_OutlineFontBase, m_nFontLists);
  m_OutlineFontBase = glGenLists(m_nFontLists);
  // A fillMode of 0 gives filled glyphs and any other value gives line outlines.
  // ApplyFontAttributes passes extrusion 0, which makes flat glyphs, and deviation 0.01.
  if (!wglUseFontOutlines(m_pDC->m_hDC, 0, m_nFontLists, m_OutlineFontBase, deviation, extrusion,
                          fillMode == 0 ? WGL_FONT_POLYGONS : WGL_FONT_LINES, m_pGlyphMetrics)) {
    // On failure the fresh block of lists is released, so no half-built font stays behind.
    glDeleteLists(m_OutlineFontBase, m_nFontLists);
    m_OutlineFontBase = 0;
  }
  m_pDC->SelectObject(previous);
  font.DeleteObject();
}

void CVistral3DCtrl::CreateBitmapFont(LPCTSTR faceName, int height) {
  CFont font;
  if (m_pDC == nullptr || !font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                           DEFAULT_CHARSET, 0, 0, 0, 0, faceName)) {
    m_BitmapFontBase = 0;
    return;
  }
  CFont* previous = m_pDC->SelectObject(&font);
  if (m_BitmapFontBase > 0) glDeleteLists(m_BitmapFontBase, m_nFontLists);
  m_BitmapFontBase = glGenLists(m_nFontLists);
  if (!wglUseFontBitmaps(m_pDC->m_hDC, 0, m_nFontLists, m_BitmapFontBase)) {
    glDeleteLists(m_BitmapFontBase, m_nFontLists);
    m_BitmapFontBase = 0;
  }
  m_pDC->SelectObject(previous);
  font.DeleteObject();
}

// The bitmap font remembers its face apart from the outline font's, so that a new face with
// both heights rebuilds both fonts, while a new height alone rebuilds only the bitmap font.
void CVistral3DCtrl::ApplyFontAttributes(const CString& fontName, int bitmapHeight,
                                         float outlineHeight) {
  // Example: ("Arial", 12, 5) first builds both fonts. A later call with ("Arial", 14, 0) skips
  // the outline font and keeps its height of 5, and rebuilds only the bitmap font because 14
  // differs from 12.
  if (!fontName.IsEmpty() && outlineHeight != 0.0f &&
      (fontName != m_FontName || m_OutlineFontBase == 0)) {
    CreateOutlineFont(fontName, 0.0f, FALSE, FALSE, 0, 0.01f);
    m_FontName = fontName;
  }
  // The height is stored even when the outline build failed or the name was empty.
  if (outlineHeight != 0.0f) m_fOutlineTextHeight = outlineHeight;
  if (!fontName.IsEmpty() && bitmapHeight != 0 &&
      (fontName != m_BitmapFontName || bitmapHeight != m_BitmapFontHeight)) {
    CreateBitmapFont(fontName, bitmapHeight);
    m_BitmapFontName = fontName;
    m_BitmapFontHeight = bitmapHeight;
  }
}

// The width is measured in outline-font units. DrawBitmapText returns it too, and it is 0 whenever
// no outline font exists.
float CVistral3DCtrl::TextWidth(const CString& text) const {
  if (m_OutlineFontBase == 0 || m_pGlyphMetrics == nullptr) return 0.0f;
  float width = 0.0f;
  for (int i = 0; i < text.GetLength(); ++i)
    width += m_pGlyphMetrics[static_cast<unsigned char>(text[i])].gmfCellIncX;
  return width;
}

float CVistral3DCtrl::DrawOutlineText(const CString& text) {
  if (m_OutlineFontBase == 0 || text.IsEmpty()) return TextWidth(text);
  glListBase(m_OutlineFontBase);
  // Each byte of the text names the list at the base plus its code.
  glCallLists(text.GetLength(), GL_UNSIGNED_BYTE, static_cast<LPCTSTR>(text));
  return TextWidth(text);
}

float CVistral3DCtrl::DrawBitmapText(const CString& text) {
  if (m_BitmapFontBase == 0 || text.IsEmpty()) return TextWidth(text);
  glListBase(m_BitmapFontBase);
  glCallLists(text.GetLength(), GL_UNSIGNED_BYTE, static_cast<LPCTSTR>(text));
  return TextWidth(text);
}

// Lists belong to the context they were made in: deleting them while another control's
// context is current would delete that control's lists.
void CVistral3DCtrl::DeleteFonts() {
  if (m_BitmapFontBase != 0 || m_OutlineFontBase != 0) {
    const bool held = MakeContextCurrent() != 0;
    if (held) {
      if (m_BitmapFontBase != 0) glDeleteLists(m_BitmapFontBase, m_nFontLists);
      if (m_OutlineFontBase != 0) glDeleteLists(m_OutlineFontBase, m_nFontLists);
      ReleaseContext();
    }
  }
  // These are cleared even when the context could not be held, so the next ApplyFontAttributes
  // call rebuilds both fonts.
  m_BitmapFontBase = 0;
  m_OutlineFontBase = 0;
  m_FontName.Empty();
  m_BitmapFontName.Empty();
  m_BitmapFontHeight = 0;
  delete[] m_pGlyphMetrics;
  m_pGlyphMetrics = nullptr;
}
