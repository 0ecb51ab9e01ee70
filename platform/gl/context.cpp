// wglCreateContext, wglDeleteContext, wglMakeCurrent, wglGetCurrentContext, wglGetCurrentDC,
// wglShareLists, SwapBuffers, and GdiFlush for memory DCs. Each DC with a context draws into a
// pbuffer as large as the DC's visible extent, renewed when that extent changes; SwapBuffers
// (GdiFlush for a memory DC) copies the frame into the DC.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <malloc.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/gl/egl_display.h"

namespace vex::gl {
namespace {

struct ContextRecord {
  EGLContext context = EGL_NO_CONTEXT;
  int format = 0;
  HDC createdOn = nullptr;
  // wglShareLists may still rebuild a context nobody has made current.
  bool used = false;
};

HGLRC HandleOf(ContextRecord* record) { return reinterpret_cast<HGLRC>(record); }

struct Drawable {
  EGLSurface surface = EGL_NO_SURFACE;
  int format = 0;
  int width = 0;
  int height = 0;
  HGLRC lastContext = nullptr;
};

struct State {
  std::map<HGLRC, std::unique_ptr<ContextRecord>> contexts;
  std::map<HDC, Drawable> drawables;
  HGLRC current = nullptr;
  HDC currentDC = nullptr;
};

State& TheState() {
  static State state;
  return state;
}

EGLDisplay TheDisplay() { return static_cast<EGLDisplay>(Display()); }

ContextRecord* Find(HGLRC context) {
  const auto it = TheState().contexts.find(context);
  return it == TheState().contexts.end() ? nullptr : it->second.get();
}

EGLContext NewContext(int format, EGLContext shareWith) {
  const PixelFormat* found = FindPixelFormat(format);
  if (found == nullptr || !eglBindAPI(EGL_OPENGL_API)) return EGL_NO_CONTEXT;
  const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  return eglCreateContext(TheDisplay(), static_cast<EGLConfig>(found->config), shareWith,
                          attributes);
}

// The pixels a DC shows: its clip box from the origin, so that a partly hidden window still
// gets a buffer reaching every visible pixel.
SIZE ExtentOf(HDC dc) {
  RECT box{};
  GetClipBox(dc, &box);
  return SIZE{std::max<LONG>(1, box.right), std::max<LONG>(1, box.bottom)};
}

void Unbind() {
  eglMakeCurrent(TheDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  TheState().current = nullptr;
  TheState().currentDC = nullptr;
}

void DestroySurface(Drawable& drawable) {
  if (drawable.surface == EGL_NO_SURFACE) return;
  if (eglGetCurrentSurface(EGL_DRAW) == drawable.surface) Unbind();
  eglDestroySurface(TheDisplay(), drawable.surface);
  drawable.surface = EGL_NO_SURFACE;
}

// The DC's buffer at its present extent; the old frame is gone after a resize, as a window's
// back buffer is undefined after one.
Drawable* DrawableFor(HDC dc, int format) {
  Drawable& drawable = TheState().drawables[dc];
  const SIZE extent = ExtentOf(dc);
  if (drawable.surface != EGL_NO_SURFACE && drawable.format == format &&
      drawable.width == extent.cx && drawable.height == extent.cy)
    return &drawable;
  DestroySurface(drawable);
  const EGLint attributes[] = {EGL_WIDTH, extent.cx, EGL_HEIGHT, extent.cy, EGL_NONE};
  drawable.surface = eglCreatePbufferSurface(
      TheDisplay(), static_cast<EGLConfig>(FindPixelFormat(format)->config), attributes);
  if (drawable.surface == EGL_NO_SURFACE) return nullptr;
  drawable.format = format;
  drawable.width = extent.cx;
  drawable.height = extent.cy;
  return &drawable;
}

bool Bind(HDC dc, ContextRecord* context, Drawable* drawable) {
  if (!eglMakeCurrent(TheDisplay(), drawable->surface, drawable->surface, context->context))
    return false;
  TheState().current = HandleOf(context);
  TheState().currentDC = dc;
  context->used = true;
  drawable->lastContext = HandleOf(context);
  return true;
}

// The frame bottom row first, as OpenGL and a bottom-up DIB both hold it.
std::vector<uint32_t> ReadFrame(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glFinish();
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  glPopClientAttrib();
  for (uint32_t& pixel : pixels) pixel &= 0x00FFFFFFu;
  return pixels;
}

// The frame of the drawable's last context, bottom row first, into the DC.
BOOL CopyFrameToDC(HDC dc, Drawable& drawable) {
  State& state = TheState();
  const HGLRC previous = state.current;
  const HDC previousDC = state.currentDC;
  const bool switched = previousDC != dc;
  if (switched && !Bind(dc, Find(drawable.lastContext), &drawable)) return FALSE;
  const std::vector<uint32_t> pixels = ReadFrame(drawable.width, drawable.height);
  if (switched) {
    if (previous != nullptr)
      wglMakeCurrent(previousDC, previous);
    else
      Unbind();
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = drawable.width;
  info.bmiHeader.biHeight = drawable.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return StretchDIBits(dc, 0, 0, drawable.width, drawable.height, 0, 0, drawable.width,
                       drawable.height, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY) != 0;
}

// A memory DC has no buffers to swap: what was rendered there reaches its bitmap (a DIB
// section's bits included) when the program flushes GDI, as a generic bitmap context draws
// straight into the bitmap.
void FlushMemoryDCs() {
  for (auto& [dc, drawable] : TheState().drawables)
    if (drawable.lastContext != nullptr && GetObjectType(dc) == OBJ_MEMDC)
      CopyFrameToDC(dc, drawable);
}

}  // namespace

void DropDC(HDC dc) {
  State& state = TheState();
  const auto drawable = state.drawables.find(dc);
  if (drawable != state.drawables.end()) {
    DestroySurface(drawable->second);
    state.drawables.erase(drawable);
  }
  if (state.currentDC == dc) Unbind();
  // The handle may come back for another DC, which must not be taken for this one.
  for (auto& [handle, record] : state.contexts)
    if (record->createdOn == dc) record->createdOn = nullptr;
  ForgetDC(dc);
}

// Mesa's software rasterizer bins a frame's triangles in blocks it allocates for every frame and
// frees after it, some 50 MB at a million triangles. glibc hands the freed top of the heap back to
// the system once it passes a threshold that depends on what the process freed before, and the next
// frame faults the same pages in again, at times most of the frame's cost. The Windows heap keeps
// such pages committed; so does the process here while it has a context to draw with: blocks below
// 32 MB come from the heap, and up to 512 MB of free heap stay for the next frame. Buffers above
// 32 MB (vertex buffers of large scenes) still go back to the system when deleted.
void KeepHeapPagesForTheNextFrame() {
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

// With the last context no frame follows, and the process lives on with the host's other work,
// whose freed blocks the thresholds above would keep for good: the kept pages go back, and
// glibc's starting thresholds hold again (as fixed values: its own adjustment stays off once set).
void ReturnHeapPages() {
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  mallopt(M_TRIM_THRESHOLD, 128 << 10);
  malloc_trim(0);
}

}  // namespace vex::gl

using namespace vex::gl;

HGLRC wglCreateContext(HDC dc) {
  const int format = FormatOfDC(dc);
  if (format == 0 || TheDisplay() == EGL_NO_DISPLAY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto record = std::make_unique<ContextRecord>();
  record->context = NewContext(format, EGL_NO_CONTEXT);
  if (record->context == EGL_NO_CONTEXT) return nullptr;
  record->format = format;
  record->createdOn = dc;
  HGLRC handle = HandleOf(record.get());
  if (TheState().contexts.empty()) KeepHeapPagesForTheNextFrame();
  TheState().contexts.emplace(handle, std::move(record));
  static const bool flushing = (GdiAddFlushCallback(&FlushMemoryDCs), true);
  (void)flushing;
  return handle;
}

// The DC's buffer and format go with the last context made on it, since the stand-in cannot
// see the DC itself go away.
BOOL wglDeleteContext(HGLRC context) {
  State& state = TheState();
  ContextRecord* record = Find(context);
  if (record == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (state.current == context) Unbind();
  const HDC dc = record->createdOn;
  eglDestroyContext(TheDisplay(), record->context);
  for (auto& [drawnOn, drawable] : state.drawables)
    if (drawable.lastContext == context) drawable.lastContext = nullptr;
  state.contexts.erase(context);
  const bool dcInUse = std::any_of(state.contexts.begin(), state.contexts.end(),
                                   [dc](const auto& entry) { return entry.second->createdOn == dc; });
  if (!dcInUse) {
    const auto drawable = state.drawables.find(dc);
    if (drawable != state.drawables.end()) {
      DestroySurface(drawable->second);
      state.drawables.erase(drawable);
    }
    ForgetDC(dc);
  }
  if (state.contexts.empty()) ReturnHeapPages();
  return TRUE;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  if (context == nullptr) {
    Unbind();
    return TRUE;
  }
  ContextRecord* record = Find(context);
  if (record == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (FormatOfDC(dc) != record->format) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Drawable* drawable = DrawableFor(dc, record->format);
  if (drawable == nullptr || !Bind(dc, record, drawable)) return FALSE;
  return TRUE;
}

HGLRC wglGetCurrentContext() { return TheState().current; }

HDC wglGetCurrentDC() { return TheState().currentDC; }

// EGL shares lists only from creation on, so the second context is made anew, sharing; that
// is why it must not have been used.
BOOL wglShareLists(HGLRC first, HGLRC second) {
  ContextRecord* source = Find(first);
  ContextRecord* target = Find(second);
  if (source == nullptr || target == nullptr || target->used || source == target) return FALSE;
  EGLContext shared = NewContext(target->format, source->context);
  if (shared == EGL_NO_CONTEXT) return FALSE;
  eglDestroyContext(TheDisplay(), target->context);
  target->context = shared;
  return TRUE;
}

BOOL SwapBuffers(HDC dc) {
  State& state = TheState();
  const auto found = state.drawables.find(dc);
  if (found == state.drawables.end() || found->second.lastContext == nullptr) return FALSE;
  return CopyFrameToDC(dc, found->second);
}
