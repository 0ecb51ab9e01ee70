// wglUseFontBitmaps and wglUseFontOutlines: display lists of FreeType glyphs of the font selected
// into a DC. The face, size and advances are the ones GDI text of that font uses.
#include <GL/gl.h>
#include <GL/glu.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "platform/gdi/font_face.h"
#include "platform/gl/wgl.h"

namespace {

// One FreeType face for the duration of one call.
class GlyphFace {
 public:
  // Reads the LOGFONT of the font selected into the DC and asks GdiGetFontFace for its face, then
  // opens that face with a FreeType library of its own. Any failure along the way leaves Face()
  // null, and both entry points check for that before compiling anything.
  explicit GlyphFace(HDC dc) {
    LOGFONT font{};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    if (selected == nullptr || GetObject(selected, sizeof(font), &font) != sizeof(font)) return;
    if (!GdiGetFontFace(font, &m_face)) return;
    // Reset so that the destructor does not hand a failed library to FT_Done_FreeType.
    if (FT_Init_FreeType(&m_library) != 0) {
      m_library = nullptr;
      return;
    }
    if (FT_New_Face(m_library, m_face.file.c_str(), m_face.faceIndex, &m_ft) != 0) m_ft = nullptr;
  }
  // The face goes before the library it was opened with: FT_Done_FreeType also releases that
  // library's faces, so the reverse order would free the face twice.
  ~GlyphFace() {
    if (m_ft != nullptr) FT_Done_Face(m_ft);
    if (m_library != nullptr) FT_Done_FreeType(m_library);
  }
  // A copy would release the same face and library a second time.
  GlyphFace(const GlyphFace&) = delete;
  GlyphFace& operator=(const GlyphFace&) = delete;

  FT_Face Face() const { return m_ft; }
  const GdiFontFace& Info() const { return m_face; }

 private:
  GdiFontFace m_face;
  FT_Library m_library = nullptr;
  FT_Face m_ft = nullptr;
};

// Display lists go into whichever context is current, so without one there is nowhere to compile
// them. A count of 0 fails as well.
bool ReadyFor(HDC dc, DWORD count) {
  const DWORD type = GetObjectType(dc);
  return (type == OBJ_DC || type == OBJ_MEMDC) && count > 0 && wglGetCurrentContext() != nullptr;
}

// ---- Bitmaps ------------------------------------------------------------------------------

// glBitmap wants rows bottom first, each row's bits from the most significant on.
std::vector<GLubyte> BitmapRows(const FT_Bitmap& bitmap) {
  // The width is rounded up to whole bytes: a 10-pixel row takes 2 bytes, and its last 6 bits stay
  // 0. This tight packing is why wglUseFontBitmaps sets an unpack alignment of 1.
  const int rowBytes = (static_cast<int>(bitmap.width) + 7) / 8;
  std::vector<GLubyte> rows(static_cast<size_t>(rowBytes) * bitmap.rows, 0);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    // The pitch stays signed here, so a FreeType bitmap stored bottom-up, with a negative pitch,
    // is stepped through correctly as well.
    const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    // Source row y from the top goes to row rows - 1 - y: with 12 rows, the top row lands at index
    // 11.
    GLubyte* target = rows.data() + static_cast<size_t>(bitmap.rows - 1 - y) * rowBytes;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      // A mono bitmap packs 8 pixels per byte, the first in the high bit: pixel 9 is bit 6 of byte
      // 1. Other modes hold one coverage byte per pixel and count as set from half coverage, 128,
      // on.
      const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (source[x / 8] >> (7 - x % 8)) & 1
                                                              : source[x] >= 128;
      if (on) target[x / 8] |= static_cast<GLubyte>(0x80 >> (x % 8));
    }
  }
  return rows;
}

