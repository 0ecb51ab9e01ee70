// Fonts: CreateFont, CreateFontIndirect.
#include <cstring>

#include "platform/gdi/gdi_private.h"

using namespace gdi;

// A null LOGFONT gives no font. The whole structure is copied, then the last face-name byte is
// forced to NUL, so a name that filled all 32 bytes still ends inside the array.
HFONT CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return nullptr;
  auto font = std::make_unique<FontObject>();
  font->log = *logFont;
  font->log.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(AddObject(std::move(font)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCTSTR faceName) {
  // Zero-initialised, so a null faceName leaves an empty name, and strncpy's copy of at most 31
  // bytes keeps the final NUL.
  LOGFONT log{};
  log.lfHeight = height;
  log.lfWidth = width;
  log.lfEscapement = escapement;
  log.lfOrientation = orientation;
  log.lfWeight = weight;
  // Each DWORD keeps only its low byte: an italic of 0x100 becomes 0.
  log.lfItalic = static_cast<BYTE>(italic);
  log.lfUnderline = static_cast<BYTE>(underline);
  log.lfStrikeOut = static_cast<BYTE>(strikeOut);
  log.lfCharSet = static_cast<BYTE>(charSet);
  log.lfOutPrecision = static_cast<BYTE>(outPrecision);
  log.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  log.lfQuality = static_cast<BYTE>(quality);
  log.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) std::strncpy(log.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&log);
}
