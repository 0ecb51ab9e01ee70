// ImageFileLoad, ImageFileConvertTo24Bits, ImageFileQuantizeWu, ImageFileSave, ImageFileUnload:
// the path conversion; the library's calls are in image_library.cpp.
#include "platform/gdi/image_files.h"

#include "platform/base/codepage.h"
#include "platform/gdi/image_library.h"

// A null path yields null without touching the library. The enum's integer value indexes the
// library's format table, so the enum order must match that table.
ImageFileBitmap* ImageFileLoad(ImageFileFormat format, LPCTSTR path) {
  if (path == nullptr) return nullptr;
  return static_cast<ImageFileBitmap*>(
      gdi::LibraryLoad(static_cast<int>(format), PathToLinux(path)));
}

// The cast only relabels the library's own pointer as the opaque handle. A null image gives null.
ImageFileBitmap* ImageFileConvertTo24Bits(ImageFileBitmap* image) {
  return static_cast<ImageFileBitmap*>(gdi::LibraryConvertTo24Bits(image));
}

ImageFileBitmap* ImageFileQuantizeWu(ImageFileBitmap* image) {
  return static_cast<ImageFileBitmap*>(gdi::LibraryQuantizeWu(image));
}

// FALSE for a null image or path, or when the library's write fails. The path is converted to its
// Linux form first.
BOOL ImageFileSave(ImageFileFormat format, ImageFileBitmap* image, LPCTSTR path) {
  if (image == nullptr || path == nullptr) return FALSE;
  return gdi::LibrarySave(static_cast<int>(format), image, PathToLinux(path)) ? TRUE : FALSE;
}

// A null handle is ignored.
void ImageFileUnload(ImageFileBitmap* image) { gdi::LibraryUnload(image); }