// Every code gets a list, even one that cannot be drawn. Codes from 256 on get an empty list that
// neither draws nor moves the raster position.
void CompileBitmapGlyph(const GlyphFace& face, DWORD code, GLuint list) {
  glNewList(list, GL_COMPILE);
  if (code < 256) {
    const float advance = static_cast<float>(face.Info().advances[code]);
    FT_Face ft = face.Face();
    if (FT_Load_Glyph(ft, face.Info().glyphs[code], FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0) {
      const FT_Bitmap& bitmap = ft->glyph->bitmap;
      const std::vector<GLubyte> rows = BitmapRows(bitmap);
      // The raster position is the pen on the baseline. With bitmap_left 1, rows 12 and bitmap_top
      // 10, the origin is (-1, 2): the bitmap starts one pixel right of the pen, and its two rows
      // below the baseline hang beneath it. The raster position then advances by the GDI advance.
      glBitmap(static_cast<GLsizei>(bitmap.width), static_cast<GLsizei>(bitmap.rows),
               static_cast<float>(-ft->glyph->bitmap_left),
               static_cast<float>(static_cast<int>(bitmap.rows) - ft->glyph->bitmap_top), advance,
               0.0f, rows.empty() ? nullptr : rows.data());
    } else {
      // A glyph that fails to load still advances, so the glyphs after it keep their places.
      glBitmap(0, 0, 0.0f, 0.0f, advance, 0.0f, nullptr);
    }
  }
  glEndList();
}

// ---- Outlines -----------------------------------------------------------------------------

using Contour = std::vector<std::array<double, 2>>;

// Flattens the glyph outline, in em units, so that no chord strays further than the deviation
// from its curve.
class Flattener {
 public:
  // The scale turns font units into ems; the deviation is given in ems too.
  Flattener(double scale, double deviation) : m_scale(scale), m_deviation(deviation) {}

  // The capture-less lambdas convert to the function pointers FreeType wants and call back into
  // this object through self. The zeroed shift and delta pass coordinates on unchanged. The
  // contours are moved out, so each Flattener serves one outline.
  std::vector<Contour> Flatten(FT_Outline* outline) {
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* self) {
      return static_cast<Flattener*>(self)->MoveTo(*to);
    };
    funcs.line_to = [](const FT_Vector* to, void* self) {
      return static_cast<Flattener*>(self)->LineTo(*to);
    };
    funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* self) {
      return static_cast<Flattener*>(self)->ConicTo(*control, *to);
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
      return static_cast<Flattener*>(self)->CubicTo(*c1, *c2, *to);
    };
    FT_Outline_Decompose(outline, &funcs, this);
    // MoveTo trims only a contour that another follows, so the last contour is trimmed here.
    DropClosingPoint();
    return std::move(m_contours);
  }

 private:
  using Point = std::array<double, 2>;

  Point Scaled(const FT_Vector& v) const { return {v.x * m_scale, v.y * m_scale}; }

  int MoveTo(const FT_Vector& to) {
    DropClosingPoint();
    m_contours.emplace_back();
    m_contours.back().push_back(Scaled(to));
    return 0;
  }
  int LineTo(const FT_Vector& to) {
    m_contours.back().push_back(Scaled(to));
    return 0;
  }
  // With n chords, a curve strays from them by about bulge / n². So n = ceil(sqrt(bulge /
  // deviation)), kept within 1 to 64. A bulge of 0.05 em at a deviation of 0.001 gives ceil(7.07)
  // = 8 chords.
  int Segments(double bulge) const {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(bulge / m_deviation))), 1, 64);
  }
  int ConicTo(const FT_Vector& control, const FT_Vector& to) {
    const Point p0 = m_contours.back().back(), p1 = Scaled(control), p2 = Scaled(to);
    // A quadratic strays from its chord by a quarter of its second difference, |p0 - 2 p1 + p2| /
    // 4.
    const double bulge = std::hypot(p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]) / 4;
    const int n = Segments(bulge);
    // The points start at t = 1/n, since p0 is already the contour's last point. At t = 1, u is 0,
    // so the chords end exactly on p2.
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      m_contours.back().push_back({u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                                   u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]});
    }
    return 0;
  }
  int CubicTo(const FT_Vector& c1, const FT_Vector& c2, const FT_Vector& to) {
    const Point p0 = m_contours.back().back(), p1 = Scaled(c1), p2 = Scaled(c2), p3 = Scaled(to);
    // Three quarters of the larger second difference bounds how far a cubic strays from its chord.
    const double bulge = 0.75 * std::max(std::hypot(p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]),
                                         std::hypot(p1[0] - 2 * p2[0] + p3[0], p1[1] - 2 * p2[1] + p3[1]));
    const int n = Segments(bulge);
    for (int i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
      m_contours.back().push_back({a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                                   a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]});
    }
    return 0;
  }
  // The decomposer returns to a contour's start; a loop and the tessellator close it anyway.
  void DropClosingPoint() {
    // The comparison is exact, and a contour of one point is left as it is.
    if (m_contours.empty() || m_contours.back().size() < 2) return;
    Contour& contour = m_contours.back();
    if (contour.front() == contour.back()) contour.pop_back();
  }

  double m_scale;
  double m_deviation;
  std::vector<Contour> m_contours;
};

