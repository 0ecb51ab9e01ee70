// GdiFlush, and what lets other libraries produce pixels GDI reads: a library drawing into a
// memory DC behind GDI's back (the rendering contexts) hands its pixels over at a flush; a DC
// whose pixels are made on demand (the screen) is refreshed before a blit reads from it.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

// Makes pending drawing visible in the bitmaps it goes to, DIB sections included: a program
// reading a DIB section's bits after drawing calls this first.
VEX_EXPORT BOOL GdiFlush();
using GdiFlushCallback = void (*)();
VEX_EXPORT void GdiAddFlushCallback(GdiFlushCallback callback);

// refresh is called with dc before each blit reads dc's pixels; NULL forgets dc. The entry goes
// with the DC when it is deleted.
using PixelSourceRefresh = void (*)(HDC dc);
VEX_EXPORT void GdiSetPixelSource(HDC dc, PixelSourceRefresh refresh);
