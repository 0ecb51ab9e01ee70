// ChoosePixelFormat, SetPixelFormat, GetPixelFormat, DescribePixelFormat over the configs of one
// surfaceless EGL display. Every format is true colour with 8 bits per channel: nothing here ever
// asks for a palette.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/gdi/surface.h"
#include "platform/gl/egl_display.h"

namespace vex::gl {
namespace {

// Set only through SetPixelFormatFailure. NoFormat makes ChoosePixelFormat return 0; SetFails
// makes SetPixelFormat fail once its arguments have passed their checks.
test::PixelFormatFailure g_failure = test::PixelFormatFailure::None;

// Tries Mesa's surfaceless platform first, then up to 8 EGL devices in turn, and returns the first
// display that initializes. It yields EGL_NO_DISPLAY when eglGetPlatformDisplayEXT is missing or
// nothing initializes. The version numbers go unused.
EGLDisplay OpenDisplay() {
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  EGLDisplay display =
      getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor)) return display;
  // Some drivers offer only devices; the first one renders just as well without a screen.
  auto queryDevices =
      reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  if (queryDevices == nullptr) return EGL_NO_DISPLAY;
  EGLDeviceEXT devices[8];
  EGLint count = 0;
  if (!queryDevices(8, devices, &count)) return EGL_NO_DISPLAY;
  for (EGLint i = 0; i < count; ++i) {
    display = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor)) return display;
  }
  return EGL_NO_DISPLAY;
}

// A failed query reads as 0.
EGLint Attribute(EGLDisplay display, EGLConfig config, EGLint name) {
  EGLint value = 0;
  eglGetConfigAttrib(display, config, name, &value);
  return value;
}

// The channels sit in a 32-bit word as blue at bit 0, green at 8, red at 16, and alpha at 24 when
// there is alpha. cColorBits is therefore 24 or 32.
PIXELFORMATDESCRIPTOR Describe(DWORD flags, int alpha, int depth, int stencil) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  pfd.nVersion = 1;
  pfd.dwFlags = flags;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = static_cast<BYTE>(24 + alpha);
  pfd.cRedBits = pfd.cGreenBits = pfd.cBlueBits = 8;
  pfd.cRedShift = 16;
  pfd.cGreenShift = 8;
  pfd.cBlueShift = 0;
  pfd.cAlphaBits = static_cast<BYTE>(alpha);
  pfd.cAlphaShift = alpha != 0 ? 24 : 0;
  pfd.cDepthBits = static_cast<BYTE>(depth);
  pfd.cStencilBits = static_cast<BYTE>(stencil);
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

// One config per (alpha, depth, stencil), each offered twice: double-buffered for windows and
// single-buffered for memory bitmaps, as a display driver lists them.
std::vector<PixelFormat> ListFormats(EGLDisplay display) {
  std::vector<PixelFormat> formats;
  if (display == EGL_NO_DISPLAY) return formats;
  // eglChooseConfig treats these sizes as minimums, so deeper configs come back too and are
  // filtered below.
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                           EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 16, EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_BIT, EGL_NONE};
  EGLint count = 0;
  // The first call only counts the matches; the second fills them in.
  if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0) return formats;
  std::vector<EGLConfig> configs(count);
  eglChooseConfig(display, wanted, configs.data(), count, &count);
  // emplace keeps the first config seen for each key, the one EGL ranks highest. The map runs its
  // keys in ascending order, so the formats are ordered by alpha, then depth, then stencil.
  std::map<std::tuple<int, int, int>, EGLConfig> distinct;
  for (EGLint i = 0; i < count; ++i) {
    EGLConfig config = configs[i];
    // EGL lists deeper colour first; a window surface here holds bytes.
    if (Attribute(display, config, EGL_RED_SIZE) != 8 ||
        Attribute(display, config, EGL_GREEN_SIZE) != 8 ||
        Attribute(display, config, EGL_BLUE_SIZE) != 8)
      continue;
    const int alpha = Attribute(display, config, EGL_ALPHA_SIZE);
    if (alpha != 0 && alpha != 8) continue;
    distinct.emplace(std::make_tuple(alpha, Attribute(display, config, EGL_DEPTH_SIZE),
                                     Attribute(display, config, EGL_STENCIL_SIZE)),
                     config);
  }
  // Both kinds share the same configs. With 3 distinct keys, formats 1 to 3 draw to windows and 4
  // to 6 to bitmaps.
  const DWORD kinds[] = {PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
                         PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL};
  for (DWORD flags : kinds) {
    for (const auto& [key, config] : distinct) {
      const auto [alpha, depth, stencil] = key;
      formats.push_back(PixelFormat{config, Describe(flags, alpha, depth, stencil)});
    }
  }
  return formats;
}