// The tessellator keeps pointers to vertex data until the polygon ends, and the combine callback
// appends while those pointers are live. push_back on a deque leaves the earlier elements where
// they are.
struct TessState {
  std::deque<std::array<GLdouble, 3>> vertices;
  bool failed = false;
};

void CALLBACK_Begin(GLenum mode) { glBegin(mode); }
void CALLBACK_End() { glEnd(); }
void CALLBACK_Vertex(void* vertex) { glVertex3dv(static_cast<const GLdouble*>(vertex)); }
void CALLBACK_EdgeFlag(GLboolean flag) { glEdgeFlag(flag); }
// Edges that cross get a new vertex. It is stored in the state, and its address becomes the data
// later handed to CALLBACK_Vertex. The weights and neighbour data go unused, since a vertex
// carries only a position.
void CALLBACK_Combine(const GLdouble coords[3], void*[4], const GLfloat[4], void** out, void* data) {
  auto* state = static_cast<TessState*>(data);
  state->vertices.push_back({coords[0], coords[1], coords[2]});
  *out = state->vertices.back().data();
}
// Any tessellator error marks the glyph as failed. The list may still hold whatever was emitted
// before the error.
void CALLBACK_Error(GLenum, void* data) { static_cast<TessState*>(data)->failed = true; }

// Filled glyphs face +z. An edge-flag callback makes the tessellator emit separate triangles
// only: lists holding strips or fans crash Mesa when replayed for picking.
bool TessellateFilled(const std::vector<Contour>& contours) {
  // This runs inside glNewList, so the glBegin, glVertex and glEnd that the callbacks issue are
  // recorded into the glyph's list.
  GLUtesselator* tess = gluNewTess();
  if (tess == nullptr) return false;
  using Callback = void (*)();
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(CALLBACK_Begin));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<Callback>(CALLBACK_End));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<Callback>(CALLBACK_Vertex));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(CALLBACK_EdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(CALLBACK_Combine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(CALLBACK_Error));
  // TrueType fills by the non-zero rule.
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
  gluTessNormal(tess, 0.0, 0.0, 1.0);
  TessState state;
  // Every vertex is copied before the first gluTessVertex, so the addresses passed below point
  // into the deque.
  for (const Contour& contour : contours)
    for (const auto& p : contour) state.vertices.push_back({p[0], p[1], 0.0});
  glNormal3f(0.0f, 0.0f, 1.0f);
  gluTessBeginPolygon(tess, &state);
  size_t next = 0;
  for (const Contour& contour : contours) {
    gluTessBeginContour(tess);
    // next walks the deque in the same order it was filled above.
    for (size_t i = 0; i < contour.size(); ++i, ++next)
      gluTessVertex(tess, state.vertices[next].data(), state.vertices[next].data());
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  return !state.failed;
}

// Every format other than WGL_FONT_POLYGONS draws each contour as a closed loop.
void DrawLines(const std::vector<Contour>& contours) {
  for (const Contour& contour : contours) {
    glBegin(GL_LINE_LOOP);
    for (const auto& p : contour) glVertex3d(p[0], p[1], 0.0);
    glEnd();
  }
}

// Metrics are in ems: the advance, the black box, and the box's upper-left corner as the origin. A
// code from 256 on, or a glyph that fails to load, gets zero metrics. The result is false only
// when tessellation failed.
bool CompileOutlineGlyph(const GlyphFace& face, DWORD code, GLuint list, double deviation,
                         int format, GLYPHMETRICSFLOAT* metrics) {
  GLYPHMETRICSFLOAT glyphMetrics{};
  std::vector<Contour> contours;
  FT_Face ft = face.Face();
  // FT_LOAD_NO_SCALE yields font units: at 2048 units per em, an advance of 1126 becomes 0.55 em.
  // A face reporting 0 units per em is taken as 2048.
  const double scale = 1.0 / (ft->units_per_EM != 0 ? ft->units_per_EM : 2048);
  if (code < 256 &&
      FT_Load_Glyph(ft, face.Info().glyphs[code], FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0) {
    FT_GlyphSlot slot = ft->glyph;
    glyphMetrics.gmfCellIncX = static_cast<float>(slot->advance.x * scale);
    // A glyph without an outline, or with no points (a space, say), keeps its advance but gets no
    // contours.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points > 0) {
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      glyphMetrics.gmfBlackBoxX = static_cast<float>((box.xMax - box.xMin) * scale);
      glyphMetrics.gmfBlackBoxY = static_cast<float>((box.yMax - box.yMin) * scale);
      glyphMetrics.gmfptGlyphOrigin = {static_cast<float>(box.xMin * scale),
                                       static_cast<float>(box.yMax * scale)};
      contours = Flattener(scale, deviation).Flatten(&slot->outline);
    }
  }
  if (metrics != nullptr) *metrics = glyphMetrics;
  glNewList(list, GL_COMPILE);
  bool ok = true;
  if (format == WGL_FONT_POLYGONS)
    ok = contours.empty() || TessellateFilled(contours);
  else
    DrawLines(contours);
  // Moving the modelview origin by the advance at the end of each list places glyphs side by side
  // when their lists are called in a row. gmfCellIncY stays 0.
  glTranslatef(glyphMetrics.gmfCellIncX, glyphMetrics.gmfCellIncY, 0.0f);
  glEndList();
  return ok;
}

}  // namespace

