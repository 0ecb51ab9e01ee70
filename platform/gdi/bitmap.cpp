// Bitmaps: CreateBitmap, CreateCompatibleBitmap, CreateDIBSection, GetDIBits, and the
// conversions between DIB layouts and the pixels the raster back end draws into.
#include <climits>
#include <cstring>

#include "platform/gdi/device.h"

namespace gdi {

namespace {

// Stores one uint32_t per pixel whatever bitsPerPixel is; the depth is only recorded. A 3 by 2
// bitmap gets 6 zero (black) pixels. AddObject takes ownership and yields the handle.
HBITMAP NewBitmap(int width, int height, int bitsPerPixel) {
  auto bitmap = std::make_unique<BitmapObject>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitsPerPixel = bitsPerPixel;
  bitmap->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return static_cast<HBITMAP>(AddObject(std::move(bitmap)));
}

// Caps each side at 32768, so width times height is at most 2^30 and the size_t products below
// stay small.
bool SaneSize(int width, int height) {
  return width > 0 && height > 0 && width <= 32768 && height <= 32768;
}

}  // namespace

// Converts a DIB into top-down 0x00RRGGBB pixels. available is the byte size of bits, or SIZE_MAX
// to skip the size check. Returns false for unknown formats or sizes, or for too few bytes.
bool DibToPixels(const BITMAPINFO* info, const void* bits, std::vector<uint32_t>& pixels, int& width, int& height,
                 size_t available) {
  if (!info || !bits) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  int bpp = h.biBitCount;
  bool known = (h.biCompression == BI_RGB && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32)) ||
               (h.biCompression == BI_BITFIELDS && bpp == 32);
  // The sign of the height says top-down; the most negative int has no size to go with it.
  if (!known || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT_MIN) return false;
  width = h.biWidth;
  height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (!SaneSize(width, height)) return false;
  int stride = DibStride(width, bpp);
  // Rejects input whose rows would run past the caller's buffer before any byte is read.
  if (available != SIZE_MAX && static_cast<size_t>(stride) * static_cast<size_t>(height) > available) return false;
  const auto* data = static_cast<const uint8_t*>(bits);
  const RGBQUAD* palette = info->bmiColors;
  // Palette length: biClrUsed when set, else 1 << bpp. A 4-bit DIB with biClrUsed 0 gets 16
  // entries.
  int paletteSize = bpp <= 8 ? (h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << bpp) : 0;
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    // A positive height means bottom-up storage, so output row 0 reads the last stored row.
    const uint8_t* row = data + static_cast<size_t>(h.biHeight < 0 ? y : height - 1 - y) * static_cast<size_t>(stride);
    uint32_t* out = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
    for (int x = 0; x < width; ++x) {
      if (bpp >= 24) {
        // 24-bit pixels use 3 bytes and 32-bit use 4; only the first three (blue, green, red) are
        // read. BI_BITFIELDS masks are not consulted.
        const uint8_t* p = row + x * (bpp / 8);
        out[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        continue;
      }
      // 4-bit pixels put the first pixel in the high nibble (x 0 shifts by 4, x 1 by 0); 1-bit
      // pixels start at the top bit.
      int index = bpp == 8 ? row[x] : bpp == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F : (row[x / 8] >> (7 - x % 8)) & 1;
      // An index past the palette length falls back to entry 0.
      if (index >= paletteSize) index = 0;
      const RGBQUAD& c = palette[index];
      out[x] = (static_cast<uint32_t>(c.rgbRed) << 16) | (static_cast<uint32_t>(c.rgbGreen) << 8) | c.rgbBlue;
    }
  }
  return true;
}

// stride is the source row pitch in pixels, not bytes. Output is bottom-up, so source row 0 is
// written last.
std::vector<uint8_t> PixelsToDib24(const uint32_t* pixels, int width, int height, int stride) {
  int rowBytes = DibStride(width, 24);
  std::vector<uint8_t> dib(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &dib[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(rowBytes)];
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)];
      row[3 * x] = static_cast<uint8_t>(p);
      row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
    }
  }
  return dib;
}

// Copies the bytes a caller wrote through the CreateDIBSection pointer into pixels. It does
// nothing for bitmaps that are not sections.
void BitmapObject::PullFromDib() {
  if (!isDib) return;
  int bytes = bitsPerPixel / 8;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = &dibBits[static_cast<size_t>(dibTopDown ? y : height - 1 - y) * static_cast<size_t>(dibStride)];
    uint32_t* out = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + x * bytes;
      out[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
  }
}

