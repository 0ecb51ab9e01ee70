// wglGetProcAddress: the entry points of OpenGL past 1.1, which a program asks for by name.
#include <EGL/egl.h>

#include "platform/gl/wgl.h"

// As on Windows, only with a context current: the caller has asked what that context offers.
PROC wglGetProcAddress(LPCSTR name) {
  if (name == nullptr || wglGetCurrentContext() == nullptr) return nullptr;
  return reinterpret_cast<PROC>(eglGetProcAddress(name));
}