std::map<HDC, int>& DcFormats() {
  static std::map<HDC, int> formats;
  return formats;
}

bool IsDC(HDC dc) {
  const DWORD type = GetObjectType(dc);
  return type == OBJ_DC || type == OBJ_MEMDC;
}

// Only these flags of a request must be matched; any other flag in it is ignored.
const DWORD kMatchedFlags = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI |
                            PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

}  // namespace

// The display is opened once, on the first call, and a failure is remembered just as a success is.
// PixelFormats likewise lists the formats once.
void* Display() {
  static EGLDisplay display = OpenDisplay();
  return display;
}

const std::vector<PixelFormat>& PixelFormats() {
  static const std::vector<PixelFormat> formats = ListFormats(Display());
  return formats;
}

// Format numbers start at 1. A number of 0 or above the count gives null.
const PixelFormat* FindPixelFormat(int format) {
  const std::vector<PixelFormat>& formats = PixelFormats();
  if (format < 1 || format > static_cast<int>(formats.size())) return nullptr;
  return &formats[format - 1];
}

int FormatOfDC(HDC dc) {
  const auto it = DcFormats().find(dc);
  return it == DcFormats().end() ? 0 : it->second;
}

void ForgetDC(HDC dc) { DcFormats().erase(dc); }

}  // namespace vex::gl

using namespace vex::gl;

// The format with every buffer flag asked for and the fewest bits at or above each size asked
// for; when none has enough bits, the first with the flags.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor) {
  if (!IsDC(dc) || descriptor == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (g_failure == test::PixelFormatFailure::NoFormat) return 0;
  const std::vector<PixelFormat>& formats = PixelFormats();
  // A request for PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, for example, leaves only the window
  // formats.
  const DWORD required = descriptor->dwFlags & kMatchedFlags;
  int fallback = 0;
  int best = 0;
  for (size_t i = 0; i < formats.size(); ++i) {
    const PIXELFORMATDESCRIPTOR& offered = formats[i].descriptor;
    if ((offered.dwFlags & required) != required) continue;
    const int format = static_cast<int>(i) + 1;
    // The first format with the flags is kept in case no format has enough bits.
    if (fallback == 0) fallback = format;
    if (offered.cDepthBits < descriptor->cDepthBits ||
        offered.cAlphaBits < descriptor->cAlphaBits ||
        offered.cStencilBits < descriptor->cStencilBits)
      continue;
    if (best == 0) {
      best = format;
      continue;
    }
    const PIXELFORMATDESCRIPTOR& current = formats[best - 1].descriptor;
    // Fewest depth bits win first, then alpha, then stencil. Asking for 16 bits of depth, (16, 0,
    // 0) beats (24, 0, 8).
    if (std::tie(offered.cDepthBits, offered.cAlphaBits, offered.cStencilBits) <
        std::tie(current.cDepthBits, current.cAlphaBits, current.cStencilBits))
      best = format;
  }
  // The result is 0 when no format has the flags asked for.
  return best != 0 ? best : fallback;
}

// A DC keeps the first format set on it, as a window does.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  if (!IsDC(dc) || FindPixelFormat(format) == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (g_failure == test::PixelFormatFailure::SetFails) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // operator[] enters a new DC with 0, which the check below lets through.
  int& current = DcFormats()[dc];
  // Setting the same format again succeeds. A different one fails without setting an error code.
  if (current != 0 && current != format) return FALSE;
  current = format;
  // A DC's format and buffer go with the DC, as a released window DC takes them on Windows.
  static const bool watching = (GdiAddDcDeletedCallback(&DropDC), true);
  (void)watching;
  return TRUE;
}

int GetPixelFormat(HDC dc) { return FormatOfDC(dc); }

int DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor) {
  const int count = static_cast<int>(PixelFormats().size());
  if (!IsDC(dc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With no descriptor, the call returns the count without checking the format number.
  if (descriptor == nullptr) return count;
  const PixelFormat* found = FindPixelFormat(format);
  // A size smaller than the structure is rejected, so the copy below never writes past the
  // caller's buffer.
  if (found == nullptr || size < sizeof(PIXELFORMATDESCRIPTOR)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  *descriptor = found->descriptor;
  return count;
}

void vex::gl::test::SetPixelFormatFailure(PixelFormatFailure failure) { g_failure = failure; }
