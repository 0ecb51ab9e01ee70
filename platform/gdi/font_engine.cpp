// The font engine behind CreateFont's fonts: fontconfig picks the face, FreeType reads its
// metrics. The faces Windows programs ask for by name map to their metric-compatible twins.
#include "platform/gdi/font_engine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/gdi/font_face.h"

namespace gdi {

namespace {

// Goes through unsigned char because std::tolower on a negative char, such as an upper-half
// Windows-1252 byte, is undefined.
std::string Lower(const char* text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// The families fontconfig is asked for. Dialog faces and unknown names go to the default sans
// face; "Symbol" needs a face with Greek letters, since its letters are Greek.
std::string FamilyFor(const LOGFONT& font) {
  // Keys are lower case and matched against the lowered name, so "ARIAL" and "Arial" both map; an
  // empty face name takes the "" entry.
  static const std::map<std::string, std::string> families = {
      {"arial", "Liberation Sans"},        {"helvetica", "Liberation Sans"},
      {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},
      {"courier new", "Liberation Mono"},  {"courier", "Liberation Mono"},
      {"symbol", "DejaVu Sans"},           {"ms shell dlg", "sans-serif"},
      {"ms shell dlg 2", "sans-serif"},    {"tahoma", "sans-serif"},
      {"ms sans serif", "sans-serif"},     {"system", "sans-serif"},
      {"", "sans-serif"}};
  auto it = families.find(Lower(font.lfFaceName));
  if (it != families.end()) return it->second;
  // Names outside the table go to fontconfig as written; Face adds sans-serif after them as a
  // fallback.
  return font.lfFaceName;
}

// One fontconfig match; face stays null when nothing matched or FreeType could not open the file.
struct FaceFile {
  std::string file;
  int index = 0;
  FT_Face face = nullptr;
};

class Engine {
 public:
  // A failed FreeType init leaves m_library null, so every face stays null and Build sizes fonts
  // from lfHeight alone.
  Engine() {
    FcInit();
    if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
  }

  // The key holds the resolved family, not the name asked for, so "Arial" and "Helvetica" share
  // one instance; underline, charset and the other LOGFONT fields do not split it. A weight of 0
  // or less counts as FW_NORMAL.
  const FontInstance& Get(const LOGFONT& font) {
    int weight = font.lfWeight <= 0 ? FW_NORMAL : font.lfWeight;
    bool symbol = IsSymbolFace(font);
    auto key = std::make_tuple(FamilyFor(font), weight, font.lfItalic != 0, font.lfHeight,
                               font.lfWidth);
    auto it = m_instances.find(key);
    if (it != m_instances.end()) return it->second;
    // Inserted before Build fills it; std::map never moves its entries, so the returned reference
    // stays valid as more fonts are added.
    FontInstance& instance = m_instances[key];
    instance.symbol = symbol;
    Build(instance, Face(std::get<0>(key), weight, font.lfItalic != 0), font);
    return instance;
  }

 private:
  // Shared by every size of one face. A failed match is cached too, as an empty entry, so it is
  // not retried.
  const FaceFile& Face(const std::string& family, int weight, bool italic) {
    auto key = std::make_tuple(family, weight, italic);
    auto it = m_faces.find(key);
    if (it != m_faces.end()) return it->second;
    FaceFile& result = m_faces[key];
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    // Clamped first so an out-of-range weight such as 1200 converts as 1000.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    FcPatternDestroy(pattern);
    if (!match) return result;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      result.file = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      result.index = index;
      if (m_library && FT_New_Face(m_library, result.file.c_str(), index, &result.face) != 0)
        result.face = nullptr;
    }
    FcPatternDestroy(match);
    return result;
  }

  // Font units to pixels, rounded: 1854 units at 12 ppem in a 2048-unit em is 10.86, so 11.
  static int Scale(double units, double ppem, double upem) {
    return static_cast<int>(std::lround(units * ppem / upem));
  }

  // Windows' TrueType mapping: a negative height is the em size, a positive one the cell
  // (win ascent + win descent); ascent and descent come from the OS/2 table.
  void Build(FontInstance& out, const FaceFile& faceFile, const LOGFONT& font) {
    out.file = faceFile.file;
    out.faceIndex = faceFile.index;
    FT_Face face = faceFile.face;
    // With no face a zero height becomes 16 and the rest follows from it: height and ascent 16,
    // average, maximum and every advance 8.
    if (!face) {
      int size = font.lfHeight == 0 ? 16 : std::abs(font.lfHeight);
      out.metrics.height = out.metrics.ascent = size;
      out.metrics.aveCharWidth = out.metrics.maxCharWidth = std::max(1, size / 2);
      std::fill(std::begin(out.advances), std::end(out.advances), out.metrics.aveCharWidth);
      return;
    }
    // A zero units_per_EM counts as 1000 so no division below is by zero.
    const double upem = face->units_per_EM ? face->units_per_EM : 1000;
    double winAscent = face->ascender, winDescent = -face->descender, avgWidth = upem / 2;
    double strikeout = upem * 0.25;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
      // The OS/2 win metrics replace FreeType's ascender and descender only when they sum above
      // zero.
      if (os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
      }
      if (os2->xAvgCharWidth > 0) avgWidth = os2->xAvgCharWidth;
      strikeout = os2->yStrikeoutPosition;
    }
    double ppem;
    // Height -12 gives a 12-pixel em; height 16 with win ascent 1854 and descent 434 in a
    // 2048-unit em gives 16 * 2048 / 2288 = 14.3, so 14; height 0 is taken as a 16-pixel cell.
    if (font.lfHeight < 0)
      ppem = -static_cast<double>(font.lfHeight);
    else if (font.lfHeight > 0)
      ppem = std::lround(font.lfHeight * upem / (winAscent + winDescent));
    else
      ppem = std::lround(16 * upem / (winAscent + winDescent));
    if (ppem < 1) ppem = 1;
    // A set lfWidth makes the average width that many pixels: width 8 with xAvgCharWidth 1024 in
    // 2048 units gives a 16-pixel horizontal em.
    double xppem = font.lfWidth > 0 ? font.lfWidth * upem / avgWidth : ppem;
    out.emPixels = ppem;
    out.widthPixels = xppem;

    FontMetrics& m = out.metrics;
    m.ascent = Scale(winAscent, ppem, upem);
    m.descent = Scale(winDescent, ppem, upem);
    m.height = m.ascent + m.descent;
    // The cell beyond the em: at 14 ppem the example above has ascent 13 and descent 3, leaving 2.
    m.internalLeading = m.height - static_cast<int>(std::lround(ppem));
    // Reduces to face->height, the line spacing; what it has beyond the win cell is external
    // leading, never below 0.
    double lineSpacing = face->ascender - face->descender + (face->height - (face->ascender - face->descender));
    m.externalLeading = std::max(0, Scale(lineSpacing - winAscent - winDescent, ppem, upem));
    m.aveCharWidth = Scale(avgWidth, xppem, upem);
    m.maxCharWidth = Scale(face->max_advance_width, xppem, upem);
    m.underlinePosition = std::max(1, Scale(-face->underline_position, ppem, upem));
    m.underlineThickness = std::max(1, Scale(face->underline_thickness, ppem, upem));
    m.strikeoutPosition = Scale(strikeout, ppem, upem);
    if (face->family_name) m.family = face->family_name;

    // Each byte 0 to 255 is mapped through ToCodePoints alone; a byte with no code point looks up
    // character 0, and a character the face lacks gets glyph 0, whose advance it then takes.
    char byte[2] = {0, 0};
    for (int c = 0; c < 256; ++c) {
      byte[0] = static_cast<char>(c);
      std::u32string code = ToCodePoints(std::string_view(byte, 1), out.symbol);
      FT_UInt glyph = FT_Get_Char_Index(face, code.empty() ? 0 : code[0]);
      FT_Fixed advance = 0;
      FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance);
      out.glyphs[c] = glyph;
      out.advances[c] = Scale(static_cast<double>(advance), xppem, upem);
    }
  }

