// Internal, for the OpenGL stand-in: the face file and glyphs a LOGFONT resolves to, so that
// glyphs built for OpenGL come from the same face, size and advances as GDI text does.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"

struct GdiFontFace {
  std::string file;  // empty when no face was found
  int faceIndex = 0;
  unsigned glyphs[256] = {};  // glyph index per Windows-1252 byte
  int advances[256] = {};     // in pixels
  double emPixels = 0;        // vertical size of the em square
  double widthPixels = 0;     // horizontal size
};

// FALSE when the font resolves to no face file.
VEX_EXPORT BOOL GdiGetFontFace(const LOGFONT& font, GdiFontFace* face);
