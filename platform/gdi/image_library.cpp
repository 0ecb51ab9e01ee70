// The whole-file calls of FreeImage behind ImageFileLoad and its siblings.
#include "platform/gdi/image_library.h"

#include <FreeImage.h>

namespace gdi {
namespace {

// Maps an ImageFileFormat ordinal to the library's format. The table order Bmp, Jpeg, Png, Gif
// must match the enum. Out-of-range values such as -1 or 4 give FIF_UNKNOWN, which both callers
// reject.
FREE_IMAGE_FORMAT Format(int format) {
  static const FREE_IMAGE_FORMAT formats[] = {FIF_BMP, FIF_JPEG, FIF_PNG, FIF_GIF};
  return format >= 0 && format < 4 ? formats[format] : FIF_UNKNOWN;
}

// The static is constructed only on the first Load or Save and torn down at exit. Convert and
// quantise skip this because they only work on images a load already produced.
void Initialise() {
  struct Library {
    Library() { FreeImage_Initialise(FALSE); }
    ~Library() { FreeImage_DeInitialise(); }
  };
  static Library library;
}

FIBITMAP* Image(void* image) { return static_cast<FIBITMAP*>(image); }

}  // namespace

// Null for an unknown format or a failed load. Otherwise the caller holds the image until
// LibraryUnload.
void* LibraryLoad(int format, const std::string& linuxPath) {
  Initialise();
  const FREE_IMAGE_FORMAT fif = Format(format);
  if (fif == FIF_UNKNOWN) return nullptr;
  return FreeImage_Load(fif, linuxPath.c_str(), 0);
}

void* LibraryConvertTo24Bits(void* image) {
  return image != nullptr ? FreeImage_ConvertTo24Bits(Image(image)) : nullptr;
}

void* LibraryQuantizeWu(void* image) {
  // Returns a new image and leaves the source as it was, so both must be unloaded separately.
  return image != nullptr ? FreeImage_ColorQuantize(Image(image), FIQ_WUQUANT) : nullptr;
}

// False for an unknown format, a null image, or a zero result from the library's save.
bool LibrarySave(int format, void* image, const std::string& linuxPath) {
  Initialise();
  const FREE_IMAGE_FORMAT fif = Format(format);
  if (fif == FIF_UNKNOWN || image == nullptr) return false;
  return FreeImage_Save(fif, Image(image), linuxPath.c_str(), 0) != 0;
}

void LibraryUnload(void* image) {
  if (image != nullptr) FreeImage_Unload(Image(image));
}

}  // namespace gdi
