// Picture files through the image library, for programs that convert whole files: load one in
// a given format, change its colour depth, save it in another. Paths are in inside form. The
// image stays the library's; callers hold it only through this handle.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"

enum class ImageFileFormat { Bmp, Jpeg, Png, Gif };

struct ImageFileBitmap;

// NULL when the file cannot be read in that format.
VEX_EXPORT ImageFileBitmap* ImageFileLoad(ImageFileFormat format, LPCTSTR path);
// A new image with 24 bits per pixel, or NULL; the source stays.
VEX_EXPORT ImageFileBitmap* ImageFileConvertTo24Bits(ImageFileBitmap* image);
// A new 8-bit palette image made with Wu's quantizer from a 24-bit one, or NULL.
VEX_EXPORT ImageFileBitmap* ImageFileQuantizeWu(ImageFileBitmap* image);
// With the format's default options.
VEX_EXPORT BOOL ImageFileSave(ImageFileFormat format, ImageFileBitmap* image, LPCTSTR path);
VEX_EXPORT void ImageFileUnload(ImageFileBitmap* image);
