// CVistral2D's dispatch methods, by the control's dispatch identifiers.
#include "section_generator/Vistral2D.h"

// The class identifier Create passes to CreateControl; a view made from a host's window never uses
// it.
CLSID CVistral2D::GetClsid() {
  return {0xACFAC474, 0x4C4B, 0x4533, {0xBF, 0x4D, 0x45, 0xF9, 0x93, 0x63, 0xB5, 0x03}};
}

BOOL CVistral2D::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id) {
  // CreateControl makes this object the control's own wrapper, so with m_view null every later
  // call goes through Target() to this window.
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

void CVistral2D::DeleteDrawing() {
  // A call without arguments passes no type list, and VT_EMPTY with a null result pointer means no
  // return value is read.
  Target().InvokeHelper(0x1, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CVistral2D::DrawPolygonPtr(LONG nSize, double* x, double* y) {
  // The type list must match the arguments in count and order; VTS_PR8 passes x and y as addresses
  // of doubles, not as copied values.
  static const BYTE parms[] = VTS_I4 VTS_PR8 VTS_PR8;
  Target().InvokeHelper(0x5, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nSize, x, y);
}

void CVistral2D::DrawTextWH(double x, double y, double w, double h, LPCTSTR str) {
  static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
  Target().InvokeHelper(0x7, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x, y, w, h, str);
}

void CVistral2D::DrawDimensioningWH(double x1, double y1, double x2, double y2, double vx,
                                    double vy, double tH, double lH, LPCTSTR str, short nDigits,
                                    BOOL bFullLines, short iMoveText) {
  // Twelve types for twelve arguments: eight doubles, the text, a short, a boolean and a short, in
  // the order the control's method declares them.
  static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR
      VTS_I2 VTS_BOOL VTS_I2;
  Target().InvokeHelper(0xB, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x1, y1, x2, y2, vx, vy,
                        tH, lH, str, nDigits, bFullLines, iMoveText);
}

void CVistral2D::Redraw() {
  Target().InvokeHelper(0xF, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CVistral2D::DrawArc(double mx, double my, double x1, double y1, double x2, double y2) {
  static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
  Target().InvokeHelper(0x18, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, mx, my, x1, y1, x2, y2);
}

void CVistral2D::SetAttributes(LONG rgbColor, LONG penType, LONG brushType, BOOL bSelectable) {
  static const BYTE parms[] = VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;
  Target().InvokeHelper(0x23, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, rgbColor, penType,
                        brushType, bSelectable);
}

void CVistral2D::SilentRedraw() {
  Target().InvokeHelper(0x37, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}
