// Logical palettes: CreatePalette, SelectPalette, RealizePalette, GetSystemPaletteEntries. The
// screen is true colour, so there is no system palette and realising maps nothing.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
using LPPALETTEENTRY = PALETTEENTRY*;

struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
using LPLOGPALETTE = LOGPALETTE*;

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
#define DEFAULT_PALETTE 15

VEX_EXPORT HPALETTE CreatePalette(const LOGPALETTE* palette);
// The palette selected before, the default palette at first; NULL for a bad DC or palette.
VEX_EXPORT HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// The number of entries mapped into the system palette: always 0 on a true-colour screen.
VEX_EXPORT UINT RealizePalette(HDC dc);
// 0 on a device without a palette, as Windows answers on a true-colour screen.
VEX_EXPORT UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries);
