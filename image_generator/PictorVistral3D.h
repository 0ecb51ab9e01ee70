// CVistral3D: the wrapper a host of the view image generator draws through, one method per
// dispatch method of the control (identifiers 1 to 45 and AboutBox), each a call by dispatch identifier.
// Inline, so that a host compiles it against platform/ole and the library exports no class.
#pragma once

#include "platform/ole/dispatch_args.h"
#include "platform/ole/guid.h"
#include "platform/ui/afxwin.h"

// Each method hands its arguments to InvokeHelper together with a fixed dispatch identifier and a
// type string. The identifier, the type string and the order of the arguments must all match the
// control's own method. The compiler checks none of this, so a mismatch passes misread values.
// Failures arrive as exceptions thrown by InvokeHelper, not as return values.
class CVistral3D : public CWnd {
 public:
  // The 3D graphics control.
  static CLSID GetClsid() {
    // CreateControl looks the control up by this class identifier, so the control must be
    // registered on the machine for Create to succeed.
    return {0x6DD8540C, 0x96A5, 0x4BDF, {0x89, 0x75, 0x05, 0x62, 0x98, 0xC0, 0xC0, 0x93}};
  }
  // Every other method needs this to have returned TRUE first, because InvokeHelper calls through
  // the control site that CreateControl sets up; after FALSE no control exists to call.
  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateControl(GetClsid(), windowName, style, rect, parent, id);
  }

  void Redraw() {
    // A null type string tells InvokeHelper the method takes no arguments.
    InvokeHelper(0x1, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
  void DrawPolylinePtr(short num, float* farray) {
    // The type string is static, so it is built once. VTS_PR4 sends farray by reference, so only
    // the address of the first float reaches the control, and num is the only count this signature
    // gives it.
    static const BYTE parms[] = VTS_I2 VTS_PR4;
    InvokeHelper(0x2, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, num, farray);
  }
  void DrawPolygonPtr(short num, float* farray, BOOL bDrawBackface) {
    static const BYTE parms[] = VTS_I2 VTS_PR4 VTS_BOOL;
    // VTS_BOOL makes InvokeHelper turn the zero or nonzero BOOL into a variant boolean for the
    // control.
    InvokeHelper(0x3, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, num, farray, bDrawBackface);
  }
  void DrawBoxPtr(float* farray, BOOL bShade, BOOL bShadeBacksides) {
    static const BYTE parms[] = VTS_PR4 VTS_BOOL VTS_BOOL;
    InvokeHelper(0x4, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, farray, bShade, bShadeBacksides);
  }
  LONG DefineProfilePtr(LONG num, float* farray2D) {
    // result starts at 0 so it holds a defined value; with VT_I4, InvokeHelper overwrites it with
    // the LONG the control returns, and that value is passed through unchanged.
    LONG result = 0;
    static const BYTE parms[] = VTS_I4 VTS_PR4;
    InvokeHelper(0x5, DISPATCH_METHOD, VT_I4, &result, parms, num, farray2D);
    return result;
  }
  void ExtrudePtr(float* point1, float* point2, LONG profNum1, LONG profNum2, float w) {
    // There are five arguments and five type codes, two of them by reference; inserting a
    // parameter means editing both lists at the same position.
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_I4 VTS_I4 VTS_R4;
    InvokeHelper(0x6, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, point1, point2, profNum1, profNum2, w);
  }
  void UpdateControlRect(short x, short y, short sx, short sy) {
    // Each short goes as VTS_I2, so a larger value is cut to short range at the call site before
    // the control sees it.
    static const BYTE parms[] = VTS_I2 VTS_I2 VTS_I2 VTS_I2;
    InvokeHelper(0x7, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, x, y, sx, sy);
  }
  void KeyPressed(short nKey) {
    static const BYTE parms[] = VTS_I2;
    InvokeHelper(0x8, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nKey);
  }
  void DrawText2DPtr(float* pos, LPCTSTR str) {
    // InvokeHelper converts an LPCTSTR under VTS_BSTR into a BSTR for the duration of the call, so
    // the caller keeps its own string.
    static const BYTE parms[] = VTS_PR4 VTS_BSTR;
    InvokeHelper(0x9, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, pos, str);
  }
  void ExtrudeAlongPolyPtr(LONG num, float* poly, LONG profNr, float w) {
    static const BYTE parms[] = VTS_I4 VTS_PR4 VTS_I4 VTS_R4;
    InvokeHelper(0xA, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, num, poly, profNr, w);
  }
  void SetUCSPtr(float* p, float* vx, float* vy, float* vz, BOOL bNormalize) {
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL;
    InvokeHelper(0xB, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, p, vx, vy, vz, bNormalize);
  }
  void SetBackgroundColor(LONG rgbColor) {
    // The LONG is passed as it is, so how the color is laid out is the control's rule.
    static const BYTE parms[] = VTS_I4;
    InvokeHelper(0xC, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, rgbColor);
  }
  void DrawPointLoadPtr(float* pos, float* normal, float radiusHead, float length, LPCTSTR sText) {
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_BSTR;
    InvokeHelper(0xD, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, pos, normal, radiusHead, length, sText);
  }
  void DrawLineLoadPtr(float* pt1, float* pt2, float* normal, float radiusHead, float length1, float length2, LONG nBetween, LPCTSTR sText1, LPCTSTR sText2) {
    // There are nine type codes here: three point pointers, three floats, one LONG and two
    // strings, in exactly the order of the arguments below.
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_R4 VTS_R4 VTS_I4 VTS_BSTR VTS_BSTR;
    InvokeHelper(0xE, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, pt1, pt2, normal, radiusHead, length1, length2, nBetween, sText1, sText2);
  }
  void DrawAreaLoadPtr(LONG num, float* pos, float* normal, float radiusArrow, float* length, LPCTSTR sText) {
    // length goes by reference while radiusArrow goes by value (VTS_PR4 versus VTS_R4); swapping
    // them would hand a float where an address is read.
    static const BYTE parms[] = VTS_I4 VTS_PR4 VTS_PR4 VTS_R4 VTS_PR4 VTS_BSTR;
    InvokeHelper(0xF, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, num, pos, normal, radiusArrow, length, sText);
  }
  void SetAttributes(LONG rgbColor, BOOL bReflectiv, LPCTSTR sFont, short iHeight, float fHeight) {
    static const BYTE parms[] = VTS_I4 VTS_BOOL VTS_BSTR VTS_I2 VTS_R4;
    InvokeHelper(0x10, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, rgbColor, bReflectiv, sFont, iHeight, fHeight);
  }
  void DrawText3DPtr(float* pos, LPCTSTR str) {
    static const BYTE parms[] = VTS_PR4 VTS_BSTR;
    InvokeHelper(0x11, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, pos, str);
  }
  void DrawDimPtr(float* objPt1, float* objPt2, float* dimPos, float* dimDir, LPCTSTR sText) {
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BSTR;
    InvokeHelper(0x12, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, objPt1, objPt2, dimPos, dimDir, sText);
  }
  void SetDimParams(LONG rgbLines, BOOL bObjLines, short nDigits, float fFactor) {
    static const BYTE parms[] = VTS_I4 VTS_BOOL VTS_I2 VTS_R4;
    InvokeHelper(0x13, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, rgbLines, bObjLines, nDigits, fFactor);
  }
  void DrawTitle(short iPosition, LPCTSTR sText) {
    static const BYTE parms[] = VTS_I2 VTS_BSTR;
    InvokeHelper(0x14, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, iPosition, sText);
  }
  void DrawMoment(float* pos, float* moment, float arrowSize, LPCTSTR sMx, LPCTSTR sMy, LPCTSTR sMz) {
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_R4 VTS_BSTR VTS_BSTR VTS_BSTR;
    InvokeHelper(0x15, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, pos, moment, arrowSize, sMx, sMy, sMz);
  }
  void DrawSupport(float* pos, float* c, float* cm, float size, BOOL bText) {
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_PR4 VTS_R4 VTS_BOOL;
    InvokeHelper(0x16, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, pos, c, cm, size, bText);
  }
  void DeleteGraphic(BOOL bResetView, BOOL bIsoView, BOOL bReverseZ) {
    static const BYTE parms[] = VTS_BOOL VTS_BOOL VTS_BOOL;
    InvokeHelper(0x17, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bResetView, bIsoView, bReverseZ);
  }
  void ExtrudeAlongPolyExPtr(LONG num, float* poly, LONG* profNr, float* w) {
    // Unlike ExtrudeAlongPolyPtr, profNr and w go by reference here (VTS_PI4, VTS_PR4) instead of
    // as single values.
    static const BYTE parms[] = VTS_I4 VTS_PR4 VTS_PI4 VTS_PR4;
    InvokeHelper(0x18, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, num, poly, profNr, w);
  }
  void DrawPolygon2Ptr(LONG nContour, LONG* num, float* p, BOOL bDrawBackface) {
    static const BYTE parms[] = VTS_I4 VTS_PI4 VTS_PR4 VTS_BOOL;
    InvokeHelper(0x19, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nContour, num, p, bDrawBackface);
  }
  LONG DefineProfile2Ptr(LONG nContour, LONG* num, float* farray2D) {
    LONG result = 0;
    static const BYTE parms[] = VTS_I4 VTS_PI4 VTS_PR4;
    InvokeHelper(0x1A, DISPATCH_METHOD, VT_I4, &result, parms, nContour, num, farray2D);
    return result;
  }
  void DrawTriangles(LONG nTriangles, float* farray, float minRes, float maxRes, LONG nRes, LONG colorType) {
    static const BYTE parms[] = VTS_I4 VTS_PR4 VTS_R4 VTS_R4 VTS_I4 VTS_I4;
    InvokeHelper(0x1B, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nTriangles, farray, minRes, maxRes, nRes, colorType);
  }
  void DrawLevelCurve(LONG nTriangles, double* pTri, double minR, double maxR, LONG nRes, LONG colorType, LPCTSTR formatStr, double txtDist) {
    // This is the only method with doubles: VTS_PR8 and VTS_R8 send 8-byte values, so pTri must
    // point to doubles, not to the floats the other methods take.
    static const BYTE parms[] = VTS_I4 VTS_PR8 VTS_R8 VTS_R8 VTS_I4 VTS_I4 VTS_BSTR VTS_R8;
    InvokeHelper(0x1C, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nTriangles, pTri, minR, maxR, nRes, colorType, formatStr, txtDist);
  }
  void DrawText3D2Ptr(float* pos, LPCTSTR str, BOOL bDepthTest) {
    static const BYTE parms[] = VTS_PR4 VTS_BSTR VTS_BOOL;
    InvokeHelper(0x1D, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, pos, str, bDepthTest);
  }
  LONG GetProjDataLength() {
    LONG result = 0;
    // With no arguments, only the returned LONG travels, through result.
    InvokeHelper(0x1E, DISPATCH_METHOD, VT_I4, &result, nullptr);
    return result;
  }
  void GetProjData(float* f) {
    // f goes by reference and receives data from the control. The buffer's size is the caller's to
    // get right, since no count is passed; GetProjDataLength is the wrapper's only call that
    // reports a length.
    static const BYTE parms[] = VTS_PR4;
    InvokeHelper(0x1F, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, f);
  }
  void SetProjData(float* f) {
    // SetProjData takes the same buffer type, so data read by GetProjData can be handed back here
    // unchanged.
    static const BYTE parms[] = VTS_PR4;
    InvokeHelper(0x20, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, f);
  }
  void SaveAsBMP(LPCTSTR sFileName) {
    static const BYTE parms[] = VTS_BSTR;
    InvokeHelper(0x21, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, sFileName);
  }
  void AddUCSPtr(float* p, float* vx, float* vy, float* vz, BOOL bNormalize) {
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_PR4 VTS_PR4 VTS_BOOL;
    InvokeHelper(0x22, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, p, vx, vy, vz, bNormalize);
  }
  void ResetView(LONG iVerticalAxis, BOOL bIsoView, BOOL bReverse) {
    static const BYTE parms[] = VTS_I4 VTS_BOOL VTS_BOOL;
    InvokeHelper(0x23, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, iVerticalAxis, bIsoView, bReverse);
  }
  void DefineContextMenu(LPCTSTR menuStr, LONG menuID, BOOL bEnabled, BOOL bChecked) {
    static const BYTE parms[] = VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL;
    InvokeHelper(0x24, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, menuStr, menuID, bEnabled, bChecked);
  }
  void DrawCylinder(float* pos, float* dir, float r1, float r2) {
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_R4 VTS_R4;
    InvokeHelper(0x25, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, pos, dir, r1, r2);
  }
  void EnableCoordAxis(BOOL bEnabled, LPCTSTR strX, LPCTSTR strY, LPCTSTR strZ) {
    static const BYTE parms[] = VTS_BOOL VTS_BSTR VTS_BSTR VTS_BSTR;
    InvokeHelper(0x26, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bEnabled, strX, strY, strZ);
  }
  LONG TriangulatePolygon(LONG num, float* farray) {
    LONG result = 0;
    static const BYTE parms[] = VTS_I4 VTS_PR4;
    InvokeHelper(0x27, DISPATCH_METHOD, VT_I4, &result, parms, num, farray);
    return result;
  }
  LONG GetTriangulatedPolygon(float* fpolygon) {
    LONG result = 0;
    static const BYTE parms[] = VTS_PR4;
    // Only the buffer address goes to the control; the LONG it returns comes back as is.
    InvokeHelper(0x28, DISPATCH_METHOD, VT_I4, &result, parms, fpolygon);
    return result;
  }
  void DrawSpring(float* pos, float* dir, float size, LPCTSTR str, BOOL bArrow) {
    static const BYTE parms[] = VTS_PR4 VTS_PR4 VTS_R4 VTS_BSTR VTS_BOOL;
    InvokeHelper(0x29, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, pos, dir, size, str, bArrow);
  }
  void SetUID(LONG UID, LONG rgbSelected) {
    static const BYTE parms[] = VTS_I4 VTS_I4;
    InvokeHelper(0x2A, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, UID, rgbSelected);
  }
  LONG GetSelectionSet(LONG* selSet) {
    LONG result = 0;
    // selSet goes by reference with no count, so the control does not learn the bound of the
    // caller's array.
    static const BYTE parms[] = VTS_PI4;
    InvokeHelper(0x2B, DISPATCH_METHOD, VT_I4, &result, parms, selSet);
    return result;
  }
  void SetSelectionSet(LONG num, LONG* selSet) {
    // The count comes first, then the array it bounds.
    static const BYTE parms[] = VTS_I4 VTS_PI4;
    InvokeHelper(0x2C, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, num, selSet);
  }
  LONG SetInputMode(LONG iMode) {
    LONG result = 0;
    static const BYTE parms[] = VTS_I4;
    InvokeHelper(0x2D, DISPATCH_METHOD, VT_I4, &result, parms, iMode);
    return result;
  }
  void AboutBox() {
    // DISPID_ABOUTBOX is the standard dispatch identifier for a control's about box, used here
    // instead of a number from the control's own range.
    InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  }
};