  FT_Library m_library = nullptr;
  std::map<std::tuple<std::string, int, bool>, FaceFile> m_faces;
  std::map<std::tuple<std::string, int, bool, LONG, LONG>, FontInstance> m_instances;
};

Engine& TheEngine() {
  // Never deleted, so cached instances stay valid during static destruction.
  static Engine* engine = new Engine;
  return *engine;
}

class FontEngineMeasurer : public TextMeasurer {
 public:
  FontMetrics Metrics(const LOGFONT& font) override { return GetFontInstance(font).metrics; }
  // Per-byte widths from the 256-entry table with no kerning; advances is resized to the text's
  // length.
  void Advances(const LOGFONT& font, std::string_view text, std::vector<int>& advances) override {
    const FontInstance& instance = GetFontInstance(font);
    advances.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
      advances[i] = instance.advances[static_cast<unsigned char>(text[i])];
  }
};

}  // namespace

const FontInstance& GetFontInstance(const LOGFONT& font) { return TheEngine().Get(font); }

TextMeasurer& FontMeasurer() {
  static FontEngineMeasurer measurer;
  return measurer;
}

}  // namespace gdi

// Leaves face as it was when the font has no face file.
BOOL GdiGetFontFace(const LOGFONT& font, GdiFontFace* face) {
  if (face == nullptr) return FALSE;
  const gdi::FontInstance& instance = gdi::GetFontInstance(font);
  if (instance.file.empty()) return FALSE;
  face->file = instance.file;
  face->faceIndex = instance.faceIndex;
  std::copy(std::begin(instance.glyphs), std::end(instance.glyphs), face->glyphs);
  std::copy(std::begin(instance.advances), std::end(instance.advances), face->advances);
  face->emPixels = instance.emPixels;
  face->widthPixels = instance.widthPixels;
  return TRUE;
}
