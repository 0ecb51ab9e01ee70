// The identities of the 2D control module, shared by the module, its containers' wrapper and the
// tests.
#pragma once

#include "platform/ole/guid.h"

namespace vistral2d {

// Must equal the numbers IMPLEMENT_OLECREATE_EX receives for the control in the module, which
// repeats this value part by part rather than using the constant.
inline constexpr GUID kClassId = {
    0xACFAC474, 0x4C4B, 0x4533, {0xBF, 0x4D, 0x45, 0xF9, 0x93, 0x63, 0xB5, 0x03}};
inline constexpr char kProgId[] = "VISTRAL2D.Vistral2DCtrl.1";
inline constexpr GUID kTypeLibId = {
    0x6C40A8B4, 0x6BD4, 0x4025, {0xBB, 0xCF, 0x83, 0x6B, 0xEF, 0x32, 0x27, 0x65}};
// Registration passes both version parts together with kTypeLibId.
inline constexpr WORD kTypeLibMajor = 1;
inline constexpr WORD kTypeLibMinor = 0;
inline constexpr GUID kDispatchIid = {
    0x3AAC84B8, 0xCEF8, 0x4176, {0x92, 0x86, 0xBA, 0x49, 0x24, 0x5F, 0x7D, 0xEC}};
inline constexpr GUID kEventsIid = {
    0x5719E93A, 0x4075, 0x41BC, {0xB9, 0x64, 0xA1, 0xEB, 0xE8, 0x1E, 0x79, 0xDC}};
// IMPLEMENT_OLECREATE_EX for the property page repeats this value part by part, so the two must be
// changed together.
inline constexpr GUID kPropPageClassId = {
    0x82DDAA1E, 0x4C2F, 0x46F6, {0xBF, 0x84, 0xFD, 0x0E, 0x31, 0x2A, 0xC2, 0x84}};
inline constexpr char kPropPageProgId[] = "VISTRAL2D.Vistral2DPropPage.1";

// OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
// OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST
inline constexpr DWORD kMiscStatus = 0x20191;
inline constexpr DWORD kVersion = 0x10000;

// Resources of the module.
enum Resource : UINT {
  // Ids repeat across kinds, since strings, dialogs, icons and bitmaps each live in their own
  // resource table. Only ids within one kind must differ.
  IDS_VISTRAL2D = 1,
  IDS_VISTRAL2D_PPG = 2,
  IDS_VISTRAL2D_PPG_CAPTION = 200,
  IDD_ABOUTBOX_VISTRAL2D = 1,
  IDD_PROPPAGE_VISTRAL2D = 200,
  IDI_ABOUTDLL = 1,
  IDB_VISTRAL2D = 1,
  IDC_ZOOM = 201,
  IDC_CURSOR2 = 206,
  IDC_CURSOR3 = 207,
};

// Dispatch identifiers of _DVistral2D: the position in the interface.
enum DispatchId : DISPID {
  // The values start at 1 and rise by one in this order. The module's static_assert pins
  // kDrawSpring to 57, so inserting or removing an entry before it breaks the build.
  kDeleteDrawing = 1,
  kEnablePanZoom,
  kDrawLine,
  kDrawPolygon,
  kDrawPolygonPtr,
  kDrawRectangle,
  kDrawTextWH,
  kDrawTextSH,
  kDrawAnnotationWH,
  kDrawAnnotationSH,
  kDrawDimensioningWH,
  kDrawDimensioningSH,
  kDrawLeaderDimWH,
  kDrawLeaderDimSH,
  kRedraw,
  kUpdateControlRect,
  kEnableDragging,
  kMoveEntity,
  kDrawBitmapWH,
  kDrawBitmapSH,
  kSetUID,
  kDrawPointLoadPtr,
  kDrawLineLoadPtr,
  kDrawArc,
  kSetPMMarker,
  kEnableMouseMoveEvent,
  kDeleteUID,
  kSetStandardCursor,
  kDrawPoint,
  kDrawTitel,
  kGetTextLengthWH,
  kGetTextLengthSH,
  kGetTextHeightSH,
  kSetZoomArea,
  kSetAttributes,
  kSetDragLine,
  kSelectEntity,
  kSaveAsEMF,
  kSetUCS,
  kDrawMoment,
  kDrawTriangles,
  kDrawLevelCurve,
  kEnableToolTips,
  kSetToolTipText,
  kDrawSupport,
  kLCCSet,
  kLCCGetNumOfPolys,
  kLCCGetPolySizes,
  kLCCReset,
  kLCCGetPolyPoints,
  kGetZoomArea,
  kEnableScripting,
  kDefineContextMenu,
  kEnableCoordAxis,
  kSilentRedraw,
  kSaveAsXML,
  kDrawSpring,
  // -552 is the stock About box dispatch identifier, the one DISP_STOCKFUNC_ABOUTBOX uses.
  kAboutBox = -552,
};

// Dispatch identifiers of _DVistral2DEvents.
enum EventId : DISPID {
  // Counted from 1 like the dispatch ids. The event map and each Fire method name these, so each
  // value reaches the host as that event's DISPID.
  kPointPicked = 1,
  kMouseDragged,
  kUIDClicked,
  kEndDragging,
  kMouseMoved,
  kNeedToolTipText,
  kContextMenu,
};

}  // namespace vistral2d
