// CVistral2D: the wrapper a host of the view image generator draws through, one method per
// dispatch method of the control (identifiers 1 to 52 and AboutBox), each a call by dispatch identifier.
// Inline, so that a host compiles it against platform/ole and the library exports no class.
#pragma once

#include "platform/ole/dispatch_args.h"
#include "platform/ole/guid.h"
#include "platform/ui/afxwin.h"

// Each method passes its arguments to InvokeHelper with the control's dispatch identifier and a
// VTS_ list giving each argument's variant type. InvokeHelper reads the variable arguments by that
// list, so it must match the arguments in count and order. Methods without arguments pass a null
// list.
class CVistral2D : public CWnd {
 public:
  // The 2D graphics control.
  static CLSID GetClsid() {
    // Must stay the same identifier as the class string of the 2D item in the view dialog's
    // template; both name this control.
    return {0xACFAC474, 0x4C4B, 0x4533, {0xBF, 0x4D, 0x45, 0xF9, 0x93, 0x63, 0xB5, 0x03}};
  }
  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // Creates the control through CreateControl with that identifier. The view dialog does not
    // call this; DDX attaches the control its template already made.
    return CreateControl(GetClsid(), windowName, style, rect, parent, id);
  }

  void DeleteDrawing() {
    // VT_EMPTY with a null result pointer: the call returns nothing.
    InvokeHelper(0x1, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
  void EnablePanZoom(BOOL b) {
    // Static, so the list is built once and shared by every call. The BOOL goes as VTS_BOOL,
    // converted to a variant boolean.
    static const BYTE parms[] = VTS_BOOL;
    InvokeHelper(0x2, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, b);
  }
  void DrawLine(double x1, double y1, double x2, double y2) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8;
    // All four go as VTS_R8 doubles.
    InvokeHelper(0x3, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x1, y1, x2, y2);
  }
  void DrawPolygon(const VARIANT& x, const VARIANT& y) {
    static const BYTE parms[] = VTS_VARIANT VTS_VARIANT;
    // VTS_VARIANT takes a pointer to a VARIANT, hence &x and &y.
    InvokeHelper(0x4, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, &x, &y);
  }
  void DrawPolygonPtr(LONG nSize, double* x, double* y) {
    static const BYTE parms[] = VTS_I4 VTS_PR8 VTS_PR8;
    // nSize goes first as a 32-bit VTS_I4. x and y go as VTS_PR8, that is by reference (VT_R8 |
    // VT_BYREF), not as copied values.
    InvokeHelper(0x5, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nSize, x, y);
  }
  void DrawRectangle(double x1, double y1, double x2, double y2) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8;
    InvokeHelper(0x6, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x1, y1, x2, y2);
  }
  void DrawTextWH(double x, double y, double w, double h, LPCTSTR str) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
    // The string goes as VTS_BSTR; InvokeHelper makes a BSTR from the LPCTSTR for the call.
    InvokeHelper(0x7, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x, y, w, h, str);
  }
  void DrawTextSH(double x, double y, double w, short h, LPCTSTR str) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_BSTR;
    // Differs from DrawTextWH only in sending h as a short (VTS_I2) under identifier 0x8.
    InvokeHelper(0x8, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x, y, w, h, str);
  }
  void DrawAnnotationWH(double px, double py, double tx, double ty, double w, double h, LPCTSTR str) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
    InvokeHelper(0x9, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, px, py, tx, ty, w, h, str);
  }
  void DrawAnnotationSH(double px, double py, double tx, double ty, double w, short h, LPCTSTR str) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_BSTR;
    // Differs from DrawAnnotationWH only in sending h as VTS_I2 under identifier 0xA.
    InvokeHelper(0xA, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, px, py, tx, ty, w, h, str);
  }
  void DrawDimensioningWH(double x1, double y1, double x2, double y2, double vx, double vy, double tH, double lH, LPCTSTR str, short nDigits, BOOL bFullLines, short iMoveText) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2;
    // Twelve arguments: eight doubles, the string, then nDigits and iMoveText as VTS_I2 with
    // bFullLines as VTS_BOOL between them.
    InvokeHelper(0xB, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x1, y1, x2, y2, vx, vy, tH, lH, str, nDigits, bFullLines, iMoveText);
  }
  void DrawDimensioningSH(double x1, double y1, double x2, double y2, double vx, double vy, short tH, double lH, LPCTSTR str, short nDigits, BOOL bFullLines, short iMoveText) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_R8 VTS_BSTR VTS_I2 VTS_BOOL VTS_I2;
    // Differs from DrawDimensioningWH only in tH, the seventh argument, which goes as VTS_I2.
    InvokeHelper(0xC, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x1, y1, x2, y2, vx, vy, tH, lH, str, nDigits, bFullLines, iMoveText);
  }
  void DrawLeaderDimWH(double x1, double y1, double x2, double y2, double x3, double y3, double tH, double lH, LPCTSTR str, short nDigits, short iMoveText) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_I2 VTS_I2;
    // Like the dimensioning calls but without the line switch: eight doubles, the string and two
    // shorts.
    InvokeHelper(0xD, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x1, y1, x2, y2, x3, y3, tH, lH, str, nDigits, iMoveText);
  }
  void DrawLeaderDimSH(double x1, double y1, double x2, double y2, double x3, double y3, short tH, double lH, LPCTSTR str, short nDigits, short iMoveText) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2 VTS_R8 VTS_BSTR VTS_I2 VTS_I2;
    // Differs from DrawLeaderDimWH only in tH going as VTS_I2.
    InvokeHelper(0xE, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x1, y1, x2, y2, x3, y3, tH, lH, str, nDigits, iMoveText);
  }
  void Redraw() {
    InvokeHelper(0xF, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
  void UpdateControlRect(short x, short y, short cx, short cy) {
    static const BYTE parms[] = VTS_I2 VTS_I2 VTS_I2 VTS_I2;
    // The dialog's OnSize calls this after moving the control window, with the new rectangle.
    InvokeHelper(0x10, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x, y, cx, cy);
  }
  void EnableDragging(BOOL b) {
    static const BYTE parms[] = VTS_BOOL;
    InvokeHelper(0x11, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, b);
  }
  void MoveEntity(LONG UID, double dx, double dy) {
    static const BYTE parms[] = VTS_I4 VTS_R8 VTS_R8;
    // The UID goes first as a 32-bit VTS_I4, then the two offsets as doubles.
    InvokeHelper(0x12, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, UID, dx, dy);
  }
  void DrawBitmapWH(LONG hInstance, LONG nID, double px, double py, double dx, double dy) {
    static const BYTE parms[] = VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
    // hInstance and nID both go as 32-bit VTS_I4 values.
    InvokeHelper(0x13, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, hInstance, nID, px, py, dx, dy);
  }
  void DrawBitmapSH(LONG hInstance, LONG nID, double px, double py, short csx, short csy) {
    static const BYTE parms[] = VTS_I4 VTS_I4 VTS_R8 VTS_R8 VTS_I2 VTS_I2;
    // Differs from DrawBitmapWH in the last two arguments, which go as shorts (VTS_I2).
    InvokeHelper(0x14, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, hInstance, nID, px, py, csx, csy);
  }
  void SetUID(LONG UID, LONG nCursor) {
    static const BYTE parms[] = VTS_I4 VTS_I4;
    InvokeHelper(0x15, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, UID, nCursor);
  }
  void DrawPointLoadPtr(float x, float y, float vx, float vy, float F, LPCTSTR str) {
    static const BYTE parms[] = VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR;
    // The floats go as VTS_R4. Passed through the variable argument list they arrive as doubles,
    // which InvokeHelper narrows back to single precision.
    InvokeHelper(0x16, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x, y, vx, vy, F, str);
  }
  void DrawLineLoadPtr(float x1, float y1, float x2, float y2, float vx, float vy, float F1, float F2, LPCTSTR str1, LPCTSTR str2) {
    static const BYTE parms[] = VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_R4 VTS_BSTR VTS_BSTR;
    // Eight VTS_R4 floats, then two strings, each sent as its own VTS_BSTR.
    InvokeHelper(0x17, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x1, y1, x2, y2, vx, vy, F1, F2, str1, str2);
  }
  void DrawArc(double mx, double my, double x1, double y1, double x2, double y2) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
    InvokeHelper(0x18, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, mx, my, x1, y1, x2, y2);
  }
  void SetPMMarker(double x, double y, short type) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_I2;
    // type goes as VTS_I2 after the two doubles.
    InvokeHelper(0x19, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x, y, type);
  }
  void EnableMouseMoveEvent(BOOL bEnable) {
    static const BYTE parms[] = VTS_BOOL;
    InvokeHelper(0x1A, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bEnable);
  }
  void DeleteUID(LONG nUID) {
    static const BYTE parms[] = VTS_I4;
    InvokeHelper(0x1B, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nUID);
  }
  void SetStandardCursor(LONG nCursor) {
    static const BYTE parms[] = VTS_I4;
    InvokeHelper(0x1C, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nCursor);
  }
  void DrawPoint(double x, double y, double d) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8;
    InvokeHelper(0x1D, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x, y, d);
  }
  void DrawTitel(LPCTSTR str, short iPos, short h) {
    static const BYTE parms[] = VTS_BSTR VTS_I2 VTS_I2;
    // The string comes first here, before the two shorts.
    InvokeHelper(0x1E, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, str, iPos, h);
  }
  double GetTextLengthWH(double h, LPCTSTR str) {
    double result = 0;
    static const BYTE parms[] = VTS_R8 VTS_BSTR;
    // VT_R8 with &result: InvokeHelper stores the control's double answer there.
    InvokeHelper(0x1F, DISPATCH_METHOD, VT_R8, &result, parms, h, str);
    return result;
  }
  double GetTextLengthSH(short h, LPCTSTR str) {
    double result = 0;
    static const BYTE parms[] = VTS_I2 VTS_BSTR;
    // Differs from GetTextLengthWH only in h going as VTS_I2 under identifier 0x20.
    InvokeHelper(0x20, DISPATCH_METHOD, VT_R8, &result, parms, h, str);
    return result;
  }
  double GetTextHeightSH(short h, LPCTSTR str) {
    double result = 0;
    static const BYTE parms[] = VTS_I2 VTS_BSTR;
    // Same argument types as GetTextLengthSH, under identifier 0x21.
    InvokeHelper(0x21, DISPATCH_METHOD, VT_R8, &result, parms, h, str);
    return result;
  }
  void SetZoomArea(double minX, double minY, double maxX, double maxY) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8;
    // The dialog's OnInitDialog sets the stored zoom area through this, after the host's draw
    // callback.
    InvokeHelper(0x22, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, minX, minY, maxX, maxY);
  }
  void SetAttributes(LONG rgbColor, LONG penType, LONG brushType, BOOL bSelectable) {
    static const BYTE parms[] = VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;
    // The colour and both types go as 32-bit VTS_I4; bSelectable goes as VTS_BOOL.
    InvokeHelper(0x23, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, rgbColor, penType, brushType, bSelectable);
  }
  void SetDragLine(double x1, double y1, double x2, double y2, LONG rgbColor, LONG type) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I4 VTS_I4;
    InvokeHelper(0x24, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x1, y1, x2, y2, rgbColor, type);
  }
  void SelectEntity(LONG UID, LONG rgbColor, LONG penType, LONG brushType) {
    static const BYTE parms[] = VTS_I4 VTS_I4 VTS_I4 VTS_I4;
    InvokeHelper(0x25, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, UID, rgbColor, penType, brushType);
  }
  void SaveAsEMF(LPCTSTR emfFileName) {
    static const BYTE parms[] = VTS_BSTR;
    // The file name goes as VTS_BSTR.
    InvokeHelper(0x26, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, emfFileName);
  }
  void SetUCS(double px, double py, double vxx, double vxy, double vyx, double vyy) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
    InvokeHelper(0x27, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, px, py, vxx, vxy, vyx, vyy);
  }
  void DrawMoment(double px, double py, double vx, double vy, double size, LPCTSTR str) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR;
    InvokeHelper(0x28, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, px, py, vx, vy, size, str);
  }
  void DrawTriangles(LONG nTriangles, double* pTri, double minR, double maxR, LONG nResult, LONG nColorType) {
    static const BYTE parms[] = VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4;
    // pTri goes by reference as VTS_PR8, between the count and the two range doubles.
    InvokeHelper(0x29, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nTriangles, pTri, minR, maxR, nResult, nColorType);
  }
  void DrawLevelCurve(LONG nTriangles, double* pTri, double minR, double maxR, LONG nRes, LONG colorType, LPCTSTR formatStr, double txtDist, double txtHeight) {
    static const BYTE parms[] = VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8 VTS_R8;
    // Nine arguments; formatStr goes as VTS_BSTR between the integer pair and the two trailing
    // doubles.
    InvokeHelper(0x2A, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nTriangles, pTri, minR, maxR, nRes, colorType, formatStr, txtDist, txtHeight);
  }
  void EnableToolTips(BOOL bEnable, LONG iMilliSec) {
    static const BYTE parms[] = VTS_BOOL VTS_I4;
    InvokeHelper(0x2B, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bEnable, iMilliSec);
  }
  void SetToolTipText(LPCTSTR sToolTipText) {
    static const BYTE parms[] = VTS_BSTR;
    InvokeHelper(0x2C, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, sToolTipText);
  }
  void DrawSupport(double x, double y, double vx, double vy, double c_vert, double c_hori, double cm, BOOL bText) {
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BOOL;
    InvokeHelper(0x2D, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x, y, vx, vy, c_vert, c_hori, cm, bText);
  }
  void LCCSet(LONG nTriangles, double* pTri, double minR, double maxR, LONG nRes) {
    static const BYTE parms[] = VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4;
    // The same first five argument types as DrawLevelCurve, under identifier 0x2E.
    InvokeHelper(0x2E, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nTriangles, pTri, minR, maxR, nRes);
  }
  LONG LCCGetNumOfPolys(double rValue) {
    LONG result = 0;
    static const BYTE parms[] = VTS_R8;
    // VT_I4 with &result receives the control's 32-bit answer.
    InvokeHelper(0x2F, DISPATCH_METHOD, VT_I4, &result, parms, rValue);
    return result;
  }
  void LCCGetPolySizes(double rValue, LONG* pSizes) {
    static const BYTE parms[] = VTS_R8 VTS_PI4;
    // pSizes goes by reference as VTS_PI4, after the value.
    InvokeHelper(0x30, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, rValue, pSizes);
  }
  void LCCReset() {
    InvokeHelper(0x31, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
  void LCCGetPolyPoints(double rValue, LONG iPoly, double* px, double* py) {
    static const BYTE parms[] = VTS_R8 VTS_I4 VTS_PR8 VTS_PR8;
    // iPoly goes as VTS_I4; px and py go by reference as VTS_PR8.
    InvokeHelper(0x32, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, rValue, iPoly, px, py);
  }
  void GetZoomArea(double* minX, double* minY, double* maxX, double* maxY) {
    static const BYTE parms[] = VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8;
    // All four are VTS_PR8, so the control can write through them. The dialog's OnOK reads the
    // zoom area into its own fields this way.
    InvokeHelper(0x33, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, minX, minY, maxX, maxY);
  }
  void EnableScripting(BOOL bEnable) {
    static const BYTE parms[] = VTS_BOOL;
    InvokeHelper(0x34, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bEnable);
  }
  void AboutBox() {
    // DISPID_ABOUTBOX is the stock identifier, not one of the numbered ones.
    InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
};
