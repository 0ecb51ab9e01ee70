// The identities of the 3D control module, shared by the module, its containers' wrapper and the
// tests.
#pragma once

#include "platform/ole/guid.h"

namespace vistral3d {

// The module repeats this identifier's parts as literal numbers in IMPLEMENT_OLECREATE_EX, so the
// two must be changed together.
inline constexpr GUID kClassId = {
    0x6DD8540C, 0x96A5, 0x4BDF, {0x89, 0x75, 0x05, 0x62, 0x98, 0xC0, 0xC0, 0x93}};
// The control's ProgID, given to the control's class factory and written to the registry with the
// class.
inline constexpr char kProgId[] = "VISTRAL3D.Vistral3DCtrl.1";
// The type library's identifier and version, passed together with kTypeLibMajor and kTypeLibMinor
// to AfxOleRegisterControlClass when the control registers.
inline constexpr GUID kTypeLibId = {
    0x2F274289, 0x781C, 0x4116, {0xAF, 0x09, 0x3F, 0x99, 0xCB, 0x74, 0xC5, 0x86}};
inline constexpr WORD kTypeLibMajor = 1;
inline constexpr WORD kTypeLibMinor = 0;
inline constexpr GUID kDispatchIid = {
    0xB6DB8221, 0x5564, 0x4645, {0x9B, 0x87, 0x8E, 0xB7, 0x36, 0x50, 0x41, 0x3D}};
inline constexpr GUID kEventsIid = {
    0x3F8BA157, 0x87C4, 0x451D, {0xB5, 0x9D, 0x69, 0x32, 0xA5, 0x4C, 0xB8, 0x49}};
// The module repeats these parts as literal numbers for the property page's factory; keep the two
// in step.
inline constexpr GUID kPropPageClassId = {
    0x68C9CBFC, 0x6E69, 0x4B6B, {0xBC, 0x8B, 0x44, 0x04, 0xC1, 0x98, 0xF8, 0xD1}};
inline constexpr char kPropPageProgId[] = "VISTRAL3D.Vistral3DPropPage.1";

// OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
// OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_IGNOREACTIVATEWHENVISIBLE
inline constexpr DWORD kMiscStatus = 0xA0191;
// The version that DoPropExchange passes to ExchangeVersion for the control's properties.
inline constexpr DWORD kVersion = 0x10000;

// Resources of the module.
enum Resource : UINT {
  // Values repeat across kinds of resource, for example 1 and 200. Strings, dialogs, icons and
  // bitmaps are looked up per resource type, so the repeats do not collide.
  IDS_VISTRAL3D = 1,
  IDS_VISTRAL3D_PPG = 2,
  IDS_VISTRAL3D_PPG_CAPTION = 200,
  IDD_ABOUTBOX_VISTRAL3D = 1,
  IDD_PROPPAGE_VISTRAL3D = 200,
  IDI_ABOUTDLL = 1,
  IDB_VISTRAL3D = 1,
  IDC_ZOOM = 202,
  IDC_ROTATE = 203,
  IDC_PAN = 204,
  IDC_SELECT = 205,
  IDC_PICKED = 206,
};

// Dispatch identifiers of _DVistral3D: the position in the interface.
enum DispatchId : DISPID {
  // Each following enumerator is one more than the last, so this list's order fixes every method's
  // identifier. Inserting a name in the middle renumbers every later method for hosts built
  // against the old numbers. The module asserts that kSetInputMode is 45.
  kRedraw = 1,
  kDrawPolylinePtr,
  kDrawPolygonPtr,
  kDrawBoxPtr,
  kDefineProfilePtr,
  kExtrudePtr,
  kUpdateControlRect,
  kKeyPressed,
  kDrawText2DPtr,
  kExtrudeAlongPolyPtr,
  kSetUCSPtr,
  kSetBackgroundColor,
  kDrawPointLoadPtr,
  kDrawLineLoadPtr,
  kDrawAreaLoadPtr,
  kSetAttributes,
  kDrawText3DPtr,
  kDrawDimPtr,
  kSetDimParams,
  kDrawTitle,
  kDrawMoment,
  kDrawSupport,
  kDeleteGraphic,
  kExtrudeAlongPolyExPtr,
  kDrawPolygon2Ptr,
  kDefineProfile2Ptr,
  kDrawTriangles,
  kDrawLevelCurve,
  kDrawText3D2Ptr,
  kGetProjDataLength,
  kGetProjData,
  kSetProjData,
  kSaveAsBMP,
  kAddUCSPtr,
  kResetView,
  kDefineContextMenu,
  kDrawCylinder,
  kEnableCoordAxis,
  kTriangulatePolygon,
  kGetTriangulatedPolygon,
  kDrawSpring,
  kSetUID,
  kGetSelectionSet,
  kSetSelectionSet,
  kSetInputMode,
  // The standard dispatch identifier of the stock AboutBox method, which DISP_STOCKFUNC_ABOUTBOX
  // registers.
  kAboutBox = -552,
};

// Dispatch identifiers of _DVistral3DEvents.
enum EventId : DISPID {
  // Numbered by position as the methods are. The event map and each FireEvent call use these
  // identifiers.
  kContextMenu = 1,
  kSelectionSetChanged,
  kUIDClicked,
};

}  // namespace vistral3d
