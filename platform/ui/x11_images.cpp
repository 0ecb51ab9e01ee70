// Windows pictures on an X display: a window's bitmap put on its X window, and Windows cursors
// as X cursors.
#include "platform/ui/x11_images.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Xlib's macros (None, Bool, Status) would clash with names in our headers: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

namespace vex::ui {
namespace {

// The standard cursors (LoadCursor(NULL, IDC_...)) and the X cursor font's nearest shapes.
struct StandardCursor {
  // The value LoadCursor(NULL, ...) returns, less kStandardCursorBase.
  uintptr_t id;
  // An XC_ shape of the X cursor font.
  unsigned shape;
};
constexpr uintptr_t kStandardCursorBase = 0x30000;
// For example, a cursor handle whose value is kStandardCursorBase + 32513 becomes
// XCreateFontCursor(XC_xterm).
constexpr StandardCursor kStandardCursors[] = {
    {32512, XC_left_ptr},
    {32513, XC_xterm},
    {32514, XC_watch},
    {32515, XC_crosshair},
    {32516, XC_sb_up_arrow},
    {32640, XC_fleur},
    {32642, XC_bottom_right_corner},
    {32643, XC_bottom_left_corner},
    {32644, XC_sb_h_double_arrow},
    {32645, XC_sb_v_double_arrow},
    {32646, XC_fleur},
    {32648, XC_circle},
    {32649, XC_hand2},
    {32650, XC_watch},
    {32651, XC_question_arrow},
};

// A DIB copy of a bitmap, 32 bits a pixel, top row first.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int* width, int* height) {
  // On failure the result is empty and *width and *height are left untouched, so callers test
  // emptiness before using them.
  BITMAP info{};
  if (bitmap == nullptr || GetObject(bitmap, sizeof(info), &info) == 0) return {};
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = info.bmWidth;
  // A negative height asks GetDIBits for a top-down DIB, so row 0 of pixels is the top row.
  header.bmiHeader.biHeight = -info.bmHeight;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  // One uint32_t per pixel: 32-bit DIB rows have no padding, so the row stride is exactly bmWidth.
  std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) *
                               static_cast<size_t>(info.bmHeight));
  HDC dc = CreateCompatibleDC(nullptr);
  const int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(),
                             &header, DIB_RGB_COLORS);
  DeleteDC(dc);
  // A partial read counts as failure, so a returned vector always holds width*height pixels.
  if (rows != info.bmHeight) return {};
  *width = info.bmWidth;
  *height = info.bmHeight;
  return pixels;
}

}  // namespace

// Nothing is drawn when the bitmap cannot be read or XCreateImage fails.
void PutBitmapOnWindow(Display* display, unsigned long window, HBITMAP bitmap) {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels = PixelsOf(bitmap, &width, &height);
  if (pixels.empty()) return;
  const int screen = DefaultScreen(display);
  // The image is created without data, with 32-bit scanline padding and bytes_per_line 0 so Xlib
  // computes the row length itself. Rows are then allocated from that length.
  XImage* ximage = XCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)),
      ZPixmap, 0, nullptr, static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (ximage == nullptr) return;
  // The vector owns the pixel memory. The pointer is detached at the end so that XDestroyImage
  // does not free it.
  std::vector<char> data(static_cast<size_t>(ximage->bytes_per_line) * static_cast<size_t>(height));
  ximage->data = data.data();
  // A 32-bit BI_RGB DIB pixel is 0x00RRGGBB stored little-endian. When the visual uses the same
  // masks and LSBFirst, each row can be copied unchanged.
  const bool direct = ximage->bits_per_pixel == 32 && ximage->red_mask == 0xFF0000 &&
                      ximage->green_mask == 0xFF00 && ximage->blue_mask == 0xFF &&
                      ximage->byte_order == LSBFirst;
  if (direct) {
    for (int y = 0; y < height; ++y)
      std::memcpy(
          data.data() + static_cast<size_t>(y) * static_cast<size_t>(ximage->bytes_per_line),
          pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
          static_cast<size_t>(width) * 4);
  } else {
    // Another visual: each pixel through the visual's masks.
    auto scale = [](uint32_t value, unsigned long mask) {
      // Shifts an 8-bit channel into the mask's bit range, rounding to the nearest step. For a
      // 0xF800 mask, shift is 11 and maximum is 31. The value 255 gives (7905+127)/255 = 31, and
      // 128 gives 4095/255 = 16, each shifted left by 11.
      if (mask == 0) return 0UL;
      int shift = 0;
      while (((mask >> shift) & 1) == 0) ++shift;
      const unsigned long maximum = mask >> shift;
      return ((value * maximum + 127) / 255) << shift;
    };
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t p =
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        XPutPixel(ximage, x, y,
                  scale((p >> 16) & 0xFF, ximage->red_mask) |
                      scale((p >> 8) & 0xFF, ximage->green_mask) |
                      scale(p & 0xFF, ximage->blue_mask));
      }
  }
  // Draws at the window's top-left corner in the screen's default GC. Nothing is cleared first.
  XPutImage(display, window, DefaultGC(display, screen), ximage, 0, 0, 0, 0,
            static_cast<unsigned>(width), static_cast<unsigned>(height));
  ximage->data = nullptr;
  XDestroyImage(ximage);
}

