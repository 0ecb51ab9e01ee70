// Packed DIBs in movable global blocks (header, colour table, pixels): the sizes and places of
// their parts, for the image export of the 3D control. Headers of 40 bytes and of the older
// 12-byte form are both understood.
#pragma once

#include "platform/base/global_memory.h"
#include "platform/gdi/gdi.h"

#define WIDTHBYTES(bits) ((((bits) + 31) / 32) * 4)

// The colour-table entries: the header's used-colour count or, when 0, 2, 16 or 256 by the bit
// count; none for more than 8 bits.
WORD DIBNumColors(const BYTE* dib);
// The colour table's size in bytes.
WORD PaletteSize(const BYTE* dib);
DWORD DIBWidth(const BYTE* dib);
DWORD DIBHeight(const BYTE* dib);
// Where the pixels start: after the header and the colour table.
BYTE* FindDIBBits(BYTE* dib);
// A 40-byte header for width x height at bits per pixel, rounded up to 1, 4, 8 or 24.
void InitBitmapInfoHeader(BITMAPINFOHEADER* header, DWORD width, DWORD height, int bits);
// A new movable block with the same bytes, or NULL.
HGLOBAL CopyHandle(HGLOBAL source);
