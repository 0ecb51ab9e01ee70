// Picture files through FreeImage.
#include "platform/gdi/image_codec.h"

#include <FreeImage.h>

#include "platform/base/export.h"

namespace gdi {

namespace {

// A function-local static of this type starts FreeImage on the first decode, and C++ runs its
// destructor at program exit, which shuts the library down.
struct Library {
  Library() { FreeImage_Initialise(FALSE); }
  ~Library() { FreeImage_DeInitialise(); }
};

}  // namespace

}  // namespace gdi

// Declared in surface.h, whose Windows types would clash with the library's own here.
VEX_EXPORT void GdiInitialiseImageLibrary(int loadLocalPluginsOnly) {
  // Passes the caller's flag straight through. DecodeImageFile makes its own initialise call
  // through its static Library on its first run, whether or not this was called.
  FreeImage_Initialise(loadLocalPluginsOnly);
}

namespace gdi {

bool DecodeImageFile(const std::string& linuxPath, std::vector<uint32_t>& pixels, int& outWidth,
                     int& outHeight) {
  // Built on the first call only, so the library is started before the first file query. Later
  // calls skip it.
  static Library library;
  FREE_IMAGE_FORMAT format = FreeImage_GetFileType(linuxPath.c_str(), 0);
  // The file's contents are tried first and its name only as a fallback. For example, a file with
  // an unrecognised header but a .png name is still tried as PNG.
  if (format == FIF_UNKNOWN) format = FreeImage_GetFIFFromFilename(linuxPath.c_str());
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return false;
  FIBITMAP* image = FreeImage_Load(format, linuxPath.c_str(), 0);
  if (!image) return false;
  // Any source depth becomes 4 bytes per pixel, so the loop below can step by 4. The loaded
  // original is freed whether or not the conversion worked.
  FIBITMAP* rgb = FreeImage_ConvertTo32Bits(image);
  FreeImage_Unload(image);
  if (!rgb) return false;
  outWidth = static_cast<int>(FreeImage_GetWidth(rgb));
  outHeight = static_cast<int>(FreeImage_GetHeight(rgb));
  pixels.assign(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight), 0);
  // FreeImage keeps rows bottom-up.
  for (int y = 0; y < outHeight; ++y) {
    // Output row y reads scanline height-1-y. With a height of 3, output row 0 reads scanline 2
    // and row 2 reads scanline 0.
    const BYTE* row = FreeImage_GetScanLine(rgb, outHeight - 1 - y);
    for (int x = 0; x < outWidth; ++x) {
      const BYTE* p = row + 4 * x;
      // Packs the pixel as 0x00RRGGBB and drops alpha. The FI_RGBA_ constants give each channel's
      // byte position within the library's pixel layout.
      pixels[static_cast<size_t>(y) * static_cast<size_t>(outWidth) + static_cast<size_t>(x)] =
          (static_cast<uint32_t>(p[FI_RGBA_RED]) << 16) | (static_cast<uint32_t>(p[FI_RGBA_GREEN]) << 8) |
          p[FI_RGBA_BLUE];
    }
  }
  FreeImage_Unload(rgb);
  return true;
}

}  // namespace gdi
