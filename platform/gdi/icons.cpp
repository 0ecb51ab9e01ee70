// Icons and cursors: GdiLoadIconResource with our own ICO/CUR reader, DrawIcon, DrawIconEx,
// DestroyIcon, DestroyCursor, GetIconInfo. An icon is a colour picture and a mask; drawing ANDs
// the mask onto the target and XORs the colours over it, so white-on-mask pixels invert.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/gdi/device.h"
#include "platform/gdi/surface.h"

using namespace gdi;

namespace {

// A decoded icon or cursor, stored by value in the table and copied out for drawing.
struct IconImage {
  int width = 0;
  int height = 0;
  POINT hotSpot{0, 0};
  // Destroy requires this flag to match the call, so DestroyIcon fails on a cursor and
  // DestroyCursor fails on an icon.
  bool cursor = false;
  // Set for pictures loaded from a resource file. These are never erased.
  bool shared = false;
  std::vector<uint32_t> colors;  // top-down 0x00RRGGBB
  std::vector<uint32_t> mask;    // 0xFFFFFF where the target shows through, else 0
};

struct IconTable {
  // Guards the icon map, the shared map and next together.
  std::mutex lock;
  std::map<uintptr_t, IconImage> icons;
  // A module's icons and cursors are shared, as LoadIcon and LoadCursor give them: one handle
  // per resource file, which lives as long as the process. Programs load a cursor on every
  // mouse move and never free it.
  std::map<std::string, uintptr_t> shared;
  // Above the standard cursor and icon handles, which name their resource id.
  uintptr_t next = 0x00C00000;
};

IconTable& Icons() {
  static IconTable* table = new IconTable;
  return *table;
}

// Little-endian reads. Callers must have checked that the bytes lie inside the buffer.
uint32_t Word(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t Dword(const std::vector<uint8_t>& b, size_t at) { return Word(b, at) | (Word(b, at + 2) << 16); }

// One device-independent picture of an icon file: header, palette, colour rows, mask rows.
// Compressed (PNG) pictures are not read.
std::optional<IconImage> ReadDib(const std::vector<uint8_t>& b, size_t at, size_t size) {
  // Rejects a picture that runs past the end of the buffer. The separate size test keeps a huge
  // size from passing by overflow.
  if (size < 40 || at + size > b.size() || size > b.size()) return std::nullopt;
  const size_t end = at + size;
  const uint32_t headerSize = Dword(b, at);
  const int width = static_cast<int32_t>(Dword(b, at + 4));
  // An icon DIB's height covers the colour rows and the mask rows together, so it must be even and
  // is halved.
  const int doubleHeight = static_cast<int32_t>(Dword(b, at + 8));
  const int bits = static_cast<int>(Word(b, at + 14));
  const uint32_t compression = Dword(b, at + 16);
  uint32_t paletteCount = Dword(b, at + 32);
  if (headerSize < 40 || headerSize > size || compression != 0) return std::nullopt;
  if (width <= 0 || width > 1024 || doubleHeight <= 0 || doubleHeight > 2048 || doubleHeight % 2 != 0)
    return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
  const int height = doubleHeight / 2;
  // A palette count of zero or one above 2^bits means the full 2^bits entries.
  if (bits <= 8 && (paletteCount == 0 || paletteCount > (1u << bits))) paletteCount = 1u << bits;
  if (bits > 8) paletteCount = 0;
  size_t p = at + headerSize;
  if (p + paletteCount * 4 > end) return std::nullopt;
  std::vector<uint32_t> palette(paletteCount);
  for (uint32_t i = 0; i < paletteCount; ++i, p += 4)
    palette[i] = (b[p + 2] << 16) | (b[p + 1] << 8) | b[p];
  // Rows are padded to four bytes. Example: 32 pixels at 4 bits give (128 + 31) / 32 * 4 = 16
  // bytes, and the 1-bit mask row gives 4 bytes.
  const size_t colorStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  const size_t colorBytes = colorStride * height;
  // 32-bit pictures may leave the mask out and rely on their alpha.
  const bool hasMask = p + colorBytes + maskStride * height <= end;
  // Only a 32-bit picture is accepted without a complete mask. Its mask then starts fully opaque.
  if (p + colorBytes > end || (!hasMask && bits != 32)) return std::nullopt;

  IconImage image;
  image.width = width;
  image.height = height;
  image.colors.assign(static_cast<size_t>(width) * height, 0);
  image.mask.assign(static_cast<size_t>(width) * height, 0);
  bool anyAlpha = false;
  std::vector<uint8_t> alpha(bits == 32 ? image.colors.size() : 0);
  for (int row = 0; row < height; ++row) {
    // The stored rows are bottom-up, so output row 0 reads the last stored row.
    const uint8_t* line = &b[p + colorStride * (height - 1 - row)];
    const uint8_t* maskLine = hasMask ? &b[p + colorBytes + maskStride * (height - 1 - row)] : nullptr;
    for (int x = 0; x < width; ++x) {
      uint32_t color = 0;
      switch (bits) {
        // The most significant bit is the leftmost pixel. A 1-bit palette always has two entries
        // here.
        case 1: color = palette[(line[x / 8] >> (7 - x % 8)) & 1]; break;
        // Indices past a short palette are clamped to its last entry. Example: with 4 entries,
        // index 9 reads entry 3.
        case 4: color = palette[std::min<uint32_t>((line[x / 2] >> (x % 2 ? 0 : 4)) & 15, paletteCount - 1)]; break;
        case 8: color = palette[std::min<uint32_t>(line[x], paletteCount - 1)]; break;
        default: {
          const uint8_t* px = line + x * (bits / 8);
          color = (px[2] << 16) | (px[1] << 8) | px[0];
          if (bits == 32) {
            alpha[row * width + x] = px[3];
            anyAlpha |= px[3] != 0;
          }
        }
      }
      const size_t i = static_cast<size_t>(row) * width + x;
      image.colors[i] = color;
      // A set mask bit marks the pixel as transparent.
      if (maskLine != nullptr && ((maskLine[x / 8] >> (7 - x % 8)) & 1)) image.mask[i] = 0xFFFFFFu;
    }
  }
  // Alpha decides where there is alpha: half-covered pixels count as covered.
  if (anyAlpha)
    for (size_t i = 0; i < image.colors.size(); ++i) {
      // A transparent pixel also gets black colour, so the XOR pass leaves the target unchanged
      // there. If all alpha values are zero, the file's mask is used instead.
      image.mask[i] = alpha[i] < 128 ? 0xFFFFFFu : 0;
      if (alpha[i] < 128) image.colors[i] = 0;
    }
  return image;
}

std::optional<IconImage> ReadIconFile(const std::vector<uint8_t>& b, bool cursor) {
  // The file header is a reserved zero word, a type word (1 for icons, 2 for cursors) and an entry
  // count. It is followed by one 16-byte directory entry per picture.
  if (b.size() < 6 || Word(b, 0) != 0 || Word(b, 2) != (cursor ? 2u : 1u)) return std::nullopt;
  const size_t count = Word(b, 4);
  if (count == 0 || 6 + count * 16 > b.size()) return std::nullopt;
  // Nearest to the system size first, then the most colours.
  std::optional<IconImage> best;
  int bestDistance = 0, bestBits = 0;
  for (size_t e = 0; e < count; ++e) {
    const size_t at = 6 + e * 16;
    const size_t size = Dword(b, at + 8), offset = Dword(b, at + 12);
    // Entries that reach past the buffer are skipped. The test is written as a subtraction so it
    // cannot overflow.
    if (offset > b.size() || size > b.size() - offset) continue;
    std::optional<IconImage> image = ReadDib(b, offset, size);
    if (!image) continue;
    // Safe to read, since ReadDib has just accepted at least 40 header bytes at this offset.
    const int bits = static_cast<int>(Word(b, offset + 14));
    // Example: 48 x 48 and 16 x 16 both score 32. On a tie the picture with more bits wins, and
    // with equal bits the earlier one stays.
    const int distance = std::abs(image->width - 32) + std::abs(image->height - 32);
    if (best && (distance > bestDistance || (distance == bestDistance && bits <= bestBits))) continue;
    if (cursor) {
      // A cursor's hot spot comes from the entry's bytes 4 and 6, clamped inside the picture. An
      // icon's hot spot is its centre.
      image->hotSpot = POINT{static_cast<LONG>(std::min<uint32_t>(Word(b, at + 4), image->width - 1)),
                             static_cast<LONG>(std::min<uint32_t>(Word(b, at + 6), image->height - 1))};
    } else {
      image->hotSpot = POINT{image->width / 2, image->height / 2};
    }
    image->cursor = cursor;
    best = std::move(image);
    bestDistance = distance;
    bestBits = bits;
  }
  return best;
}

HBITMAP BitmapOf(const std::vector<uint32_t>& pixels, int width, int height) {
  // The bitmap is created without bits and the pixels are copied in. If creation fails, a null
  // handle is returned.
  HBITMAP handle = CreateBitmap(width, height, 1, 32, nullptr);
  if (BitmapObject* bitmap = FindBitmap(handle)) bitmap->pixels = pixels;
  return handle;
}

// Drawing works on a copy, so the lock is not held during blits and a concurrent Destroy cannot
// pull the picture away mid-draw.
std::optional<IconImage> CopyOf(HICON icon) {
  IconTable& table = Icons();
  std::lock_guard guard(table.lock);
  auto it = table.icons.find(reinterpret_cast<uintptr_t>(icon));
  if (it == table.icons.end()) return std::nullopt;
  return it->second;
}

BOOL Destroy(HANDLE handle, bool cursor) {
  IconTable& table = Icons();
  std::lock_guard guard(table.lock);
  auto it = table.icons.find(reinterpret_cast<uintptr_t>(handle));
  if (it == table.icons.end() || it->second.cursor != cursor) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A shared picture stays for its other users; destroying it succeeds and changes nothing.
  if (!it->second.shared) table.icons.erase(it);
  return TRUE;
}

// Draws one of the two pictures stretched onto the target with rop.
BOOL Put(HDC dc, int x, int y, int width, int height, const std::vector<uint32_t>& pixels, const IconImage& icon,
         DWORD rop) {
  // Each call builds its own memory DC and bitmap. The old selection is restored before the bitmap
  // is deleted, so the bitmap is no longer selected at that point.
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = BitmapOf(pixels, icon.width, icon.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BOOL done = StretchBlt(dc, x, y, width, height, memory, 0, 0, icon.width, icon.height, rop);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return done;
}

}  // namespace

HICON GdiLoadIconResource(HINSTANCE instance, LPCTSTR name, BOOL cursor) {
  try {
    if (name == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    const std::string folder = GdiResourceFolder(instance);
    // An integer resource name becomes a decimal file name. The path is folder/name plus .cur or
    // .ico.
    const std::string file = IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                                  : Cp1252ToUtf8(name);
    if (folder.empty()) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    const std::string path = folder + "/" + file + (cursor ? ".cur" : ".ico");
    IconTable& table = Icons();
    {
      std::lock_guard guard(table.lock);
      const auto known = table.shared.find(path);
      // A path loaded before returns its existing handle without reading the file again.
      if (known != table.shared.end()) return reinterpret_cast<HICON>(known->second);
    }
    // The file is read and parsed outside the lock.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::optional<IconImage> image = ReadIconFile(bytes, cursor != FALSE);
    if (!image) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    image->shared = true;
    // The path is checked again under the lock, because another thread may have loaded it
    // meanwhile. In that case the image parsed here is dropped and that thread's handle is
    // returned.
    std::lock_guard guard(table.lock);
    const auto known = table.shared.find(path);
    if (known != table.shared.end()) return reinterpret_cast<HICON>(known->second);
    const uintptr_t handle = table.next;
    table.next += 4;
    table.icons.emplace(handle, std::move(*image));
    table.shared.emplace(path, handle);
    return reinterpret_cast<HICON>(handle);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flickerFreeBrush,
                UINT flags) {
  try {
    std::optional<IconImage> image = CopyOf(icon);
    if (!image || dc == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Both icon and cursor are 32 x 32 on the desktop we present.
    if (width == 0) width = (flags & DI_DEFAULTSIZE) ? 32 : image->width;
    if (height == 0) height = (flags & DI_DEFAULTSIZE) ? 32 : image->height;
    // The brush fills the target box before the icon is drawn onto it.
    if (flickerFreeBrush != nullptr) {
      RECT box{x, y, x + width, y + height};
      FillRect(dc, &box, flickerFreeBrush);
    }
    // DI_NORMAL is the union of DI_MASK and DI_IMAGE, so masking with it selects the mode. Flags
    // with neither bit fail.
    switch (flags & DI_NORMAL) {
      case DI_MASK: return Put(dc, x, y, width, height, image->mask, *image, SRCCOPY);
      case DI_IMAGE: return Put(dc, x, y, width, height, image->colors, *image, SRCCOPY);
      case DI_NORMAL:
        // AND with the mask keeps the target where the mask is white and clears it where it is
        // black. The colour XOR then shows the colour where cleared and inverts the target where
        // white is drawn over kept pixels. If the mask pass fails, the colour pass is skipped.
        return Put(dc, x, y, width, height, image->mask, *image, SRCAND) &&
               Put(dc, x, y, width, height, image->colors, *image, SRCINVERT);
      default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
  } catch (...) {
    return FALSE;
  }
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  // Draws at the picture's own size with no flicker brush.
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL DestroyIcon(HICON icon) { return Destroy(icon, false); }

BOOL DestroyCursor(HCURSOR cursor) { return Destroy(cursor, true); }

BOOL GetIconInfo(HICON icon, PICONINFO info) {
  try {
    std::optional<IconImage> image = CopyOf(icon);
    if (!image || info == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    // Only cursors report fIcon as FALSE. An icon reports its centre as the hot spot.
    info->fIcon = image->cursor ? FALSE : TRUE;
    info->xHotspot = static_cast<DWORD>(image->hotSpot.x);
    info->yHotspot = static_cast<DWORD>(image->hotSpot.y);
    // Each call creates two new bitmaps, which are not tracked by the icon table.
    info->hbmMask = BitmapOf(image->mask, image->width, image->height);
    info->hbmColor = BitmapOf(image->colors, image->width, image->height);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}
