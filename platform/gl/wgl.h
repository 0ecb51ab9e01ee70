// The WGL calls: pixel formats, rendering contexts, make-current, SwapBuffers, the addresses of
// OpenGL calls past 1.1, and display lists of font glyphs. Contexts draw into an off-screen buffer of the device context's size;
// SwapBuffers copies the finished frame into the device context, so a window DC shows it.
#pragma once

#include "platform/base/export.h"
#include "platform/base/types.h"
#include "platform/gdi/gdi.h"

struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
typedef PIXELFORMATDESCRIPTOR* LPPIXELFORMATDESCRIPTOR;

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

struct POINTFLOAT {
  FLOAT x;
  FLOAT y;
};

struct GLYPHMETRICSFLOAT {
  FLOAT gmfBlackBoxX;
  FLOAT gmfBlackBoxY;
  POINTFLOAT gmfptGlyphOrigin;
  FLOAT gmfCellIncX;
  FLOAT gmfCellIncY;
};
typedef GLYPHMETRICSFLOAT* LPGLYPHMETRICSFLOAT;

#define WGL_FONT_LINES 0
#define WGL_FONT_POLYGONS 1

// Formats are numbered from 1; DescribePixelFormat returns the highest number.
VEX_EXPORT int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
VEX_EXPORT BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
VEX_EXPORT int GetPixelFormat(HDC dc);
VEX_EXPORT int DescribePixelFormat(HDC dc, int format, UINT size,
                                   LPPIXELFORMATDESCRIPTOR descriptor);

VEX_EXPORT HGLRC wglCreateContext(HDC dc);
VEX_EXPORT BOOL wglDeleteContext(HGLRC context);
// NULL context: nothing is current afterwards.
VEX_EXPORT BOOL wglMakeCurrent(HDC dc, HGLRC context);
VEX_EXPORT HGLRC wglGetCurrentContext();
VEX_EXPORT HDC wglGetCurrentDC();
// Lets second use first's display lists; second must not have any lists of its own yet.
VEX_EXPORT BOOL wglShareLists(HGLRC first, HGLRC second);
VEX_EXPORT BOOL SwapBuffers(HDC dc);

typedef INT_PTR (*PROC)();
// An OpenGL call past version 1.1 by name, or NULL without a current context or where the
// implementation lacks it; the address serves every context of the implementation.
VEX_EXPORT PROC wglGetProcAddress(LPCSTR name);

// Glyphs of the font selected into dc, for the Windows-1252 codes first to first + count - 1,
// into the lists listBase + 0 ... of the current context.
VEX_EXPORT BOOL wglUseFontBitmaps(HDC dc, DWORD first, DWORD count, DWORD listBase);
VEX_EXPORT BOOL wglUseFontOutlines(HDC dc, DWORD first, DWORD count, DWORD listBase,
                                   FLOAT deviation, FLOAT extrusion, int format,
                                   LPGLYPHMETRICSFLOAT metrics);

namespace vex::gl::test {

enum class PixelFormatFailure { None, NoFormat, SetFails };
// For tests of the paths where a device offers no usable format.
VEX_EXPORT void SetPixelFormatFailure(PixelFormatFailure failure);

}  // namespace vex::gl::test