// The caller owns the returned cursor. NULL gives None, and every other input falls back to the
// arrow at the least.
unsigned long MakeXCursor(Display* display, HCURSOR cursor) {
  if (cursor == nullptr) return None;
  Cursor made = None;
  const auto value = reinterpret_cast<uintptr_t>(cursor);
  for (const StandardCursor& shape : kStandardCursors)
    if (value == kStandardCursorBase + shape.id) made = XCreateFontCursor(display, shape.shape);
  ICONINFO info{};
  // GetIconInfo creates copies of the colour and mask bitmaps, which are deleted below whether or
  // not a cursor was made.
  if (made == None && GetIconInfo(reinterpret_cast<HICON>(cursor), &info)) {
    // A module's cursor in two colours: dark pixels black, light ones white, the mask's
    // see-through pixels not drawn.
    int width = 0;
    int height = 0;
    int maskWidth = 0;
    int maskHeight = 0;
    const std::vector<uint32_t> colour = PixelsOf(info.hbmColor, &width, &height);
    const std::vector<uint32_t> mask = PixelsOf(info.hbmMask, &maskWidth, &maskHeight);
    // The mask must cover at least the colour bitmap, because both are indexed with the colour
    // bitmap's width.
    if (!colour.empty() && mask.size() >= colour.size()) {
      // XBM rows are padded to whole bytes, with pixel x in bit x%8 of byte x/8. A width of 20
      // gives 3 bytes a row.
      const int stride = (width + 7) / 8;
      std::vector<char> source(static_cast<size_t>(stride * height));
      std::vector<char> shape(static_cast<size_t>(stride * height));
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const size_t i = static_cast<size_t>(y * width + x);
          const uint32_t p = colour[i];
          // Pixels where the AND mask is black are the cursor's visible ones.
          const bool opaque = (mask[i] & 0xFFFFFF) == 0;
          // The sum of the three channels is compared with half of 765. Grey 100 sums to 300 and
          // is drawn black; grey 200 sums to 600 and is drawn white.
          const bool dark = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 384;
          const size_t byte = static_cast<size_t>(y * stride + x / 8);
          if (opaque) shape[byte] = static_cast<char>(shape[byte] | (1 << (x % 8)));
          if (dark) source[byte] = static_cast<char>(source[byte] | (1 << (x % 8)));
        }
      const auto w = static_cast<unsigned>(width);
      const auto h = static_cast<unsigned>(height);
      const Window root = DefaultRootWindow(display);
      Pixmap sourceMap = XCreateBitmapFromData(display, root, source.data(), w, h);
      Pixmap shapeMap = XCreateBitmapFromData(display, root, shape.data(), w, h);
      // The fields are pixel, red, green, blue and flags. Black is passed as foreground, so the
      // set bits of source (the dark pixels) show black.
      XColor black{0, 0, 0, 0, DoRed | DoGreen | DoBlue, 0};
      XColor white{0, 0xFFFF, 0xFFFF, 0xFFFF, DoRed | DoGreen | DoBlue, 0};
      made = XCreatePixmapCursor(display, sourceMap, shapeMap, &black, &white, info.xHotspot,
                                 info.yHotspot);
      // The cursor keeps its own copy of the shape, so both pixmaps can be freed at once.
      XFreePixmap(display, sourceMap);
      XFreePixmap(display, shapeMap);
    }
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  }
  // A handle that matched nothing, or a module cursor that could not be read, shows the X arrow.
  if (made == None) made = XCreateFontCursor(display, XC_left_ptr);
  return made;
}

}  // namespace vex::ui