BOOL wglUseFontBitmaps(HDC dc, DWORD first, DWORD count, DWORD listBase) {
  if (!ReadyFor(dc, count)) return FALSE;
  GlyphFace face(dc);
  if (face.Face() == nullptr) return FALSE;
  // At 72 dpi a point equals a pixel, so the 26.6 sizes are pixels times 64: an em of 16 pixels
  // gives 1024.
  FT_Set_Char_Size(face.Face(), static_cast<FT_F26Dot6>(std::lround(face.Info().widthPixels * 64)),
                   static_cast<FT_F26Dot6>(std::lround(face.Info().emPixels * 64)), 72, 72);
  // glBitmap unpacks its data when the list is compiled. So these tight, high-bit-first settings
  // matter only while compiling, and the caller's settings come back afterwards.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
  for (DWORD i = 0; i < count; ++i) CompileBitmapGlyph(face, first + i, listBase + i);
  glPopClientAttrib();
  return TRUE;
}

BOOL wglUseFontOutlines(HDC dc, DWORD first, DWORD count, DWORD listBase, FLOAT deviation,
                        FLOAT extrusion, int format, LPGLYPHMETRICSFLOAT metrics) {
  if (!ReadyFor(dc, count)) return FALSE;
  if (extrusion != 0.0f) {
    static bool logged = false;
    if (!logged) std::fprintf(stderr, "FIXME: wglUseFontOutlines: extruded glyphs\n");
    logged = true;
    return FALSE;
  }
  GlyphFace face(dc);
  if (face.Face() == nullptr) return FALSE;
  // A deviation of 0 would split curves without end; a thousandth of an em is finer than a
  // screen shows.
  const double tolerance = deviation > 0.0f ? deviation : 0.001;
  bool ok = true;
  // The call comes before && ok, so every glyph is compiled even after one fails.
  for (DWORD i = 0; i < count; ++i) {
    ok = CompileOutlineGlyph(face, first + i, listBase + i, tolerance, format,
                             metrics != nullptr ? metrics + i : nullptr) &&
         ok;
  }
  return ok ? TRUE : FALSE;
}
