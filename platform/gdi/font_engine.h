// The font engine: LOGFONT to a face through fontconfig, metrics and advances through FreeType.
// Measuring and drawing both take their numbers from here, so a measured text fits where it is
// drawn.
#pragma once

#include <string>

#include "platform/gdi/device.h"

namespace gdi {

// One font at one size. Advances and glyph indices per Windows-1252 byte.
struct FontInstance {
  FontMetrics metrics;
  int advances[256] = {};
  unsigned glyphs[256] = {};
  double emPixels = 0;     // vertical size of the em square
  double widthPixels = 0;  // horizontal size (differs when lfWidth is set)
  std::string file;        // the face's file and index, for the renderer
  int faceIndex = 0;
  bool symbol = false;
};

// Cached for the life of the process; never null (a missing font gives a font of zero metrics
// that still measures every character with a fallback width).
const FontInstance& GetFontInstance(const LOGFONT& font);

}  // namespace gdi
