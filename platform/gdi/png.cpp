// PNG output of any raster surface: GdiSaveBitmapAsPng, GdiSaveDCAsPng.
#include <cairo.h>

#include <cstdio>

#include "platform/base/codepage.h"
#include "platform/gdi/device.h"
#include "platform/gdi/surface.h"

using namespace gdi;

// A bitmap with no pixel storage is refused. PullFromDib runs before the pixels are wrapped. The
// Cairo surface uses the bitmap's memory with a stride of width*4, and RGB24 ignores the top byte.
BOOL GdiSaveBitmapAsPng(HBITMAP handle, LPCTSTR path) {
  BitmapObject* bitmap = FindBitmap(handle);
  if (!bitmap || !path || bitmap->pixels.empty()) return FALSE;
  bitmap->PullFromDib();
  std::string target = PathToLinux(path);
  std::string temporary = target + ".tmp";
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->Data()),
                                                                 CAIRO_FORMAT_RGB24, bitmap->width, bitmap->height,
                                                                 bitmap->width * 4);
  cairo_status_t status = cairo_surface_write_to_png(surface, temporary.c_str());
  cairo_surface_destroy(surface);
  // The PNG is written to a .tmp file and renamed over the target. A failed write or rename
  // removes the temporary file and sets ERROR_ACCESS_DENIED.
  if (status != CAIRO_STATUS_SUCCESS || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return TRUE;
}

// Requires the DC's device to expose pixels. It then saves the bitmap recorded in the DC.
BOOL GdiSaveDCAsPng(HDC handle, LPCTSTR path) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  BitmapObject* pixels = dc->device->Pixels(*dc);
  if (!pixels) return FALSE;
  return GdiSaveBitmapAsPng(dc->bitmap, path);
}
