// Bitmap resources and files: LoadBitmap, LoadImage, GdiSetResourceFolderLocator,
// GdiResourceFolder. A module's bitmap resources are BMP files in a folder beside it,
// "<module>.res/<id>.bmp" for a numeric identifier and "<name>.bmp" for a named one.
#include "platform/base/codepage.h"
#include "platform/gdi/device.h"
#include "platform/gdi/image_codec.h"
#include "platform/gdi/surface.h"
#include "platform/shell/file_paths.h"

using namespace gdi;

namespace {

ResourceFolderLocator& Locator() {
  static ResourceFolderLocator* locator = new ResourceFolderLocator;
  return *locator;
}

// The instance is the program (NULL) or an address inside a library, as the shell reads it.
std::string DefaultFolder(HINSTANCE instance) {
  char path[MAX_PATH * 4];
  DWORD length = GetModuleFileName(reinterpret_cast<HMODULE>(instance), path, sizeof path);
  if (length == 0 || length >= sizeof path) return {};
  return PathToLinux(path) + ".res";
}

// Maps the greys of a 3D picture to the system's, as LR_LOADMAP3DCOLORS asks.
void MapThreeDColors(std::vector<uint32_t>& pixels) {
  auto pixel = [](COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); };
  const uint32_t from[3] = {0x808080u, 0xC0C0C0u, 0xDFDFDFu};
  const uint32_t to[3] = {pixel(GetSysColor(COLOR_BTNSHADOW)), pixel(GetSysColor(COLOR_BTNFACE)),
                          pixel(GetSysColor(COLOR_3DLIGHT))};
  for (uint32_t& p : pixels)
    for (int i = 0; i < 3; ++i)
      if (p == from[i]) {
        p = to[i];
        break;
      }
}

// Windows stretches a loaded picture by nearest pixel, so the mapped greys stay exact.
std::vector<uint32_t> ScaleNearest(const std::vector<uint32_t>& pixels, int width, int height, int cx, int cy) {
  std::vector<uint32_t> scaled(static_cast<size_t>(cx) * static_cast<size_t>(cy));
  for (int y = 0; y < cy; ++y) {
    const size_t row = static_cast<size_t>(static_cast<int64_t>(y) * height / cy) * static_cast<size_t>(width);
    for (int x = 0; x < cx; ++x)
      scaled[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)] =
          pixels[row + static_cast<size_t>(static_cast<int64_t>(x) * width / cx)];
  }
  return scaled;
}

// cx or cy 0 keeps the picture's own width or height.
HBITMAP LoadBitmapFile(const std::string& linuxPath, int cx, int cy, UINT flags) {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!DecodeImageFile(linuxPath, pixels, width, height)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (flags & LR_LOADMAP3DCOLORS) MapThreeDColors(pixels);
  if (cx == 0) cx = width;
  if (cy == 0) cy = height;
  if (cx != width || cy != height) {
    pixels = ScaleNearest(pixels, width, height, cx, cy);
    width = cx;
    height = cy;
  }
  HBITMAP handle = CreateBitmap(width, height, 1, 32, nullptr);
  if (BitmapObject* bitmap = FindBitmap(handle)) bitmap->pixels = std::move(pixels);
  return handle;
}

}  // namespace

void GdiSetResourceFolderLocator(ResourceFolderLocator locator) { Locator() = std::move(locator); }

std::string GdiResourceFolder(HINSTANCE instance) {
  return Locator() ? Locator()(instance) : DefaultFolder(instance);
}

HANDLE LoadImage(HINSTANCE instance, LPCTSTR name, UINT type, int cx, int cy, UINT flags) {
  if (!name || type != IMAGE_BITMAP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (flags & LR_LOADFROMFILE) {
    if (IS_INTRESOURCE(name)) return nullptr;
    return LoadBitmapFile(PathToLinux(name), cx, cy, flags);
  }
  std::string folder = GdiResourceFolder(instance);
  if (folder.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  std::string file = IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name)) : Cp1252ToUtf8(name);
  return LoadBitmapFile(folder + "/" + file + ".bmp", cx, cy, flags);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCTSTR name) {
  return static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}
