// What a window system and the tests need beyond the Windows calls: device contexts over a
// surface someone else owns, the presenter's screen size, PNG output and the place bitmap
// resources are looked up.
#pragma once

#include <functional>
#include <string>

#include "platform/gdi/gdi.h"

// A device context drawing into `surface` (a bitmap the caller keeps, for instance a top-level
// window's back buffer): logical (0,0) lands on surface pixel `origin`, and nothing is drawn
// outside `visible` (surface pixels; NULL for the whole surface). The window system makes one
// per window DC and releases it with DeleteDC; the surface is not selected, so it stays
// deletable by its owner once its DCs are gone.
VEX_EXPORT HDC CreateSurfaceDC(HBITMAP surface, POINT origin, const RECT* visible);
// Points a DC made by CreateSurfaceDC at another surface, for a window system that replaces a
// back buffer while DCs of it are still out: the DC keeps its origin, its visible rectangle and
// its objects, and draws into the new surface from now on (within it). FALSE when dc is no
// surface DC or surface no bitmap.
VEX_EXPORT BOOL RetargetSurfaceDC(HDC dc, HBITMAP surface);

// Called with each DC as DeleteDC lets go of it, so that a library keeping state per DC (the
// rendering contexts' buffers) drops it before the handle can be handed out again.
using DcDeletedCallback = void (*)(HDC dc);
VEX_EXPORT void GdiAddDcDeletedCallback(DcDeletedCallback callback);

// Initialises the picture-file library for a module that converts pictures through it; each
// call counts, as the library counts them.
VEX_EXPORT void GdiInitialiseImageLibrary(BOOL loadLocalPluginsOnly);

// The screen the presenter shows (HORZRES, VERTRES, the reference device of metafiles).
VEX_EXPORT void GdiSetScreenSize(int width, int height);
VEX_EXPORT SIZE GdiGetScreenSize();

// Writes the bitmap, or the bitmap a memory or surface DC draws into, as a PNG file (inside
// path form). FALSE when the file cannot be written or the DC has no pixels.
VEX_EXPORT BOOL GdiSaveBitmapAsPng(HBITMAP bitmap, LPCTSTR path);
VEX_EXPORT BOOL GdiSaveDCAsPng(HDC dc, LPCTSTR path);

// The Linux folder holding a module's bitmap resources. The default: for a NULL instance the
// folder "<program>.res" beside the program; otherwise "<module>.res" beside the shared object
// that contains the address `instance`. The window and module stand-ins may replace it.
using ResourceFolderLocator = std::function<std::string(HINSTANCE instance)>;
VEX_EXPORT void GdiSetResourceFolderLocator(ResourceFolderLocator locator);
VEX_EXPORT std::string GdiResourceFolder(HINSTANCE instance);

// A module's icon or cursor: "<folder>/<id>.ico" or "<name>.ico" (".cur" for cursors) in
// GdiResourceFolder(instance). Of the pictures in the file, the one nearest 32 x 32 with the
// most colours. NULL when there is no such file or it cannot be read. The handle is shared:
// every load of one file gives the same handle, and destroying it leaves it alive.
VEX_EXPORT HICON GdiLoadIconResource(HINSTANCE instance, LPCTSTR name, BOOL cursor);
