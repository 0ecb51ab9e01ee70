// CreatePalette, SelectPalette, RealizePalette, GetSystemPaletteEntries.
#include <map>

#include "platform/gdi/device.h"
#include "platform/gdi/surface.h"

namespace gdi {
namespace {

// Maps each DC to the palette last selected into it. It is kept apart from the DC state.
std::map<HDC, HPALETTE>& Selected() {
  static std::map<HDC, HPALETTE> selected;
  return selected;
}

// Called when a DC is deleted, so the map drops entries for DCs that no longer exist.
void ForgetDC(HDC dc) { Selected().erase(dc); }

// The twenty static colours of the default palette.
HPALETTE DefaultPalette() {
  // Built once, on first use. The stock flag means DeleteObject never removes it.
  static HPALETTE palette = [] {
    static const PALETTEENTRY colours[20] = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
        {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
        {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0}};
    auto object = std::make_unique<PaletteObject>();
    object->entries.assign(colours, colours + 20);
    object->stock = true;
    return static_cast<HPALETTE>(AddObject(std::move(object)));
  }();
  return palette;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  // Needs version 0x300 and at least one entry.
  if (palette == nullptr || palette->palNumEntries == 0 || palette->palVersion != 0x300) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_unique<PaletteObject>();
  // Reads palNumEntries entries from the caller's array, which runs past the single element the
  // struct declares.
  object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return static_cast<HPALETTE>(AddObject(std::move(object)));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  if (FindDC(dc) == nullptr || Find<PaletteObject>(palette, Kind::Palette) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Registers ForgetDC once, on the first SelectPalette that passes the handle checks.
  static const bool watching = (GdiAddDcDeletedCallback(&ForgetDC), true);
  (void)watching;
  HPALETTE& slot = Selected()[dc];
  // The first selection on a DC returns the default palette.
  const HPALETTE previous = slot != nullptr ? slot : DefaultPalette();
  slot = palette;
  return previous;
}

// Any known DC gets 0. An unknown one gets GDI_ERROR.
UINT RealizePalette(HDC dc) {
  if (FindDC(dc) == nullptr) return GDI_ERROR;
  return 0;
}

UINT GetSystemPaletteEntries(HDC dc, UINT, UINT, LPPALETTEENTRY) {
  // Returns 0 in every case. The error code is set only for an unknown DC.
  if (FindDC(dc) == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}