// The reverse of PullFromDib; for 32-bit sections the fourth byte of each pixel is set to 0.
void BitmapObject::PushToDib() {
  if (!isDib) return;
  int bytes = bitsPerPixel / 8;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &dibBits[static_cast<size_t>(dibTopDown ? y : height - 1 - y) * static_cast<size_t>(dibStride)];
    const uint32_t* in = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
    for (int x = 0; x < width; ++x) {
      uint8_t* p = row + x * bytes;
      p[0] = static_cast<uint8_t>(in[x]);
      p[1] = static_cast<uint8_t>(in[x] >> 8);
      p[2] = static_cast<uint8_t>(in[x] >> 16);
      if (bytes == 4) p[3] = 0;
    }
  }
}

}  // namespace gdi

using namespace gdi;

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (!SaneSize(width, height) || planes != 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Any depth but 1 is stored as 32. Only 1-, 24- and 32-bit input bits are copied; other depths
  // leave the pixels black.
  int bpp = bitsPerPixel == 1 ? 1 : 32;
  HBITMAP handle = NewBitmap(width, height, bpp);
  if (bits) {
    BitmapObject* bitmap = FindBitmap(handle);
    // Device-dependent rows are padded to 16 bits.
    int stride = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
    const auto* data = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* row = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
        uint32_t& out = bitmap->pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        // A set bit becomes white (0xFFFFFF) and a clear bit black.
        if (bitsPerPixel == 1)
          out = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFu : 0;
        else if (bitsPerPixel == 24 || bitsPerPixel == 32) {
          const uint8_t* p = row + x * static_cast<int>(bitsPerPixel / 8);
          out = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
        }
      }
  }
  return handle;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!FindDC(dc) || !SaneSize(width, height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Always 32 bits per pixel, whatever the DC is.
  return NewBitmap(width, height, 32);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  // Cleared first, so every failure path leaves the caller's pointer null.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // biWidth is taken as is; a negative width fails SaneSize.
  int width = h.biWidth, height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (!SaneSize(width, height) || (h.biBitCount != 24 && h.biBitCount != 32) ||
      (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)) {
    Fixme("CreateDIBSection: only 24- and 32-bit sections");
    return nullptr;
  }
  HBITMAP handle = NewBitmap(width, height, h.biBitCount);
  BitmapObject* bitmap = FindBitmap(handle);
  bitmap->isDib = true;
  bitmap->dibTopDown = h.biHeight < 0;
  bitmap->dibStride = DibStride(width, h.biBitCount);
  // Zero-filled section memory; the pointer handed out below points into this vector.
  bitmap->dibBits.assign(static_cast<size_t>(bitmap->dibStride) * static_cast<size_t>(height), 0);
  if (bits) *bits = bitmap->dibBits.data();
  return handle;
}

int GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  BitmapObject* bitmap = FindBitmap(handle);
  if (!FindDC(dc) || !bitmap || !info || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  // Header query: height is reported positive (bottom-up) with 32-bit BI_RGB, and the line count
  // is returned.
  if (!bits) {
    // Fills in the header, as Windows does when asked without a buffer.
    h.biWidth = bitmap->width;
    h.biHeight = bitmap->height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibStride(bitmap->width, 32) * bitmap->height);
    return bitmap->height;
  }
  // Only 24- and 32-bit output is written, and only when the width matches the bitmap's.
  if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biWidth != bitmap->width) return 0;
  // Pulls first, so writes made through a section pointer show up in the copy.
  bitmap->PullFromDib();
  int bytes = h.biBitCount / 8;
  int stride = DibStride(bitmap->width, h.biBitCount);
  bool topDown = h.biHeight < 0;
  int copied = 0;
  for (UINT line = start; line < start + lines && static_cast<int>(line) < bitmap->height; ++line, ++copied) {
    // Scan line numbers count from the bottom of a bottom-up DIB.
    int y = topDown ? static_cast<int>(line) : bitmap->height - 1 - static_cast<int>(line);
    // Buffer row 0 receives scan line start.
    auto* row = static_cast<uint8_t*>(bits) + static_cast<size_t>(line - start) * static_cast<size_t>(stride);
    for (int x = 0; x < bitmap->width; ++x) {
      uint32_t p = bitmap->pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap->width) + static_cast<size_t>(x)];
      row[x * bytes] = static_cast<uint8_t>(p);
      row[x * bytes + 1] = static_cast<uint8_t>(p >> 8);
      row[x * bytes + 2] = static_cast<uint8_t>(p >> 16);
      if (bytes == 4) row[x * bytes + 3] = 0;
    }
  }
  return copied;
}
