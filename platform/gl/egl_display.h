// Internal: the one EGL display of the process and the pixel formats it offers. EGL types stay
// in the .cpp files; here a config is an opaque pointer.
#pragma once

#include <vector>

#include "platform/gl/wgl.h"

namespace vex::gl {

struct PixelFormat {
  void* config = nullptr;
  PIXELFORMATDESCRIPTOR descriptor{};
};

// NULL when neither a surfaceless nor a device display could be opened.
void* Display();
// Index i is format i + 1; empty without a display.
const std::vector<PixelFormat>& PixelFormats();
const PixelFormat* FindPixelFormat(int format);

// The format SetPixelFormat gave the DC, 0 for none; a DC forgets it with its last context.
int FormatOfDC(HDC dc);
void ForgetDC(HDC dc);
// A DC is deleted: its buffer and format go; contexts made on it stay usable on other DCs.
void DropDC(HDC dc);

}  // namespace vex::gl
