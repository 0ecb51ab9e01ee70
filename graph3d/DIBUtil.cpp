// The parts of a packed DIB.
#include "graph3d/DIBUtil.h"

#include <cstring>

namespace {

// The older header form: size 12, 16-bit width and height, 3-byte table entries.
struct BITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
};

bool IsWinDIB(const BYTE* dib) {
  DWORD size = 0;
  // memcpy reads the size field without assuming alignment; only a 40-byte size counts as the
  // newer form, and any other size is taken as the older one.
  std::memcpy(&size, dib, sizeof size);
  return size == sizeof(BITMAPINFOHEADER);
}

}  // namespace

WORD DIBNumColors(const BYTE* dib) {
  WORD bitCount = 0;
  if (IsWinDIB(dib)) {
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
    // A used-colour count wins over the bit count: 20 for an 8-bit image gives 20, not 256.
    if (header->biClrUsed != 0) return static_cast<WORD>(header->biClrUsed);
    bitCount = header->biBitCount;
  } else {
    bitCount = reinterpret_cast<const BITMAPCOREHEADER*>(dib)->bcBitCount;
  }
  switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

WORD PaletteSize(const BYTE* dib) {
  // For 8 bits: 256 entries of 4 bytes, 1024, or in the older form 256 times 3, 768.
  const WORD entry = IsWinDIB(dib) ? sizeof(RGBQUAD) : 3;
  return static_cast<WORD>(DIBNumColors(dib) * entry);
}

DWORD DIBWidth(const BYTE* dib) {
  if (IsWinDIB(dib)) return static_cast<DWORD>(reinterpret_cast<const BITMAPINFOHEADER*>(dib)->biWidth);
  return reinterpret_cast<const BITMAPCOREHEADER*>(dib)->bcWidth;
}

DWORD DIBHeight(const BYTE* dib) {
  if (IsWinDIB(dib)) return static_cast<DWORD>(reinterpret_cast<const BITMAPINFOHEADER*>(dib)->biHeight);
  return reinterpret_cast<const BITMAPCOREHEADER*>(dib)->bcHeight;
}

BYTE* FindDIBBits(BYTE* dib) {
  DWORD size = 0;
  std::memcpy(&size, dib, sizeof size);
  // The header size is read from its own first field, so an 8-bit image with a 40-byte header has
  // its pixels at 40 + 1024 = 1064.
  return dib + size + PaletteSize(dib);
}

void InitBitmapInfoHeader(BITMAPINFOHEADER* header, DWORD width, DWORD height, int bits) {
  std::memset(header, 0, sizeof *header);
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = static_cast<LONG>(width);
  header->biHeight = static_cast<LONG>(height);
  header->biPlanes = 1;
  // For example 2 bits become 4 and 16 become 24.
  header->biBitCount = static_cast<WORD>(bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24);
  // Rows are padded to 4 bytes: width 10 at 24 bits is 240 bits, (240 + 31) / 32 = 8 words, 32
  // bytes a row.
  header->biSizeImage = WIDTHBYTES(width * header->biBitCount) * height;
}

HGLOBAL CopyHandle(HGLOBAL source) {
  if (source == nullptr) return nullptr;
  const SIZE_T size = GlobalSize(source);
  // GHND gives a movable, zero-filled block of the source's full size.
  HGLOBAL copy = GlobalAlloc(GHND, size);
  if (copy == nullptr) return nullptr;
  const void* from = GlobalLock(source);
  void* to = GlobalLock(copy);
  std::memcpy(to, from, size);
  GlobalUnlock(copy);
  GlobalUnlock(source);
  return copy;
}
