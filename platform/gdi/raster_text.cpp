// The raster back end's text: glyphs of the context's font through Cairo and FreeType, with
// the background band, underline and strike-out.
#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/font_engine.h"
#include "platform/gdi/raster_device.h"

namespace gdi {

namespace {

// Caches one Cairo font face per pair of font file and face index, built from a fontconfig pattern
// that names both. The map is never destroyed, so a returned face stays valid until the process
// ends and repeated TextOut calls reuse it.
cairo_font_face_t* FontFace(const FontInstance& font) {
  static auto* faces = new std::map<std::pair<std::string, int>, cairo_font_face_t*>;
  auto key = std::make_pair(font.file, font.faceIndex);
  auto it = faces->find(key);
  if (it != faces->end()) return it->second;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(font.file.c_str()));
  FcPatternAddInteger(pattern, FC_INDEX, font.faceIndex);
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(pattern);
  FcPatternDestroy(pattern);
  (*faces)[key] = face;
  return face;
}
}  // namespace

// Fills the ETO_OPAQUE rectangle first, then sets up clipping and the transform. After that it
// draws the background band, the glyphs, the underline and the strike-out. It returns FALSE when
// Begin fails and otherwise End's result; advances needs one entry per byte of text.
BOOL RasterDevice::TextOut(DeviceContext& dc, int x, int y, UINT options, const RECT* rect,
                           std::string_view text, const std::vector<int>& advances, bool) {
  if (!Begin(dc)) return FALSE;
  const LOGFONT& log = dc.Font().log;
  const FontInstance& font = GetFontInstance(log);
  TextPlacement place = PlaceText(dc, advances);
  const Affine& a = dc.state.outer;
  PrepareCairo(dc, m_cr);
  // This fill runs before the ETO_CLIPPED clip and before the reach test, so it is drawn even when
  // the text itself is dropped.
  if (rect && (options & ETO_OPAQUE)) {
    RECT r = dc.ToDevice(*rect);
    RectangleWithin(dc, m_cr, r.left, r.top, r.right, r.bottom);
    SetColor(m_cr, dc.state.bkColor);
    cairo_fill(m_cr);
  }
  POINT origin = dc.ToDevice(POINT{x, y});
  // A text placed past reach is far outside the clip; along the text, glyphs and lines past
  // reach are left out.
  if (!ReachBox(dc).Holds(Vertex{double(origin.x), double(origin.y)})) return End(dc);
  // Dividing by the largest scale keeps scaled coordinates within kReach; for example sx = 4 gives
  // kReach / 4, while scales below 1 leave kReach unchanged.
  const double reach = kReach / std::max({1.0, std::abs(a.sx), std::abs(a.sy)});
  auto near = [&](double v) { return std::clamp(v, -reach, reach); };
  // Both edges are clamped before the width is taken, so a band is cut at reach. With reach 1000,
  // a band from 900 of width 300 becomes 900 to 1000.
  auto band = [&](double left, double top, double width, double height) {
    cairo_rectangle(m_cr, near(left), near(top), near(left + width) - near(left),
                    near(top + height) - near(top));
  };
  // The clip, translation and rotation are undone by the cairo_restore at the end.
  cairo_save(m_cr);
  if (rect && (options & ETO_CLIPPED)) {
    RECT r = dc.ToDevice(*rect);
    RectangleWithin(dc, m_cr, r.left, r.top, r.right, r.bottom);
    cairo_clip(m_cr);
  }
  cairo_translate(m_cr, origin.x, origin.y);
  // lfEscapement is in tenths of a degree, and it is negated on the y-down device, so 900 gives
  // -π/2 and the text runs upward.
  cairo_rotate(m_cr, -(log.lfEscapement / 10.0) * kPi / 180.0);
  // Alignment moves the first base-line point relative to the reference point.
  double left = 0;
  // TA_LEFT is 0 and leaves left at 0; a width of 120 gives -60 with TA_CENTER and -120 with
  // TA_RIGHT.
  UINT horizontal = dc.state.textAlign & (TA_CENTER | TA_RIGHT);
  if (horizontal == TA_CENTER)
    left = -place.width / 2.0;
  else if (horizontal == TA_RIGHT)
    left = -place.width;
  // The default TA_TOP puts the baseline one ascent below the reference point. TA_BASELINE is
  // tested first with its full mask because it shares the TA_BOTTOM bit.
  double base = place.metrics.ascent;
  if ((dc.state.textAlign & TA_BASELINE) == TA_BASELINE)
    base = 0;
  else if (dc.state.textAlign & TA_BOTTOM)
    base = -place.metrics.descent;
  // The band covers the text cell only when ETO_OPAQUE has not already painted the background.
  if (dc.state.bkMode == OPAQUE && !(options & ETO_OPAQUE)) {
    band(left, base - place.metrics.ascent, place.width, place.metrics.height);
    SetColor(m_cr, dc.state.bkColor);
    cairo_fill(m_cr);
  }
  std::vector<cairo_glyph_t> glyphs;
  double pen = left;
  for (size_t i = 0; i < text.size(); ++i) {
    // A glyph past reach is skipped, but the pen still advances, so later glyphs keep their
    // places.
    if (std::abs(pen) <= reach && std::abs(base) <= reach)
      glyphs.push_back(cairo_glyph_t{font.glyphs[static_cast<unsigned char>(text[i])], pen, base});
    pen += advances[i];
  }
  // Glyphs larger than any page (a hostile metafile's font) are left out: Cairo cannot make
  // them and loses memory trying.
  const double em =
      std::max(font.emPixels, font.widthPixels) * std::max(std::abs(a.sx), std::abs(a.sy));
  // An empty font file or an oversized em draws no glyphs, but the underline and strike-out below
  // are still drawn.
  if (!font.file.empty() && em <= kLargestGlyph) {
    cairo_set_font_face(m_cr, FontFace(font));
    cairo_matrix_t size;
    // X is scaled by widthPixels and y by emPixels, so a font with a set width is stretched
    // horizontally.
    cairo_matrix_init_scale(&size, font.widthPixels, font.emPixels);
    cairo_set_font_matrix(m_cr, &size);
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_cr, fontOptions);
    cairo_font_options_destroy(fontOptions);
    SetColor(m_cr, dc.state.textColor);
    cairo_show_glyphs(m_cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }
  // The colour is set again because, when the glyphs were skipped, the last colour set may still
  // be bkColor.
  SetColor(m_cr, dc.state.textColor);
  if (log.lfUnderline) {
    // The underline sits underlinePosition below the baseline and the strike-out strikeoutPosition
    // above it, both underlineThickness thick.
    band(left, base + place.metrics.underlinePosition, place.width,
         place.metrics.underlineThickness);
    cairo_fill(m_cr);
  }
  if (log.lfStrikeOut) {
    band(left, base - place.metrics.strikeoutPosition, place.width,
         place.metrics.underlineThickness);
    cairo_fill(m_cr);
  }
  cairo_restore(m_cr);
  return End(dc);
}

}  // namespace gdi
